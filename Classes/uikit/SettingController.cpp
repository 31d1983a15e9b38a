/*
 * Implements the settings page model and its table screen. The screen builds a grouped table in
 * viewDidLoad, then applyController lets the page register its cells and sets the title and right
 * bar button; it runs again whenever a page is set on a loaded screen. The data source methods
 * read the page's parallel lists by section and row with bounds checks, so a page may leave lists
 * short, and row taps go on to the page.
 */
#include "uikit/SettingController.h"

#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "ui/TableViewCell.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"

#include <QLabel>

void SettingController::initWithViewController(SettingViewController* viewController) {
    m_viewController = viewController;
    configureController();
}

// Sections are checked here; QList::value returns an invalid QVariant for any row out of range,
// negative ones included.
QVariant SettingController::itemAt(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= m_items.size())
        return {};
    return m_items.at(indexPath.section).value(indexPath.row);
}

void SettingController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
}

// ---- the screen ----------------------------------------------------------------------------

void SettingViewController::setController(SettingController* controller) {
    // Parenting the page to the screen makes the screen own it; before the view loads, viewDidLoad
    // applies it instead.
    if (controller)
        controller->setParent(this);
    m_controller = controller;
    if (isViewLoaded())
        applyController();
}

void SettingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table = new TableView(TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("settingTable"));
    m_table->setGeometry(view()->rect());
    m_table->setRowHeight(kRowHeight);
    // Only the right-detail cell is registered here; other identifiers depend on the page's
    // registerCells.
    m_table->registerCell(SettingController::kRightDetailCell, [] {
        return new TableViewCell(TableViewCell::Style::Value1, SettingController::kRightDetailCell);
    });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    applyController();
}

void SettingViewController::applyController() {
    if (!m_table)
        return;
    if (m_controller) {
        m_controller->registerCells(m_table);
        setTitle(m_controller->title());
        const QString right = m_controller->rightBarBtn();
        if (!right.isEmpty()) {
            // The button holds a guarded pointer, so a tap after the page is deleted does nothing.
            QPointer<SettingController> page = m_controller;
            auto* item = new BarButtonItem(right, [page] {
                if (page)
                    page->rightBarButtonTapped();
            });
            item->setObjectName(QStringLiteral("settingRightButton"));
            navigationItem()->setRightBarButtonItem(item);
        }
    }
    m_table->reloadData();
}

bool SettingViewController::performSegueWithValue(const QString& identifier, const QString& value) {
    // The value is held only around performSegue and cleared after it, so segues started otherwise
    // see an empty value in prepareForSegue.
    m_segueValue = value;
    const bool performed = performSegue(identifier, this);
    m_segueValue.clear();
    return performed;
}

void SettingViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    if (segue.identifier() == KXScreenIds::kSegueBindingSegue)
        KXScreenHandoff::handOff(segue.destinationViewController(), &KXBindTypeReceiver::setBindType,
                                 m_segueValue);
}

// Section and row counts follow the titles list; identifiers, operations and items may be shorter.
int SettingViewController::numberOfSectionsInTableView(TableView*) {
    return m_controller ? int(m_controller->titles().size()) : 0;
}

int SettingViewController::numberOfRowsInSection(TableView*, int section) {
    if (!m_controller || section < 0 || section >= m_controller->titles().size())
        return 0;
    return int(m_controller->titles().at(section).size());
}

TableViewCell* SettingViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    // A missing identifier, or one the table cannot dequeue, falls back to the right-detail cell;
    // nullptr is returned only when that fails too.
    QString identifier = SettingController::kRightDetailCell;
    if (m_controller && indexPath.section < m_controller->identifiers().size() &&
        indexPath.row < m_controller->identifiers().at(indexPath.section).size())
        identifier = m_controller->identifiers().at(indexPath.section).at(indexPath.row);
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = tableView->dequeueReusableCellWithIdentifier(SettingController::kRightDetailCell);
    if (!cell)
        return nullptr;
    QString title;
    QString operation;
    if (m_controller) {
        const QList<QStringList> titles = m_controller->titles();
        if (indexPath.section < titles.size() && indexPath.row < titles.at(indexPath.section).size())
            title = titles.at(indexPath.section).at(indexPath.row);
        const QList<QStringList> operations = m_controller->operations();
        if (indexPath.section < operations.size() && indexPath.row < operations.at(indexPath.section).size())
            operation = operations.at(indexPath.section).at(indexPath.row);
    }
    cell->textLabel()->setText(title);
    const QVariant item = m_controller ? m_controller->itemAt(indexPath) : QVariant();
    // Only text items show as detail; a 0 or 1 switch value shows nothing here and is left to
    // configureCell.
    if (cell->detailTextLabel())
        cell->detailTextLabel()->setText(item.typeId() == QMetaType::QString ? item.toString() : QString());
    // Rows with no operation or SettingOperationNone get no accessory; any other text, such as
    // SettingOperationPush, gets a disclosure indicator.
    cell->setAccessoryType(operation.isEmpty() || operation == SettingController::kOperationNone
                               ? TableViewCell::Accessory::None
                               : TableViewCell::Accessory::DisclosureIndicator);
    // The page runs last, so it can override anything set above.
    if (m_controller)
        m_controller->configureCell(cell, indexPath);
    return cell;
}

QString SettingViewController::titleForHeaderInSection(TableView*, int section) {
    if (!m_controller || section < 0 || section >= m_controller->sectionTitles().size())
        return {};
    return m_controller->sectionTitles().at(section);
}

void SettingViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (m_controller)
        m_controller->didSelectRowAtIndexPath(tableView, indexPath);
}
