/*
 * Shows the user's delivery addresses page by page under a single "Add New Address" row, where the
 * user can pick, edit, delete or add an address. Picking marks the row and enables Done, which
 * posts the chosen address as SelectAddress and goes back. Add and edit both use the address-edit
 * segue, and prepareForSegue reads m_editing to choose the mode. Saved or edited addresses only
 * set m_needToRefresh through notifications; the list is reloaded when the page next appears.
 */
#include "mall_orders/KXAddressManagerController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "mall/KXMallLook.h"
#include "mall_orders/KXAddressEditTableController.h"
#include "mall_orders/KXAddressViewModel.h"
#include "mall_orders/KXMallAddressCells.h"
#include "mall_orders/KXMallOrderLook.h"
#include "mall_orders/KXMallOrderNotifications.h"
#include "store/JSAddress.h"
#include "store/JSUserProfile.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Reuse identifier of the plain cell that shows the add row.
const QString kDefaultCell = QStringLiteral("DefaultCell");

// Empty without a stored profile or user id; getAddressList then sends nothing.
std::optional<qint64> listUserId() {
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    return profile ? profile->user_id : std::nullopt;
}

} // namespace

KXAddressManagerController::KXAddressManagerController(QObject* parent) : BaseViewController(parent) {}

void KXAddressManagerController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("addressTable"));
    KXMallLook::paintBackground(m_table, KXMallLook::pageGrey());
    m_table->registerCell(KXAddressCell::kReuseIdentifier, [] { return new KXAddressCell(); });
    m_table->registerCell(kDefaultCell,
                          [] { return new TableViewCell(TableViewCell::Style::Default, kDefaultCell); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    layout->addWidget(m_table);

    navigationItem()->setLeftBarButtonItem(
        KXMallOrderLook::backItem(this, QStringLiteral("addressListBack")));
    m_done = new BarButtonItem(KXLocalizedString("Done"), [this] { done(); });
    m_done->setObjectName(QStringLiteral("addressListDone"));
    m_done->setEnabled(false);
    navigationItem()->setRightBarButtonItem(m_done);

    // Observers only mark the list stale; the reload waits for viewWillAppear, which runs when the
    // editor pops back to this page.
    const auto refresh = [this](const Notification&) { m_needToRefresh = true; };
    NotificationCenter::defaultCenter().addObserver(this, KXMallOrderNotification::SaveAddress, refresh);
    NotificationCenter::defaultCenter().addObserver(this, KXMallOrderNotification::EditAddress, refresh);
    m_table->reloadData();
    getAddressList(true);
    setTitle(KXLocalizedString("Selecting Address"));
    m_loadMore = new LoadMoreControl(m_table);
    // Once paging reports every page in, a pull for more marks the control as out of data instead
    // of sending a request.
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] {
        if (!m_paging.isAll())
            getAddressList(false);
        else if (m_loadMore)
            m_loadMore->setNoMoreData();
    });
}

void KXAddressManagerController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (m_needToRefresh)
        getAddressList(true);
    KXUtil::beginLogPageView(QStringLiteral("地址管理"));
}

void KXAddressManagerController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("地址管理"));
}

void KXAddressManagerController::getAddressList(bool reload) {
    const std::optional<qint64> user = listUserId();
    if (!user)
        return;
    // When paging declines to start a request, a control still spinning is stopped so it does not
    // stay in Loading.
    const auto request = reload ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        if (m_loadMore && m_loadMore->state() == LoadMoreControl::State::Loading)
            m_loadMore->endLoading();
        return;
    }
    KXAPI::getAddressListWithParameter(
        {{QStringLiteral("user_id"), QString::number(*user)},
         {QStringLiteral("page_id"), QString::number(request->page)}},
        {QStringLiteral("user_id"), QStringLiteral("page_id")},
        [this, request = *request](QList<std::shared_ptr<JSAddress>> page, std::optional<KXError> error) {
            // A reply that paging does not take for this request is dropped without touching the
            // list or the control.
            if (!m_paging.take(request))
                return;
            if (!error) {
                // A page counts as full when it has kPageSize rows or more, meaning more may
                // follow; with a page size of N, N rows count as full and N − 1 as the last page.
                const bool full = page.size() > kPageSize - 1;
                m_paging.arrived(request, !full, full);
            }
            if (m_loadMore) {
                if (m_loadMore->state() == LoadMoreControl::State::Loading)
                    m_loadMore->endLoading();
                m_loadMore->setVisible(!m_paging.isAll());
            }
            // An error or an empty page keeps the rows already shown, so a failed or empty refresh
            // leaves the old list in place.
            if (error || page.isEmpty())
                return;
            // A refresh clears the old rows only once its replacement has arrived, so the list is
            // not blank while waiting.
            if (request.refresh)
                m_addresses.clear();
            m_addresses.append(page);
            // The row mark is cleared with each page while m_selected stays set, so Done stays
            // enabled with no row marked.
            m_markedRow.reset();
            m_table->reloadData();
            if (const auto selected = m_table->indexPathForSelectedRow())
                m_table->deselectRowAtIndexPath(*selected, false);
        },
        this);
}

void KXAddressManagerController::done() {
    if (!m_selected)
        return;
    NotificationCenter::defaultCenter().post(KXMallOrderNotification::SelectAddress,
                                             QVariant::fromValue(KXAddressViewModel(m_selected)));
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void KXAddressManagerController::askToDelete(int row) {
    const std::shared_ptr<JSAddress> address = m_addresses.value(row);
    if (!address)
        return;
    // The confirmation may be answered after the page is gone, so the guard is checked. Button
    // index 1 is OK, and the address is held by pointer, so row shifts before the answer do not
    // matter.
    QPointer<KXAddressManagerController> guard(this);
    KXUtil::showBAlertWith(KXLocalizedString("Delete the address?"), QString(), KXLocalizedString("Cancel"),
                           KXLocalizedString("OK"), [guard, address](int index, const QString&, bool) {
                               if (guard && index == 1)
                                   guard->remove(address);
                           });
}

void KXAddressManagerController::remove(const std::shared_ptr<JSAddress>& address) {
    QVariantMap parameters;
    if (const std::optional<qint64> user = listUserId())
        parameters.insert(QStringLiteral("user_id"), *user);
    if (address->add_id)
        parameters.insert(QStringLiteral("add_id"), *address->add_id);
    KXAPI::deleteAddressWithParameter(
        parameters, {QStringLiteral("user_id"), QStringLiteral("add_id")},
        [this, address](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("Delete failed"));
                return;
            }
            // Removing the chosen address also disables Done, so it cannot post a deleted address.
            if (m_selected == address) {
                m_selected.reset();
                m_done->setEnabled(false);
            }
            // The row is found again by pointer, since the list may have been reloaded while the
            // request ran; an address no longer listed changes nothing else.
            const int row = int(m_addresses.indexOf(address));
            if (row < 0)
                return;
            m_addresses.removeAt(row);
            // The mark follows its address: with row 3 marked, deleting row 1 moves it to 2, and
            // deleting the marked row clears it.
            if (m_markedRow && *m_markedRow == row)
                m_markedRow.reset();
            else if (m_markedRow && *m_markedRow > row)
                m_markedRow = *m_markedRow - 1;
            m_table->reloadData();
        },
        this);
}

void KXAddressManagerController::edit(const std::shared_ptr<JSAddress>& address) {
    // m_editing is set only for this call, which relies on performSegue running prepareForSegue
    // before it returns; the add row's segue thus finds it empty and opens the editor in add mode.
    m_editing = address;
    performSegue(KXScreenIds::kSegueAddressEditSegue, this);
    m_editing.reset();
}

void KXAddressManagerController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    auto* editor = qobject_cast<KXAddressEditTableController*>(segue.destinationViewController());
    if (segue.identifier() != KXScreenIds::kSegueAddressEditSegue || !editor)
        return;
    // The add title is set first and is replaced only when an address is being edited.
    editor->setTitle(KXLocalizedString("Add New Address"));
    if (m_editing) {
        editor->setAddress(*m_editing);
        editor->setIsEditMode(true);
        editor->setTitle(KXLocalizedString("Address Editing"));
    }
}

int KXAddressManagerController::numberOfSectionsInTableView(TableView*) {
    return 2;
}

int KXAddressManagerController::numberOfRowsInSection(TableView*, int section) {
    // kAddSection holds only the add row; the other section holds one row per loaded address.
    return section == kAddSection ? 1 : int(m_addresses.size());
}

TableViewCell* KXAddressManagerController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    if (indexPath.section == kAddSection) {
        TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kDefaultCell);
        cell->textLabel()->setText(KXLocalizedString("Add New Address"));
        cell->setObjectName(QStringLiteral("addNewAddressRow"));
        return cell;
    }
    auto* cell = static_cast<KXAddressCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXAddressCell::kReuseIdentifier));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    const std::shared_ptr<JSAddress> address = m_addresses.value(indexPath.row);
    const KXAddressViewModel model(address);
    cell->nameLabel()->setText(model.name());
    cell->addressLabel()->setText(model.addressStr());
    cell->zipCodeLabel()->setText(model.postCode());
    cell->setChosen(m_markedRow && *m_markedRow == indexPath.row);
    // A reused cell's button is first cut from this controller, so a tap edits only the address of
    // the row now shown.
    cell->editButton()->disconnect(this);
    connect(cell->editButton(), &QAbstractButton::clicked, this, [this, address] {
        if (address)
            edit(address);
    });
    return cell;
}

double KXAddressManagerController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // The add row has a fixed height; address rows grow with their address text at the table's
    // width.
    if (indexPath.section == kAddSection)
        return 44;
    return KXAddressCell::heightFor(KXAddressViewModel(m_addresses.value(indexPath.row)).addressStr(),
                                    tableView->width());
}

double KXAddressManagerController::heightForHeaderInSection(TableView*, int) {
    return 10;
}

void KXAddressManagerController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.section == kAddSection) {
        tableView->deselectRowAtIndexPath(indexPath, true);
        performSegue(KXScreenIds::kSegueAddressEditSegue, this);
        return;
    }
    m_selected = m_addresses.value(indexPath.row);
    m_markedRow = indexPath.row;
    m_done->setEnabled(m_selected != nullptr);
    // Selection updates the visible cells' marks in place instead of reloading; cells scrolled in
    // later take the mark from m_markedRow in cellForRowAtIndexPath.
    for (TableViewCell* visible : tableView->visibleCells())
        if (auto* cell = qobject_cast<KXAddressCell*>(visible)) {
            const auto row = tableView->indexPathForCell(cell);
            cell->setChosen(row && row->row == indexPath.row);
        }
}

bool KXAddressManagerController::canEditRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // Only address rows are offered for deletion, and commitDeleteForRowAtIndexPath still goes
    // through the confirmation in askToDelete.
    return indexPath.section == kAddressSection;
}

void KXAddressManagerController::commitDeleteForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (indexPath.section == kAddressSection)
        askToDelete(indexPath.row);
}
