#pragma once
// The model of a table-driven settings page, and the table screen that shows one. A controller
// describes its page in configureController (title, per-section cell identifiers, row titles and
// row operations, section titles, the right bar button's text) and answers row taps; the screen
// (SettingViewController, storyboard identifier "SettingViewController") shows the description and
// passes the taps on. This is the least of the settings pages: the pages of the profile subsystem
// build on it.
//
//   auto* screen = new SettingViewController();
//   auto* page = new AccountController();       // a SettingController
//   page->initWithViewController(screen);       // stores the screen, then configureController()
//   screen->setController(page);                // the screen takes the page
//
// A row's detail (items) shows at the right of a right-detail row; every row whose operation is
// not "SettingOperationNone" shows a disclosure indicator.
#include "uikit/BaseViewController.h"

#include "ui/IndexPath.h"
#include "ui/TableView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class SettingViewController;

class SettingController : public QObject {
    Q_OBJECT
  public:
    static inline const QString kOperationNone = QStringLiteral("SettingOperationNone");
    static inline const QString kOperationPush = QStringLiteral("SettingOperationPush");
    static inline const QString kRightDetailCell = QStringLiteral("RightDetailCell");
    static inline const QString kDefaultCell = QStringLiteral("DefaultCell");

    explicit SettingController(QObject* parent = nullptr) : QObject(parent) {}

    // Stores the screen the page serves, then describes the page.
    void initWithViewController(SettingViewController* viewController);
    SettingViewController* viewController() const { return m_viewController; }

    QString title() const { return m_title; }
    QList<QStringList> identifiers() const { return m_identifiers; }
    QList<QStringList> titles() const { return m_titles; }
    QList<QStringList> operations() const { return m_operations; }
    QStringList sectionTitles() const { return m_sectionTitles; }
    QString rightBarBtn() const { return m_rightBarBtn; }
    // The rows' details (a text, or a number 0 or 1 for a switch); a page may leave them out.
    QList<QVariantList> items() const { return m_items; }
    QVariant itemAt(const IndexPath& indexPath) const;

    // The screen asks the page for the cells its identifiers name beyond the plain ones...
    virtual void registerCells(TableView* tableView) { (void)tableView; }
    // ...and lets it finish a cell once the title, the detail text and the accessory are set.
    virtual void configureCell(TableViewCell* cell, const IndexPath& indexPath) {
        (void)cell;
        (void)indexPath;
    }

    // A tap on a row; the base deselects it.
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    // A tap on the right bar button; the base does nothing.
    virtual void rightBarButtonTapped() {}

  protected:
    // Replaced by each page to fill the description below.
    virtual void configureController() {}

    QString m_title;
    QList<QStringList> m_identifiers;
    QList<QStringList> m_titles;
    QList<QStringList> m_operations;
    QStringList m_sectionTitles;
    QString m_rightBarBtn;
    QList<QVariantList> m_items;

  private:
    QPointer<SettingViewController> m_viewController;
};

class SettingViewController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr double kRowHeight = 44;

    explicit SettingViewController(QObject* parent = nullptr) : BaseViewController(parent) {}

    // The screen takes the page (a QObject child).
    void setController(SettingController* controller);
    SettingController* controller() const { return m_controller; }
    TableView* tableView() const { return m_table; }

    // Performs a segue of this screen carrying a text (a bind type): the destination gets it in
    // prepareForSegue.
    bool performSegueWithValue(const QString& identifier, const QString& value);
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;

  private:
    void applyController();

    QPointer<SettingController> m_controller;
    QPointer<TableView> m_table;
    QString m_segueValue;
};
