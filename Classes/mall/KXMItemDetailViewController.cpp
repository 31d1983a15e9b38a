/*
 * Drives the item detail screen: a table with one row in each of three sections (the item, its
 * description, the recommendations) above a bottom exchange bar. viewDidLoad builds the table and
 * the timer and sends the record request. Only when a whole item was handed over does it also send
 * the recommendation request. The record reply replaces m_item, sometimes takes its seconds, and
 * then reloads the description, the bar and the table. The description's web view is made the
 * first time its row is asked for and moved into whichever cell holds that row. buildBar runs
 * again on each resize and each record; it decides whether the button is open and starts or stops
 * the per-second countdown for limited items.
 */
#include "mall/KXMItemDetailViewController.h"

#include "api/KXAPI.h"
#include "core/ClockTimer.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "mall/KXMItemDetailParts.h"
#include "mall/KXMallBar.h"
#include "mall/KXMallLook.h"
#include "mall/KXMallRecommended.h"
#include "mall/KXMallRules.h"
#include "mall/KXMallStripCells.h"
#include "store/JSMItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "web/WebView.h"

#include <QEvent>

using namespace KXMallLook;

namespace {

// Reuse identifier used only for the description row.
const QString kDescriptionCell = QStringLiteral("cellidentifier");

// The values match indexPath.section. Every section that is not the item or the description is
// treated as the recommendations.
enum Section { ItemSection = 0, DescriptionSection = 1, RecommendSection = 2 };

// The row that holds the description's web view.
class DescriptionCell : public TableViewCell {
  public:
    DescriptionCell() : TableViewCell(Style::Default, kDescriptionCell) {
        setSelectionStyle(SelectionStyle::None);
    }
};

QLabel* sectionTitle(const QString& text) {
    QLabel* title = label(nullptr, light(15), accent());
    paintBackground(title, pageGrey());
    title->setText(text);
    title->setIndent(10);
    return title;
}

bool isLimited(const std::shared_ptr<JSMItem>& item) {
    // A missing item_type counts as 0, so it is not limited.
    return item && item->item_type.value_or(0) == 1;
}

} // namespace

KXMItemDetailViewController::KXMItemDetailViewController(QObject* parent) : BaseViewController(parent) {}

KXMItemDetailViewController::~KXMItemDetailViewController() = default;

void KXMItemDetailViewController::setMallItem(const KXMallItemHandoff& handoff) {
    m_item = handoff.item;
    m_itemId = handoff.itemId;
    m_userId = handoff.userId;
    // Whether seconds were handed is kept apart from their value. A handed 0 still counts as
    // handed and stops the record's own left_time from replacing it.
    m_leftTimeHanded = handoff.leftTime.has_value();
    m_leftTime = handoff.leftTime.value_or(0);
}

KXMallDescription* KXMItemDetailViewController::description() const {
    return m_description.data();
}

bool KXMItemDetailViewController::isCountingDown() const {
    // m_timer stays null until viewDidLoad.
    return m_timer && m_timer->isActive();
}

void KXMItemDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Cleared so that loading the view again does not append the recommendations twice.
    m_relative.clear();
    setTitle(KXLocalizedString("ItemDetail"));
    paintBackground(view(), pageGrey());
    // Made before buildBar, which starts or stops it.
    m_timer = new ClockTimer(this);
    connect(m_timer, &ClockTimer::timeout, this, &KXMItemDetailViewController::countDown);
    KXMallBar::install(
        this,
        [this] {
            if (navigationController())
                navigationController()->popViewController(true);
        },
        [this] { KXMallBar::goHome(this); });

    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("mallItemTable"));
    // The bottom inset equals the bar's height, so the last rows scroll clear of the bar.
    m_table->setContentInset(QMarginsF(0, 0, 0, kBarHeight));
    m_table->registerCell(KXMItemDetailTableViewCell::kReuseIdentifier,
                          [] { return new KXMItemDetailTableViewCell(); });
    m_table->registerCell(KXMRecommentCell::kReuseIdentifier, [] { return new KXMRecommentCell(); });
    m_table->registerCell(kDescriptionCell, [] { return new DescriptionCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // The view's resizes arrive in eventFilter, which lays out the table and the bar again.
    view()->installEventFilter(this);
    // Only a good handed over has a type to recommend by; the record comes first, then the others.
    const bool handedOver = m_item != nullptr;
    // Sent even without a handed item, using the bare id when there is one.
    requestRecord();
    if (handedOver)
        requestRelative();
    // The bar is built from the handed item, if any, so it shows before the record arrives.
    buildBar();
    layout();
}

bool KXMItemDetailViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only this view's resize triggers layout. The event is still passed on.
    if (watched == view() && event->type() == QEvent::Resize)
        layout();
    return BaseViewController::eventFilter(watched, event);
}

void KXMItemDetailViewController::layout() {
    m_table->setGeometry(view()->rect());
    buildBar();
}

void KXMItemDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXMallBar::style(this);
    // Tried on each appearance. showDescription does nothing until the description exists and the
    // item has text.
    showDescription();
}

void KXMItemDetailViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Begin and end use the same page name, pairing appearance with disappearance.
    KXUtil::beginLogPageView(QStringLiteral("商品详情"));
}

void KXMItemDetailViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("商品详情"));
}

// ---- requests ------------------------------------------------------------------------------------

void KXMItemDetailViewController::requestRecord() {
    QVariantMap parameters;
    // The handed item's id takes precedence over the bare id.
    const qint64 itemId = m_item ? m_item->item_id.value_or(0) : m_itemId;
    // Both ids must be nonzero. Otherwise the request goes out with an empty parameter map.
    if (m_userId != 0 && itemId != 0)
        parameters = {{QStringLiteral("user_id"), m_userId}, {QStringLiteral("item_id"), itemId}};
    KXAPI::getMallDetailItemWithParameter(
        parameters,
        [this](std::shared_ptr<JSMItem> record, std::optional<KXError> error) {
            // On failure, the toast shows the error's text, or an empty message when there is no
            // record and no error. The current item is kept.
            if (error || !record) {
                KXUtil::showAlertToastWithMessage(error ? error->localizedDescription : QString());
                return;
            }
            // The full record replaces the handed item, so the bar and rows are drawn from it.
            m_item = record;
            // Opened without the mall's count: the record's own remaining seconds count down.
            if (!m_leftTimeHanded)
                m_leftTime = record->left_time.value_or(0);
            showDescription();
            buildBar();
            m_table->reloadData();
        },
        this);
}

void KXMItemDetailViewController::requestRelative() {
    // Requested from the handed item, before the record returns. Each reply is appended and the
    // table reloads.
    KXMallRecommended::request(m_item, this, [this](const KXMallRecommended::Goods& goods) {
        m_relative.append(goods);
        m_table->reloadData();
    });
}

void KXMItemDetailViewController::showDescription() {
    // An absent or empty description leaves the web view as it was.
    if (m_description && m_item && !m_item->item_desc.value_or(QString()).isEmpty())
        m_description->load(*m_item->item_desc);
}

// ---- exchange bar --------------------------------------------------------------------------------

void KXMItemDetailViewController::buildBar() {
    // Before the view exists there is nothing to lay out, and the width comes from the view.
    if (!isViewLoaded())
        return;
    const int w = view()->width();
    // The widgets are made once. Later calls only place and restyle them.
    if (!m_bar) {
        m_bar = new QWidget(view());
        m_bar->setObjectName(QStringLiteral("mallExchangeBar"));
        paintBackground(m_bar, pageGrey());
        m_button = new Button(Button::Type::Custom, m_bar);
        m_button->setObjectName(QStringLiteral("mallExchangeButton"));
        m_button->setTag(kExchangeButtonTag);
        m_button->setTitleColor(Qt::white);
        // The title stays white in the disabled state too, so the grey closed button still reads.
        m_button->setTitleColor(Qt::white, Button::Disabled);
        connect(m_button, &QAbstractButton::clicked, this, &KXMItemDetailViewController::goEchange);
        m_timeLabel = label(m_bar, light(14), QColor(QStringLiteral("#323232")));
        m_timeLabel->setObjectName(QStringLiteral("mallTimeLabel"));
        m_timeLabel->setAlignment(Qt::AlignCenter);
        paintBackground(m_timeLabel, Qt::white);
        m_timeLabel->setFrameShape(QFrame::Box);
        m_timeLabel->setLineWidth(1);
    }
    m_bar->setGeometry(0, view()->height() - kBarHeight, w, kBarHeight);
    // Raised so that the bar stays above the table that shares its parent.
    m_bar->raise();
    const JSMItem none;
    // Without a record, a default JSMItem gives zero counts and seconds, so the button is closed.
    const JSMItem& item = m_item ? *m_item : none;
    // An exchange the countdown closed stays closed, whatever the record's own seconds say.
    const bool open = item.item_exnum.value_or(0) < item.item_totalnum.value_or(0) &&
                      item.left_time.value_or(0) >= 1 && !m_countdownEnded;
    m_button->setEnabled(open);
    m_button->setBackgroundColor(open ? accent() : grey());
    const qint64 type = item.item_type.value_or(0);
    // Types 1 to 4 read "ExchangeNow". Any other type, including a missing one (0), reads "Lucky
    // draw".
    m_button->setTitle(KXLocalizedString(type >= 1 && type <= 4 ? "ExchangeNow" : "Lucky draw"));
    m_timeLabel->setText(KXMallCountdown::detail(m_leftTime));
    // For a limited item, the label takes the left half and the button the right half, and an idle
    // timer is started. Otherwise the label is hidden, the button is full width, and the timer
    // stops.
    if (isLimited(m_item)) {
        m_timeLabel->setGeometry(0, 0, w / 2, kBarHeight);
        m_timeLabel->show();
        m_button->setGeometry(w / 2, 0, w / 2, kBarHeight);
        if (!m_timer->isActive())
            m_timer->start(1000, true);
    } else {
        m_timeLabel->setGeometry(0, 0, 0, 0);
        m_timeLabel->hide();
        m_button->setGeometry(0, 0, w, kBarHeight);
        m_timer->stop();
    }
}

void KXMItemDetailViewController::countDown() {
    // Below 1, the tick closes the button and marks the countdown ended. The timer is not stopped
    // here, so later ticks repeat this. From 2, the label shows 1 and then 0, and the third tick
    // closes the button.
    if (m_leftTime < 1) {
        m_countdownEnded = true;
        m_button->setBackgroundColor(grey());
        m_button->setEnabled(false);
        return;
    }
    --m_leftTime;
    // Only the label changes on each tick. The button changes only when the count ends.
    m_timeLabel->setText(KXMallCountdown::detail(m_leftTime));
}

void KXMItemDetailViewController::goEchange() {
    // Both click events are logged before the sign-in check, so a tap while signed out is counted
    // too.
    KXUtil::clickEvent(QStringLiteral("UM_EXG_COUNT"));
    if (isLimited(m_item))
        KXUtil::clickEvent(QStringLiteral("UM_LIMITEDEXG_COUNT"));
    if (!Settings::isLogin()) {
        // No delegate: signed in, the user taps the button again.
        presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
        return;
    }
    // Without a record or its type, the tap goes no further.
    if (!m_item || !m_item->item_type)
        return;
    performSegue(KXScreenIds::kSegueOrderListSugue);
}

void KXMItemDetailViewController::userLoginSuccessWith(const QString&) {
    // Applies the same type check as goEchange before going to the order form.
    if (m_item && m_item->item_type)
        performSegue(KXScreenIds::kSegueOrderListSugue);
}

void KXMItemDetailViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    if (segue.identifier() == KXScreenIds::kSegueOrderListSugue) {
        // The order form gets the current record and the signed-in user's id, which is 0 when
        // signed out.
        KXScreenHandoff::handOff(segue.destinationViewController(), &KXMallOrderReceiver::setItemModel,
                                 m_item);
        KXScreenHandoff::handOff(segue.destinationViewController(), &KXUserReceiver::setUserId,
                                 KXMallBar::currentUserId());
    }
}

void KXMItemDetailViewController::openRelative(const QString& position) {
    // The detail opened from here counts down from this one's seconds.
    KXMallRecommended::open(this, m_relative, position, KXMallBar::currentUserId(), m_leftTime);
}

// ---- table ---------------------------------------------------------------------------------------

int KXMItemDetailViewController::numberOfSectionsInTableView(TableView*) {
    // One row in each section. The recommendation row's height is 0 when there are none.
    return 3;
}

int KXMItemDetailViewController::numberOfRowsInSection(TableView*, int) {
    return 1;
}

TableViewCell* KXMItemDetailViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                  const IndexPath& indexPath) {
    if (indexPath.section == ItemSection) {
        auto* cell = static_cast<KXMItemDetailTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXMItemDetailTableViewCell::kReuseIdentifier));
        cell->fillCellWithModel(m_item);
        return cell;
    }
    if (indexPath.section == DescriptionSection) {
        TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kDescriptionCell);
        if (!m_description) {
            // Made with the view's width at the time of the first request, as a child of this
            // cell's content view.
            m_description = new KXMallDescription(view()->width(), cell->contentView());
            connect(m_description, &KXMallDescription::heightChanged, this,
                    [this] { m_table->reloadData(); });
            showDescription();
        } else if (m_description->webView() &&
                   m_description->webView()->parentWidget() != cell->contentView()) {
            // A reused or different cell may hold the row, so the web view is moved into it.
            m_description->webView()->setParent(cell->contentView());
        }
        if (m_description->webView())
            m_description->webView()->show();
        return cell;
    }
    auto* cell = static_cast<KXMRecommentCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXMRecommentCell::kReuseIdentifier));
    paintBackground(cell->collectionView(), pageGrey());
    cell->setRelativeArray(m_relative);
    cell->setSelectedBlock([this](const QString& position) { openRelative(position); });
    return cell;
}

double KXMItemDetailViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    switch (indexPath.section) {
    case ItemSection:
        // The square carousel is w high, plus 90 for the name and the price row (which ends at w +
        // 80).
        return view()->width() + 90;
    case DescriptionSection:
        // One point until the page is laid out, so that the row (and with it the page) is made at all.
        return m_description && m_description->height() > 1 ? m_description->height() : 1;
    default:
        // The height comes from the recommendation cell's own calculation for these goods.
        return m_relative.isEmpty() ? 0 : KXMRecommentCell::calculateCellHeightWith(m_relative);
    }
}

double KXMItemDetailViewController::heightForHeaderInSection(TableView*, int section) {
    // Only the recommendations have a header, the 40-point title from sectionTitle.
    return section == RecommendSection ? 40 : 0;
}

double KXMItemDetailViewController::heightForFooterInSection(TableView*, int section) {
    // The item section's footer is the 40-point "ItemInfo" title. The description's footer is a
    // 10-point grey gap.
    if (section == ItemSection)
        return 40;
    return section == DescriptionSection ? 10 : 0;
}

QWidget* KXMItemDetailViewController::viewForHeaderInSection(TableView*, int section) {
    // A new title widget is made on every call.
    return section == RecommendSection ? sectionTitle(KXLocalizedString("Recomment")) : nullptr;
}

QWidget* KXMItemDetailViewController::viewForFooterInSection(TableView*, int section) {
    if (section == ItemSection)
        return sectionTitle(KXLocalizedString("ItemInfo"));
    if (section == DescriptionSection) {
        auto* gap = new QWidget();
        paintBackground(gap, pageGrey());
        return gap;
    }
    return nullptr;
}
