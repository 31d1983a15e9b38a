/*
 * Builds the Task page: a grouped table with a consecutive sign-in bar, seven fixed daily tasks
 * and a row of benefit pictures. The done marks come from m_taskObject, a map keyed by each kRows
 * entry's type. It starts from the stored record, which is dropped when it belongs to an earlier
 * day, and is replaced by the server's answer on every appearance; that answer is also stored and
 * announced as a profile change. The sign-in count is read from settings at load, and this month's
 * sign records are fetched when no sign days are stored. daySign plays a stored sign reward and
 * marks the day's sign-in done in the stored record.
 */
#include "rewards/KXMyTaskTableViewController.h"

#include "account/KXAccountScreens.h"
#include "api/KXAPI.h"
#include "api/KXAchievementManager.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXNumber.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "rewards/KXRewardAnimationObject.h"
#include "store/JSAchievement.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressView.h"
#include "ui/TabBarController.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXUtilUI.h"

#include <QDate>
#include <QVBoxLayout>

namespace {

// A run of seven days fills the bar: 3 days gives 3/7, about 0.43.
constexpr int kSignDaysInRun = 7;

// Every label on the page gets its font size and text colour here, with no text set yet.
QLabel* taskPageLabel(QWidget* parent, double size, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setFont(Fonts::systemFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A state is done when its whole-number value is 1 ("1" and 1 alike).
bool stateDone(const QVariant& state) {
    // An invalid value, such as a key missing from the record, is never done, and neither is a
    // value of 0 or 2.
    return state.isValid() && KXNumber::integerValue(state) == 1;
}

} // namespace

// Section 1 shows these entries in order, with row i taken from entry i: a picture, the
// translation key of the title, the coin text and the key looked up in the task record. The third
// and seventh entries share one picture.
const KXMyTaskTableViewController::Row KXMyTaskTableViewController::kRows[7] = {
    {"myTask_Sign", KX_TEXT("Daily attendance"), "+20", "day_sign"},
    {"myTask_Work", KX_TEXT("Publish one work"), "+15", "comic_publish"},
    {"myTask_Share", KX_TEXT("Sharing time"), "+20", "comic_share"},
    {"myTask_Follow", KX_TEXT("Follow a user"), "+5", "follow_by"},
    {"myTask_Tucao", KX_TEXT("Tucao once"), "+10", "comment_by"},
    {"myTask_Praise", KX_TEXT("Point praise"), "+5", "like_comic_by"},
    {"myTask_Share", KX_TEXT("Recommend friends"), "+20", "shareApp"},
};

// ---- cells --------------------------------------------------------------------------------------

KXSignDaysTableViewCell::KXSignDaysTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_progress(new ProgressView(contentView())),
      m_label(taskPageLabel(contentView(), 14, QColor(0x7e, 0x7e, 0x7e))) {
    setSelectionStyle(SelectionStyle::None);
    m_progress->setObjectName(QStringLiteral("signDayProgress"));
    m_progress->setTintColor(QColor(230, 81, 173));
    m_label->setObjectName(QStringLiteral("signDayLabel"));
}

void KXSignDaysTableViewCell::setCellSignDaysWith(qint64 days) {
    // The floating-point division matters: integer division would leave the bar empty until day 7.
    m_progress->setProgress(double(days) / kSignDaysInRun);
    m_label->setText(
        QStringLiteral("%1 %2 %3")
            .arg(KXLocalizedString("Consecutive sign"), QString::number(days), KXLocalizedString("day")));
}

void KXSignDaysTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    // The label and the bar span the width less 15 pixels on each side.
    m_label->setGeometry(15, 8, width - 30, 20);
    // The bar is drawn half as thick again.
    m_progress->setGeometry(15, 34, width - 30, 6);
}

KXTodayTaskTableViewCell::KXTodayTaskTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_image(new ImageView(contentView())),
      m_title(taskPageLabel(contentView(), 14, QColor(0x33, 0x33, 0x33))),
      m_goldImage(new ImageView(contentView())),
      m_gold(taskPageLabel(contentView(), 13, QColor(0xff, 0x8a, 0x00))),
      m_finish(new ImageView(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    // The coin icon and the done mark are fixed; only the task picture, the title and the coins
    // change from row to row.
    m_goldImage->setImage(KXAppImage::named(QStringLiteral("creation_gold_small")));
    m_finish->setObjectName(QStringLiteral("finishImageView"));
    m_finish->setImage(KXAppImage::named(QStringLiteral("creation_ok")));
    // The done mark starts hidden, and cellForRowAtIndexPath sets its visibility on every dequeue.
    m_finish->hide();
}

void KXTodayTaskTableViewCell::setCellWithImageNameAndTitleAndGoldNum(const QString& image,
                                                                      const QString& title,
                                                                      const QString& gold) {
    m_image->setImage(KXAppImage::named(image));
    m_title->setText(title);
    m_gold->setText(gold);
}

void KXTodayTaskTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    const int middle = contentView()->height() / 2;
    m_image->setGeometry(15, middle - 15, 30, 30);
    // Everything is centred on the row's middle. In a 375-wide row the title gets 190 pixels from
    // x 55, the coin icon sits at x 255, the coin text at x 275, and the done mark at x 338, 15
    // pixels from the right edge.
    m_title->setGeometry(55, middle - 10, width - 55 - 130, 20);
    m_goldImage->setGeometry(width - 120, middle - 7, 15, 15);
    m_gold->setGeometry(width - 100, middle - 10, 40, 20);
    m_finish->setGeometry(width - 15 - 22, middle - 11, 22, 22);
}

KXBenefitTableViewCell::KXBenefitTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_gold(new ImageView(contentView())),
      m_level(new ImageView(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    // Both pictures keep their aspect ratio inside their half.
    m_gold->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_level->setContentMode(ImageView::ContentMode::ScaleAspectFit);
}

void KXBenefitTableViewCell::setCellWithGoldImageNameAndLevelImageName(const QString& gold,
                                                                       const QString& level) {
    // Each language may have its own pictures: the names go through the translation table first.
    m_gold->setImage(KXAppImage::named(KXLocalizedString(gold)));
    m_level->setImage(KXAppImage::named(KXLocalizedString(level)));
}

void KXBenefitTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    // The two halves share the width less three 10-pixel gaps: a width of 375 gives halves of 172
    // at x 10 and x 192.
    const int half = (width - 30) / 2;
    m_gold->setGeometry(10, 10, half, contentView()->height() - 20);
    m_level->setGeometry(20 + half, 10, half, contentView()->height() - 20);
}

// ---- the page -----------------------------------------------------------------------------------

KXMyTaskTableViewController::KXMyTaskTableViewController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("Task"));
}

void KXMyTaskTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table = new TableView(TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("myTaskTable"));
    m_table->setAllowsSelection(false);
    m_table->registerCell(KXSignDaysTableViewCell::kReuseIdentifier,
                          [] { return new KXSignDaysTableViewCell(); });
    m_table->registerCell(KXTodayTaskTableViewCell::kReuseIdentifier,
                          [] { return new KXTodayTaskTableViewCell(); });
    m_table->registerCell(KXBenefitTableViewCell::kReuseIdentifier,
                          [] { return new KXBenefitTableViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    // The back item logs its tap and then leaves the page through onBack.
    BarButtonItem* back = KXAccountScreens::backItem(QStringLiteral("myTaskBack"), [this] { onBack(); });
    navigationItem()->setLeftBarButtonItem(back);

    // The stored record is read before sign-in is checked, so a signed-out user still sees its
    // done marks.
    getTodayAchievementData();
    if (!Settings::isLogin()) {
        m_table->reloadData();
        return;
    }
    // The sign-in count comes from the stored day_num; the month's records are fetched only when
    // no sign days are stored yet.
    m_signDays = KXNumber::integerValue(Settings::getSignDayCount().value(QStringLiteral("day_num")));
    if (!Settings::hasTaskSignDays())
        getSignData();
    m_table->reloadData();
}

void KXMyTaskTableViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::showNavigationBar(this, animated);
    KXUtil::beginLogPageView(kPageName);
}

void KXMyTaskTableViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Each appearance asks the server again, so marks earned elsewhere show up when the page comes
    // back.
    getDayTaskFromNet();
}

void KXMyTaskTableViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kPageName);
}

void KXMyTaskTableViewController::getTodayAchievementData() {
    const std::optional<QVariantMap> stored = Settings::getMyTaskData();
    if (!stored)
        return;
    m_taskObject = *stored;
    // Only the first ten characters of the two date strings are compared; if either string is
    // shorter than that, the record is kept.
    const QString time = m_taskObject.value(QStringLiteral("time")).toString();
    const QString today = KXUtil::getDateString(QDateTime::currentDateTime());
    // A record of an earlier day marks nothing as done.
    if (time.size() >= 10 && today.size() >= 10 && time.left(10) != today.left(10))
        m_taskObject.clear();
    if (m_table)
        m_table->reloadData();
}

void KXMyTaskTableViewController::getDayTaskFromNet() {
    QPointer<KXMyTaskTableViewController> self(this);
    KXAPI::getMyTaskInfoWithCompletion(
        [self](QJsonValue data, std::optional<KXError> error) {
            // A failure, a reply that is not an object or a page that is already gone keeps the
            // current marks.
            if (error || !data.isObject() || !self)
                return;
            self->m_taskObject = data.toObject().toVariantMap();
            // The answer is saved so the next opening starts from it, and other screens hear about
            // the profile change.
            Settings::saveMyTaskDirectly(self->m_taskObject);
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
            self->m_table->reloadData();
        },
        this);
}

void KXMyTaskTableViewController::getSignData() {
    // The list is cleared first, so the records of an earlier fetch are not counted again.
    m_signData.clear();
    const QDate today = QDate::currentDate();
    // The range runs from the first of the current month at midnight, with the month zero-padded
    // (month 3 gives 03), to now.
    const QString from =
        QStringLiteral("%1-%2-01 00:00:00").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0'));
    const QString to = KXUtil::getDateString(QDateTime::currentDateTime());
    // The request asks for one page of up to 60 sign records, oldest first.
    const QVariantMap parameters{{QStringLiteral("order"), QStringLiteral("ASC")},
                                 {QStringLiteral("page"), QStringLiteral("1")},
                                 {QStringLiteral("pagesize"), QStringLiteral("60")},
                                 {QStringLiteral("sort"), QStringLiteral("created")},
                                 {QStringLiteral("from"), from},
                                 {QStringLiteral("to"), to},
                                 {QStringLiteral("type"), QStringLiteral("_sign")}};
    QPointer<KXMyTaskTableViewController> self(this);
    KXAPI::getAchievementData(
        [self](QList<std::shared_ptr<JSAchievement>> records, std::optional<KXError>) {
            if (!self)
                return;
            // The error is not checked: whatever records arrive are appended, and the table
            // reloads.
            self->m_signData += records;
            self->m_table->reloadData();
        },
        parameters,
        {QStringLiteral("from"), QStringLiteral("order"), QStringLiteral("page"), QStringLiteral("pagesize"),
         QStringLiteral("sort"), QStringLiteral("to"), QStringLiteral("type")},
        this);
}

bool KXMyTaskTableViewController::isDone(int row) const {
    // A row outside 0 to 6, or an empty record, counts as not done.
    if (row < 0 || row >= 7 || m_taskObject.isEmpty())
        return false;
    return stateDone(m_taskObject.value(QLatin1String(kRows[row].type)));
}

void KXMyTaskTableViewController::onBack() {
    KXUtil::clickEvent(QStringLiteral("UM_MALL_BACKMAIN"));
    KXUtil::dismissOrPop(this);
}

void KXMyTaskTableViewController::daySign() {
    // This runs only for a signed-in user who has a sign record kept locally; otherwise nothing
    // happens.
    if (!Settings::isLogin())
        return;
    const std::shared_ptr<JSAchievement> record = KXAchievementManager::getDaySignFromLocal();
    if (!record)
        return;
    // The reward plays centred over the tab bar controller's view when there is one, and over this
    // page otherwise.
    QWidget* host = tabBarController() ? tabBarController()->view() : view();
    KXRewardAnimationObject::initWithAchievement(record)->showAnimationInView(
        host, QRectF(host->rect()).center(), 0);
    QVariantMap tasks = Settings::getMyTaskData().value_or(QVariantMap{});
    // The stored record gets day_sign as the string 1, which stateDone counts as done. The local
    // sign record is then removed, so this reward plays only once.
    tasks.insert(QStringLiteral("day_sign"), QStringLiteral("1"));
    Settings::saveMyTaskDirectly(tasks);
    KXAchievementManager::removeDaySignRecord();
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
}

// Section 0 holds the sign bar, section 1 one row per kRows entry, and section 2 the benefits row.
int KXMyTaskTableViewController::numberOfSectionsInTableView(TableView*) {
    return 3;
}

int KXMyTaskTableViewController::numberOfRowsInSection(TableView*, int section) {
    return section == 1 ? 7 : 1;
}

TableViewCell* KXMyTaskTableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                  const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell = static_cast<KXSignDaysTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXSignDaysTableViewCell::kReuseIdentifier));
        cell->setCellSignDaysWith(m_signDays);
        return cell;
    }
    if (indexPath.section == 1) {
        auto* cell = static_cast<KXTodayTaskTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXTodayTaskTableViewCell::kReuseIdentifier));
        // The index is clamped into kRows, so a row past 6 reuses the last entry instead of
        // reading past the array.
        const Row& row = kRows[qBound(0, indexPath.row, 6)];
        cell->setCellWithImageNameAndTitleAndGoldNum(QLatin1String(row.image), KXLocalizedString(row.title),
                                                     QLatin1String(row.gold));
        // Visibility is set both ways on each dequeue, so a reused cell never keeps another row's
        // mark.
        cell->finishImageView()->setVisible(isDone(indexPath.row));
        return cell;
    }
    auto* cell = static_cast<KXBenefitTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXBenefitTableViewCell::kReuseIdentifier));
    cell->setCellWithGoldImageNameAndLevelImageName(QStringLiteral("myTask_Fast01"),
                                                    QStringLiteral("myTask_Fast02"));
    return cell;
}

QString KXMyTaskTableViewController::titleForHeaderInSection(TableView*, int section) {
    if (section == 1)
        return KXLocalizedString("Today's task");
    if (section == 2)
        return KXLocalizedString("Benefits do the task");
    // Section 0 has no title.
    return {};
}

double KXMyTaskTableViewController::heightForHeaderInSection(TableView*, int section) {
    // Section 0's header is kept near zero height; the other sections get 20.
    return section == 0 ? 0.01 : 20;
}

double KXMyTaskTableViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (indexPath.section == 0)
        return 50;
    // Sign and task rows are 50 high; the benefit pictures get 110.
    return indexPath.section == 1 ? 50 : 110;
}
