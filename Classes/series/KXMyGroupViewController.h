#pragma once
// The owner's management page of one series: a header row for the series (cover, name, counters,
// contribute, rename, new cover) and the series' published comics from the object store, highest number
// first. Comics are opened, edited, added, sorted and taken out of the series; a row slides open to show its
// Delete and Edit buttons.
//
// Opened from the storyboard with its series (KXComicGroupReceiver): by the works list.
#include "series/KXMyGroupCells.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXScreenHandoff.h"

#include <QList>
#include <QPointer>
#include <memory>

class Button;
class ImageView;
class JSComic;
class KXComic;
class KXGroup;
class KXSeriesCoverPicker;
class LoadMoreControl;
class QLabel;
class RefreshControl;

class KXMyGroupViewController : public BaseViewController,
                                public KXComicGroupReceiver,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public SwipeableCellDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 100;
    explicit KXMyGroupViewController(QObject* parent = nullptr);
    ~KXMyGroupViewController() override;

    void initWithGroupId(qint64 groupId) override { m_groupID = QString::number(groupId); }
    void setGroupID(const QString& groupId) { m_groupID = groupId; }
    void setUserID(const QString& userId) { m_userID = userId; }
    QString groupID() const { return m_groupID; }
    std::shared_ptr<KXGroup> group() const { return m_group; }
    QList<std::shared_ptr<KXComic>> comics() const { return m_comics; }
    bool isEditingMode() const { return m_editingMode; }
    QList<int> selectedRows() const { return m_selectedRows; }
    bool isAll() const { return m_paging.isAll(); }
    TableView* tableView() const { return m_table; }
    Button* selectButton() const { return m_selectedBtn; }
    Button* sortButton() const { return m_sortBtn; }
    Button* addButton() const { return m_addButton; }
    KXSeriesCoverPicker* coverPicker() const { return m_picker; }

    void fetchComicDataLocal(bool repairWhenNeeded);
    void loadUserComicList(bool fromStart);
    void loadGroupMenuList();
    void onSort();
    void onSelected();
    void onAddToGroup();
    void removeSelectedComicsFromGroup();
    void onContribute();
    void updateGroupName();
    void renameGroup(const QString& typed);
    void updateGroupCover();
    // A cropped cover: uploaded, then the series edited with its key.
    void uploadCover(const QByteArray& jpeg, const QString& fileName);

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void onButtonOne(Button* button) override;
    void onButtonTwo(Button* button) override;
    void cellDidOpen(KXComicCell* cell) override;
    void cellDidClose(KXComicCell* cell) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void editGroup(const QString& name, const QString& titleImage, std::function<void()> succeeded);
    void openComic(const std::shared_ptr<KXComic>& comic, bool forEditing);
    void closeOpeningCell();
    void updateSelectedButton();
    void updateCells();
    QString m_groupID;
    QString m_userID;
    std::shared_ptr<KXGroup> m_group;
    QList<std::shared_ptr<KXComic>> m_comics;
    KXListPaging m_paging{kPageSize};
    bool m_isRefresh = false;
    bool m_editingMode = false;
    bool m_repairDone = false;
    bool m_removing = false;
    QList<int> m_selectedRows;
    QPointer<KXComicCell> m_openingCell;
    bool m_fetchPending = false;
    TableView* m_table = nullptr;
    Button* m_addButton = nullptr;
    QWidget* m_barHome = nullptr; // where Sort and Select live while no bar shows them
    Button* m_sortBtn = nullptr;
    Button* m_selectedBtn = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
    KXSeriesCoverPicker* m_picker = nullptr;
};
