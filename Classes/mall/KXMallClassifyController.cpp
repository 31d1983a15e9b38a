/*
 * Shows the goods of one mall type as a grid that loads page by page, under a top bar with the
 * user's coins and a switch that limits the list to exchangeable goods. viewDidLoad builds the
 * bar, the grid and the load-more footer, then asks for the first page. Each reply is kept only
 * while m_paging still accepts its request, and a page that arrives refreshes the grid and starts
 * a one-second timer that lowers m_leftTime. The switch and the footer both go through
 * loadMallclassifyData. A tapped good is kept in m_segueItem until prepareForSegue hands it to the
 * detail screen.
 */
#include "mall/KXMallClassifyController.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "core/ClockTimer.h"
#include "core/Localization.h"
#include "mall/KXMItemCollectionHeaderView.h"
#include "mall/KXMallBar.h"
#include "mall/KXMallItemCells.h"
#include "mall/KXMallLook.h"
#include "mall/KXMallRules.h"
#include "store/JSMItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>

using namespace KXMallLook;

KXMallClassifyController::KXMallClassifyController(QObject* parent) : BaseViewController(parent) {}

void KXMallClassifyController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The titles of types 0 to 4 are filled first so the title can be picked by m_type; a type
    // outside that range gets QStringList::value's empty string.
    for (qint64 type = 0; type < 5; ++type)
        m_titles.append(KXMallTypes::title(type));
    setTitle(m_titles.value(int(m_type)));
    m_items.clear();
    m_timer = new ClockTimer(this);
    connect(m_timer, &ClockTimer::timeout, this, &KXMallClassifyController::countDownEvent);

    m_collection = new CollectionView(view());
    m_collection->setObjectName(QStringLiteral("classifyCollection"));
    // The inset equals the bar's 44-point height because the bar lies over the grid, so the first
    // row starts below it.
    m_collection->setContentInset(QMarginsF(0, topViewHeightConstraint(), 0, 0));
    m_collection->setMinimumInteritemSpacing(10);
    m_collection->setMinimumLineSpacing(10);
    m_collection->setSectionInset(QMarginsF(5, 5, 5, 5));
    m_collection->registerCell(KXMItemCollectionCell::kReuseIdentifier,
                               [] { return new KXMItemCollectionCell(); });
    m_collection->registerCell(KXClassifyEditCell::kReuseIdentifier, [] { return new KXClassifyEditCell(); });
    m_collection->registerSupplementaryView(CollectionView::kSectionHeader,
                                            KXMItemCollectionHeaderView::kReuseIdentifier,
                                            [] { return new KXMItemCollectionHeaderView(); });
    // The page serves as both data source and delegate, so the grid calls back into the methods
    // under "grid" below.
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    m_loadMore = new LoadMoreControl(m_collection);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, &KXMallClassifyController::loadMore);

    m_topBar = new QWidget(view());
    paintBackground(m_topBar, Qt::white);
    m_coinsCaption = label(m_topBar, light(14), grey());
    m_coinsCaption->setText(KXLocalizedString("My Coins:"));
    m_coins = label(m_topBar, light(16), accent());
    m_coins->setObjectName(QStringLiteral("classifyCoins"));
    m_coins->setText(QString::number(m_myCoins));
    // From the home's count on, the coins follow the account (an order made from here lowers them).
    KXAccountManager::followCoins(this, [this](qint64 coins) {
        m_myCoins = coins;
        m_coins->setText(QString::number(m_myCoins));
    });
    m_switch = new Button(Button::Type::Custom, m_topBar);
    m_switch->setObjectName(QStringLiteral("seeCanExchangeButton"));
    m_switch->setTitle(KXLocalizedString("See I Can Exchange"));
    m_switch->setTitleColor(grey());
    m_switch->titleLabel()->setFont(light(13));
    m_switch->setTitleEdgeInsets(QMarginsF(0, 0, -6, 0));
    showSwitch();
    connect(m_switch, &QAbstractButton::clicked, this, &KXMallClassifyController::seeCanExchangeButtonEvent);
    // Every resize of the page's view reaches eventFilter, which redoes the layout.
    view()->installEventFilter(this);

    // Back pops only when the page sits in a navigation controller; otherwise it does nothing.
    KXMallBar::install(
        this,
        [this] {
            if (navigationController())
                navigationController()->popViewController(true);
        },
        [this] { KXMallBar::goHome(this); });
    // The layout is set once here so the grid and bar have geometry before the first reply; later
    // sizes come through eventFilter.
    layout();
    // The content starts below the bar over the grid's top.
    m_collection->setContentOffset(QPointF(0, -topViewHeightConstraint()));
    loadMallclassifyData(true);
}

bool KXMallClassifyController::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the page's own view trigger a layout, and every event still goes on to the
    // base filter.
    if (watched == view() && event->type() == QEvent::Resize)
        layout();
    return BaseViewController::eventFilter(watched, event);
}

void KXMallClassifyController::layout() {
    // For example, with a 360-wide view the caption spans x 10 to 90, the coins start at 90 and
    // are 90 wide (360/2−90), and the switch starts at 180 and is 170 wide.
    const QRect bounds = view()->rect();
    const int barHeight = int(topViewHeightConstraint());
    m_collection->setGeometry(bounds);
    m_topBar->setGeometry(0, 0, bounds.width(), barHeight);
    m_coinsCaption->setGeometry(10, 0, 80, barHeight);
    m_coins->setGeometry(90, 0, bounds.width() / 2 - 90, barHeight);
    m_switch->setGeometry(bounds.width() / 2, 0, bounds.width() / 2 - 10, barHeight);
}

void KXMallClassifyController::showSwitch() {
    // The box is ticked while only the goods the user can exchange show.
    m_switch->setImage(
        KXAppImage::named(m_onlyExchange ? QStringLiteral("zhikan02") : QStringLiteral("zhikan01")));
}

void KXMallClassifyController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXMallBar::style(this);
}

void KXMallClassifyController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("商城分类"));
}

void KXMallClassifyController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("商城分类"));
}

// ---- pages ---------------------------------------------------------------------------------------

void KXMallClassifyController::loadMallclassifyData(bool first) {
    // When no optional request comes back, the paging wants nothing sent now, so no API call is
    // made.
    const auto request = first ? m_paging.startRefresh() : m_paging.startNext();
    if (!request)
        return; // the page on its way ends the footer
    // can_buy is 1 only while the switch is on, so toggling it changes what the server returns.
    const QVariantMap parameters{{QStringLiteral("can_buy"), m_onlyExchange ? 1 : 0},
                                 {QStringLiteral("page_id"), request->page},
                                 {QStringLiteral("type_id"), m_typeId},
                                 {QStringLiteral("user_id"), KXMallBar::currentUserId()}};
    KXAPI::getMallClassifyItemsWithParameter(
        parameters,
        [this, request = *request](QList<std::shared_ptr<JSMItem>> items, std::optional<KXError> error) {
            if (!m_paging.take(request))
                return; // a switch started the list afresh meanwhile
            // The footer stops loading before the error check, so both a failure and a success end
            // its spinner.
            m_loadMore->endLoading();
            if (error) {
                // Everything stays: the next pull asks for the same page.
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            m_isLoaded = true;
            // A refresh replaces the list, while a next page is appended to what is there.
            if (request.refresh)
                m_items.clear();
            // The paging learns whether this page was empty, and it decides from that what the
            // next pull at the bottom does.
            m_paging.arrived(request, items.isEmpty(), true);
            m_items.append(items);
            m_collection->reloadData();
            // startCountDown starts the timer only when it is idle, so later pages don't restart
            // the count.
            startCountDown();
        },
        this);
}

void KXMallClassifyController::loadMore() {
    // LoadNext returns early because the reply's callback ends the footer; the other two cases end
    // it here.
    switch (m_paging.reachEnd()) {
    case KXListPaging::EndAction::LoadNext:
        loadMallclassifyData(false);
        return;
    case KXListPaging::EndAction::ShowEnd:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        break;
    case KXListPaging::EndAction::Nothing:
        break;
    }
    m_loadMore->endLoading();
}

void KXMallClassifyController::seeCanExchangeButtonEvent() {
    // The filter flips, the switch picture follows it, and the footer is reset before a fresh
    // first page goes out with the new can_buy.
    m_onlyExchange = !m_onlyExchange;
    showSwitch();
    m_loadMore->reset();
    loadMallclassifyData(true);
}

// ---- countdown -----------------------------------------------------------------------------------

void KXMallClassifyController::startCountDown() {
    if (!m_timer->isActive())
        m_timer->start(1000, true);
}

void KXMallClassifyController::endCountDown() {
    m_timer->stop();
}

void KXMallClassifyController::countDownEvent() {
    // The count stops at zero and never goes negative.
    if (m_leftTime > 0)
        --m_leftTime;
}

// ---- grid ----------------------------------------------------------------------------------------

int KXMallClassifyController::numberOfItemsInSection(CollectionView*, int) {
    return int(m_items.size());
}

CollectionViewCell* KXMallClassifyController::cellForItemAtIndexPath(CollectionView* view,
                                                                     const IndexPath& indexPath) {
    auto* cell = static_cast<KXMItemCollectionCell*>(
        view->dequeueReusableCell(KXMItemCollectionCell::kReuseIdentifier, indexPath));
    // Only type 0 shows the progress row.
    cell->configureCellWithEntity(m_items.value(indexPath.row), m_type == 0);
    return cell;
}

QSizeF KXMallClassifyController::sizeForItemAtIndexPath(CollectionView*, const IndexPath&) {
    return m_type == 1 ? KXClassifyEditCell::cellSize() : KXMItemCollectionCell::cellSize();
}

std::optional<QSizeF> KXMallClassifyController::referenceSizeForHeaderInSection(CollectionView*,
                                                                                int section) {
    // The header takes room only on section 0 of type 0, after a page has loaded; otherwise an
    // empty size leaves no header space.
    if (section == 0 && m_type == 0 && m_isLoaded)
        return QSizeF(Screen::size().width(), KXMItemCollectionHeaderView::headerViewHeight());
    return QSizeF();
}

ReusableView* KXMallClassifyController::viewForSupplementaryElementOfKind(CollectionView* view,
                                                                          const QString& kind,
                                                                          const IndexPath& indexPath) {
    // Only section headers are supplied; any other kind gets none.
    if (kind != CollectionView::kSectionHeader)
        return nullptr;
    auto* header = static_cast<KXMItemCollectionHeaderView*>(view->dequeueReusableSupplementaryView(
        kind, KXMItemCollectionHeaderView::kReuseIdentifier, indexPath));
    if (!header)
        return nullptr;
    // No tap block: no arrows, and a tap on the countdown does nothing here.
    header->setBlockCountDownClickEvent({});
    // The header starts from the page's current count and runs its own countdown, which
    // didEndDisplayingSupplementaryView stops when it scrolls away.
    header->refreshHeaderViewWithLeftTime(m_leftTime);
    header->startCountDown();
    return header;
}

void KXMallClassifyController::didEndDisplayingSupplementaryView(CollectionView*, ReusableView* supplementary,
                                                                 const QString&, const IndexPath&) {
    // qobject_cast gives null for any other view, so only countdown headers are stopped.
    if (auto* header = qobject_cast<KXMItemCollectionHeaderView*>(supplementary))
        header->endCountDown();
}

void KXMallClassifyController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // value() gives null for a row out of range, and then no segue happens.
    m_segueItem = m_items.value(indexPath.row);
    if (m_segueItem)
        performSegue(KXScreenIds::kSegueMallMItemDetailSegue);
}

void KXMallClassifyController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    // The detail receives m_leftTime as it stands at the tap, so it goes on from the seconds
    // already counted here.
    if (segue.identifier() == KXScreenIds::kSegueMallMItemDetailSegue)
        KXScreenHandoff::handOff(segue.destinationViewController(), &KXMallItemReceiver::setMallItem,
                                 KXMallItemHandoff{m_segueItem, 0, KXMallBar::currentUserId(), m_leftTime});
}
