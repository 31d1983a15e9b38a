/*
 * Builds the Daily tab's today row. KXDailyTodayCell holds a non-scrolling inner table with one
 * KXTodayCollectionViewCell line per task passed to setTask. Whenever the table hands a line out,
 * the line is reset and restyled from KXDailyTaskRules::lineLook, and its button tap returns
 * through a callback to the outer cell's lineTapped with the line index and the button's centre.
 * lineTapped asks callsBackAtOnce whether to tell the tab right away or to give it a completion
 * that, once the claim goes through, sets the done look and flies a coin from coinStart.
 * m_didTodayCellBtn is the tab's hook; when it is unset, a tap only disables the button.
 */
#include "rewards/KXDailyTodayCell.h"

#include "core/Localization.h"
#include "foundation/Settings.h"
#include "rewards/KXDailyCells.h"
#include "rewards/KXDailyTaskRules.h"
#include "rewards/KXRewardAnimationObject.h"
#include "store/KXTask.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"

#include <QPointer>

namespace {

// The same colour serves for the Brand background and for titles that are not white.
const QColor kBrand = QColor::fromRgbF(0.9882f, 0.4118f, 0.4392f);
constexpr QSize kIconSize{16, 16};
constexpr QSize kButtonSize{50, 22};

// grey sets all three channels, from 0 (black) to 1 (white).
QLabel* lineLabel(QWidget* parent, double size, double grey, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::systemFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(float(grey), float(grey), float(grey)));
    label->setPalette(palette);
    return label;
}

// The look a tapped line takes at once when its claim went through.
void showDoneLook(Button* button) {
    // Checking the button selects the Selected state, which is where the image goes. The insets
    // match the done look in layoutCellSubviewData.
    button->setChecked(true);
    button->setBackgroundColor(Qt::white);
    button->setTitle(QString(), Button::Normal);
    button->setTitle(QString(), Button::Selected);
    button->setImage(KXAppImage::named(QStringLiteral("creation_ok")), Button::Selected);
    button->setImageEdgeInsets(QMarginsF(0, 0, -20, 0));
}

} // namespace

// The two label texts are placeholders; layoutCellSubviewData replaces them.
KXTodayCollectionViewCell::KXTodayCollectionViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_icon(new ImageView(contentView())),
      m_name(lineLabel(contentView(), 14, 0.1333, KXLocalizedString("为一篇漫画点赞"))),
      m_coins(lineLabel(contentView(), 13, 0.6, KXLocalizedString("15金币"))),
      m_button(new Button(Button::Type::Custom, contentView())), m_line(new QWidget(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_button->setObjectName(QStringLiteral("reqeustBtn"));
    // Checkable so that showDoneLook can switch to the Selected state.
    m_button->setCheckable(true);
    m_button->setCornerRadius(4);
    m_button->titleLabel()->setFont(Fonts::systemFont(13));
    m_line->setAutoFillBackground(true);
    QPalette palette = m_line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.9387f, 0.9270f, 0.9252f));
    m_line->setPalette(palette);
    connect(m_button, &QAbstractButton::clicked, this, [this] { didClickReqeustBtn(); });
}

void KXTodayCollectionViewCell::layoutCellSubviewData(const KXTask& task, int index,
                                                      std::function<void(Button*, QPointF)> completeBlock) {
    m_name->setText(KXDailyTaskRules::shownName(task));
    // An absent reward shows as 0.
    m_coins->setText(KXLocalizedString("%@个金币")
                         .replace(QLatin1String("%@"), QString::number(task.reward_num.value_or(0))));
    m_icon->setImage(KXAppImage::named(QStringLiteral("creation_%1").arg(index + 1)));

    // Every line starts from the same button.
    m_button->setTag(index);
    // Reused lines would otherwise keep the previous task's titles, done image, insets or disabled
    // state.
    m_button->setChecked(false);
    m_button->setEnabled(true);
    m_button->setBackgroundColor(Qt::transparent);
    for (const int state : {int(Button::Normal), int(Button::Selected), int(Button::Disabled),
                            int(Button::Disabled | Button::Selected)}) {
        m_button->setTitle(QString(), state);
        m_button->setImage(QImage(), state);
    }
    m_button->setImageEdgeInsets(QMarginsF());
    // Replaces the callback from the line's previous use, so a tap reports only the current index.
    m_completeBlock = std::move(completeBlock);

    const KXDailyTaskRules::LineLook look = KXDailyTaskRules::lineLook(task, Settings::isLogin());
    m_button->setEnabled(look.enabled);
    m_button->setBackgroundColor(
        look.background == KXDailyTaskRules::Background::Brand ? kBrand : QColor(Qt::transparent));
    // The title is set for Disabled as well, so a disabled button keeps its text; an empty title
    // leaves the cleared blanks.
    if (!look.title.isEmpty()) {
        m_button->setTitle(KXLocalizedString(look.title));
        m_button->setTitle(KXLocalizedString(look.title), Button::Disabled);
    }
    const QColor titleColor = look.whiteTitle ? QColor(Qt::white) : kBrand;
    m_button->setTitleColor(titleColor);
    m_button->setTitleColor(titleColor, Button::Disabled);
    if (look.doneImage) {
        m_button->setImage(KXAppImage::named(QStringLiteral("creation_ok")));
        m_button->setImageEdgeInsets(QMarginsF(0, 0, -20, 0));
    }
    // The name takes the width of its own text, and the coins follow it.
    layoutSubviews();
}

// At width 375 and row height 60 with a 100-wide name: the icon spans 10 to 25, the name starts at
// 46 and ends at 145, and the coins start at 166. The button sits at x 315, so the coins get 315 -
// 8 - 166 = 141 points, clamped at 0 if the name is long.
void KXTodayCollectionViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    const int middle = area.height() / 2;
    m_icon->setGeometry(10, middle - kIconSize.height() / 2, kIconSize.width(), kIconSize.height());
    const int nameWidth = m_name->sizeHint().width();
    m_name->setGeometry(m_icon->geometry().right() + 1 + 20, middle - 10, nameWidth, 20);
    m_button->setGeometry(area.width() - 10 - kButtonSize.width(), middle - kButtonSize.height() / 2,
                          kButtonSize.width(), kButtonSize.height());
    const int coinsLeft = m_name->geometry().right() + 1 + 20;
    m_coins->setGeometry(coinsLeft, middle - 10, qMax(0, m_button->x() - 8 - coinsLeft), 20);
    // The separator runs 10 points past each side of the content.
    m_line->setGeometry(-10, area.height() - 1, area.width() + 20, 1);
}

void KXTodayCollectionViewCell::didClickReqeustBtn() {
    // A checkable button flips itself on a click; the look is the line's to decide.
    m_button->setChecked(false);
    // The point is the button's centre in the line's content coordinates; coinStart later moves it
    // down into the outer cell.
    if (m_completeBlock)
        m_completeBlock(m_button, QRectF(m_button->geometry()).center());
}

KXDailyTodayCell::KXDailyTodayCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_table(new TableView(TableView::Style::Plain, contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_table->setObjectName(QStringLiteral("todayTasks"));
    // The rows never scroll; the outer row must be tall enough to show them all.
    m_table->setScrollEnabled(false);
    m_table->setAllowsSelection(false);
    m_table->setAutoFillBackground(true);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_table->setPalette(palette);
    m_table->registerCell(KXTodayCollectionViewCell::kReuseIdentifier,
                          [] { return new KXTodayCollectionViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

void KXDailyTodayCell::setTask(const QList<std::shared_ptr<KXTask>>& tasks) {
    m_tasks = tasks;
    // Rebuilds every line, which runs each line's reset and restyle again.
    m_table->reloadData();
}

int KXDailyTodayCell::numberOfRowsInSection(TableView*, int) {
    return int(m_tasks.size());
}

// A null line or a missing task returns the line unstyled. The callback holds the index by value
// and the outer cell weakly, so a deleted cell ignores late taps.
TableViewCell* KXDailyTodayCell::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* line = static_cast<KXTodayCollectionViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXTodayCollectionViewCell::kReuseIdentifier));
    const auto task = m_tasks.value(indexPath.row);
    if (!line || !task)
        return line;
    const int index = indexPath.row;
    QPointer<KXDailyTodayCell> self(this);
    line->layoutCellSubviewData(*task, index, [self, index](Button* button, QPointF point) {
        if (self)
            self->lineTapped(index, button, point);
    });
    return line;
}

// Rows and the header share one height, which is what lets coinStart count (index + 1) lines down.
double KXDailyTodayCell::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return KXDailyTaskRules::lineHeight(Screen::size().width());
}

double KXDailyTodayCell::heightForHeaderInSection(TableView*, int) {
    return KXDailyTaskRules::lineHeight(Screen::size().width());
}

QWidget* KXDailyTodayCell::viewForHeaderInSection(TableView*, int) {
    // A new header is made on each call.
    return new KXTodayCollectionReusableView();
}

void KXDailyTodayCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    m_table->setGeometry(contentView()->rect());
}

void KXDailyTodayCell::lineTapped(int index, Button* button, QPointF point) {
    const auto task = m_tasks.value(index);
    // Disabled first to stop repeated taps while a claim is pending. With no hook set, it stays
    // disabled.
    button->setEnabled(false);
    if (!m_didTodayCellBtn || !task)
        return;
    const bool signedIn = Settings::isLogin();
    if (KXDailyTaskRules::callsBackAtOnce(*task, signedIn)) {
        // The empty completion tells the tab there is nothing to report back.
        m_didTodayCellBtn(task, point, {});
        // Signed out, the button waits for the next load; the sign-in and the share page work again.
        if (signedIn || KXDailyTaskRules::kindOf(*task) == KXDailyTaskRules::kSignInKind)
            button->setEnabled(true);
        return;
    }
    const double width = Screen::size().width();
    QPointer<KXDailyTodayCell> self(this);
    QPointer<Button> tapped(button);
    m_didTodayCellBtn(task, point, [self, tapped, task, index, point, width](bool claimed) {
        if (!claimed) {
            if (tapped)
                tapped->setEnabled(true);
            return;
        }
        if (tapped && KXDailyTaskRules::takesDoneLookOnTap(index, true))
            showDoneLook(tapped);
        if (self)
            KXRewardAnimationObject::initWithAchievement(nullptr)->showHoveringCoinInView(
                self, KXDailyTaskRules::coinStart(point, index, width), 0, task->reward_num.value_or(0), 2);
    });
}
