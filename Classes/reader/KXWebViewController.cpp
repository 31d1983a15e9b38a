/*
 * Runs the news screen as a two-section table: section 0 holds one row hosting the web view at its
 * measured height, and section 1 holds the comment preview with a more-comments footer.
 * viewDidLoad builds the table and web view and starts loading a given record or address. The
 * first viewWillAppear fetches the news info and comments and wires up the table. The info then
 * fills the toolbar and, when nothing else was given, the body. Each finished navigation
 * re-measures the page and resizes its row, and the navigation policy grows m_pageAddresses.
 */
#include "reader/KXWebViewController.h"

#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "api/NSURLKXServer.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NumberCast.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "reader/KXReaderRoutes.h"
#include "store/JSAchievement.h"
#include "store/JSComicComment.h"
#include "store/JSNewsInfo.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"
#include "web/WebView.h"

#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Reuse identifier of the page row, kept apart from the comment cell's.
const QString kNewsPageCell = QStringLiteral("cellidentifier");

// The row that holds the page: one for the screen, reused as it is.
class NewsPageCell : public TableViewCell {
  public:
    NewsPageCell() : TableViewCell(Style::Default, kNewsPageCell) { setSelectionStyle(SelectionStyle::None); }
};

} // namespace

KXWebViewController::KXWebViewController(QObject* parent) : KXCommentPreviewPage(parent) {}

KXWebViewController::~KXWebViewController() {
    // QPointer yields null once the popup is gone, and deleting null does nothing.
    delete m_popView.data();
}

QString KXWebViewController::decodeEntities(const QString& text) {
    return KXString::decodeHTMLEntities(text);
}

// ---- set-up ---------------------------------------------------------------------------------------

void KXWebViewController::viewDidLoad() {
    KXCommentPreviewPage::viewDidLoad();
    // Resizes of the screen's view reach eventFilter, which lays the table and toolbar out again.
    view()->installEventFilter(this);
    m_tableView = new TableView(TableView::Style::Grouped, view());
    m_tableView->setObjectName(QStringLiteral("newsTable"));
    m_tableView->setContentInset(QMarginsF(0, 0, 0, 50));
    m_tableView->registerCell(KXCommentCell::kReuseIdentifier, [] { return new KXCommentCell(); });
    m_tableView->registerCell(kNewsPageCell, [] { return new NewsPageCell(); });
    m_tableView->show();

    WebViewConfiguration configuration;
    configuration.trustedOrigins.clear(); // news pages reach nothing of the app
    m_webView = new WebView(configuration, view());
    m_webView->setObjectName(QStringLiteral("newsWebView"));
    m_webView->setNavigationDelegate(this);
    // The web view starts at the view's width and m_webHeight (1000 until measured). It stays
    // hidden until cellForRowAtIndexPath moves it into the page row.
    m_webView->resize(view()->width(), m_webHeight);
    m_webView->hide();
    // This runs before viewWillAppear, so setContent or setUrlString must come before the view
    // loads. A news id alone loads nothing here; its body comes from getNewsInfo.
    webViewLoadHtml();
    layout();
}

bool KXWebViewController::eventFilter(QObject* watched, QEvent* event) {
    // The footer with the button may go while the page stays: a dying widget still sends events, but
    // never a resize, so the button is looked at only for one.
    if (event->type() == QEvent::Resize) {
        // The footer is 50 high: the button sits 5 down, 35 tall, across the footer's full width.
        if (watched == view())
            layout();
        else if (watched == m_moreCommentBtn)
            m_moreCommentBtn->setGeometry(0, 5, m_moreCommentBtn->parentWidget()->width(), 35);
    }
    return KXCommentPreviewPage::eventFilter(watched, event);
}

void KXWebViewController::layout() {
    if (!m_tableView)
        return;
    m_tableView->setGeometry(view()->rect());
    if (m_barView)
        m_barView->setGeometry(0, view()->height() - H5ToolBarView::kHeight, view()->width(),
                               H5ToolBarView::kHeight);
}

void KXWebViewController::webViewLoadHtml() {
    // A record wins over an address; with both empty nothing loads here.
    if (!m_content.isEmpty()) {
        loadBody(m_content.value(QStringLiteral("body")).toString());
        setTitle(m_content.value(QStringLiteral("title")).toString());
    } else if (!m_urlString.isEmpty()) {
        const QUrl url(m_urlString);
        // The list starts over with only the opener's address, fragment removed, which loadsInPage
        // compares against.
        m_pageAddresses = {url.adjusted(QUrl::RemoveFragment)};
        m_webView->setZoomFactor(1.0);
        m_webView->load(url);
    }
}

void KXWebViewController::loadBody(const QString& encodedBody) {
    const QString html = decodeEntities(encodedBody);
    const QByteArray bytes = html.toUtf8();
    // The limit counts UTF-8 bytes, not characters. A body of 1,048,576 bytes stays inline and one
    // byte more goes to a file, so 400,000 three-byte characters (1.2 MB) go to a file.
    if (bytes.size() <= kInlineBodyLimit) {
        m_webView->setHtml(html, QUrl());
        return;
    }
    // An HTML string has a size limit in the web engine: a long body is read from a file.
    m_bodyFolder = std::make_unique<QTemporaryDir>();
    const QString path = m_bodyFolder->filePath(QStringLiteral("news.html"));
    QFile file(path);
    // On any failure nothing is loaded and the page stays blank.
    if (!m_bodyFolder->isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        KXLog("KXWebViewController cannot keep the news body");
        return;
    }
    file.close();
    m_webView->load(QUrl::fromLocalFile(path));
}

void KXWebViewController::viewWillAppear(bool animated) {
    KXCommentPreviewPage::viewWillAppear(animated);
    KXUtil::beginLogPageView(title());
    // Page-view logging happens on every appearance; fetching and wiring happen on the first only.
    if (m_alreadySetupWebView)
        return;
    // prepareData must come first: both requests need m_newsId, which may come from the record's
    // "id".
    prepareData();
    getNewsInfo();
    getCommentList();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
    setUpNavigationBarItem();
    m_alreadySetupWebView = true;
}

void KXWebViewController::viewWillDisappear(bool animated) {
    KXCommentPreviewPage::viewWillDisappear(animated);
    KXUtil::endLogPageView(title());
}

void KXWebViewController::prepareData() {
    // The record's id only fills a news id still at zero, so an id set with setNews_id wins.
    if (!m_content.isEmpty() && m_newsId == 0)
        m_newsId = KXNumber::integerValue(m_content.value(QStringLiteral("id")));
    m_commentArray.clear();
}

void KXWebViewController::setUpNavigationBarItem() {
    KXNavigationBarStyle::configNavigationBar(this);
    navigationItem()->setLeftBarButtonItem(KXReaderRoutes::barButton(
        QStringLiteral("BackButton"), KXLocalizedString("Back"), [this]() { onBack(); }));
    // A plain web address has nothing of ours to share.
    if (m_newsId == 0)
        return;
    navigationItem()->setRightBarButtonItem(KXReaderRoutes::barButton(
        QStringLiteral("ShareButton"), KXLocalizedString("Share"), [this]() { handleButtonShareClicked(); }));
}

void KXWebViewController::getNewsInfo() {
    if (m_newsId == 0)
        return;
    QPointer<KXWebViewController> self(this);
    KXAPI::getNewsOfTag(
        {{"news_id", m_newsId}},
        [self](std::shared_ptr<JSNewsInfo> info, std::optional<KXError> error) {
            // A gone screen, an error or no info changes nothing at all.
            if (!self || error || !info)
                return; // the page stays without body and toolbar
            // Cleaned before any field is read.
            info->checkValueNull();
            self->m_newsInfo = info;
            self->setupToolBarView();
            // The info supplies body and title only when the screen was opened with just a news
            // id.
            if (self->m_content.isEmpty() && self->m_urlString.isEmpty()) {
                self->loadBody(info->body.value_or(QString()));
                self->setTitle(info->title.value_or(QString()));
            }
            self->m_tableView->reloadData();
            emit self->newsLoaded();
        },
        this);
}

void KXWebViewController::getCommentList() {
    if (m_newsId == 0)
        return;
    QPointer<KXWebViewController> self(this);
    // The first page of kPreviewSize comments; applyCommentPreview in the base page takes the
    // result.
    KXAPI::getNewsCommentList(
        {{"news_id", m_newsId}, {"page", 1}, {"pagesize", kPreviewSize}},
        [self](QList<std::shared_ptr<JSComicComment>> comments, QJsonValue count,
               std::optional<KXError> error) {
            if (self)
                self->applyCommentPreview(comments, count, error);
        },
        this);
}

void KXWebViewController::setupToolBarView() {
    if (!m_barView) {
        // The toolbar is built once; later calls only refresh its count and raise it above the
        // table.
        m_barView = H5ToolBarView::initWithoutGiftButton(view());
        m_barView->setDelegate(this);
    }
    // A missing count reads as 0; only has_like 1 shows as liked.
    m_barView->updateFavorCount(m_newsInfo->likes.value_or(0), m_newsInfo->has_like.value_or(0) == 1);
    m_barView->show();
    m_barView->raise();
    // Places the toolbar along the view's bottom edge.
    layout();
}

// ---- web view -------------------------------------------------------------------------------------

void KXWebViewController::didFinishNavigation(WebView*) {
    // Runs after every finished load, a redirect loaded in place included.
    measurePage();
}

void KXWebViewController::measurePage() {
    if (!m_webView)
        return;
    QPointer<KXWebViewController> self(this);
    // The body's scroll height leaves out the margins at the page's top and bottom (a heading's, the
    // body's own), which would cut the last line; the root element's box holds them, and in standards
    // mode it is as tall as the content, not the view.
    m_webView->evaluateJavaScript(
        QStringLiteral("document.compatMode == 'CSS1Compat' ? "
                       "Math.max(document.body.scrollHeight, Math.ceil("
                       "document.documentElement.getBoundingClientRect().height)) : "
                       "document.body.scrollHeight;"),
        [self](const QJsonValue& value, std::optional<KXError> error) {
            if (!self || error)
                return;
            // A non-number reads as 0 and becomes 1, so the row never collapses to zero. A huge
            // value is clamped to int; 2345.4 gives 2345.
            const int height = std::max(1, NumberCast::saturated<int>(value.toDouble()));
            // An unchanged height returns early, so the table is not reloaded for nothing.
            if (height == self->m_webHeight)
                return;
            self->m_webHeight = height;
            if (self->m_webView)
                self->m_webView->resize(self->view()->width(), self->m_webHeight);
            // Reloading makes heightForRowAtIndexPath report the new height to the page row.
            self->m_tableView->reloadData();
            emit self->pageHeightChanged(self->m_webHeight);
        });
}

bool KXWebViewController::loadsInPage(const NavigationAction& action, const QList<QUrl>& pageAddresses) {
    // Every other scheme loads in place, https, file and about among them.
    if (action.url.scheme() != QLatin1String("http"))
        return true;
    const QUrl address = action.url.adjusted(QUrl::RemoveFragment);
    // Fragments are dropped on both sides, so "page#top" counts as "page".
    if (pageAddresses.contains(address))
        return true;
    // Only a redirect is judged by host. A tapped link to another path of the same host goes to
    // the browser, and with an empty list (a body page) every "http" address does.
    if (action.type != NavigationAction::Type::Redirect || pageAddresses.isEmpty())
        return false;
    const QUrl& own = pageAddresses.first();
    return address.host().compare(own.host(), Qt::CaseInsensitive) == 0 && address.port(80) == own.port(80);
}

void KXWebViewController::decidePolicyForNavigationAction(
    WebView*, const NavigationAction& action, std::function<void(NavigationActionPolicy)> decisionHandler) {
    if (!loadsInPage(action, m_pageAddresses)) {
        KXUtil::openSafari(action.url.toString(QUrl::FullyEncoded));
        decisionHandler(NavigationActionPolicy::Cancel);
        return;
    }
    // A redirect the page followed is the page: reloading it stays here too.
    const QUrl address = action.url.adjusted(QUrl::RemoveFragment);
    // Only "http" addresses are recorded, since other schemes load in place anyway.
    if (action.url.scheme() == QLatin1String("http") && !m_pageAddresses.contains(address))
        m_pageAddresses.append(address);
    decisionHandler(NavigationActionPolicy::Allow);
}

// ---- table ----------------------------------------------------------------------------------------

int KXWebViewController::numberOfRowsInSection(TableView*, int section) {
    return section == 0 ? 1 : int(m_commentArray.size());
}

TableViewCell* KXWebViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kNewsPageCell);
        // The one web view moves into whichever cell the table hands out, reparented only when it
        // is elsewhere.
        if (m_webView && m_webView->parentWidget() != cell->contentView())
            m_webView->setParent(cell->contentView());
        if (m_webView) {
            // Same width and height that heightForRowAtIndexPath gives the row.
            m_webView->setGeometry(0, 0, view()->width(), m_webHeight);
            m_webView->show();
        }
        return cell;
    }
    return commentCell(tableView, indexPath.row);
}

double KXWebViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return indexPath.section == 0 ? m_webHeight : 70;
}

QWidget* KXWebViewController::viewForFooterInSection(TableView* tableView, int section) {
    if (section != 1)
        return nullptr;
    KXPlainButton* more = moreCommentsButton(
        tableView,
        QStringLiteral("%1 (%2)").arg(KXLocalizedString("Morecomments"), QString::number(m_commentCount)),
        QStringLiteral("newsMoreComments"));
    // The base page may give no button; then the comment section has no footer.
    if (!more)
        return nullptr;
    // Kept so eventFilter can resize the button when its footer resizes.
    m_moreCommentBtn = more;
    return more->parentWidget();
}

void KXWebViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The bound check guards a stale row. A tap on the page row keeps the previous reply target
    // and still calls judgeLoginAndCommentShow.
    if (indexPath.section == 1 && indexPath.row < m_commentArray.size())
        m_commentToReply = m_commentArray.at(indexPath.row);
    judgeLoginAndCommentShow();
}

// ---- actions --------------------------------------------------------------------------------------

bool KXWebViewController::setCommentListItem(KXCommentsTableViewController* list) const {
    // Without a news id the comment list cannot be set up, and false reports that.
    if (m_newsId == 0)
        return false;
    list->setNews_id(m_newsId);
    return true;
}

void KXWebViewController::handleButtonLikeClicked() {
    if (!Settings::isLogin()) {
        // A signed-out tap only asks for login; nothing is sent.
        presentLogin();
        return;
    }
    if (m_newsId == 0 || !m_newsInfo || m_newsInfo->has_like.value_or(0) == 1)
        return; // a like is never taken back, nor sent twice
    const std::shared_ptr<JSNewsInfo> info = m_newsInfo;
    // The mark is set before the request, on the info object both callbacks share.
    info->has_like = 1; // a second tap while the first is under way sends nothing
    // The model callback captures only the info: on error it clears the mark so a later tap can
    // retry, otherwise it counts the like.
    auto model = [info](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                        std::optional<KXError> error) {
        if (error)
            info->has_like = 0;
        else
            info->likes = info->likes.value_or(0) + 1;
    };
    // The screen callback shows the error, or redraws the toolbar's count and the table.
    auto screen = [this, info](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                               std::optional<KXError> error) {
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        if (m_barView)
            m_barView->updateFavorCount(info->likes.value_or(0), true);
        m_tableView->reloadData();
    };
    KXAPI::haveNewsLike({{"news_id", m_newsId}}, {model, screen}, this);
}

void KXWebViewController::handleButtonShareClicked() {
    if (m_newsId == 0)
        return;
    // Manager and popup are made on the first tap and reused afterwards.
    if (!m_shareManager) {
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
        m_popView = m_shareManager->generatePopupShareListAndCopyLinkButton();
    }
    m_popView->popup();
}

void KXWebViewController::managerWillShare(int shareType) {
    const QUrl address = NSURLKXServer::urlOfQiniuShareNewsWithNewsID(m_newsId);
    // Copying the link only fills the clipboard and shows a toast; nothing is shared.
    if (shareType == KXShareManager::kCopyLink) {
        QGuiApplication::clipboard()->setText(address.toString());
        KXUtil::showTostWithMessage(KXLocalizedString("Already Copied"));
        return;
    }
    const QString title = m_newsInfo ? KXLocalizedString(m_newsInfo->title.value_or(QString())) : QString();
    QString text = title;
    // For share type 1 the address is appended, so a title "Update" becomes "Update " followed by
    // the address.
    if (shareType == 1)
        text += QStringLiteral(" %1").arg(address.toString());
    m_shareManager->shareContent(text, QImage(), QUrl(), title, address.toString(), 2, shareType, view(),
                                 [](int, int state, const QVariantMap&, std::optional<KXError> error, bool) {
                                     KXReaderRoutes::logShareResult("KXWebViewController", state, error);
                                 });
}

void KXWebViewController::onBack() {
    NavigationController* navigation = navigationController();
    // With fewer than two screens in the stack, or no stack, there is nothing to pop back to, so
    // the screen is dismissed.
    if (!navigation || navigation->viewControllers().size() < 2)
        dismissViewController(true);
    else
        navigation->popViewController(true);
}
