#pragma once
// The news page: a news item's body (an HTML text whose markup arrives entity-encoded) or a plain web
// address, with the first two comments, a more-comments button, a toolbar (comment, share, like) and
// a share button. The page's web view trusts no origin (no bridge). The page's own address, and a
// redirect within its host, load in place (the product's web site is plain "http"); other "http"
// addresses a user follows go to the browser, any other scheme loads in place. Opened by the news
// jumps (news id) and by pages that hand a record ("id", "body", "title") or an address.
#include "reader/H5ToolBarView.h"
#include "reader/KXCommentPreviewPage.h"
#include "social/KXShareManager.h"
#include "ui/TableView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenHandoff.h"
#include "web/WebDelegates.h"
#include "web/WebView.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class JSComicComment;
class JSNewsInfo;
class KXPopupView;
class QTemporaryDir;

class KXWebViewController : public KXCommentPreviewPage,
                            public KXNewsReceiver,
                            public KXWebPageReceiver,
                            public KXNewsContentReceiver,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public H5ToolBarViewDelegate,
                            public KXShareManagerProtocol,
                            public WebNavigationDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 news_id READ newsId)
    Q_PROPERTY(QString urlString READ urlString)
  public:
    // Above this many bytes the body is loaded from a file: an HTML string has a 2 MB limit.
    static constexpr qsizetype kInlineBodyLimit = 1024 * 1024;

    explicit KXWebViewController(QObject* parent = nullptr);
    ~KXWebViewController() override;

    void setNews_id(qint64 newsId) override { m_newsId = newsId; }
    void setUrlString(const QString& urlString) override { m_urlString = urlString; }
    void setContent(const QVariantMap& content) override { m_content = content; }
    qint64 newsId() const { return m_newsId; }
    QString urlString() const { return m_urlString; }

    // The body as HTML: every character entity decoded (named, decimal, hexadecimal).
    static QString decodeEntities(const QString& text);
    // Whether a navigation loads in the page: any scheme but "http"; an "http" address the page has
    // shown (its own, fragments aside); an "http" redirect within the host of the page's own address.
    // Anything else goes to the browser.
    static bool loadsInPage(const NavigationAction& action, const QList<QUrl>& pageAddresses);

    std::shared_ptr<JSNewsInfo> newsInfo() const { return m_newsInfo; }
    WebView* webView() const { return m_webView; }
    H5ToolBarView* barView() const { return m_barView; }
    KXPlainButton* moreCommentBtn() const { return m_moreCommentBtn; }
    int webViewHeight() const { return m_webHeight; }

    // ---- actions ----
    void handleButtonShareClicked();
    void handleButtonLikeClicked();
    void onBack();

    void didTappedAddCommentButton() override { handleButtonCommentClicked(); }
    void didTappedShareButton() override { handleButtonShareClicked(); }
    void didTappedLikeButton() override { handleButtonLikeClicked(); }
    void managerWillShare(int shareType) override;

    // ---- table ----
    int numberOfSectionsInTableView(TableView*) override { return 2; }
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView*, int) override { return 10; }
    double heightForFooterInSection(TableView*, int section) override { return section == 0 ? 0 : 50; }
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // ---- web view ----
    void didFinishNavigation(WebView* webView) override;
    void
    decidePolicyForNavigationAction(WebView* webView, const NavigationAction& action,
                                    std::function<void(NavigationActionPolicy)> decisionHandler) override;

  signals:
    void newsLoaded();
    void pageHeightChanged(int height);

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool setCommentListItem(KXCommentsTableViewController* list) const override;

  private:
    void webViewLoadHtml();
    void loadBody(const QString& encodedBody);
    void prepareData();
    void getNewsInfo();
    void getCommentList();
    void setUpNavigationBarItem();
    void setupToolBarView();
    void layout();
    // The page row takes the loaded page's height, its margins included (measured once it loaded).
    void measurePage();

    qint64 m_newsId = 0;
    QString m_urlString;
    QVariantMap m_content;
    std::shared_ptr<JSNewsInfo> m_newsInfo;
    QPointer<WebView> m_webView;
    QPointer<KXPlainButton> m_moreCommentBtn;
    QPointer<H5ToolBarView> m_barView;
    KXShareManager* m_shareManager = nullptr;
    QPointer<KXPopupView> m_popView;
    std::unique_ptr<QTemporaryDir> m_bodyFolder;
    // The "http" addresses that load in place: the opener's, then the redirects within its host.
    QList<QUrl> m_pageAddresses;
    int m_webHeight = 1000;
    bool m_alreadySetupWebView = false;
};
