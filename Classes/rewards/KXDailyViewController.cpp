/*
 * Runs the Daily tab's table and every action started from its rows. Each load asks the task API
 * for the asset and the task list, splits the list with KXDailyTaskRules into the top task, the
 * newcomer tasks and today's tasks, and reloads the table; a failed load covers the page with a
 * reload panel instead. Cells get their callbacks through a guarded pointer, so a tap reaches
 * doorTapped, todayTapped or the newcomer delegate methods only while the tab still exists. Claims
 * go through upMoneyDataWith, whose success starts the next load, and the coin row's balance also
 * follows the account manager's coin updates between loads.
 */
#include "rewards/KXDailyViewController.h"

#include "account/KXAccountManager.h"
#include "account/KXAccountNotifications.h"
#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "rewards/KXDailyCells.h"
#include "rewards/KXDailyLoginGiftView.h"
#include "rewards/KXDailyTaskRules.h"
#include "rewards/KXDailyTodayCell.h"
#include "store/JSUserProfile.h"
#include "store/KXAsset.h"
#include "store/KXTask.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXMallNavigationController.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kTableGrey = QColor::fromRgbF(0.9176f, 0.9176f, 0.9176f);
const QString kModifyInfoViewController = QStringLiteral("ModifyInfoViewController");

// Rows 0 and 1 are fixed; row 2 is the newcomer row only while the row count is 4, and otherwise
// it holds today's tasks.
enum Row { TopRow = 0, MoneyRow = 1 };

} // namespace

KXDailyViewController::KXDailyViewController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("Daily"));
}

KXDailyViewController::~KXDailyViewController() {
    // The observers added in viewDidLoad capture this, so they are removed before the tab goes
    // away.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KXDailyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("customTableView"));
    m_table->setAllowsSelection(false);
    m_table->setAutoFillBackground(true);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, kTableGrey);
    m_table->setPalette(palette);
    m_table->registerCell(KXDailyTopCell::kReuseIdentifier, [] { return new KXDailyTopCell(); });
    m_table->registerCell(KXDailyMoneyCell::kReuseIdentifier, [] { return new KXDailyMoneyCell(); });
    m_table->registerCell(KXDailyTodayCell::kReuseIdentifier, [] { return new KXDailyTodayCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    // Until the first reply arrives, the table assumes the four-row layout with a newcomer row.
    m_rowCount = 4;
    loadData();

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // A reload request and a logout both start a fresh load through the same path as the first
    // one.
    for (const QString& name : {KXAPINotification::ReloadDaily, KXAccountNotification::Logout})
        center.addObserver(this, name, [this](const Notification&) { loadData(); });
    // A coin change from the account manager touches only the coin row; see showAccountCoins.
    KXAccountManager::followCoins(this, [this](qint64 coins) { showAccountCoins(coins); });
}

void KXDailyViewController::showAccountCoins(qint64 coins) {
    // The coin row's balance is the account's: an order in the mall or a game lowers it here at once.
    if (!m_asset || m_asset->my_coin == coins)
        return;
    // Nothing is stored before the first reply (no asset), and an unchanged balance skips the
    // reload. Example: a balance of 120 that drops to 100 after a mall order writes 100 into the
    // asset and reloads only row 1; the row-count check keeps that index inside the table.
    m_asset->my_coin = coins;
    if (m_table && m_rowCount > MoneyRow)
        m_table->reloadRowsAtIndexPaths({IndexPath::forRow(MoneyRow, 0)});
}

void KXDailyViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    KXUtil::beginLogPageView(kPageName);
    // The very first appearance asks a second time while the first answer is on its way.
    if (m_today.isEmpty())
        loadData();
    // The login flag is read after the possible load; the coin row and today's cell pick it up the
    // next time they are built.
    m_isLogin = Settings::isLogin();
}

void KXDailyViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kPageName);
}

// ---- loading ------------------------------------------------------------------------------------

void KXDailyViewController::loadData() {
    // The reply may come after the tab is destroyed; the guarded pointer turns that case into a
    // no-op.
    QPointer<KXDailyViewController> self(this);
    KXAPI::getTaskDataWith(
        {},
        [self](std::shared_ptr<KXAsset> asset, QList<std::shared_ptr<KXTask>> tasks,
               std::optional<KXError> error) {
            if (!self)
                return;
            // A failure puts up the error panel (only once, see makeInterErrorView) and a toast,
            // and leaves the previous data and the table as they were.
            if (error) {
                self->makeInterErrorView();
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            self->tasksArrived(asset, tasks);
        },
        this);
}

void KXDailyViewController::tasksArrived(const std::shared_ptr<KXAsset>& asset,
                                         const QList<std::shared_ptr<KXTask>>& tasks) {
    // A reply without an asset keeps the previous one.
    if (asset) {
        // A reply without the balance leaves the balance as it was, on the coin row too.
        if (asset->my_coin)
            KXAccountManager::sharedManager().updateAssetsforCoins(QString::number(*asset->my_coin));
        else if (const auto profile = Settings::getUserProfile())
            asset->my_coin = profile->coins;
        m_asset = asset;
    }
    // The rules split one flat list. The newcomer and today lists are replaced outright, but the
    // top task is replaced only when the reply has one, so otherwise the door row keeps its last
    // task.
    const KXDailyTaskRules::Sorted sorted = KXDailyTaskRules::sortTasks(tasks);
    m_newcomer = sorted.newcomer;
    m_today = sorted.today;
    if (sorted.top)
        m_top = sorted.top;
    // The row count depends only on whether newcomer tasks remain; the row and height methods test
    // it for 4 to decide whether row 2 is the newcomer row.
    m_rowCount = KXDailyTaskRules::rowCount(!m_newcomer.isEmpty());
    // Before viewDidLoad there is no table: the data is kept, and the first reload shows it.
    if (!m_table)
        return;
    // The table keeps its place across the reload.
    const QList<IndexPath> visible = m_table->indexPathsForVisibleRows();
    const QPointF offset = m_table->contentOffset();
    m_table->reloadData();
    // The offset saved before the reload is clamped to the new content, so a list that shrank, for
    // example by losing its newcomer row, is not left scrolled past its end. An empty table skips
    // the restore.
    if (!visible.isEmpty())
        m_table->setContentOffset(m_table->clampedOffset(offset));
}

// ---- rows ---------------------------------------------------------------------------------------

int KXDailyViewController::numberOfRowsInSection(TableView*, int) {
    return m_rowCount;
}

TableViewCell* KXDailyViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row == TopRow) {
        // The callback is set again on each dequeue, so a reused cell never keeps a callback built
        // for older data.
        auto* cell = static_cast<KXDailyTopCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXDailyTopCell::kReuseIdentifier));
        cell->setTask(m_top);
        QPointer<KXDailyViewController> self(this);
        cell->setCallBack([self](Button* door) {
            if (self)
                self->doorTapped(door);
        });
        return cell;
    }
    if (row == MoneyRow) {
        auto* cell = static_cast<KXDailyMoneyCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXDailyMoneyCell::kReuseIdentifier));
        // Before the first reply the coin cell keeps whatever asset it had, while the login flag
        // is set every time.
        if (m_asset)
            cell->setAsset(m_asset);
        cell->setIsLogin(m_isLogin);
        return cell;
    }
    if (row == 2 && m_rowCount == 4) {
        // The newcomer cell is built on every call from the current list instead of being
        // dequeued, and it reports back through the KXNewManTaskCellDelegate methods below.
        auto* cell = new KXNewManTaskCell(m_newcomer);
        cell->setObjectName(QStringLiteral("newManTaskCell"));
        cell->setDelegate(this);
        return cell;
    }
    // Every row past the fixed rows and the newcomer row is today's cell, which takes the whole
    // today list and draws one line per task itself.
    auto* cell = static_cast<KXDailyTodayCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXDailyTodayCell::kReuseIdentifier));
    cell->setIsLogin(m_isLogin);
    cell->setTask(m_today);
    QPointer<KXDailyViewController> self(this);
    cell->setDidTodayCellBtn(
        [self](std::shared_ptr<KXTask> task, QPointF, std::function<void(bool)> claimed) {
            if (self)
                self->todayTapped(task, std::move(claimed));
        });
    return cell;
}

double KXDailyViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    switch (indexPath.row) {
    case TopRow:
        return KXDailyTaskRules::kTopRowHeight;
    case MoneyRow:
        return KXDailyTaskRules::kMoneyRowHeight;
    default:
        if (indexPath.row == 2 && m_rowCount == 4)
            return KXDailyTaskRules::kNewcomerRowHeight;
        // Today's row is the only height computed from the screen width; the other rows use fixed
        // constants.
        return KXDailyTaskRules::todayRowHeight(Screen::size().width());
    }
}

double KXDailyViewController::heightForHeaderInSection(TableView*, int) {
    return 0;
}

// ---- doors --------------------------------------------------------------------------------------

void KXDailyViewController::doorTapped(Button* door) {
    // The game-house door reports the visit for the red dot and logs the tap before anything else,
    // even for a signed-out user; only then does sign-in decide between the login screen and the
    // game.
    if (door->tag() == KXDailyTopCell::kGameHouseTag) {
        changeRedBtnStatu();
        KXUtil::clickEvent(QStringLiteral("D_TAP_DRAW"));
        if (!Settings::isLogin()) {
            presentLogin();
            return;
        }
        // If the storyboard lookup fails, nothing is shown.
        if (ViewController* game = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                           KXScreenIds::kGameViewController))
            presentViewController(game, true);
        return;
    }
    // The mall needs no sign-in here.
    if (NavigationController* mall = KXUtil::getMallNavigationController()) {
        // The tab answers none of the mall's requests: going home only closes the mall.
        if (auto* stack = qobject_cast<KXMallNavigationController*>(mall))
            stack->setMallDelegate(this);
        presentViewController(mall, true);
    }
    // Both mall events are logged even when no mall controller could be built.
    KXUtil::clickEvent(QStringLiteral("D_TAPINTO_MALL"));
    KXUtil::clickEvent(QStringLiteral("UM_D_OPEN_MALL"));
}

void KXDailyViewController::changeRedBtnStatu() {
    // The red dot follows the next load.
    KXAPI::getDailyTopCellStatuscompletion([](std::optional<KXError> error) {
        if (error)
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
    });
}

// ---- today's tasks ------------------------------------------------------------------------------

void KXDailyViewController::todayTapped(const std::shared_ptr<KXTask>& task,
                                        std::function<void(bool)> claimed) {
    // Every today line needs a signed-in user. A signed-out user gets the login screen, and the
    // claimed block is dropped without being called.
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    const qint64 kind = KXDailyTaskRules::kindOf(*task);
    const qint64 status = KXDailyTaskRules::statusOf(*task);
    // The sign-in line shows the weekly gift view and reports the sign-in; no claim is sent, and
    // claimed is not called.
    if (kind == KXDailyTaskRules::kSignInKind) {
        KXDailyLoginGiftView::showWithAnimation(false);
        callSevendaySignApi();
        return;
    }
    // A recommend task in status 0 or 2 opens the share page instead of claiming; in any other
    // status it falls through to a claim like the other tasks.
    if (kind == KXDailyTaskRules::kRecommendKind && (status == 0 || status == 2)) {
        openModifyInfo(KXLocalizedString("QRCode"), KXLocalizedString("分享"));
        return;
    }
    // The claim names the task by its kind. The rules' click event, when there is one, is logged
    // at the tap, before the server answers.
    upMoneyDataWith({{QStringLiteral("type_id"), kind}, {QStringLiteral("version"), 1}}, std::move(claimed));
    const QString event = KXDailyTaskRules::todayClaimEvent(kind);
    if (!event.isEmpty())
        KXUtil::clickEvent(event);
}

void KXDailyViewController::upMoneyDataWith(const QVariantMap& parameters,
                                            std::function<void(bool)> claimed) {
    QPointer<KXDailyViewController> self(this);
    KXAPI::upTaskMoneyDataWithParams(
        parameters,
        [self, claimed](std::optional<KXError> error) {
            // claimed is captured by value and is called even after the tab is gone, so the cell
            // can restore its button; only the reload needs the tab. The order is: a toast on
            // error, then the outcome (true on success, false on error), then a reload after
            // success only.
            if (error)
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
            if (claimed)
                claimed(!error);
            if (!error && self)
                self->loadData();
        },
        this);
}

// The reply's day count decides which sign-in events are logged; a failed, undefined or null reply
// logs none.
void KXDailyViewController::callSevendaySignApi() {
    const QString userId = QString::number(Settings::getUserId());
    KXAPI::getSevenDaySignInfo(
        [](QJsonValue data, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
            if (error || data.isUndefined() || data.isNull())
                return;
            // The day count is the reply's own.
            const qint64 days = data.toObject().value(QStringLiteral("day_num")).toVariant().toLongLong();
            // A missing day_num reads as 0 here, and the rules map that value to its own event
            // list.
            for (const QString& event : KXDailyTaskRules::signInEvents(days))
                KXUtil::clickEvent(event);
        },
        {{QStringLiteral("user_id"), userId}}, {QStringLiteral("user_id")});
}

// ---- newcomer tasks -----------------------------------------------------------------------------

void KXDailyViewController::didFinshNewManTask(qint64 kind) {
    // Newcomer tiles use the same login gate as today's lines.
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    // Kinds 1 to 4 each open the screen that completes the task; any other kind is ignored.
    switch (kind) {
    case 1:
        onAvatar();
        KXUtil::clickEvent(QStringLiteral("UM_D_TASK_AVATAR"));
        break;
    case 2:
        openModifyInfo(KXLocalizedString("Nickname"), KXLocalizedString("修改昵称"));
        KXUtil::clickEvent(QStringLiteral("UM_D_TASK_NICKNAME"));
        break;
    case 3: {
        KXUtil::clickEvent(QStringLiteral("UM_CREATE_START"));
        KXUtil::clickEvent(QStringLiteral("UM_D_TASK_PUBLISH"));
        // Both events are logged before the editor is looked up, so they are sent even when the
        // editor or the navigation stack is missing.
        ViewController* editor = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                         KXScreenIds::kDrawViewController);
        if (!editor || !navigationController())
            break;
        // The editor is told to start creating straight away before it is pushed.
        KXScreenHandoff::handOff(editor, &KXCreateDirectlyReceiver::setCreateDirectly, true);
        editor->setHidesBottomBarWhenPushed(true);
        navigationController()->pushViewController(editor, true);
        break;
    }
    case 4:
        openModifyInfo(KXLocalizedString("Introduction"), KXLocalizedString("编辑签名"));
        KXUtil::clickEvent(QStringLiteral("UM_D_TASK_INTRO"));
        break;
    default:
        break;
    }
}

void KXDailyViewController::getMoneyWithItemNumber(qint64 kind) {
    // Only the first newcomer task of this kind is removed from the local list, and its event is
    // logged. A kind that is not in the list removes nothing. In both cases the load runs, and its
    // reply replaces the newcomer list and the row count.
    for (qsizetype i = 0; i < m_newcomer.size(); ++i) {
        if (KXDailyTaskRules::kindOf(*m_newcomer.at(i)) != kind)
            continue;
        const QString event = KXDailyTaskRules::newcomerClaimEvent(kind);
        if (!event.isEmpty())
            KXUtil::clickEvent(event);
        m_newcomer.removeAt(i);
        break;
    }
    loadData();
}

void KXDailyViewController::openModifyInfo(const QString& type, const QString& title) {
    ViewController* page =
        KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard, kModifyInfoViewController);
    // Without the page or a navigation stack, nothing is pushed.
    if (!page || !navigationController())
        return;
    KXScreenHandoff::handOff(page, &KXModifyInfoTypeReceiver::setType, type);
    // The type is compared with the localized QRCode string, the same value todayTapped passes, so
    // only the share page takes this branch.
    if (type == KXLocalizedString("QRCode")) {
        // The share page's title is a label of its own.
        auto* label = new QLabel(title);
        label->setObjectName(QStringLiteral("modifyInfoTitle"));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::boldSystemFont(17));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        label->adjustSize();
        // The label keeps its text width, with a minimum of 20, and gets a fixed height of 30.
        label->resize(qMax(20, label->width()), 30);
        page->navigationItem()->setTitleView(label);
    } else {
        page->setTitle(title);
    }
    page->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(page, true);
}

void KXDailyViewController::presentLogin() {
    presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
}

// ---- load failure -------------------------------------------------------------------------------

void KXDailyViewController::makeInterErrorView() {
    // A second failure while the panel is up adds nothing, so repeated failed loads never stack
    // panels.
    if (m_errorBackground)
        return;
    QWidget* host = view();
    auto* background = new QWidget(host);
    background->setObjectName(QStringLiteral("errorBackgroundView"));
    background->setAutoFillBackground(true);
    QPalette white = background->palette();
    white.setColor(QPalette::Window, Qt::white);
    background->setPalette(white);
    // The panel takes the host's size once, here.
    background->setGeometry(host->rect());
    const int width = host->width();
    auto* panel = new QWidget(background);
    // The 300-high panel is centred vertically: a 700-high host puts it at y 200, and the picture
    // sits 82 below the panel's top.
    panel->setGeometry(0, (host->height() - 300) / 2, width, 300);
    auto* image = new ImageView(panel);
    const QImage picture = KXAppImage::named(QStringLiteral("C_LoadMaterialFail"));
    image->setImage(picture);
    image->setGeometry((width - picture.width()) / 2, 82, picture.width(), picture.height());
    auto* label = new QLabel(KXLocalizedString("网速不给力喔,请稍后重新加载"), panel);
    label->setFont(Fonts::systemFont(14));
    label->setAlignment(Qt::AlignCenter);
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    label->setPalette(grey);
    // QRect::bottom is the last pixel row, hence the +1. The label starts 10 pixels below the
    // picture, and the button starts 10 pixels below the label.
    label->setGeometry(0, image->geometry().bottom() + 1 + 10, width, 15);
    auto* button = new Button(Button::Type::Custom, panel);
    button->setObjectName(QStringLiteral("errorButton"));
    button->setImage(KXAppImage::named(QStringLiteral("C_reloadSection")));
    button->setImage(KXAppImage::named(QStringLiteral("C_reloadSection_s")), Button::Highlighted);
    button->sizeToFit();
    button->move((width - button->width()) / 2, label->geometry().bottom() + 1 + 10);
    connect(button, &QAbstractButton::clicked, this, [this] { reloadTableViewForNet(); });
    background->show();
    background->raise();
    m_errorBackground = background;
    m_errorButton = button;
}

void KXDailyViewController::reloadTableViewForNet() {
    // The panel is removed at once, before the reply comes; a failing reply puts up a new one
    // through loadData's error branch.
    loadData();
    removeErrorView();
}

void KXDailyViewController::removeErrorView() {
    // deleteLater frees the panel after pending events. Clearing the pointers now lets
    // makeInterErrorView build a new panel straight away.
    if (m_errorBackground) {
        m_errorBackground->hide();
        m_errorBackground->deleteLater();
    }
    m_errorBackground = nullptr;
    m_errorButton = nullptr;
}
