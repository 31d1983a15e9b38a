/*
 * Builds two parts of the item detail page. The cell places a square picture carousel as wide as
 * the screen, with the name, coin price, market price and count at fixed offsets below it, and
 * fills them from a JSMItem through the KXMallTexts formatters. KXMallDescription creates a web
 * view under a given parent and loads the decoded description HTML into it. It follows the
 * engine's contents size to resize the view and emit heightChanged. As the view's navigation
 * delegate, it allows only the description page itself, cancels every other navigation, and offers
 * a tapped http(s) link to the external browser after an alert.
 */
#include "mall/KXMItemDetailParts.h"

#include "api/KXServerManager.h"
#include "core/Localization.h"
#include "foundation/StringHelpers.h"
#include "mall/KXMallLook.h"
#include "mall/KXMallRules.h"
#include "store/JSMItem.h"
#include "ui/Screen.h"
#include "uikit/AdView.h"
#include "uikit/KXUtilUI.h"
#include "web/WebView.h"

#include <cmath>

using namespace KXMallLook;

// ---- KXMItemDetailTableViewCell --------------------------------------------------------------------

KXMItemDetailTableViewCell::KXMItemDetailTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    const int w = int(Screen::size().width());
    // The carousel is a w × w square at the top of the content view.
    m_ad = AdView::adScrollViewWithFrame(QRect(0, 0, w, w), {}, QStringLiteral("BannerLoading"), 3,
                                         contentView());
    m_ad->adScrollView()->setScrollsToTop(false);
    m_name = label(contentView(), light(14), grey(), 0);
    m_name->setObjectName(QStringLiteral("mallItemName"));
    // The name sits just under the carousel and is 40 high. The price row below starts at w + 65.
    m_name->setGeometry(5, w + 5, w - 10, 40);
    m_gold = label(contentView(), light(14), accent());
    m_gold->setObjectName(QStringLiteral("mallItemGold"));
    m_gold->setGeometry(5, w + 65, w / 5, 15);
    m_price = label(contentView(), light(12), grey());
    m_price->setObjectName(QStringLiteral("mallItemPrice"));
    m_count = label(contentView(), light(12), grey());
    m_count->setObjectName(QStringLiteral("mallItemCount"));
    // Right-aligned with room to the left, so that "Only remain" with its number is not cut.
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The count takes the right two-fifths and ends 5 from the edge. For w = 375 it sits at x 220
    // and is 150 wide.
    m_count->setGeometry(w * 3 / 5 - 5, w + 65, w * 2 / 5, 15);
    // The market price takes the room up to the count, so that a long price is not cut.
    const int priceLeft = m_gold->geometry().right() + 1 + 5;
    // Example with w = 375: the gold label covers x 5–79, so priceLeft is 85 and the price gets
    // 220 − 5 − 85 = 130 points.
    m_price->setGeometry(priceLeft, w + 65, m_count->x() - 5 - priceLeft, 15);
}

void KXMItemDetailTableViewCell::fillCellWithModel(const std::shared_ptr<JSMItem>& item) {
    if (!item || item->urlList().isEmpty())
        return;
    QStringList urls;
    const QString base = KXServerManager::sharedInstance().qiniuServer();
    for (const QString& path : item->urlList())
        urls.append(base + path);
    m_ad->setImageLinkURL(urls);
    m_ad->setPageControlShowStyle(3);
    m_name->setText(KXMallTexts::name(*item));
    // The market price is set through setStruck rather than setText.
    setStruck(m_price, KXMallTexts::detailMarketPrice(*item));
    m_gold->setText(KXMallTexts::coinPrice(*item));
    m_count->setText(KXMallTexts::detailCount(*item));
}

// ---- KXMallDescription -----------------------------------------------------------------------------

KXMallDescription::KXMallDescription(int width, QWidget* parent) : QObject(parent) {
    WebViewConfiguration configuration;
    // Server HTML: none of its scripts run, and no page it shows reaches a handler.
    configuration.javaScriptEnabled = false;
    configuration.trustedOrigins.clear();
    m_web = new WebView(configuration, parent);
    m_web->setObjectName(QStringLiteral("mallItemDescription"));
    // The view starts 1 high. takeHeight grows it once the document is laid out.
    m_web->setGeometry(0, 0, width, 1);
    // The web view belongs to the widget parent, not to this object, so it can outlive it. The
    // destructor clears the delegate, and the QPointer becomes null if the view goes first.
    m_web->setNavigationDelegate(this);
    connect(m_web, &WebView::contentsSizeChanged, this, &KXMallDescription::takeHeight);
    // Both signals lead to takeHeight, which ignores heights it has already reported.
    connect(m_web, &WebView::loadFinished, this, &KXMallDescription::takeHeight);
}

WebView* KXMallDescription::webView() const {
    return m_web;
}

KXMallDescription::~KXMallDescription() {
    if (m_web)
        m_web->setNavigationDelegate(nullptr);
}

void KXMallDescription::load(const QString& itemDesc) {
    if (m_web)
        m_web->setHtml(KXString::decodeHTMLEntities(itemDesc), QUrl());
}

void KXMallDescription::takeHeight() {
    if (!m_web)
        return;
    // Rounded up, so a document 412.3 high gets 413 and its last line is not cut.
    const int height = int(std::ceil(m_web->contentsSize().height()));
    // The controller reloads its whole table on every heightChanged, so a zero or repeated height
    // is not reported again.
    if (height <= 0 || height == m_height)
        return;
    m_height = height;
    m_web->resize(m_web->width(), height);
    emit heightChanged(height);
}

void KXMallDescription::decidePolicyForNavigationAction(
    WebView*, const NavigationAction& action, std::function<void(NavigationActionPolicy)> decisionHandler) {
    const QString scheme = action.url.scheme().toLower();
    // The description itself: the page made from the text, in the main frame.
    if (action.isMainFrame && action.type != NavigationAction::Type::LinkActivated &&
        action.type != NavigationAction::Type::FormSubmitted &&
        (scheme == QLatin1String("data") || scheme == QLatin1String("about"))) {
        decisionHandler(NavigationActionPolicy::Allow);
        return;
    }
    // Every other navigation is cancelled first. What follows only decides whether to offer the
    // link outside.
    decisionHandler(NavigationActionPolicy::Cancel);
    // Only tapped links with a host over http or https go on to the alert. A mailto: link or a
    // link without a host is dropped without a message.
    if (action.type != NavigationAction::Type::LinkActivated || action.url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    const QUrl url = action.url;
    // The URL is copied into the callback so that it does not depend on `action` after this call
    // returns.
    KXUtil::showBAlertWith(
        KXLocalizedString(
            "You are about to open an external link in Safari, please confirm that that is ok."),
        KXLocalizedString("Warning"), KXLocalizedString("CANCEL"), KXLocalizedString("OK"),
        [url](int buttonIndex, const QString&, bool cancelled) {
            // Index 1 is the second button, "OK". A cancelled alert opens nothing.
            if (!cancelled && buttonIndex == 1)
                KXUtil::openSafari(url.toString(QUrl::FullyEncoded));
        });
}
