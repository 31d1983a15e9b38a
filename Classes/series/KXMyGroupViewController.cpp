/*
 * Runs the series management page as a two-section table: section 0 is the single series row, and
 * section 1 holds the comic rows under a bar with Sort and Select. The comic list is always read
 * back from the local store by fetchComicDataLocal. Server pages from loadUserComicList and the
 * numbering from loadGroupMenuList are written into the store first and then read again.
 * m_isRefresh is set by notifications and by the editor and add paths, and viewWillAppear consumes
 * it. m_editingMode, m_selectedRows (row indexes) and m_openingCell are shared with the action
 * handlers. loadView must run before viewDidLoad, because it creates the table and the add button.
 */
#include "series/KXMyGroupViewController.h"

#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "editor_screen/KXEditorNotifications.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "series/KXMyGroupLayout.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesStore.h"
#include "series/KXSeriesWidgets.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXUtilUI.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

using KXSeriesLook::hex;

namespace {

// The bar over the comics borrows the page's Sort and Select buttons. When the table lets a bar go, the
// buttons go back home instead of being deleted with it.
class MyGroupComicsBar : public QWidget {
  public:
    // m_home is a QPointer, so the destructor can tell whether the home widget has already been
    // destroyed.
    explicit MyGroupComicsBar(QWidget* home) : m_home(home) {}
    // Only direct Button children are handed back. If the home is already gone, the buttons are
    // deleted with the bar as ordinary children.
    ~MyGroupComicsBar() override {
        if (!m_home)
            return;
        for (Button* button : findChildren<Button*>(QString(), Qt::FindDirectChildrenOnly))
            button->setParent(m_home);
    }

  private:
    QPointer<QWidget> m_home;
};

} // namespace

KXMyGroupViewController::KXMyGroupViewController(QObject* parent) : BaseViewController(parent) {}

// The observers added in viewDidLoad capture this, so they are removed before the controller dies.
KXMyGroupViewController::~KXMyGroupViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The table takes all stretch, and the add button sits below it in a row inset 15 on each side, 8
// above the view's bottom.
void KXMyGroupViewController::loadView() {
    BaseViewController::loadView();
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("myGroupTable"));
    m_addButton = KXSeriesLook::textButton(view(), QStringLiteral("addButton"),
                                           KXLocalizedString("Add New Comic"), QStringLiteral("ffffff"), 15);
    m_addButton->setCornerRadius(5);
    m_addButton->setBackgroundColor(hex(QStringLiteral("fc6970")));
    m_addButton->setMinimumHeight(44);
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(m_table, 1);
    auto* addRow = new QHBoxLayout();
    addRow->setContentsMargins(15, 0, 15, 0);
    addRow->addWidget(m_addButton);
    layout->addLayout(addRow);
}

// The cells and the data source are registered before fetchComicDataLocal calls reloadData.
// m_group is looked up before that call too, because without it the table reports no sections at
// all.
void KXMyGroupViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table->registerCell(KXSerialTitleTableCell::kReuseIdentifier,
                          [] { return new KXSerialTitleTableCell(); });
    m_table->registerCell(KXComicCell::kReuseIdentifier, [] { return new KXComicCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setTableFooterView(new QWidget());
    m_group = KXGroup::getGroupById(m_groupID, KXCoreDataController::mainContext());
    setTitle(m_group ? m_group->name() : QString());
    connect(m_addButton, &Button::clicked, this, &KXMyGroupViewController::onAddToGroup);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(
        QIcon(QPixmap::fromImage(KXSeriesLook::appImage(QStringLiteral("BackButton")))), [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    // A hidden parent keeps Sort and Select alive while no bar exists. viewForHeaderInSection
    // moves them into each new bar.
    m_barHome = new QWidget(view());
    m_barHome->hide();
    m_sortBtn = KXSeriesLook::textButton(m_barHome, QStringLiteral("sortBtn"), KXLocalizedString("Sort"),
                                         QStringLiteral("767676"), 13);
    m_selectedBtn = KXSeriesLook::textButton(m_barHome, QStringLiteral("selectedBtn"),
                                             KXLocalizedString("Select"), QStringLiteral("767676"), 13);
    connect(m_sortBtn, &Button::clicked, this, &KXMyGroupViewController::onSort);
    connect(m_selectedBtn, &Button::clicked, this, &KXMyGroupViewController::onSelected);
    // A picked image reaches uploadCover as JPEG bytes and a file name; the QImage itself is
    // ignored.
    m_picker = new KXSeriesCoverPicker(
        this, [this](const QImage&, const QByteArray& jpeg, const QString& name) { uploadCover(jpeg, name); },
        this);
    // The first read may repair: with no local comics it asks the server for the first page, and
    // with unnumbered comics it asks for the series' order.
    fetchComicDataLocal(true);
    // Adding, sorting and a new comic from the editor only set the flag; the reload waits until
    // the page appears again.
    for (const QString& name : {KXSeriesNotification::AddToGroup, KXSeriesNotification::SortGroupComicList,
                                KXEditorNotification::FetchNewComic})
        NotificationCenter::defaultCenter().addObserver(this, name,
                                                        [this](const Notification&) { m_isRefresh = true; });
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { loadUserComicList(true); });
    m_loadMore = KXSeriesLook::pagedFooter(this, m_table, m_paging, [this] { loadUserComicList(false); });
}

void KXMyGroupViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    // The flag is cleared before the request, so a later notification during loading sets it anew.
    if (m_isRefresh) {
        m_isRefresh = false;
        // Adding and sorting change the server's numbers, which the store learns from the server.
        loadUserComicList(true);
    }
}

// Each read clears the selection, because row indexes may point at different comics after the list
// changes.
void KXMyGroupViewController::fetchComicDataLocal(bool repairWhenNeeded) {
    const auto comics =
        KXSeriesStore::publishedComicsOfSeries(m_groupID.toLongLong(), KXCoreDataController::mainContext());
    m_comics = comics;
    m_selectedRows.clear();
    m_table->reloadData();
    updateSelectedButton();
    if (!repairWhenNeeded)
        return;
    // An empty local list is treated as not yet loaded: the first page is fetched, and its
    // callback reads the store again without repair.
    if (m_comics.isEmpty()) {
        KXUtil::showActivityToastInView(view());
        loadUserComicList(true);
        return;
    }
    // A comic counts as unnumbered at group_index 0 or below. For example, indexes 1, 0, 3 make
    // the series need repair.
    const bool unnumbered = std::any_of(m_comics.begin(), m_comics.end(),
                                        [](const auto& comic) { return comic->group_indexValue() <= 0; });
    // m_repairDone limits this to one server numbering until it is cleared again.
    if (unnumbered && !m_repairDone) {
        KXUtil::showActivityToastInView(view());
        loadGroupMenuList();
    }
}

void KXMyGroupViewController::loadUserComicList(bool fromStart) {
    // The user id is filled from Settings only once and then reused for later pages.
    if (m_userID.isEmpty())
        m_userID = QString::number(Settings::getUserId());
    // The offset for the next page is the number of comics already shown. requestPublishedPage
    // returns false when it sends nothing.
    const bool asked = KXSeriesStore::requestPublishedPage(
        m_paging, fromStart, m_groupID, m_comics.size(), m_userID,
        [this](const QJsonArray& list, std::optional<KXError> error) {
            // Both spinners and the activity toast stop on every answer, success or error.
            m_loadMore->endLoading();
            m_refresh->endRefreshing();
            KXUtil::hideActivityToastInView(view());
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (m_paging.isAll())
                m_loadMore->setNoMoreData();
            // An empty page leaves the store and the table as they were.
            if (!list.isEmpty()) {
                KXComic::updateWithData(list, KXCoreDataController::mainContext());
                fetchComicDataLocal(false);
            }
        },
        this);
    if (!asked && !fromStart && m_loadMore)
        m_loadMore->endLoading(); // a page is on its way
}

// Clears the repair's activity toast when the answer comes, and renumbers the local comics in the
// order of the server's comic_id list.
void KXMyGroupViewController::loadGroupMenuList() {
    // One repair per load: whatever the server answers, the numbers are settled and the indicator goes.
    m_repairDone = true;
    KXAPI::getGroupMenuList(
        {QStringLiteral("group_id")}, {{QStringLiteral("group_id"), m_groupID}},
        [this](QJsonObject data, std::optional<KXError> error) {
            KXUtil::hideActivityToastInView(view());
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            QList<qint64> order;
            for (const QJsonValue& entry : data.value(QStringLiteral("list")).toArray())
                order.append(KXNumber::integerValue(entry.toObject().value(QStringLiteral("comic_id"))));
            KXSeriesStore::numberByOrder(m_comics, order, KXCoreDataController::mainContext());
            fetchComicDataLocal(false);
        },
        this);
}

int KXMyGroupViewController::numberOfSectionsInTableView(TableView*) {
    // Without a series in the store the table shows nothing, not even the series row.
    return m_group ? 2 : 0;
}

int KXMyGroupViewController::numberOfRowsInSection(TableView*, int section) {
    return section == 0 ? 1 : int(m_comics.size());
}

TableViewCell* KXMyGroupViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell = static_cast<KXSerialTitleTableCell*>(
            table->dequeueReusableCellWithIdentifier(KXSerialTitleTableCell::kReuseIdentifier));
        // The dequeued cell comes back unfilled when there is no series.
        if (!m_group)
            return cell;
        const QString cover = m_group->title_image();
        if (!cover.isEmpty())
            KXUtil::setImageView(cell->titleImageView(), cover, QStringLiteral("LoadingImage"));
        else
            cell->titleImageView()->setImage(KXSeriesLook::appImage(QStringLiteral("selectImageBackground")));
        cell->titleLabel()->setText(m_group->name());
        cell->viewsLabel()->setText(QString::number(m_group->viewsValue()));
        cell->subscriptionLabel()->setText(QString::number(m_group->fansValue()));
        // Status 2 greys out and disables contribute; status 3 hides it and shows the recommend
        // mark. Any other status leaves it enabled with the red border.
        const int status = m_group->statusValue();
        Button* contribute = cell->contributeBtn();
        contribute->setVisible(status != 3);
        contribute->setEnabled(status != 2);
        contribute->setBorderColor(hex(status == 2 ? QStringLiteral("7e7e7e") : QStringLiteral("fc6970")));
        // The status image is hidden first, so a reused cell does not keep an earlier state's
        // image unless a setter below shows it.
        cell->comicStatus()->setVisible(false);
        if (status == 2)
            cell->setContributeStatus(true);
        else if (status == 3)
            cell->setRecommandStatus(true);
        // Series rows are reused, so the old connections to this controller are dropped first.
        // Otherwise each reload would add one more, and one tap would run the handler several
        // times.
        contribute->disconnect(this);
        cell->coverBtn()->disconnect(this);
        cell->editButton()->disconnect(this);
        connect(contribute, &Button::clicked, this, &KXMyGroupViewController::onContribute);
        connect(cell->coverBtn(), &Button::clicked, this, &KXMyGroupViewController::updateGroupCover);
        connect(cell->editButton(), &Button::clicked, this, &KXMyGroupViewController::updateGroupName);
        return cell;
    }
    auto* cell =
        static_cast<KXComicCell*>(table->dequeueReusableCellWithIdentifier(KXComicCell::kReuseIdentifier));
    // A row past the list's end, which can happen while the list is being replaced, gets an empty
    // cell.
    if (indexPath.row >= m_comics.size())
        return cell;
    const auto& comic = m_comics.at(indexPath.row);
    cell->titleLabel()->setText(KXLocalizedString("《%1》").arg(comic->title()));
    const QString cover = comic->title_image();
    // A local copy is looked for by the cover's file name alone. For example, a cover
    // "img/a/x.jpg" is looked up as x.jpg in the titles directory; when that file is missing, the
    // image is loaded from the cover path.
    const QString local = QDir(Settings::getTitlesDirectory()).filePath(QFileInfo(cover).fileName());
    if (!cover.isEmpty() && QFileInfo(local).isFile())
        cell->titleImageView()->setImage(QImage(local));
    else
        KXUtil::setImageView(cell->titleImageView(), cover, QStringLiteral("Loading"));
    cell->timeLabel()->setText(comic->last_updated().toString(QStringLiteral("MM-dd HH:mm")));
    // A count of 0 or less leaves the label empty; for example, 12 shows as "12P".
    cell->pageLabel()->setText(
        comic->block_countValue() > 0 ? QStringLiteral("%1P").arg(comic->block_countValue()) : QString());
    cell->indexLabel()->setText(QString::number(comic->group_indexValue()));
    // Index, delegate, edit mode and chosen state are set again on every reuse, so nothing from
    // the cell's previous row remains.
    cell->setIndex(indexPath.row);
    cell->setDelegate(this);
    cell->setEditStatus(m_editingMode);
    cell->setChosen(m_selectedRows.contains(indexPath.row));
    return cell;
}

double KXMyGroupViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return indexPath.section == 0 ? KXMyGroupLayout::kTitleRowHeight : KXMyGroupLayout::kComicRowHeight;
}

double KXMyGroupViewController::heightForHeaderInSection(TableView*, int section) {
    return section == 0 ? 0 : KXMyGroupLayout::kBarHeight;
}

// A new bar is built on every call and the two buttons move into it. When the table deletes the
// bar, its destructor returns them to m_barHome.
QWidget* KXMyGroupViewController::viewForHeaderInSection(TableView* table, int section) {
    if (section != 1)
        return nullptr;
    auto* bar = new MyGroupComicsBar(m_barHome);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, hex(QStringLiteral("f8f8f8")));
    bar->setPalette(palette);
    bar->resize(table->width(), KXMyGroupLayout::kBarHeight);
    m_sortBtn->setParent(bar);
    m_selectedBtn->setParent(bar);
    m_sortBtn->sizeToFit();
    m_selectedBtn->sizeToFit();
    // Both buttons are centred in the 35-point bar. For example, a button 21 high lands at y = (35
    // - 21) / 2 = 7.
    m_sortBtn->move(KXMyGroupLayout::sortButtonOrigin(m_sortBtn->size()));
    m_selectedBtn->move(KXMyGroupLayout::selectButtonOrigin(table->width(), m_selectedBtn->size()));
    m_sortBtn->show();
    m_selectedBtn->show();
    return bar;
}

void KXMyGroupViewController::updateSelectedButton() {
    // With no comics, Select is disabled whatever the mode.
    m_selectedBtn->setEnabled(!m_comics.isEmpty());
    // There are three titles for onSelected's three cases: Select outside select mode, Delete with
    // rows chosen, and Cancel with none.
    if (!m_editingMode)
        m_selectedBtn->setTitle(KXLocalizedString("Select"));
    else
        m_selectedBtn->setTitle(m_selectedRows.isEmpty() ? KXLocalizedString("Cancel")
                                                         : KXLocalizedString("Delete"));
    // The title's width changes, so the button is resized. Its x position stays where
    // viewForHeaderInSection put it.
    m_selectedBtn->sizeToFit();
}

void KXMyGroupViewController::updateCells() {
    // Only visible comic rows are updated in place; rows scrolled in later take their state from
    // cellForRowAtIndexPath.
    for (TableViewCell* visible : m_table->visibleCells())
        if (auto* cell = qobject_cast<KXComicCell*>(visible)) {
            // A cell the table no longer maps to a path keeps its old index and chosen state, but
            // still takes the current mode.
            if (const auto path = m_table->indexPathForCell(cell)) {
                cell->setIndex(path->row);
                cell->setChosen(m_selectedRows.contains(path->row));
            }
            cell->setEditStatus(m_editingMode);
        }
}

void KXMyGroupViewController::closeOpeningCell() {
    if (m_openingCell)
        m_openingCell->closeCellWithAnimated(true);
    // Cleared even when no cell was open, so a stale pointer is never kept.
    m_openingCell = nullptr;
}

// Any tap closes an open swipe row first, including a tap on the series row.
void KXMyGroupViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, false);
    closeOpeningCell();
    if (indexPath.section != 1 || indexPath.row < 0 || indexPath.row >= m_comics.size())
        return;
    // In select mode a tap toggles the row, and the Select button changes between Cancel and
    // Delete to match.
    if (m_editingMode) {
        if (m_selectedRows.contains(indexPath.row))
            m_selectedRows.removeAll(indexPath.row);
        else
            m_selectedRows.append(indexPath.row);
        updateSelectedButton();
        updateCells();
        return;
    }
    // A tap while a comic's data is still downloading is dropped and not counted as a tap event.
    if (m_fetchPending)
        return;
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_TAPCOMIC"));
    openComic(m_comics.at(indexPath.row), false);
}
