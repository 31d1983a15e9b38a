/*
 * Builds the settings pages' two own cells and registers their factories on a table. SwitchCell
 * draws its switch as a checkable custom Button whose colour and dot position show the state, and
 * posts a notification only from a user click, carrying the state, the index path and the
 * controller that the page set before display. KXSettingRewardCell right-aligns a coloured coin
 * label. Both place their control from the content view's rect on each layout pass.
 */
#include "profile/SettingCells.h"

#include "core/NotificationCenter.h"
#include "ui/TableView.h"
#include "uikit/SettingController.h"

#include <QVariantMap>

namespace {

// A 51 by 31 switch with a corner radius of half its height gives a pill shape.
constexpr int kSwitchWidth = 51;
constexpr int kSwitchHeight = 31;
constexpr int kRightMargin = 15;

} // namespace

SwitchCell::SwitchCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_switch(new Button(Button::Type::Custom)) {
    m_switch->setParent(contentView());
    m_switch->setObjectName(QStringLiteral("switchControl"));
    m_switch->setCheckable(true);
    m_switch->setCornerRadius(kSwitchHeight / 2.0);
    m_switch->resize(kSwitchWidth, kSwitchHeight);
    setSelectionStyle(SelectionStyle::None);
    showState(false);
    // The handler reads the checked state after the click and repaints before posting. The
    // controller is held by QPointer, so a controller that is gone is posted as null, and a
    // receiver that compares it with itself ignores it.
    connect(m_switch, &Button::clicked, this, [this] {
        const bool on = m_switch->isChecked();
        showState(on);
        NotificationCenter::defaultCenter().post(
            kNotification, QVariant(),
            QVariantMap{{QStringLiteral("status"), on ? 1 : 0},
                        {QStringLiteral("indexPath"), QVariant::fromValue(m_indexPath)},
                        {QStringLiteral("controller"), QVariant::fromValue<QObject*>(m_controller.data())}});
    });
}

// Configuring a reused cell only sets the checked state and colours; it never runs the click
// handler, so redisplay posts no notification.
void SwitchCell::configureDetail(const QVariant& item) {
    const bool on = item.toInt() != 0;
    m_switch->setChecked(on);
    showState(on);
}

void SwitchCell::showState(bool on) {
    // The knob is the title: a white dot at the side of the state.
    m_switch->setBackgroundColor(on ? QColor(QStringLiteral("#fc6970")) : QColor(QStringLiteral("#d8d8d8")));
    // The spaces push the dot to the right when on and to the left when off.
    m_switch->setTitle(on ? QStringLiteral("      ●") : QStringLiteral("●      "));
    m_switch->setTitleColor(Qt::white);
}

void SwitchCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    // With a 375 by 44 content rect, rect.right() is 374, so x = 374 - 15 - 51 = 308, and y = 21 -
    // 15 = 6. raise() keeps the switch above the cell's own labels.
    m_switch->move(area.right() - kRightMargin - kSwitchWidth, area.center().y() - kSwitchHeight / 2);
    m_switch->raise();
}

KXSettingRewardCell::KXSettingRewardCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_coins(new QLabel(contentView())) {
    m_coins->setObjectName(QStringLiteral("coinCountLabel"));
    m_coins->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = m_coins->palette();
    palette.setColor(QPalette::WindowText, QColor(QStringLiteral("#fc6970")));
    m_coins->setPalette(palette);
}

void KXSettingRewardCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    // The label is 60 wide and ends 20 px short of the right edge; at width 375 it spans x 294 to
    // 353.
    m_coins->setGeometry(area.right() - 80, 0, 60, area.height());
}

namespace SettingCells {

// A null table is ignored; each factory is keyed by the cell's reuse identifier.
void registerOn(TableView* tableView) {
    if (!tableView)
        return;
    tableView->registerCell(SwitchCell::kReuseIdentifier, [] { return new SwitchCell(); });
    tableView->registerCell(KXSettingRewardCell::kReuseIdentifier, [] { return new KXSettingRewardCell(); });
}

} // namespace SettingCells
