#pragma once
// The owner's page of one of their series: the editor view with the cover, the edit panel, the brief and the
// comic list (ten at a time, newest first, mirrored into the object store). From here the owner opens, edits
// and removes comics, adds or sorts them, starts a new comic of the series, contributes the series, and opens
// its track, the edit form and the help.
//
// Opened with initWithGroupId (KXComicGroupReceiver): by the Me tab and by the form after creating a series.
#include "series/KXComicGroupEditView.h"
#include "series/KXComicGroupPageController.h"
#include "uikit/KXComicGroupEditViewUpdateDelegate.h"
#include "uikit/KXPopupView.h"

#include <QList>
#include <QPointer>
#include <memory>

class JSComic;
class JSComicGroup;

class KXComicGroupEditViewController : public KXComicGroupPageController,
                                       public KXComicGroupEditViewDelegate,
                                       public KXComicGroupEditViewUpdateDelegate {
    Q_OBJECT
  public:
    explicit KXComicGroupEditViewController(QObject* parent = nullptr);

    void reloadGroupId(const QVariant& groupId);

    KXComicGroupEditView* groupView();

    // Delegate of the view.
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
    void configGroupInfo(const std::shared_ptr<JSComicGroup>& group) override;
    void addComicsFromArray(const QList<std::shared_ptr<JSComic>>& comics);
    KXComicGroupEditView* m_view = nullptr;
    QPointer<KXPopupView> m_popView;
};
