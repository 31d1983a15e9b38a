#pragma once
// What the two series screens (the public page, series/KXComicGroupViewController.h, and the owner's editor,
// series/KXComicGroupEditViewController.h) share: the series they show (its id, its record once loaded and
// its comics, ten at a time), the series view filling the screen with this controller as its data source
// and delegate, the reader opened on one of the comics (a view counted on the record), and what the reader
// reports back on leaving.
#include "reader/H5ViewController.h"
#include "series/KXComicGroupPageView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXScreenHandoff.h"

#include <QList>
#include <memory>

class JSComic;
class JSComicGroup;

class KXComicGroupPageController : public BaseViewController,
                                   public KXComicGroupReceiver,
                                   public KXComicGroupPageDataSource,
                                   public H5ViewControllerExitDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 group_id READ groupId)
  public:
    static constexpr int kPageSize = 10;

    void initWithGroupId(qint64 groupId) override { m_groupId = groupId; }
    qint64 groupId() const { return m_groupId; }
    std::shared_ptr<JSComicGroup> groupInfo() const { return m_groupInfo; }
    QList<std::shared_ptr<JSComic>> comics() const { return m_comics; }
    // The full pages loaded (the next pull asks for the one after).
    int currentBottomPage() const { return m_paging.nextPage() - 1; }

    // The view's data source
    int numberOfComics() override { return int(m_comics.size()); }
    std::shared_ptr<JSComic> comicAtIndex(int index) override;
    // The reader's exit delegate: a comic's new like count reaches its row; the reader's back pops it.
    void controllerDidUpdateComic(H5ViewController* controller,
                                  const std::shared_ptr<JSComic>& comic) override;
    bool controllerRequestsExitBySender(H5ViewController* controller, QObject* sender,
                                        const QString& mode) override;

  protected:
    explicit KXComicGroupPageController(QObject* parent = nullptr) : BaseViewController(parent) {}
    // The series view fills the screen, named "groupView", reading from and reporting to this controller.
    void installPage(KXComicGroupPageView* page);
    // The reader on a comic of the series (older readers taken off the stack), one more view on the record.
    void openReaderCountingView(const std::shared_ptr<JSComic>& comic);
    // The series record shown.
    virtual void configGroupInfo(const std::shared_ptr<JSComicGroup>& group) = 0;

    qint64 m_groupId = 0;
    std::shared_ptr<JSComicGroup> m_groupInfo;
    QList<std::shared_ptr<JSComic>> m_comics;
    // Page replies of a list started again since (a sort, a reload) are dropped.
    KXListPaging m_paging{kPageSize};

  private:
    KXComicGroupPageView* m_page = nullptr;
};
