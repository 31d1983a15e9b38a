#pragma once
// The owner's page of one of their series: the editor view with the cover, the edit panel, the brief and the
// comic list (ten at a time, newest first, mirrored into the object store). From here the owner opens, edits
// and removes comics, adds or sorts them, starts a new comic of the series, contributes the series, and opens
// its track, the edit form and the help.
//
// Opened with initWithGroupId (KXComicGroupReceiver): by the Me tab and by the form after creating a series.
#include "reader/H5ViewController.h"
#include "series/KXComicGroupEditView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXComicGroupEditViewUpdateDelegate.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScreenHandoff.h"

#include <QList>
#include <QPointer>
#include <memory>

class JSComic;
class JSComicGroup;

class KXComicGroupEditViewController : public BaseViewController,
                                       public KXComicGroupReceiver,
                                       public KXComicGroupEditViewDelegate,
                                       public KXComicGroupPageDataSource,
                                       public KXComicGroupEditViewUpdateDelegate,
                                       public H5ViewControllerExitDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 group_id READ groupId)
  public:
    static constexpr int kPageSize = 10;
    explicit KXComicGroupEditViewController(QObject* parent = nullptr);

    void initWithGroupId(qint64 groupId) override { m_groupId = groupId; }
    void reloadGroupId(const QVariant& groupId);

    qint64 groupId() const { return m_groupId; }
    std::shared_ptr<JSComicGroup> groupInfo() const { return m_groupInfo; }
    QList<std::shared_ptr<JSComic>> comics() const { return m_comics; }
    // The full pages loaded (the next pull asks for the one after).
    int currentBottomPage() const { return m_paging.nextPage() - 1; }
    KXComicGroupEditView* groupView();

    // Data source and delegate of the view.
    int numberOfComics() override { return int(m_comics.size()); }
    std::shared_ptr<JSComic> comicAtIndex(int index) override;
    void didTapEditGroupButton() override;
    void didTapTrackGroupButton() override;
    void didTapFAQButton() override;
    void didTapAddComicButton() override;
    void didTapPublishButton() override;
    void didTapSortButton() override;
    void didTapDeleteButton(const QStringList& rows) override;
    void didSelectComicAtIndex(int index, QWidget* cell) override;
    void didPullToNextPage() override;
    // Update delegate.
    void updateGroup(const std::shared_ptr<JSComicGroup>& group) override;
    void reloadGroupInfo(const QVariant& sender) override;
    void reloadComicList() override;
    // Reader exit delegate.
    void controllerDidUpdateComic(H5ViewController* controller,
                                  const std::shared_ptr<JSComic>& comic) override;
    bool controllerRequestsExitBySender(H5ViewController* controller, QObject* sender,
                                        const QString& mode) override;

    void showH5ViewControllerForComic(const std::shared_ptr<JSComic>& comic);
    void editComic(const std::shared_ptr<JSComic>& comic);
    void editComicByComicId(qint64 comicId);
    // The question before a removal, then the removal itself, of the given comics.
    void checkDeleteComics(const QList<std::shared_ptr<JSComic>>& comics);
    void deleteComics(const QList<std::shared_ptr<JSComic>>& comics);
    // The comics at list rows given as text (rows that name none are skipped).
    QList<std::shared_ptr<JSComic>> comicsAtRows(const QStringList& rows);
    void deleteComicAtIndexes(const QStringList& rows);
    void addComicsToGroup();
    void createComicToGroup();
    void tapDismissBarButton();
    KXPopupView* addPopup() const { return m_popView; }

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    bool hasSeries() const { return m_groupId != 0 && m_groupInfo; }
    void configGroupInfo(const std::shared_ptr<JSComicGroup>& group);
    void addComicsFromArray(const QList<std::shared_ptr<JSComic>>& comics);
    qint64 m_groupId = 0;
    std::shared_ptr<JSComicGroup> m_groupInfo;
    QList<std::shared_ptr<JSComic>> m_comics;
    // Page replies of a list emptied since (reloadComicList) are dropped.
    KXListPaging m_paging{kPageSize};
    KXComicGroupEditView* m_view = nullptr;
    QPointer<KXPopupView> m_popView;
};
