/*
 * Runs the shop search page. A history manager keeps the keywords in preferences, a history table
 * lists them newest first, and a result table splits the packages a search returns into two
 * sections. The controller builds both tables over one page, shows one of them at a time, and
 * wires their callbacks to the search and to the shop navigation. A search starts from the field's
 * search button or a history tap, calls the shop API and, if the page still exists, switches to
 * the results and loads them. Tapping the field again brings the history back.
 */
#include "shop/KXShopSearch.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "materials/KXShopPurchaseManager.h"
#include "shop/KXShopPages.h"
#include "store/JSCloudPackage.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace {

// Loading and saving both use this preferences key, so they read and write the same list.
QString historyKey() {
    return QString::fromLatin1(SettingsKey::ShopUserHistory);
}

// Grey light label for the section titles of both tables; the caller places it.
QLabel* searchSectionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x99, 0x99, 0x99));
    label->setPalette(palette);
    return label;
}

// Builds a header widget with no parent and returns it for the table to place. The label sits 10
// in, 300 wide and as tall as the header. It takes the header's object name plus "Label", so it
// can be found by name.
QWidget* searchHeader(const QString& text, double height, const QString& name) {
    auto* header = new QWidget;
    header->setObjectName(name);
    QLabel* label = searchSectionLabel(text, header);
    label->setObjectName(name + QStringLiteral("Label"));
    label->setGeometry(10, 0, 300, int(height));
    return header;
}

} // namespace

// ---- history ---------------------------------------------------------------------------------------

KXShopSearchHistoryManager::KXShopSearchHistoryManager() {
    // Reads the stored list and keeps only entries that convert to strings, oldest first as
    // stored; e.g. 25 stored keywords keep the last 20.
    for (const QVariant& v : Preferences::standard().value(historyKey()).toList())
        if (v.canConvert<QString>())
            m_histories.append(v.toString());
    // A longer stored list (an older version kept every keyword) is cut to the newest.
    if (m_histories.size() > kLimit)
        m_histories = m_histories.mid(m_histories.size() - kLimit);
}

// removeAll drops every earlier copy before the append, so saving a to [a, b, c] gives [b, c, a];
// with kLimit 20, a 21st keyword pushes the first one out.
void KXShopSearchHistoryManager::saveKeyword(const QString& keyword) {
    m_histories.removeAll(keyword);
    m_histories.append(keyword);
    while (m_histories.size() > kLimit)
        m_histories.removeFirst();
    saveHistories();
}

// Writes the empty list back, so the clear also holds for later loads.
void KXShopSearchHistoryManager::clearAllHistories() {
    m_histories.clear();
    saveHistories();
}

void KXShopSearchHistoryManager::saveHistories() const {
    Preferences::standard().setValue(historyKey(), QVariant(m_histories));
}

// The manager is not owned and must outlive the view; the controller owns both.
KXShopSearchHistoryView::KXShopSearchHistoryView(KXShopSearchHistoryManager* manager, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_table(new TableView(TableView::Style::Plain, this)) {
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

// Keeps the table filling the whole view after every resize.
void KXShopSearchHistoryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_table->setGeometry(rect());
}

void KXShopSearchHistoryView::reloadHistories() {
    m_table->reloadData();
}

// The success toast shows only when there was something to clear; the reload lets the footer be
// rebuilt with its NO_HISTORY title.
void KXShopSearchHistoryView::clearAndReload() {
    if (!m_manager->histories().isEmpty())
        KXProgressHUD::showSuccessWithmessage(KXLocalizedString("CLEAR_HISTORY"));
    m_manager->clearAllHistories();
    reloadHistories();
}

// One row per stored keyword; an empty history has no rows, only the header and footer.
int KXShopSearchHistoryView::numberOfRowsInSection(TableView*, int) {
    return int(m_manager->histories().size());
}

// Rows run newest first: row r shows entry size-1-r, so with [a, b, c] row 0 shows c. A new cell
// is built for every row rather than taken from reuse.
TableViewCell* KXShopSearchHistoryView::cellForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    const QStringList list = m_manager->histories();
    auto* cell = new TableViewCell;
    cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
    cell->textLabel()->setText(list.value(list.size() - 1 - indexPath.row));
    cell->imageView()->setPixmap(QPixmap::fromImage(KXAppImage::named(QStringLiteral("search_time"))));
    return cell;
}

QWidget* KXShopSearchHistoryView::viewForHeaderInSection(TableView*, int) {
    return searchHeader(KXLocalizedString("SEARCH_HISTORY"), 40, QStringLiteral("historyHeader"));
}

QWidget* KXShopSearchHistoryView::viewForFooterInSection(TableView*, int) {
    auto* footer = new QWidget;
    const bool empty = m_manager->histories().isEmpty();
    // The one button reads NO_HISTORY when the list is empty and CLEAR_HISTORY otherwise; a tap
    // clears in both cases.
    auto* button = new KXPlainButton(KXLocalizedString(empty ? "NO_HISTORY" : "CLEAR_HISTORY"), footer);
    button->setObjectName(QStringLiteral("clearHistory"));
    button->setTitleFont("HelveticaNeue-Light", 15);
    button->setTitleColor(QColor(0x99, 0x99, 0x99));
    // At least 120 wide, else as wide as the history view.
    button->setGeometry(0, 0, std::max(120, width()), 35);
    QObject::connect(button, &KXPlainButton::clicked, this, [this] { clearAndReload(); });
    return footer;
}

void KXShopSearchHistoryView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QStringList list = m_manager->histories();
    // Same reversed mapping as the cells; an index outside the list is ignored.
    const int index = int(list.size()) - 1 - indexPath.row;
    if (index < 0 || index >= list.size())
        return;
    const QString keyword = list.at(index);
    // The chosen keyword becomes the newest again, and the table reloads to move it to the top
    // before the controller runs the search.
    m_manager->saveKeyword(keyword);
    m_table->reloadData();
    if (onKeyword)
        onKeyword(keyword);
}

// ---- results ---------------------------------------------------------------------------------------

KXShopSearchResultView::KXShopSearchResultView(QWidget* parent)
    : QWidget(parent), m_table(new TableView(TableView::Style::Plain, this)) {
    m_table->setObjectName(QStringLiteral("resultTable"));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

void KXShopSearchResultView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_table->setGeometry(rect());
}

// m_total counts every package before the split. A package whose category_id is 6 goes to the
// first section; any other one, or one without a category (read as 0), goes to the second.
void KXShopSearchResultView::loadReuslts(const QList<std::shared_ptr<JSCloudPackage>>& results) {
    m_total = int(results.size());
    m_diy.clear();
    m_other.clear();
    for (const auto& package : results)
        (package->category_id.value_or(0) == 6 ? m_diy : m_other).append(package);
    m_table->reloadData();
}

// Puts the count in place of %@ in the translated text, e.g. 3 packages give that text with 3;
// zero packages give the nothing-found text.
QString KXShopSearchResultView::headerText() const {
    return m_total > 0
               ? KXLocalizedString("found %@ results").replace(QStringLiteral("%@"), QString::number(m_total))
               : KXLocalizedString("found nothing");
}

// Section 0 holds m_diy, section 1 holds m_other.
int KXShopSearchResultView::numberOfRowsInSection(TableView*, int section) {
    return int(section == 0 ? m_diy.size() : m_other.size());
}

TableViewCell* KXShopSearchResultView::cellForRowAtIndexPath(TableView* tableView,
                                                             const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // First-section packages use the unframed clothes cell with no margins and a separator
        // line.
        auto* cell = KXShopClothesTableViewCell::customCellWithTableView(tableView);
        cell->setPackage(m_diy.value(indexPath.row));
        cell->setFramed(false);
        cell->setMargins(0, 0);
        cell->setLineShown(true);
        return cell;
    }
    auto* cell = KXShopRecommendTableViewCell::customCellWithTableView(tableView);
    const auto package = m_other.value(indexPath.row);
    cell->setPackage(package);
    cell->setRecommendDelegate(this);
    // The cell is sized to the table's width before the resource layout is computed, so the layout
    // uses the real row width. A package without res_list lays out an empty list.
    cell->resize(tableView->width(), cell->height());
    cell->getHeightAndRemarkConstaintWithData(
        package && package->res_list ? *package->res_list : QList<std::shared_ptr<JSCloudRes>>(), false,
        true);
    return cell;
}

// First-section rows are a fixed 80 high.
double KXShopSearchResultView::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.section == 0)
        return 80;
    const auto package = m_other.value(indexPath.row);
    // Second-section rows take the cell's height for all their resources plus 8 for every full
    // five after the first, and are never under 140; e.g. 12 resources add 8 * ((12-1)/5) = 16.
    const int count = package && package->res_list ? int(package->res_list->size()) : 0;
    // Every resource of a found package shows; the row grows with them.
    return std::max(140.0, KXShopRecommendTableViewCell::heightFor(count, false, true, tableView->width()) +
                               8.0 * std::max(0, (count - 1) / 5));
}

QWidget* KXShopSearchResultView::viewForHeaderInSection(TableView*, int section) {
    // Only the first section has a header, and it states the total of both sections; the second
    // gets none and a zero height.
    return section == 0 ? searchHeader(headerText(), 40, QStringLiteral("resultHeader")) : nullptr;
}

void KXShopSearchResultView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Logged for every tap, before the section is checked.
    KXUtil::clickEvent(QStringLiteral("UM_S_SEARCH_RESULT_ALL"));
    // Section 1 goes to onPackage and section 0 to onDIYPackage; a missing callback or a row past
    // the list does nothing.
    if (indexPath.section == 1) {
        if (onPackage && indexPath.row < m_other.size())
            onPackage(m_other.at(indexPath.row));
    } else if (onDIYPackage && indexPath.row < m_diy.size()) {
        onDIYPackage(m_diy.at(indexPath.row));
    }
}

void KXShopSearchResultView::recommendCellDidTapSubBtnWithIndex(
    const std::shared_ptr<JSCloudPackage>& package, const std::shared_ptr<JSCloudRes>& res) {
    // Forwards a tap on one resource inside a recommend cell, together with its package.
    if (onRes)
        onRes(package, res);
}

// ---- page ------------------------------------------------------------------------------------------

KXShopSearchViewController::KXShopSearchViewController(QObject* parent) : BaseViewController(parent) {}

KXShopSearchViewController::~KXShopSearchViewController() = default;

void KXShopSearchViewController::loadView() {
    // The root stretches each widget in filled over its whole area on resize. The history and
    // result views therefore lie on top of each other, and showResults picks the one that shows.
    class SearchPage : public QWidget {
      public:
        QList<QWidget*> filled;

      protected:
        void resizeEvent(QResizeEvent* event) override {
            QWidget::resizeEvent(event);
            for (QWidget* w : filled)
                w->setGeometry(rect());
        }
    };
    auto* root = new SearchPage;
    // The manager is created before the history view, which keeps a raw pointer to it.
    m_manager = std::make_unique<KXShopSearchHistoryManager>();
    m_history = new KXShopSearchHistoryView(m_manager.get(), root);
    m_results = new KXShopSearchResultView(root);
    root->filled = {m_history, m_results};
    setView(root);
}

void KXShopSearchViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXUtil::clickEvent(QStringLiteral("UM_S_SEARCH"));
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    // The field is the navigation bar's title view, 90 narrower than the screen to leave room for
    // the Cancel item.
    m_searchBar = new SearchBar;
    m_searchBar->setObjectName(QStringLiteral("shopSearchBar"));
    m_searchBar->setPlaceholder(KXLocalizedString("Search"));
    m_searchBar->setFieldColors(QColor(0xf2, 0xf2, 0xf2), QColor(0x99, 0x99, 0x99), QColor(0x99, 0x99, 0x99));
    m_searchBar->setDelegate(this);
    m_searchBar->resize(Screen::size().width() - 90, 30);
    navigationItem()->setTitleView(m_searchBar);
    auto* cancel = new BarButtonItem(
        KXLocalizedString("Cancel"), [this] { dismissSearchViewController(); }, this);
    cancel->setObjectName(QStringLiteral("searchCancelItem"));
    navigationItem()->setRightBarButtonItem(cancel);
    // A history tap searches directly and isn't saved again here, because the history view has
    // already saved it.
    m_history->onKeyword = [this](const QString& keyword) { searchKeyword(keyword); };
    // Both package callbacks open a page by id and name, using 0 and an empty name when those are
    // missing.
    m_results->onPackage = [this](const std::shared_ptr<JSCloudPackage>& package) {
        KXShopNavigation::openResList(this, package->package_id.value_or(0),
                                      package->name.value_or(QString()));
    };
    m_results->onDIYPackage = [this](const std::shared_ptr<JSCloudPackage>& package) {
        KXShopNavigation::openDIYPackage(this, package->package_id.value_or(0),
                                         package->name.value_or(QString()));
    };
    m_results->onRes = [this](const std::shared_ptr<JSCloudPackage>& package,
                              const std::shared_ptr<JSCloudRes>& res) {
        KXUtil::clickEvent(QStringLiteral("UM_S_SEARCH_RESULT_RES"));
        // Each resource tap replaces m_purchase, which releases the previous purchase manager and
        // keeps the latest one alive.
        m_purchase = KXShopNavigation::buyAndUse(this, package, res);
    };
    // The page starts on the history view.
    showResults(false);
}

void KXShopSearchViewController::viewWillAppear(bool) {
    // The light bar with the dark field while searching.
    KXNavigationBarStyle::configLightNavigationBar(this);
}

void KXShopSearchViewController::viewDidAppear(bool) {
    // The keyboard comes up only while the history shows, so a page that returns to its results
    // leaves the keyboard closed.
    if (m_searchBar && !showsResults())
        m_searchBar->becomeFirstResponder();
}

bool KXShopSearchViewController::showsResults() const {
    // isVisibleTo the parent reads the view's own shown state, even before the page is on screen.
    return m_results && m_results->isVisibleTo(m_results->parentWidget());
}

void KXShopSearchViewController::showResults(bool results) {
    m_history->setVisible(!results);
    m_results->setVisible(results);
}

void KXShopSearchViewController::searchBarTextDidBeginEditing(SearchBar*) {
    // Starting to edit the field switches back to the history list.
    showResults(false);
}

void KXShopSearchViewController::searchBarSearchButtonClicked(SearchBar* bar) {
    // The keyword is searched before it is saved. The save makes it the newest, and the reload
    // shows it at the top of the history.
    const QString keyword = bar->text().trimmed();
    searchKeyword(keyword);
    m_manager->saveKeyword(keyword);
    m_history->reloadHistories();
}

void KXShopSearchViewController::searchBarCancelButtonClicked(SearchBar*) {
    dismissSearchViewController();
}

void KXShopSearchViewController::searchKeyword(const QString& keyword) {
    // Puts the keyword in the field, which history taps need, and closes the keyboard.
    m_searchBar->setText(keyword);
    m_searchBar->resignFirstResponder();
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("Searching"));
    // The reply can arrive after the page is gone; the guard then makes it do nothing beyond the
    // HUD.
    QPointer<KXShopSearchViewController> self(this);
    KXAPI::searchShopPackagesWithKeyword(
        keyword,
        [self](QList<std::shared_ptr<JSCloudPackage>> packages, std::optional<KXError> error) {
            // On an error the HUD shows the error message and the current view stays as it was.
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            KXProgressHUD::hide();
            if (!self)
                return;
            self->showResults(true);
            self->m_results->loadReuslts(packages);
        },
        this);
}

// Logs the close, drops the field's focus, then pops this page if it sits in a navigation
// controller.
void KXShopSearchViewController::dismissSearchViewController() {
    KXUtil::clickEvent(QStringLiteral("UM_S_SEARCH_CLOSE"));
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
    if (navigationController())
        navigationController()->popViewController(true);
}
