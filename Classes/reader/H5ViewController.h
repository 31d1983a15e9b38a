#pragma once
// The reader: one comic at a time, drawn by the reader web application that the app's local web
// server serves to a web view. The screen fetches the comic (mode "published") or takes the model
// it is handed (the editor's preview, mode "draft"), fills the page's script template with it,
// answers the page's bridge messages and moves along the comic's series.
//
// Opening it: make it from the storyboard (KXScreenIds::kH5ViewController), hand over the comic id
// and the mode (KXComicReceiver) or the model, set the exit delegate, push it. Each comic gets a
// new web view; previous and next keep the comics shown on this screen and show them again without
// asking the server.
#include "reader/H5ToolBarView.h"
#include "reader/KXCommentsTableViewController.h"
#include "reader/KXGiftView.h"
#include "reader/KXReaderBridge.h"
#include "reader/KXReaderSeries.h"
#include "social/KXShareManager.h"
#include "ui/Button.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXPopupLoadingView.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScreenHandoff.h"
#include "web/WebDelegates.h"

#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class Button;
class H5ViewController;
class JSComic;
class JSComicComment;
class KXPopupView;
class KXWKWebViewUIDelegate;
class QLabel;
class QWidget;
class WebView;
struct ScriptMessage;

// What the reader tells the screen that opened it. Every method has a default; the screen that
// implements it derives from QObject and from this interface.
class H5ViewControllerExitDelegate {
  public:
    virtual ~H5ViewControllerExitDelegate() = default;
    // The reader leaves this comic: on back, or when it shows a comic it showed before.
    virtual void controllerDidUpdateComic(H5ViewController* controller,
                                          const std::shared_ptr<JSComic>& comic) {
        (void)controller, (void)comic;
    }
    // The back button was tapped. Answer true to close the reader yourself; false lets it close.
    virtual bool controllerRequestsExitBySender(H5ViewController* controller, QObject* sender,
                                                const QString& mode) {
        (void)controller, (void)sender, (void)mode;
        return false;
    }
    // The publish button of a draft preview (shown only to an exit delegate): the opener publishes.
    virtual void controllerRequestsExitAndPublishBySender(H5ViewController* controller, QObject* sender,
                                                          const QString& mode) {
        (void)controller, (void)sender, (void)mode;
    }
};

// In mode "published" the screen also carries the toolbar (comment, share, gift, like) and the menu
// behind the navigation bar's right button (copy link, favourite, follow, save image, report), opens
// the comment list, shares through the share manager and saves pictures to the photo album.
class H5ViewController : public BaseViewController,
                         public KXComicReceiver,
                         public WebNavigationDelegate,
                         public H5ToolBarViewDelegate,
                         public KXShareManagerProtocol,
                         public KXCommentsControllerProtocol,
                         public KXPopupLoadingProtocol {
    Q_OBJECT
    // The values the routes hand over, under their names (as every screen the routes open keeps them).
    Q_PROPERTY(qint64 comic_id READ comicID)
    Q_PROPERTY(QString mode READ mode)
  public:
    static inline const QString kModePublished = QStringLiteral("published");
    static inline const QString kModeDraft = QStringLiteral("draft");
    // The delay between a finished page load and the page's start (and the series menu).
    static constexpr int kStartDelayMs = 100;

    explicit H5ViewController(QObject* parent = nullptr);
    ~H5ViewController() override;

    // ---- what the opener hands over (before the view loads) ----
    void onJSComicIDUpdated(qint64 comicId) override;
    void onJSComicModeUpdated(const QString& mode) override;
    // The comic itself (the editor's preview, a list's model): cleaned, and its id taken.
    void onJSComicModelUpdated(const std::shared_ptr<JSComic>& comic);
    void setNeedUpdateModel(bool needUpdateModel) { m_needUpdateModel = needUpdateModel; }
    // Held weakly; an H5ViewControllerExitDelegate.
    void setExitDelegate(QObject* delegate) { m_exitDelegate = delegate; }

    // ---- state ----
    qint64 comicID() const { return m_comicID; }
    QString mode() const { return m_mode; }
    bool isPublished() const { return m_mode == kModePublished; }
    std::shared_ptr<JSComic> data() const { return m_data; }
    bool needUpdateModel() const { return m_needUpdateModel; }
    // The page has loaded (or reported its first page drawn).
    bool isComplete() const { return m_complete; }
    // The web view is gone or failed: bridge messages and the guarded actions do nothing.
    bool isDestroyed() const { return m_destroyed; }
    bool validateState() const { return !m_destroyed; }
    WebView* webView() const;
    KXWKWebViewUIDelegate* webViewUIDelegate() const { return m_uiDelegate.get(); }
    const KXReaderSeries& series() const { return m_series; }
    // Every comic shown on this screen, oldest first.
    QList<std::shared_ptr<JSComic>> comicList() const { return m_comicList; }
    // The page's address on the local web server; empty when it is not running.
    QUrl pageURL() const;

    // ---- moving ----
    void priorComic();
    void nextComic();
    // The back button: the exit delegate may close the reader; else onBack.
    void handleClosePreviewButtonClicked();
    // The publish button of a draft preview: tells the exit delegate.
    void handlePublishButtonClicked();
    void onBack();

    // ---- the page ----
    // A message the page posted (a name of KXReaderBridge::messageNames()).
    void didReceiveScriptMessage(const ScriptMessage& message);
    // A picture the page sent: "data:image/jpeg;base64,…" text; written to the photo album.
    void saveBase64PNG(const QString& text);

    // ---- the toolbar (mode "published") ----
    H5ToolBarView* toolBar() const { return m_toolBar; }
    void didTappedAddCommentButton() override;
    void didTappedShareButton() override;
    void didTappedLikeButton() override;
    bool respondsToGiftButton() const override { return true; }
    void didTappedGiftButton() override;

    // ---- the menu ----
    void onRightBarButton();
    KXPopupView* menu() const { return m_popup; }
    QList<Button*> functionButtons() const { return m_functionButtons; }
    Button* followBtn() const { return m_followBtn; }
    void copyLink();
    void onFavorite(Button* sender);
    void onFollow(Button* sender);
    void onComicReport();
    // The menu's "SaveImage": the export service's picture of the comic, to the photo album.
    void onSaveImage();

    // ---- actions ----
    void like();
    // Follows (or unfollows) the comic's author; the menu's button shows the new state.
    void followPeople(Button* sender, bool follow);
    void popupGiftView();
    KXGiftView* giftView() const { return m_giftView; }
    // The comment list, ready to type (a reply to the comment, or none) or only to read.
    void popupCommentViewWith(const std::shared_ptr<JSComicComment>& comment, bool readyToComment);
    void newestComments(const QList<std::shared_ptr<JSComicComment>>& comments, qint64 count) override;

    // ---- sharing ----
    void managerWillShare(int shareType) override;
    // The works list's share request.
    void shareCurrentComicWithType(int shareType);
    KXShareManager* shareManager() const { return m_shareManager; }
    KXPopupView* sharePanel() const { return m_popupView; }
    void popupLoadingViewCancel() override;
    KXPopupLoadingView* exportPopup() const { return m_popupLoadingView; }

    // ---- web view ----
    void didFinishNavigation(WebView* webView) override;
    void didFailNavigation(WebView* webView, const KXError& error) override;
    void
    decidePolicyForNavigationAction(WebView* webView, const NavigationAction& action,
                                    std::function<void(NavigationActionPolicy)> decisionHandler) override;
    void didReceiveAuthenticationChallenge(
        WebView* webView, const AuthenticationChallenge& challenge,
        std::function<void(AuthChallengeDisposition, const URLCredential&)> completionHandler) override;

  signals:
    // The page's picture, decoded: what saving to the photo album takes.
    void pictureExported(const QImage& picture);
    // A comic is on screen: its page is loading in a new web view.
    void comicShown(qint64 comicId);
    // The page has drawn its first page ("JIcomplete").
    void pageDrawn(qint64 comicId);

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeContent();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- the page's actions: comments, author page, follow ----
    // A later "JIgetComments": the comment list of the comic.
    void openCommentList();
    // "JIshowAuthor" with the user id; "JIreplyComment" with the comment id.
    void showAuthor(const QJsonValue& userId);
    void replyToComment(const QJsonValue& commentId);
    // "JIfollow" and "JIunfollow".
    void followAuthor() { followPeople(m_followBtn, true); }
    void unfollowAuthor() { followPeople(m_followBtn, false); }

  private:
    void callComicInfo();
    void setupNewComicWith(const std::shared_ptr<JSComic>& comic);
    void reset();
    void destroy();
    void setupWebView();
    void startWebPage();
    void loadGroupMenuList();
    void updateGroupInfo();
    void updateComments();
    void fetchComicModelBy(qint64 comicId);
    void addBookmarkWithComic(const std::shared_ptr<JSComic>& comic);
    void openURL(const QJsonValue& data);
    void openSeries();
    void evaluate(const QString& call);
    void showServerMissing();
    H5ViewControllerExitDelegate* exitDelegate() const;
    void setupToolBar();
    void updateToolBar();
    void buildMenu();
    void dropMenu();
    void presentLogin();
    void pushLogin();
    bool isOwnComic() const;
    void changeFavorite(Button* sender, bool add);
    void shareComicWithType(int shareType);
    void reportShare();
    void writeToPhotoAlbum(const QImage& picture, bool fromPage);

    std::shared_ptr<JSComic> m_data;
    QString m_mode;
    qint64 m_comicID = 0;
    bool m_complete = false;
    bool m_destroyed = false;
    bool m_needUpdateModel = false;
    bool m_commentsLoaded = false;
    QPointer<QObject> m_exitDelegate;
    QPointer<WebView> m_webView;
    std::unique_ptr<KXWKWebViewUIDelegate> m_uiDelegate;
    QPointer<QWidget> m_maskView;
    QPointer<QLabel> m_errorLabel;
    KXReaderSeries m_series;
    QList<std::shared_ptr<JSComic>> m_comicList;
    KXReaderExportPieces m_pictureParts;
    QString m_localUrl;
    QList<int> m_pendingCalls; // the delayed start and menu of the page on screen

    QPointer<H5ToolBarView> m_toolBar;
    QPointer<KXPopupView> m_popup; // the menu, built per comic
    QList<Button*> m_functionButtons;
    QPointer<Button> m_followBtn;
    QPointer<Button> m_favoriteBtn;
    QPointer<Button> m_saveImageBtn;
    KXShareManager* m_shareManager = nullptr;
    QPointer<KXPopupView> m_popupView; // the share list, kept while the screen lives
    int m_shareType = 0;
    QPointer<KXPopupLoadingView> m_popupLoadingView;
    QPointer<KXGiftView> m_giftView;
};
