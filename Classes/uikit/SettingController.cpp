#include "uikit/SettingController.h"

#include "core/Localization.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "ui/TableViewCell.h"
#include "uikit/ConfigureSettingCell.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"

#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace {

QHash<QString, SettingController::PageFactory>& pageClasses() {
    static QHash<QString, SettingController::PageFactory> classes;
    return classes;
}

} // namespace

SettingController::~SettingController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SettingController::registerPageClass(const QString& className, PageFactory factory) {
    pageClasses().insert(className, std::move(factory));
}

SettingController* SettingController::makePage(const QString& className) {
    const auto factory = pageClasses().value(className);
    return factory ? factory() : nullptr;
}

QStringList SettingController::pageClassNames() {
    QStringList names = pageClasses().keys();
    names.sort();
    return names;
}

QString SettingController::pageClassForStem(const QString& stem) {
    return QString(stem).remove(QLatin1Char(' ')) + QStringLiteral("Controller");
}

void SettingController::initWithViewController(SettingViewController* viewController) {
    m_viewController = viewController;
    configureController();
}

TableView* SettingController::tableView() const {
    return m_viewController ? m_viewController->tableView() : nullptr;
}

QVariant SettingController::itemAt(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= m_items.size())
        return {};
    return m_items.at(indexPath.section).value(indexPath.row);
}

QString SettingController::itemOfItems(const QList<QStringList>& table, const IndexPath& indexPath) {
    return table.value(indexPath.section).value(indexPath.row);
}

void SettingController::observeSwitches() {
    NotificationCenter::defaultCenter().addObserver(
        this, kSwitchCellNotification, [this](const Notification& notification) {
            // Every page observes the same name; only the page that made the cell reacts.
            if (notification.userInfo.value(QStringLiteral("controller")).value<QObject*>() == this)
                handleSwitch(notification);
        });
}

void SettingController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
    if (itemOfItems(m_operations, indexPath) == kOperationPush)
        pushPage(itemOfItems(m_controllerClass, indexPath));
}

SettingViewController* SettingController::pushPage(const QString& stem) {
    SettingViewController* screen = viewController();
    if (!screen || !screen->navigationController())
        return nullptr;
    const QString storyboard =
        screen->storyboardName().isEmpty() ? KXScreenIds::kMainStoryboard : screen->storyboardName();
    auto* next = qobject_cast<SettingViewController*>(
        Storyboard::storyboardWithName(storyboard)
            .instantiateViewController(KXScreenIds::kSettingViewController));
    if (!next)
        return nullptr;
    if (SettingController* page = makePage(pageClassForStem(stem))) {
        page->initWithViewController(next);
        next->setController(page);
    }
    screen->navigationController()->pushViewController(next, true);
    return next;
}

void SettingController::reloadTable() {
    if (TableView* table = tableView())
        table->reloadData();
}

// ---- the data source -----------------------------------------------------------------------

SettingDataSource::SettingDataSource(SettingController* controller, ConfigureCellBlock block, QObject* parent)
    : QObject(parent), m_controller(controller), m_block(std::move(block)) {}

int SettingDataSource::numberOfSectionsInTableView(TableView*) {
    return m_controller ? int(m_controller->identifiers().size()) : 0;
}

int SettingDataSource::numberOfRowsInSection(TableView*, int section) {
    return m_controller ? int(m_controller->identifiers().value(section).size()) : 0;
}

TableViewCell* SettingDataSource::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (!m_controller)
        return nullptr;
    const QString identifier = SettingController::itemOfItems(m_controller->identifiers(), indexPath);
    const QString title = SettingController::itemOfItems(m_controller->titles(), indexPath);
    const QString operation = SettingController::itemOfItems(m_controller->operations(), indexPath);
    const QVariant item = m_controller->itemAt(indexPath);
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = tableView->dequeueReusableCellWithIdentifier(SettingController::kDefaultCell);
    if (!cell)
        return nullptr;
    cell->setAccessoryType(operation == SettingController::kOperationNone
                               ? TableViewCell::Accessory::None
                               : TableViewCell::Accessory::DisclosureIndicator);
    if (auto* row = dynamic_cast<SettingRowCell*>(cell)) {
        row->setIndexPath(indexPath);
        row->setController(m_controller);
    }
    ConfigureSettingCell::configureTitle(cell, title);
    ConfigureSettingCell::configureDetail(cell, item);
    if (m_block)
        m_block(cell, item);
    m_controller->configureCell(cell, indexPath);
    return cell;
}

QString SettingDataSource::titleForHeaderInSection(TableView*, int section) {
    return m_sectionTitles.value(section);
}

// ---- the screen ----------------------------------------------------------------------------

void SettingViewController::setController(SettingController* controller) {
    if (controller)
        controller->setParent(this);
    m_controller = controller;
    setupTableView();
}

void SettingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table = new TableView(TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("settingTable"));
    m_table->setGeometry(view()->rect());
    m_table->setRowHeight(kRowHeight);
    m_table->registerCell(SettingController::kDefaultCell, [] {
        return new TableViewCell(TableViewCell::Style::Default, SettingController::kDefaultCell);
    });
    m_table->registerCell(SettingController::kRightDetailCell, [] {
        return new TableViewCell(TableViewCell::Style::Value1, SettingController::kRightDetailCell);
    });
    m_table->setDelegate(this);
    m_table->show();
    const QImage back = KXAppImage::named(QStringLiteral("BackButton"));
    auto* item = back.isNull()
                     ? new BarButtonItem(KXLocalizedString("Back"), [this] { onBackButton(); })
                     : new BarButtonItem(QIcon(QPixmap::fromImage(back)), [this] { onBackButton(); });
    item->setObjectName(QStringLiteral("settingBack"));
    navigationItem()->setLeftBarButtonItem(item);
    setupTableView();
}

void SettingViewController::setupTableView() {
    if (!m_table || !m_controller)
        return;
    m_controller->registerCells(m_table);
    setTitle(m_controller->title());
    delete m_dataSource;
    m_dataSource = new SettingDataSource(
        m_controller, [](TableViewCell*, const QVariant&) {}, this);
    if (!m_controller->sectionTitles().isEmpty())
        m_dataSource->setSectionTitles(m_controller->sectionTitles());
    const QString right = m_controller->rightBarBtn();
    if (!right.isEmpty()) {
        QPointer<SettingController> page = m_controller;
        auto* item = new BarButtonItem(right, [page] {
            if (page)
                page->rightBarButtonTapped();
        });
        item->setObjectName(QStringLiteral("settingRightButton"));
        navigationItem()->setRightBarButtonItem(item);
    }
    m_table->setDataSource(m_dataSource);
    m_table->reloadData();
}

void SettingViewController::onBackButton() {
    if (m_controller)
        m_controller->onBack();
    if (navigationController())
        navigationController()->popViewController(true);
}

bool SettingViewController::performSegueWithValue(const QString& identifier, const QString& value) {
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

void SettingViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (m_controller)
        m_controller->didSelectRowAtIndexPath(tableView, indexPath);
}
