#pragma once
// The table-driven settings pages: a page model (SettingController or a subclass) describes its
// rows as parallel tables indexed by (section, row) and answers taps; SettingDataSource turns the
// tables into cells; SettingViewController (storyboard identifier "SettingViewController") hosts
// the table and wires the two together.
//
//   auto* screen = new SettingViewController();
//   auto* page = SettingController::makePage("GeneralController");  // from the registry, or null
//   page->initWithViewController(screen);       // stores the screen, then configureController()
//   screen->setController(page);                // the screen takes the page
//
// Page classes are found by name in a registry (registerPageClass); a Push row names its page by a
// stem ("Creation Mode" → "CreationModeController"), and a stem that names no page pushes an empty
// settings screen. Cells answer configureTitle / configureDetail (ConfigureSettingCell); a cell that
// implements SettingRowCell also gets its index path and page model. A row whose operation is not
// "SettingOperationNone" shows a disclosure indicator.
#include "core/NotificationCenter.h"
#include "uikit/BaseViewController.h"

#include "ui/IndexPath.h"
#include "ui/TableView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

class SettingController;
class SettingViewController;

// A cell that needs to know its row and the page that made it (a switch reports both).
class SettingRowCell {
  public:
    virtual ~SettingRowCell() = default;
    virtual void setIndexPath(const IndexPath& indexPath) = 0;
    virtual void setController(SettingController* controller) = 0;
};

class SettingController : public QObject {
    Q_OBJECT
  public:
    static inline const QString kOperationNone = QStringLiteral("SettingOperationNone");
    static inline const QString kOperationPush = QStringLiteral("SettingOperationPush");
    static inline const QString kOperationPushAbout = QStringLiteral("SettingOperationPushAbout");
    static inline const QString kOperationAlert = QStringLiteral("SettingOperationAlert");
    static inline const QString kOperationDeleteCache = QStringLiteral("SettingOperationDeleteCache");
    static inline const QString kOperationSheet = QStringLiteral("SettingOperationSheet");
    static inline const QString kOperationPresent = QStringLiteral("SettingOperationPresent");
    static inline const QString kOperationGoMyLabel = QStringLiteral("SettingOperationGoMyLabel");
    static inline const QString kDefaultCell = QStringLiteral("DefaultCell");
    static inline const QString kRightDetailCell = QStringLiteral("RightDetailCell");
    static inline const QString kSwitchCell = QStringLiteral("SwitchCell");
    static inline const QString kRewardCell = QStringLiteral("RewardCell");
    static inline const QString kSelectedCell = QStringLiteral("SelectedCell");
    static inline const QString kRightImageViewCell = QStringLiteral("RightImageViewCell");
    // Posted by a switch cell when the user flips it; userInfo "status" (0 or 1), "indexPath"
    // (QVariant of IndexPath), "controller" (the page model, QObject*).
    static inline const QString kSwitchCellNotification = QStringLiteral("SwitchCellNotification");

    explicit SettingController(QObject* parent = nullptr) : QObject(parent) {}
    ~SettingController() override;

    // ---- the registry of page classes ------------------------------------------------------
    using PageFactory = std::function<SettingController*()>;
    static void registerPageClass(const QString& className, PageFactory factory);
    // A new page of that class; null when no class of that name is registered.
    static SettingController* makePage(const QString& className);
    // Every registered class name, sorted (for tools that show every page).
    static QStringList pageClassNames();
    // The class a Push row's stem names: the stem without blanks, then "Controller".
    static QString pageClassForStem(const QString& stem);

    // Stores the screen the page serves, then describes the page.
    void initWithViewController(SettingViewController* viewController);
    SettingViewController* viewController() const { return m_viewController; }
    TableView* tableView() const;

    QString title() const { return m_title; }
    QList<QStringList> identifiers() const { return m_identifiers; }
    QList<QStringList> titles() const { return m_titles; }
    QList<QStringList> operations() const { return m_operations; }
    QList<QStringList> keys() const { return m_keys; }
    QList<QStringList> controllerClass() const { return m_controllerClass; }
    QStringList sectionTitles() const { return m_sectionTitles; }
    QString rightBarBtn() const { return m_rightBarBtn; }
    // The rows' details (a text, or a number 0 or 1 for a switch or selection row); a page may
    // leave them out.
    QList<QVariantList> items() const { return m_items; }
    void setItems(const QList<QVariantList>& items) { m_items = items; }
    QVariant itemAt(const IndexPath& indexPath) const;
    // table[section][row], or "" when the table or the entry is absent.
    static QString itemOfItems(const QList<QStringList>& table, const IndexPath& indexPath);

    // The screen asks the page for the cells its identifiers name beyond the plain ones...
    virtual void registerCells(TableView* tableView) { (void)tableView; }
    // ...and lets it finish a cell once it is configured.
    virtual void configureCell(TableViewCell* cell, const IndexPath& indexPath) {
        (void)cell;
        (void)indexPath;
    }

    // A tap on a row: the base deselects it and opens the sub-page of a Push row.
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    // A tap on the right bar button; the base does nothing.
    virtual void rightBarButtonTapped() {}
    // Called by the screen's back button before it pops; the base does nothing.
    virtual void onBack() {}
    // Rebuilds the items from the stored state the page shows; the base leaves them.
    virtual void updateItems() {}

    // Opens the page a stem names in a new settings screen on this page's navigation controller.
    // Returns the new screen (its page null when the stem names no class).
    SettingViewController* pushPage(const QString& stem);
    // Reloads the hosting table, when there is one.
    void reloadTable();

  protected:
    // Replaced by each page to fill the description below.
    virtual void configureController() {}
    // Starts passing this page's own switch flips to handleSwitch.
    void observeSwitches();
    // A switch of this page was flipped; the base does nothing.
    virtual void handleSwitch(const Notification& notification) { (void)notification; }

    QString m_title;
    QList<QStringList> m_identifiers;
    QList<QStringList> m_titles;
    QList<QStringList> m_operations;
    QList<QStringList> m_keys;
    QList<QStringList> m_controllerClass;
    QStringList m_sectionTitles;
    QString m_rightBarBtn;
    QList<QVariantList> m_items;

  private:
    QPointer<SettingViewController> m_viewController;
};

// The table's data source: reads the page model's tables on every call, so a page that replaces
// its items needs only a reload.
class SettingDataSource : public QObject, public TableViewDataSource {
    Q_OBJECT
  public:
    using ConfigureCellBlock = std::function<void(TableViewCell*, const QVariant&)>;
    SettingDataSource(SettingController* controller, ConfigureCellBlock block = {},
                      QObject* parent = nullptr);

    SettingController* settingController() const { return m_controller; }
    void setSectionTitles(const QStringList& titles) { m_sectionTitles = titles; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeaderInSection(TableView* tableView, int section) override;

  private:
    QPointer<SettingController> m_controller;
    ConfigureCellBlock m_block;
    QStringList m_sectionTitles;
};

class SettingViewController : public BaseViewController, public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr double kRowHeight = 44;

    explicit SettingViewController(QObject* parent = nullptr) : BaseViewController(parent) {}

    // The screen takes the page (a QObject child) and wires it at once when the view is loaded.
    void setController(SettingController* controller);
    SettingController* controller() const { return m_controller; }
    SettingDataSource* dataSource() const { return m_dataSource; }
    TableView* tableView() const { return m_table; }

    // Performs a segue of this screen carrying a text (a bind type): the destination gets it in
    // prepareForSegue.
    bool performSegueWithValue(const QString& identifier, const QString& value);
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // The back button: the page's onBack, then pop.
    void onBackButton();

  protected:
    void viewDidLoad() override;

  private:
    void setupTableView();

    QPointer<SettingController> m_controller;
    QPointer<SettingDataSource> m_dataSource;
    QPointer<TableView> m_table;
    QString m_segueValue;
};
