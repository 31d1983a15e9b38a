/*
 * Drives the add-or-edit address form: four text rows backed by one address object the editor
 * owns, plus an area picker whose three columns are filled one level at a time from the server.
 * Text edits write straight into that address; picker choices write region ids and names into it
 * through KXAddressRules::takeRegion. Done validates, builds the save or edit request and hands
 * its reply to two handlers: one hides the HUD, and one runs only while the editor still exists.
 * m_loading and m_saving each allow one request of their kind at a time.
 */
#include "mall_orders/KXAddressEditTableController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "mall/KXMallLook.h"
#include "mall_orders/KXAddressViewModel.h"
#include "mall_orders/KXMallAddressCells.h"
#include "mall_orders/KXMallOrderLook.h"
#include "mall_orders/KXMallOrderNotifications.h"
#include "store/JSAddress.h"
#include "store/JSCity.h"
#include "store/JSUserProfile.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXPickerView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QVBoxLayout>

namespace {

// Empty when no profile is stored or it carries no user id; callers then leave user_id out of
// their parameters.
std::optional<qint64> editorUserId() {
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    return profile ? profile->user_id : std::nullopt;
}

} // namespace

KXAddressEditTableController::KXAddressEditTableController(QObject* parent) : BaseViewController(parent) {}

KXAddressEditTableController::~KXAddressEditTableController() {
    // Shown, the sheet sits on the navigation view, which outlives the editor; dismissed, it has no
    // parent at all. Either way nothing else deletes it.
    delete m_picker;
}

// Reuses the existing address object when there is one rather than replacing it; only these ten
// fields are taken from the argument.
void KXAddressEditTableController::setAddress(const JSAddress& address) {
    if (!m_address)
        m_address = std::make_shared<JSAddress>();
    JSAddress& own = *m_address;
    own.add_id = address.add_id;
    own.prov_id = address.prov_id;
    own.city_id = address.city_id;
    own.area_id = address.area_id;
    own.rev_name = address.rev_name;
    own.rev_addr = address.rev_addr;
    own.pos_num = address.pos_num;
    own.prov_name = address.prov_name;
    own.city_name = address.city_name;
    own.area_name = address.area_name;
}

void KXAddressEditTableController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Titles and keys are parallel lists indexed by table row; index 1 is the area row named by
    // kAreaRow.
    m_titles = {KXLocalizedString("Recipient:"), KXLocalizedString("Area:"), KXLocalizedString("Address:"),
                KXLocalizedString("Postcode:")};
    m_keys = {QStringLiteral("name"), QStringLiteral("area"), QStringLiteral("rev_addr"),
              QStringLiteral("postCode")};
    // setAddress may already have created the address before the view loads; otherwise an empty
    // one serves the add mode.
    if (!m_address)
        m_address = std::make_shared<JSAddress>();
    navigationItem()->setLeftBarButtonItem(
        KXMallOrderLook::backItem(this, QStringLiteral("addressEditBack")));
    m_done = new BarButtonItem(KXLocalizedString("Done"), [this] { done(); });
    m_done->setObjectName(QStringLiteral("addressEditDone"));
    navigationItem()->setRightBarButtonItem(m_done);

    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("addressEditTable"));
    KXMallLook::paintBackground(m_table, KXMallLook::pageGrey());
    m_table->registerCell(KXTextEditCell::kReuseIdentifier, [] { return new KXTextEditCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    layout->addWidget(m_table);
    m_table->reloadData();
}

void KXAddressEditTableController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("地址编辑"));
}

void KXAddressEditTableController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("地址编辑"));
}

void KXAddressEditTableController::getCityInfoWith(const std::shared_ptr<JSCity>& parent) {
    // A pick while the regions of an earlier one are on their way is dropped.
    if (m_loading)
        return;
    QVariantMap parameters;
    if (const std::optional<qint64> user = editorUserId())
        parameters.insert(QStringLiteral("user_id"), QString::number(*user));
    if (parent && parent->city_code)
        parameters.insert(QStringLiteral("city_code"), *parent->city_code);
    // Set before the request goes out and cleared first thing in the reply, error or not, so at
    // most one region request is in flight.
    m_loading = true;
    KXAPI::getCityInfoWithParameter(
        parameters, {QStringLiteral("user_id"), QStringLiteral("city_code")},
        [this, parent](QList<std::shared_ptr<JSCity>> regions, std::optional<KXError> error) {
            m_loading = false;
            if (error) {
                // The wheel of the parent goes back to it, so the user may pick it again.
                if (parent && m_picker) {
                    // rowOf gives −1 when the parent is no longer in its column; the column is
                    // city_level − 1, so a parent without a level is taken as a province in column
                    // 0.
                    const int row = m_columns.rowOf(*parent);
                    if (row >= 0)
                        m_picker->selectRow(row, int(parent->city_level.value_or(1)) - 1, true);
                }
                return;
            }
            // After the wheels reload, the columns that take returns are put back on their first
            // row without animation.
            const QList<int> reset = m_columns.take(parent.get(), regions);
            if (m_picker) {
                m_picker->reloadData();
                for (int column : reset)
                    m_picker->selectRow(0, column, false);
            }
            // A province or city pick is written into the address at once, before any district is
            // chosen; the province load (no parent) leaves the address alone.
            if (parent)
                KXAddressRules::takeRegion(*m_address, *parent);
            m_table->reloadData();
        },
        this);
}

void KXAddressEditTableController::openPicker() {
    NavigationController* navigation = navigationController();
    // The sheet covers the whole navigation view when there is one, else only the editor's view; a
    // sheet kept from an earlier opening is moved to the current host.
    QWidget* host = navigation ? navigation->view() : view();
    if (!m_picker) {
        m_picker = new KXPickerView(QRectF(host->rect()), host);
        m_picker->setObjectName(QStringLiteral("areaPicker"));
        m_picker->setAutoDelete(false);
        m_picker->setDelegate(this);
        m_picker->setDataSource(this);
        m_picker->reloadData();
    } else if (m_picker->parentWidget() != host) {
        m_picker->setParent(host);
    }
    m_picker->setGeometry(host->rect());
    m_picker->show();
    m_picker->raise();
    m_picker->showPicker();
    // Clearing focus takes the caret out of whichever text row was active, so no row keeps focus
    // under the open sheet.
    if (QWidget* focused = view()->focusWidget())
        focused->clearFocus();
    // Provinces are requested only while none are loaded, so later openings reuse the columns as
    // they were left.
    if (!m_columns.hasProvinces())
        getCityInfoWith(nullptr);
}

void KXAddressEditTableController::done() {
    if (m_saving)
        return;
    // check returns a message only when the input fails; that message is shown and nothing is
    // sent.
    if (const auto failed = KXAddressRules::check(*m_address)) {
        KXUtil::showAlertToastWithMessage(*failed);
        return;
    }
    const KXAddressRules::Request request =
        KXAddressRules::saveRequest(*m_address, editorUserId(), m_editMode);
    // The mode is copied so the toast and notification match the request that was sent, even if
    // the mode changes before the reply.
    const bool edit = m_editMode;
    const auto model = [](std::shared_ptr<JSResponse>, std::optional<KXError>) { KXProgressHUD::hide(); };
    const auto screen = [this, edit](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
        setSaving(false);
        if (error) {
            KXUtil::showAlertToastWithMessage(edit ? QStringLiteral("Edit address failed")
                                                   : QStringLiteral("Save address failed"));
            return;
        }
        NotificationCenter::defaultCenter().post(edit ? KXMallOrderNotification::EditAddress
                                                      : KXMallOrderNotification::SaveAddress);
        if (NavigationController* navigation = navigationController())
            navigation->popViewController(true);
    };
    // Saving is set before the request, so another Done tap meanwhile returns at the top; screen
    // clears it on success and failure alike.
    setSaving(true);
    KXProgressHUD::showActivityWithMessage(QString());
    // The HUD goes whatever becomes of the editor; the rest only while it is there.
    QPointer<KXAddressEditTableController> guard(this);
    const auto both = [model, screen, guard](std::shared_ptr<JSResponse> reply,
                                             std::optional<KXError> error) {
        model(reply, error);
        if (guard)
            screen(reply, error);
    };
    if (edit)
        KXAPI::editAddressWithParameter(request.parameters, request.keys, both);
    else
        KXAPI::saveAddressWithParameter(request.parameters, request.keys, both);
}

void KXAddressEditTableController::setSaving(bool saving) {
    m_saving = saving;
    if (m_done)
        m_done->setEnabled(!saving);
}

int KXAddressEditTableController::numberOfRowsInSection(TableView*, int) {
    return int(m_titles.size());
}

TableViewCell* KXAddressEditTableController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    auto* cell = static_cast<KXTextEditCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXTextEditCell::kReuseIdentifier));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The delegate is cleared while the reused cell is filled and set again last, so filling it
    // cannot reach textViewCellDidChangeText.
    cell->setDelegate(nullptr);
    cell->titleLabel()->setText(m_titles.value(indexPath.row));
    const QString key = m_keys.value(indexPath.row);
    cell->setObjectName(QStringLiteral("addressRow_") + key);
    cell->showText(KXAddressViewModel(m_address).valueForKey(key));
    // The area row's text cannot be typed into or clicked, so a tap lands on the row itself and
    // didSelectRowAtIndexPath opens the picker.
    const bool area = indexPath.row == kAreaRow;
    cell->textView()->setReadOnly(area);
    cell->textView()->setAttribute(Qt::WA_TransparentForMouseEvents, area);
    cell->textView()->setFocusPolicy(area ? Qt::NoFocus : Qt::StrongFocus);
    cell->setDelegate(this);
    return cell;
}

double KXAddressEditTableController::heightForRowAtIndexPath(TableView* tableView,
                                                             const IndexPath& indexPath) {
    // The height follows the current text, so the reloadData after a pick or a region load
    // re-measures the area row.
    return KXTextEditCell::heightFor(KXAddressViewModel(m_address).valueForKey(m_keys.value(indexPath.row)),
                                     tableView->width());
}

double KXAddressEditTableController::heightForHeaderInSection(TableView*, int) {
    return 10;
}

void KXAddressEditTableController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == kAreaRow)
        openPicker();
}

void KXAddressEditTableController::textViewCellDidChangeText(TableViewCell* cell, const QString& text) {
    const std::optional<IndexPath> row = m_table->indexPathForCell(cell);
    if (!row)
        return;
    // Only the three typed rows write back, trimmed; the area key has no branch, and a cell the
    // table no longer places is ignored.
    const QString key = m_keys.value(row->row);
    const QString trimmed = text.trimmed();
    if (key == QLatin1String("name"))
        m_address->rev_name = trimmed;
    else if (key == QLatin1String("rev_addr"))
        m_address->rev_addr = trimmed;
    else if (key == QLatin1String("postCode"))
        m_address->pos_num = trimmed;
}

int KXAddressEditTableController::numberOfComponentsInPickerView(PickerView*) {
    return KXAreaColumns::kColumnCount;
}

int KXAddressEditTableController::numberOfRowsInComponent(PickerView*, int component) {
    return m_columns.rowCount(component);
}

QString KXAddressEditTableController::titleForRow(PickerView*, int row, int component) {
    return m_columns.title(row, component);
}

void KXAddressEditTableController::didSelectRow(PickerView*, int row, int component) {
    const std::shared_ptr<JSCity> region = m_columns.region(row, component);
    if (!region)
        return;
    // Components 0 and 1 (province, city) load the level below; only a district pick in component
    // 2 is written and shown without a request.
    if (component < 2) {
        getCityInfoWith(region);
        return;
    }
    KXAddressRules::takeRegion(*m_address, *region);
    m_table->reloadData();
}
