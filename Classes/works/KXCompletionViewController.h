#pragma once
// The screen after a comic was published from the editor: "Publish Successfully", the share panel in
// place, and "Done", which leaves the editor together with its publish form and this screen. A
// completed share is reported (comic_share) and may bring a reward; a cancelled share is no share.
#include "social/KXShareManager.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"

#include <QPointer>
#include <memory>

class JSComic;
class KXPopupView;

class KXCompletionViewController : public BaseViewController,
                                   public KXShareManagerProtocol,
                                   public KXComicReceiver,
                                   public KXBaseNavigationProtocol {
    Q_OBJECT
  public:
    explicit KXCompletionViewController(QObject* parent = nullptr);

    // The published comic; the editor hands over its id, the stored comic fills the rest.
    void setComic(std::shared_ptr<JSComic> comic) { m_comic = std::move(comic); }
    std::shared_ptr<JSComic> comic() const { return m_comic; }
    KXShareManager* shareManager();
    KXPopupView* shareView();

    void onJSComicIDUpdated(qint64 comicId) override;
    void onJSComicModeUpdated(const QString& mode) override { (void)mode; }
    bool interactivePopGestureRecognizerEnable() override { return false; }

    void managerWillShare(int shareType) override;
    void onDone();

    // The per-platform events of a completed share (empty for platforms without one).
    static QString shareSucceedEvent(int shareType);
    static QString eventKeyOfShareType(int shareType);

  protected:
    void viewDidLoad() override;

  private:
    void reportShare();

    std::shared_ptr<JSComic> m_comic;
    QPointer<KXShareManager> m_shareManager;
    QPointer<KXPopupView> m_shareView;
};
