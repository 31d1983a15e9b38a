#include "profile/SettingCells.h"

#include "core/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"

#include <QVariantMap>

namespace {

constexpr int kSwitchWidth = 51;
constexpr int kSwitchHeight = 31;
constexpr int kRightMargin = 15;
constexpr int kMarkSize = 22;
constexpr int kAvatarSize = 34;

QLabel* brandLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(QStringLiteral("#fc6970")));
    label->setPalette(palette);
    return label;
}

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

void SwitchCell::configureDetail(const QVariant& item) {
    const bool on = item.toInt() != 0;
    m_switch->setChecked(on);
    showState(on);
}

void SwitchCell::showState(bool on) {
    // The knob is the title: a white dot at the side of the state.
    m_switch->setBackgroundColor(on ? QColor(QStringLiteral("#fc6970")) : QColor(QStringLiteral("#d8d8d8")));
    m_switch->setTitle(on ? QStringLiteral("      ●") : QStringLiteral("●      "));
    m_switch->setTitleColor(Qt::white);
}

void SwitchCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_switch->move(area.right() - kRightMargin - kSwitchWidth, area.center().y() - kSwitchHeight / 2);
    m_switch->raise();
}

SelectedCell::SelectedCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_mark(brandLabel(contentView(), QStringLiteral("selectedMark"))) {
    m_mark->setAlignment(Qt::AlignCenter);
    m_mark->setText(QStringLiteral("✓"));
    setIsSelected(false);
}

void SelectedCell::setIsSelected(bool selected) {
    m_isSelected = selected;
    m_mark->setVisible(selected);
}

void SelectedCell::setSelected(bool selected, bool animated) {
    const bool changed = selected != TableViewCell::isSelected();
    TableViewCell::setSelected(selected, animated);
    // Selecting and deselecting alike flip the mark, so a tap that is deselected at once leaves it.
    if (changed)
        setIsSelected(!m_isSelected);
}

void SelectedCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_mark->setGeometry(area.right() - kRightMargin - kMarkSize, area.center().y() - kMarkSize / 2, kMarkSize,
                        kMarkSize);
}

RightImageViewCell::RightImageViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_avatar(new ImageView(contentView())) {
    m_avatar->setObjectName(QStringLiteral("avatar"));
}

void RightImageViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_avatar->setGeometry(area.right() - kRightMargin - kAvatarSize, area.center().y() - kAvatarSize / 2,
                          kAvatarSize, kAvatarSize);
}

KXSettingRewardCell::KXSettingRewardCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_coins(brandLabel(contentView(), QStringLiteral("coinCountLabel"))) {}

void KXSettingRewardCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_coins->setGeometry(area.right() - 80, 0, 60, area.height());
}

namespace SettingCells {

void registerOn(TableView* tableView) {
    if (!tableView)
        return;
    tableView->registerCell(SwitchCell::kReuseIdentifier, [] { return new SwitchCell(); });
    tableView->registerCell(SelectedCell::kReuseIdentifier, [] { return new SelectedCell(); });
    tableView->registerCell(RightImageViewCell::kReuseIdentifier, [] { return new RightImageViewCell(); });
    tableView->registerCell(KXSettingRewardCell::kReuseIdentifier, [] { return new KXSettingRewardCell(); });
}

} // namespace SettingCells
