/*
 * Runs the mall home: a grid of four sections (limited goods, the type strip, recommended goods
 * and the latest goods) under a top bar showing the user's coins, with a sign-in prompt covering
 * everything while no one is signed in. After setup, load() asks the server for the home lists
 * only once, and only for a signed-in user. The answer fills the sections, the coins and the
 * seconds left on the limited exchange, then starts a one-second timer that counts those seconds
 * down. The section header receives that count each time it is handed out and runs its own
 * countdown. Taps on a good or a type record what to pass on and then perform a segue;
 * prepareForSegue hands the recorded values to the next screen.
 */
#include "mall/KXMallViewController.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "core/ClockTimer.h"
#include "core/Localization.h"
#include "foundation/KXNumber.h"
#include "mall/KXMItemCollectionHeaderView.h"
#include "mall/KXMallBar.h"
#include "mall/KXMallClassifyController.h"
#include "mall/KXMallItemCells.h"
#include "mall/KXMallLook.h"
#include "mall/KXMallStripCells.h"
#include "store/JSMItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>

using namespace KXMallLook;

namespace {

// One identifier serves as both the footer's registered reuse identifier and the view's own name.
const QString kFooterView = QStringLiteral("FooterView");
// The coins bar covers the top of the grid, whose content is inset by the header height.
constexpr int kTopBarHeight = 40;
constexpr int kFooterHeight = 30;

// The disclaimer under the goods: one label, however often the footer is handed out.
class KXMallFooterView : public ReusableView {
  public:
    // The label is built once in the constructor, so reusing the footer does not stack more
    // labels.
    KXMallFooterView() : ReusableView(kFooterView) {
        m_label = label(this, light(10), QColor(Qt::gray), 0);
        m_label->setObjectName(QStringLiteral("mallDisclaimer"));
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setText(KXLocalizedString(
            "Mall activities and exchange product have nothing to do with the equipment manufacturer."));
        // Faint, as the footer always was.
        QPalette palette = m_label->palette();
        QColor faint(Qt::gray);
        // The text is grey at 10% opacity.
        faint.setAlphaF(0.1f);
        palette.setColor(QPalette::WindowText, faint);
        m_label->setPalette(palette);
    }

  protected:
    // Only the top 30 points are used, which matches the footer height the grid is given.
    void resizeEvent(QResizeEvent*) override { m_label->setGeometry(0, 0, width(), kFooterHeight); }

  private:
    QLabel* m_label;
};

} // namespace

KXMallViewController::KXMallViewController(QObject* parent) : BaseViewController(parent) {}

void KXMallViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("Mall"));
    // The timer is owned by the screen, so isCountingDown's null check matters only before
    // viewDidLoad.
    m_timer = new ClockTimer(this);
    connect(m_timer, &ClockTimer::timeout, this, &KXMallViewController::tick);

    m_collection = new CollectionView(view());
    m_collection->setObjectName(QStringLiteral("mallCollection"));
    // The top inset keeps the first goods below the section header's space.
    m_collection->setContentInset(QMarginsF(0, KXMItemCollectionHeaderView::headerViewHeight(), 0, 0));
    m_collection->setMinimumInteritemSpacing(10);
    m_collection->setMinimumLineSpacing(10);
    m_collection->setSectionInset(QMarginsF(5, 5, 5, 5));
    m_collection->registerCell(KXMItemCollectionCell::kReuseIdentifier,
                               [] { return new KXMItemCollectionCell(); });
    m_collection->registerCell(KXMItemTypeCollectionCell::kReuseIdentifier,
                               [] { return new KXMItemTypeCollectionCell(); });
    m_collection->registerCell(KXMItemFullCollectionCell::kReuseIdentifier,
                               [] { return new KXMItemFullCollectionCell(); });
    m_collection->registerSupplementaryView(CollectionView::kSectionHeader,
                                            KXMItemCollectionHeaderView::kReuseIdentifier,
                                            [] { return new KXMItemCollectionHeaderView(); });
    m_collection->registerSupplementaryView(CollectionView::kSectionFooter, kFooterView,
                                            [] { return new KXMallFooterView(); });
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    // Both builders must run before layout(), which sets their widgets' geometry.
    buildTopBar();
    buildPrompt();
    // The view's resize events call layout(), which places the collection, top bar and prompt by
    // hand.
    view()->installEventFilter(this);

    KXMallBar::install(
        this,
        [this] {
            KXUtil::clickEvent(QStringLiteral("UM_MALL_BACK"));
            if (navigationController())
                navigationController()->dismissViewController(true);
        },
        [this] {
            KXUtil::clickEvent(QStringLiteral("UM_MALL_BACKMAIN"));
            KXMallBar::goHome(this);
        });
    layout();
    // The content starts below the bar over the grid's top.
    m_collection->setContentOffset(QPointF(0, -KXMItemCollectionHeaderView::headerViewHeight()));
    // The coins are the account's: an order, a claim or a game elsewhere shows here at once.
    KXAccountManager::followCoins(this, [this](qint64 coins) { showCoins(coins); });
    // load() runs last, once every widget it shows or fills exists.
    load();
}

void KXMallViewController::showCoins(qint64 coins) {
    // Until the home list arrives the coins label stays empty, even if the account reports coins
    // sooner.
    if (!m_isLoaded)
        return;
    m_myGlod = coins;
    m_coins->setText(QString::number(m_myGlod));
}

void KXMallViewController::buildTopBar() {
    m_topBar = new QWidget(view());
    paintBackground(m_topBar, Qt::white);
    m_coinsCaption = label(m_topBar, light(14), grey());
    m_coinsCaption->setText(KXLocalizedString("My Coins:"));
    m_coins = label(m_topBar, light(16), accent());
    m_coins->setObjectName(QStringLiteral("mallCoins"));
    m_recordButton = new Button(Button::Type::Custom, m_topBar);
    m_recordButton->setObjectName(QStringLiteral("exchangeRecordButton"));
    // The title's ">>" is part of the localised key, not added here.
    m_recordButton->setTitle(KXLocalizedString("Exchange Record>>"));
    m_recordButton->setTitleColor(accent());
    m_recordButton->titleLabel()->setFont(light(14));
    connect(m_recordButton, &QAbstractButton::clicked, this, &KXMallViewController::openExchangeRecords);
}

void KXMallViewController::buildPrompt() {
    m_prompt = new QWidget(view());
    m_prompt->setObjectName(QStringLiteral("mallSignInPrompt"));
    paintBackground(m_prompt, pageGrey());
    QLabel* text = label(m_prompt, light(15), grey());
    text->setObjectName(QStringLiteral("mallSignInText"));
    text->setAlignment(Qt::AlignCenter);
    text->setText(KXLocalizedString("You need login first"));
    auto* button = new Button(Button::Type::Custom, m_prompt);
    button->setObjectName(QStringLiteral("mallSignInButton"));
    button->setTitle(KXLocalizedString("Login"));
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(accent());
    button->setCornerRadius(4);
    connect(button, &QAbstractButton::clicked, this, [this] {
        // This screen is the login's delegate, so a successful sign-in comes back to
        // userLoginSuccessWith and loads the home.
        auto* login = new KXLoginViewController();
        login->setDelegate(this);
        presentViewController(new KXBaseNavigationController(login), true);
    });
    // The prompt's text and button are placed once from the screen width, so later resizes only
    // move the prompt's own frame.
    text->setGeometry(0, 160, int(Screen::size().width()), 30);
    button->setGeometry(int(Screen::size().width()) / 2 - 60, 205, 120, 40);
}

bool KXMallViewController::eventFilter(QObject* watched, QEvent* event) {
    // Filters only the view's own resizes; every event still passes to the base filter.
    if (watched == view() && event->type() == QEvent::Resize)
        layout();
    return BaseViewController::eventFilter(watched, event);
}

void KXMallViewController::layout() {
    const QRect bounds = view()->rect();
    m_collection->setGeometry(bounds);
    m_topBar->setGeometry(0, 0, bounds.width(), kTopBarHeight);
    m_coinsCaption->setGeometry(10, 0, 80, kTopBarHeight);
    // The coin count fills the left half after the 90-point caption, and the record button fills
    // the right half, less a 10-point margin.
    m_coins->setGeometry(90, 0, bounds.width() / 2 - 90, kTopBarHeight);
    m_recordButton->setGeometry(bounds.width() / 2, 0, bounds.width() / 2 - 10, kTopBarHeight);
    m_prompt->setGeometry(bounds);
}

void KXMallViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXMallBar::style(this);
}

void KXMallViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // This page-view start pairs with the end logged under the same name in viewDidDisappear.
    KXUtil::beginLogPageView(QStringLiteral("商城首页"));
}

void KXMallViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("商城首页"));
}

// ---- loading -------------------------------------------------------------------------------------

void KXMallViewController::load() {
    const qint64 userId = KXMallBar::currentUserId();
    // Signed out: the prompt, and nothing is asked of the server.
    m_prompt->setVisible(userId == 0);
    // Raising keeps the prompt above the grid and the top bar, which were created before it.
    m_prompt->raise();
    if (userId == 0 || m_requested)
        return;
    // The flag is set before the answer comes, so later calls, such as a sign-in, never ask again.
    m_requested = true;
    KXAPI::getMallHomeListWithParameter(
        {{QStringLiteral("user_id"), QString::number(userId)}}, {QStringLiteral("user_id")},
        [this](QMap<QString, Items> lists, QJsonObject data, std::optional<KXError> error) {
            if (error) {
                // On failure nothing is filled and m_isLoaded stays false, so the grid keeps its
                // empty sections and the coins label stays empty.
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            m_isLoaded = true;
            m_limit = lists.value(QStringLiteral("data.limit_list"));
            m_recom = lists.value(QStringLiteral("data.recom_list"));
            m_latest = lists.value(QStringLiteral("data.latest_list"));
            // Anything but a list of records leaves the strip out.
            m_types.clear();
            for (const QVariant& type : data.value(QStringLiteral("item_types")).toVariant().toList())
                if (type.typeId() == QMetaType::QVariantMap)
                    m_types.append(type);
            // KXNumber reads the count and coins whether the server sent them as numbers or text.
            m_leftTime = KXNumber::integerValue(data.value(QStringLiteral("left_time")));
            m_myGlod = KXNumber::integerValue(data.value(QStringLiteral("my_gold")));
            m_coins->setText(QString::number(m_myGlod));
            // The server's count is the account's too (which the label then follows).
            KXAccountManager::sharedManager().updateAssetsforCoins(QJsonValue(m_myGlod));
            // The timer starts after m_leftTime is set, so the first tick counts from the server's
            // value.
            startCountDown();
            // The reload comes after m_isLoaded is set, so the limited section now gets its
            // header.
            m_collection->reloadData();
        },
        this);
}

void KXMallViewController::userLoginSuccessWith(const QString&) {
    // Signing in makes load() hide the prompt and request the lists, unless a request was already
    // made.
    load();
}

// ---- countdown -----------------------------------------------------------------------------------

void KXMallViewController::startCountDown() {
    if (!m_timer->isActive())
        m_timer->start(1000, true);
}

void KXMallViewController::endCountDown() {
    m_timer->stop();
}

bool KXMallViewController::isCountingDown() const {
    return m_timer && m_timer->isActive();
}

void KXMallViewController::tick() {
    // The count stops at 0 and never goes negative. The grid is not redrawn here; headers read the
    // count only when they are handed out.
    if (m_leftTime > 0)
        --m_leftTime;
}

// ---- grid ----------------------------------------------------------------------------------------

int KXMallViewController::numberOfSectionsInCollectionView(CollectionView*) {
    // The four sections are LimitSection, TypeSection, RecommendSection and LatestSection, and
    // every data source method switches on them.
    return 4;
}

int KXMallViewController::numberOfItemsInSection(CollectionView*, int section) {
    switch (section) {
    case LimitSection:
        return int(m_limit.size());
    case TypeSection:
        // The whole type strip is a single cell, shown only when at least one type record came.
        return m_types.isEmpty() ? 0 : 1;
    case RecommendSection:
        return int(m_recom.size());
    case LatestSection:
        return int(m_latest.size());
    default:
        return 0;
    }
}

CollectionViewCell* KXMallViewController::cellForItemAtIndexPath(CollectionView* view,
                                                                 const IndexPath& indexPath) {
    if (indexPath.section == TypeSection) {
        auto* cell = static_cast<KXMItemTypeCollectionCell*>(
            view->dequeueReusableCell(KXMItemTypeCollectionCell::kReuseIdentifier, indexPath));
        // The cell is configured again each time it is handed out, which replaces both its types
        // and its click block.
        cell->configureCellWithParameters(m_types, [this](const QString& typeId) { openClassify(typeId); });
        return cell;
    }
    if (indexPath.section == RecommendSection) {
        auto* cell = static_cast<KXMItemFullCollectionCell*>(
            view->dequeueReusableCell(KXMItemFullCollectionCell::kReuseIdentifier, indexPath));
        // true shows the progress row here and in the limited section; the latest goods pass
        // false, which matches their smaller size below.
        cell->configureCellWithEntity(m_recom.value(indexPath.row), true);
        return cell;
    }
    auto* cell = static_cast<KXMItemCollectionCell*>(
        view->dequeueReusableCell(KXMItemCollectionCell::kReuseIdentifier, indexPath));
    // Sections other than the type and recommended ones use the half-width goods cell; only the
    // limited one shows progress.
    if (indexPath.section == LimitSection)
        cell->configureCellWithEntity(m_limit.value(indexPath.row), true);
    else
        cell->configureCellWithEntity(m_latest.value(indexPath.row), false);
    return cell;
}

QSizeF KXMallViewController::sizeForItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    switch (indexPath.section) {
    case TypeSection:
        return KXMItemTypeCollectionCell::cellSize();
    case RecommendSection:
        return KXMItemFullCollectionCell::cellSize();
    case LatestSection:
        return KXMItemCollectionCell::cellSizeWithoutProgress();
    default:
        // The limited section falls to the default and gets the full goods cell size, with the
        // progress row.
        return KXMItemCollectionCell::cellSize();
    }
}

std::optional<QSizeF> KXMallViewController::referenceSizeForHeaderInSection(CollectionView*, int section) {
    // Before the lists load the header size is zero, so no countdown header shows without data.
    if (section == LimitSection && m_isLoaded)
        return QSizeF(Screen::size().width(), KXMItemCollectionHeaderView::headerViewHeight());
    // This returns an empty size, not an empty optional, so other sections get a zero-size header.
    return QSizeF();
}

std::optional<QSizeF> KXMallViewController::referenceSizeForFooterInSection(CollectionView*, int section) {
    // The footer follows the view's current width, while the header uses the screen width.
    if (section == LatestSection)
        return QSizeF(view()->width(), kFooterHeight);
    return QSizeF();
}

ReusableView* KXMallViewController::viewForSupplementaryElementOfKind(CollectionView* view,
                                                                      const QString& kind,
                                                                      const IndexPath& indexPath) {
    if (kind == CollectionView::kSectionFooter)
        return view->dequeueReusableSupplementaryView(kind, kFooterView, indexPath);
    auto* header = static_cast<KXMItemCollectionHeaderView*>(view->dequeueReusableSupplementaryView(
        kind, KXMItemCollectionHeaderView::kReuseIdentifier, indexPath));
    if (!header)
        return nullptr;
    // Tapping the countdown opens type id "1", which prepareForSegue maps to type 0, the only type
    // that receives a left time.
    header->setBlockCountDownClickEvent([this] { openClassify(QStringLiteral("1")); });
    // A header handed out again starts from the home's count, not its own.
    header->refreshHeaderViewWithLeftTime(m_leftTime);
    header->startCountDown();
    return header;
}

void KXMallViewController::didEndDisplayingSupplementaryView(CollectionView*, ReusableView* supplementary,
                                                             const QString&, const IndexPath&) {
    // Stopping the countdown when the header scrolls away keeps an off-screen header from running
    // its own timer.
    if (auto* header = qobject_cast<KXMItemCollectionHeaderView*>(supplementary))
        header->endCountDown();
}

void KXMallViewController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    switch (indexPath.section) {
    case LimitSection:
        // value() gives a null pointer for an out-of-range row, and openDetail then does nothing.
        openDetail(m_limit.value(indexPath.row));
        break;
    case RecommendSection:
        openDetail(m_recom.value(indexPath.row));
        break;
    case LatestSection:
        openDetail(m_latest.value(indexPath.row));
        break;
    default:
        // A tap on the strip cell itself does nothing; its buttons call openClassify through the
        // block.
        break; // the type strip's own buttons act
    }
}

// ---- leaving ---------------------------------------------------------------------------------------

void KXMallViewController::openClassify(const QString& typeId) {
    // The id is kept until prepareForSegue, which reads it while the segue runs.
    m_segueTypeId = typeId;
    performSegue(KXScreenIds::kSegueClassifySegue);
}

void KXMallViewController::openDetail(const std::shared_ptr<JSMItem>& item) {
    // A null good neither records anything nor performs the segue.
    if (!item)
        return;
    m_segueItem = item;
    performSegue(KXScreenIds::kSegueMallMItemDetailSegue);
}

void KXMallViewController::openExchangeRecords() {
    ViewController* records = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMallStoryboard,
                                                                      KXScreenIds::kExchangeRecordController);
    // Without a created screen or a navigation stack, tapping the record button does nothing.
    if (records && navigationController())
        navigationController()->pushViewController(records, true);
}

void KXMallViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    ViewController* destination = segue.destinationViewController();
    if (segue.identifier() == KXScreenIds::kSegueClassifySegue) {
        if (auto* classify = qobject_cast<KXMallClassifyController*>(destination)) {
            classify->setTypeId(m_segueTypeId);
            classify->setMyCoins(m_myGlod);
            // The type is the id's number less one, so "1" gives type 0 (the limited exchange) and
            // "3" gives 2.
            const qint64 type = KXNumber::integerValue(QVariant(m_segueTypeId)) - 1;
            classify->setType(type);
            // Only the limited exchange counts down.
            if (type == 0)
                classify->setLeftTime(m_leftTime);
        }
    } else if (segue.identifier() == KXScreenIds::kSegueMallMItemDetailSegue) {
        // The detail receives the tapped good, the current user id and the home's remaining
        // seconds through the handoff's setMallItem.
        KXScreenHandoff::handOff(destination, &KXMallItemReceiver::setMallItem,
                                 KXMallItemHandoff{m_segueItem, 0, KXMallBar::currentUserId(), m_leftTime});
    }
}
