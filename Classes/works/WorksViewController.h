#pragma once
// The works list: a "Draft" page of the comics not published and a "Published" page of the series and
// the published comics outside them, both read from the object store after the user's comics
// ("user_comics", 100 a page, the drafts' offset leaving out those only on this device) are merged in.
// Rows are swiped to delete a draft, unpublish a published comic or delete a series; a tap on a comic
// opens its sheet (Draft: Preview, Edit; Published: Share, Browse, Edit). Shares go straight to the
// platform (a published comic needs no sync); a draft the server never saw is synced before its preview.
// The draft's preview publishes it: its publish button opens the second publish form, whose title and
// tags go up with the works list's sync and the publish flag; its share buttons share the preview.
// On the Published page the new-series button creates a series, a long press on a series row renames
// it and a tap on its cover chooses, crops and uploads a new one.
#include "publish_form/KXComicInfoEditController.h"
#include "reader/H5ViewController.h"
#include "social/KXShareManager.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXPopupView.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class Button;
class BarButtonItem;
class KXSeriesCoverPicker;
class KXComic;
class KXGroup;
class LoadMoreControl;
class RefreshControl;

class WorksViewController : public BaseViewController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public KXShareManagerProtocol,
                            public H5ViewControllerExitDelegate,
                            public KXComicInfoEditDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 100;
    explicit WorksViewController(QObject* parent = nullptr);

    TableView* draftTable() const { return m_draftTable; }
    TableView* publishedTable() const { return m_publishedTable; }
    RefreshControl* draftRefreshControl() const { return m_draftRefresh; }
    int selectedPage() const { return m_page; }
    void selectPage(int page);
    const QList<std::shared_ptr<KXComic>>& draftComics() const { return m_draftComics; }
    const QList<std::shared_ptr<KXComic>>& publishedComics() const { return m_publishedComics; }
    const QList<std::shared_ptr<KXGroup>>& groups() const { return m_groups; }
    qint64 countOfOnlyInLocal() const { return m_countOfOnlyInLocal; }
    bool draftAllLoaded() const { return m_draftPaging.isAll(); }
    bool publishedAllLoaded() const { return m_publishedPaging.isAll(); }

    void fetchDraftDataLocal(bool afterServer);
    void fetchPublishDataLocal(bool afterServer);
    void loadUserDraftComicList(bool refresh);
    void loadUserPublishedComicList(bool refresh);
    // The swipe actions, once asked, for the row's comic or series as it was when asked.
    void deleteComic(const std::shared_ptr<KXComic>& comic);
    void unpublishComic(const std::shared_ptr<KXComic>& comic);
    void deleteGroup(const std::shared_ptr<KXGroup>& group);
    // The row whose sheet is open; taps on comic rows are ignored while it is held. The sheet acts
    // on the comic the row showed when tapped.
    std::optional<IndexPath> selectedRow() const { return m_selectedRow; }
    KXPopupView* sharePopView() const { return m_sharePopView; }
    // A sheet's button, by its localised title (tag 0 the Draft sheet, 1 the Published sheet).
    void sheetButtonTapped(int tag, const QString& title);
    // Uploads the comic's document and sends the comic update (the works list's keys); the stored
    // comic then keeps the server's id and token. The completion tells whether the server took it.
    void syncModel(const std::shared_ptr<KXComic>& comic, bool publishNow, const QString& tags,
                   std::function<void(bool)> completion);
    void managerWillShare(int shareType) override;

    // ---- the preview and publishing from it
    // The reader last opened from this screen.
    H5ViewController* preview() const { return m_preview; }
    // The preview's close button: pops it.
    bool controllerRequestsExitBySender(H5ViewController* controller, QObject* sender,
                                        const QString& mode) override;
    // The preview's publish button: the second publish form on top of the preview.
    void controllerRequestsExitAndPublishBySender(H5ViewController* controller, QObject* sender,
                                                  const QString& mode) override;
    // The form's answer: the title, then the sync with the publish flag and the tags.
    void comicInfoEditEndingWithTitle(const QString& title, const QString& tags) override;
    // The form's share buttons share the comic the preview shows.
    void comicInfoEditNeedShareWithType(int shareType) override;

    // Series on the Published page.
    BarButtonItem* addGroupButton() const { return m_addGroupBtn; }
    // The new-series button: asks for a name, then addGroupWithName.
    void onAdd();
    // group_add; on success the series is stored and the add-comics screen opens for it.
    void addGroupWithName(const QString& name);
    // The long press on series row `row`: asks for a new name and sends it.
    void groupLongPress(int row);
    // The cover of series row `row`: the source sheet, then the crop and the upload.
    void groupTitleImageDidClick(int row);
    KXSeriesCoverPicker* coverPicker() const { return m_coverPicker; }
    // The cropped cover: uploaded, then sent with group_edit for the series at the cover row.
    void saveCover(const QImage& picture, const QByteArray& jpeg, const QString& fileName);
    // group_edit with the series' id and the given name and cover; the series keeps them only when
    // the server took them.
    void editGroup(const std::shared_ptr<KXGroup>& group, const QString& name, const QString& titleImage,
                   std::function<void()> success);

    // Tables.
    int numberOfSectionsInTableView(TableView* table) override;
    int numberOfRowsInSection(TableView* table, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* table,
                                                              const IndexPath& indexPath) override;
    void commitDeleteForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    bool hasSeriesSection() const { return !m_groups.isEmpty(); }
    bool isSeriesRow(const IndexPath& indexPath) const {
        return hasSeriesSection() && indexPath.section == 0;
    }
    void replaceSeries(const QJsonArray& list);
    void layoutPages();
    void stopListControls(RefreshControl* refresh, LoadMoreControl* more);
    void showSheet(int tag);
    void handleButtonShareClicked();
    void shareWithComic(const std::shared_ptr<KXComic>& comic);
    void openEditedComic(bool edit);
    // The reader opened on the edited comic: its model, mode and (for a draft) this screen as exit
    // delegate; false for a screen that is not the reader.
    bool handOffPreview(ViewController* destination, const QString& mode);
    void askGroupName(const QString& title, std::function<void(const QString&)> accepted);
    void updateAddGroupButton();

    TableView* m_draftTable = nullptr;
    TableView* m_publishedTable = nullptr;
    RefreshControl* m_draftRefresh = nullptr;
    RefreshControl* m_publishedRefresh = nullptr;
    LoadMoreControl* m_draftMore = nullptr;
    LoadMoreControl* m_publishedMore = nullptr;
    QList<Button*> m_segments;
    int m_page = 0;
    QList<std::shared_ptr<KXComic>> m_draftComics;
    QList<std::shared_ptr<KXComic>> m_publishedComics;
    QList<std::shared_ptr<KXGroup>> m_groups;
    qint64 m_countOfOnlyInLocal = 0;
    KXListPaging m_draftPaging{kPageSize};
    KXListPaging m_publishedPaging{kPageSize};
    std::shared_ptr<KXComic> m_editedComic;
    QPointer<H5ViewController> m_preview;
    std::optional<IndexPath> m_selectedRow;
    std::shared_ptr<KXComic> m_sheetComic;
    QString m_readerMode;
    QPointer<KXShareManager> m_shareManager;
    QPointer<KXPopupView> m_sharePopView;
    std::shared_ptr<KXComic> m_shareComic;
    int m_shareType = 0;
    BarButtonItem* m_addGroupBtn = nullptr;
    KXSeriesCoverPicker* m_coverPicker = nullptr;
    // The series (by id) whose cover is being changed; its row may move while the upload runs.
    qint64 m_coverGroupId = 0;
};
