/*
 * Shows one order handed over through setOrder in a three-section table: section 0 holds the
 * order's state, number and date, section 1 holds the ordered good in one KXExchangeRecordCell,
 * and section 2 holds the delivery details. The controller is its own table data source and
 * delegate. titlesOf gives each labelled section's titles in order, and valuesOf maps those titles
 * to the order's texts; both feed the same KXMulityLableCell for the row and for its height.
 * setOrder only stores the order, and the table loads its rows in viewDidLoad. Tapping the good
 * pushes the mall item detail with the good's id and the user's id.
 */
#include "mall_orders/KXOrderDetailControllerController.h"

#include "core/Localization.h"
#include "foundation/Settings.h"
#include "mall/KXMallLook.h"
#include "mall_orders/KXMallOrderLook.h"
#include "mall_orders/KXMallOrderRules.h"
#include "mall_orders/KXMallRecordCells.h"
#include "store/JSOrder.h"
#include "store/JSUserProfile.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXMallHandoff.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QVBoxLayout>

KXOrderDetailControllerController::KXOrderDetailControllerController(QObject* parent)
    : BaseViewController(parent) {}

void KXOrderDetailControllerController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("Order Detail"));
    // The header titles are looked up by section index; viewForHeaderInSection uses value(), which
    // gives an empty title for an index outside 0 to 2.
    m_headerTitles = {KXLocalizedString("Order Info"), KXLocalizedString("Item Info"),
                      KXLocalizedString("Delivery Info")};
    navigationItem()->setLeftBarButtonItem(
        KXMallOrderLook::backItem(this, QStringLiteral("orderDetailBack")));
    navigationItem()->setRightBarButtonItem(
        KXMallOrderLook::homeItem(this, QStringLiteral("orderDetailHome")));
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("orderDetailTable"));
    m_table->setContentInset(QMarginsF(0, 10, 0, 0));
    // Two cell kinds are registered: section 1 dequeues the record cell, and every other section
    // dequeues the multi-label cell.
    m_table->registerCell(KXExchangeRecordCell::kReuseIdentifier, [] { return new KXExchangeRecordCell(); });
    m_table->registerCell(KXMulityLableCell::kReuseIdentifier, [] { return new KXMulityLableCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    layout->addWidget(m_table);
    m_table->reloadData();
}

void KXOrderDetailControllerController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // This page-view log is opened under the same page name that viewWillDisappear closes, so each
    // appearance is logged as one span.
    KXUtil::beginLogPageView(QStringLiteral("订单详情"));
}

void KXOrderDetailControllerController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("订单详情"));
}

QStringList KXOrderDetailControllerController::titlesOf(int section) const {
    // Section 1 has no titles and falls through to the empty list, so valuesOf also returns
    // nothing for it.
    if (section == 0)
        return {KXLocalizedString("Order Status"), KXLocalizedString("Order Num"),
                KXLocalizedString("Exchange Date")};
    if (section == 2)
        return {KXLocalizedString("Delivery Model"), KXLocalizedString("Consignee"),
                KXLocalizedString("Delivery Destination"), KXLocalizedString("Telephone")};
    return {};
}

QMap<QString, QString> KXOrderDetailControllerController::valuesOf(int section) const {
    const QStringList titles = titlesOf(section);
    QMap<QString, QString> values;
    // Without an order, and for section 1, the map stays empty.
    if (!m_order || titles.isEmpty())
        return values;
    const JSOrder& o = *m_order;
    // The texts line up with titlesOf by index: three for section 0 and four for section 2. A
    // missing field becomes an empty string, except the delivery model, which becomes a single
    // space. The localized titles key the map, so they must be distinct or one value would
    // overwrite another.
    const QStringList texts =
        section == 0 ? QStringList{KXOrderTexts::statusText(o), o.order_id.value_or(QString()),
                                   KXOrderTexts::dateText(o)}
                     : QStringList{o.pos_type.value_or(QStringLiteral(" ")), o.item_rev.value_or(QString()),
                                   KXOrderTexts::destinationText(o), o.item_tel.value_or(QString())};
    for (int i = 0; i < titles.size(); ++i)
        values.insert(titles.at(i), texts.at(i));
    return values;
}

int KXOrderDetailControllerController::numberOfSectionsInTableView(TableView*) {
    return 3;
}

int KXOrderDetailControllerController::numberOfRowsInSection(TableView*, int) {
    return 1;
}

TableViewCell* KXOrderDetailControllerController::cellForRowAtIndexPath(TableView* tableView,
                                                                        const IndexPath& indexPath) {
    // The good's row is configured with m_order as it is, which may be null when no order was set.
    if (indexPath.section == 1) {
        auto* cell = static_cast<KXExchangeRecordCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXExchangeRecordCell::kReuseIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->configureCellWithOrder(m_order);
        return cell;
    }
    auto* cell = static_cast<KXMulityLableCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXMulityLableCell::kReuseIdentifier));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The height this returns is not used here; heightForRowAtIndexPath gets it separately.
    cell->setUpLabelsWithDictionary(valuesOf(indexPath.section), titlesOf(indexPath.section));
    return cell;
}

double KXOrderDetailControllerController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (indexPath.section == 1)
        return KXExchangeRecordCell::cellHeight();
    // A throwaway cell is laid out with the same values and titles that cellForRowAtIndexPath will
    // use, so the row height is exactly the height that layout needs. Section 1 is fixed at 80.
    KXMulityLableCell measure;
    return measure.setUpLabelsWithDictionary(valuesOf(indexPath.section), titlesOf(indexPath.section));
}

// Every section gets a 30-point header, matching the header widget built below, and a 10-point
// footer.
double KXOrderDetailControllerController::heightForHeaderInSection(TableView*, int) {
    return 30;
}

double KXOrderDetailControllerController::heightForFooterInSection(TableView*, int) {
    return 10;
}

QWidget* KXOrderDetailControllerController::viewForHeaderInSection(TableView*, int section) {
    const int width = Screen::size().width();
    // A new header widget is built on every call, as wide as the screen, with its title inset 8
    // points from the left.
    auto* header = new QWidget();
    header->resize(width, 30);
    QLabel* title = KXMallOrderLook::label(17, KXMallLook::grey(), header);
    title->setText(m_headerTitles.value(section));
    title->setGeometry(8, 5, width - 8, 20);
    return header;
}

void KXOrderDetailControllerController::didSelectRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    // The row is deselected at once. Only the good's row opens anything.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == 1)
        openItem();
}

void KXOrderDetailControllerController::openItem() {
    NavigationController* navigation = navigationController();
    // This returns silently when there is no order, no item id or no navigation controller, and
    // also when the storyboard gives no screen.
    if (!m_order || !m_order->item_id || !navigation)
        return;
    ViewController* detail = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMallStoryboard,
                                                                     KXScreenIds::kMItemDetailViewController);
    if (!detail)
        return;
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    KXScreenHandoff::handOff(detail, &KXMallItemIdReceiver::setItemId, *m_order->item_id);
    // The user id falls back to 0 when there is no profile or the profile has no id. Both values
    // are handed over before the push.
    KXScreenHandoff::handOff(detail, &KXUserReceiver::setUserId, profile ? profile->user_id.value_or(0) : 0);
    navigation->pushViewController(detail, true);
}
