#pragma once
// "My Draft": a two-column grid of the user's drafts from the object store, completed by the server's
// drafts (100 a page, the offset leaving out the drafts only on this device). "Select" enters the
// selection mode; "Delete" removes the chosen drafts with one server request for those the server
// knows and deletes them on the device. A tap outside the selection mode opens the draft.
#include "materials/KXPackageMerge.h"
#include "ui/CollectionView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QSet>
#include <memory>

class BarButtonItem;
class KXComic;
class LoadMoreControl;
class RefreshControl;

class KXDraftCollectionController : public BaseViewController,
                                    public CollectionViewDataSource,
                                    public CollectionViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 100;
    explicit KXDraftCollectionController(QObject* parent = nullptr);

    CollectionView* collectionView() const { return m_grid; }
    const QList<std::shared_ptr<KXComic>>& draftComics() const { return m_draftComics; }
    qint64 countOfOnlyInLocal() const { return m_countOfOnlyInLocal; }
    bool editingMode() const { return m_editingMode; }
    int selectedCount() const { return int(m_selected.size()); }
    QString rightBarTitle() const;
    bool rightBarEnabled() const;

    void fetchDraftDataLocal(bool fromServer);
    void loadUserDraftComicList(bool refresh);
    // The bar button: "Select", "Delete" or "Cancel".
    void onEdit();
    void deleteSelectedComics();
    // A long press on a draft outside the selection mode asks, then deletes that draft alone.
    void draftLongPress(int item);
    RefreshControl* refreshControl() const { return m_refresh; }
    LoadMoreControl* loadMoreControl() const { return m_loadMore; }
    bool isMergingPackages() const { return m_packageMerge && m_packageMerge->isMerging(); }

    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void updateBarButtonStatus();
    void deleteSelectedModels();
    void updateControls();
    void openEditModel();

    CollectionView* m_grid = nullptr;
    RefreshControl* m_refresh = nullptr;
    KXPackageMergeCover* m_mergeCover = nullptr;
    KXPackageMerge* m_packageMerge = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
    QList<std::shared_ptr<KXComic>> m_draftComics;
    qint64 m_countOfOnlyInLocal = 0;
    KXListPaging m_paging{kPageSize};
    bool m_opening = false; // a draft's document is being fetched for the editor
    bool m_editingMode = false;
    QList<std::shared_ptr<KXComic>> m_selected;
    std::shared_ptr<KXComic> m_editModel;
};
