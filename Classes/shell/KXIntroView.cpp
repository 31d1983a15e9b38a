/*
 * Implements the intro pager. The constructor puts one aspect-filled image per name into the
 * scroll view's content strip, adds the enter button to the same strip and places a page control
 * above it that does not take touches. makeConstrains derives every frame from the current width
 * and height and runs again on each resize. showInView reparents the view onto a window, follows
 * that window's resizes through an event filter and fades in. The enter tap runs the callback
 * once, then fades out, removes the filter and deletes the view; the page dots follow where a drag
 * will settle.
 */
#include "shell/KXIntroView.h"

#include "core/Localization.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXMaterialPageControl.h"
#include "uikit/KXModalHost.h"

#include <QEvent>
#include <cmath>

namespace {
// Brand pink, used for the fallback enter button, the current dot and the dots' theme.
const QColor kBrand(QStringLiteral("#fc6970"));
} // namespace

KXIntroView* KXIntroView::introViewWithLocalImages(const QStringList& images, Callback callback) {
    return new KXIntroView(images, std::move(callback));
}

KXIntroView::KXIntroView(const QStringList& images, Callback callback, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("introView"));
    // With no images the callback is not stored and no children are made, so makeConstrains
    // returns at once and imagesContainer gives null.
    if (images.isEmpty())
        return;
    m_callback = std::move(callback);
    m_images = images;

    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("introScrollView"));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setDelegate(this);
    QWidget* strip = m_scrollView->contentView();

    for (const QString& name : images) {
        auto* page = new ImageView(strip);
        // A name the resources do not hold gives an empty page.
        page->setImage(KXAppImage::named(name));
        page->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        page->setObjectName(QStringLiteral("introPage_") + name);
        page->show();
        m_pages.append(page);
        // After the loop this is the last name's page; makeConstrains needs it before it places
        // the button.
        m_lastImageView = page;
    }

    // The button is a child of the strip rather than of this view, so it scrolls with the pages
    // and sits on the last one.
    m_enterButton = new Button(Button::Type::Custom, strip);
    m_enterButton->setObjectName(QStringLiteral("introEnterButton"));
    const QImage picture = KXAppImage::named(QStringLiteral("S_StartBtn"));
    if (!picture.isNull()) {
        m_enterButton->setImage(picture);
        m_enterButton->resize(picture.size());
    } else {
        m_enterButton->setTitle(KXLocalizedString("Enter"));
        m_enterButton->setTitleColor(Qt::white);
        m_enterButton->setBackgroundColor(kBrand);
        // The corner radius is half the height, 22 points, so the fallback button has fully round
        // ends.
        m_enterButton->setCornerRadius(kFallbackEnterSize.height() / 2.0);
        m_enterButton->resize(kFallbackEnterSize);
    }
    connect(m_enterButton, &QAbstractButton::clicked, this, [this]() { tapEnterButton(); });
    m_enterButton->show();

    m_pageControl = new KXMaterialPageControl(this);
    m_pageControl->setObjectName(QStringLiteral("introPageControl"));
    m_pageControl->setNumberOfPages(1);
    m_pageControl->setCurrentPage(0);
    m_pageControl->setPageIndicatorTintColor(Qt::white);
    m_pageControl->setCurrentPageIndicatorTintColor(kBrand);
    m_pageControl->setThemeColor(kBrand);
    // Only swiping changes the page.
    m_pageControl->setUserInteractionEnabled(false);
    // Raised above the scroller, which was created first and would otherwise cover the dots.
    m_pageControl->raise();

    makeConstrains();
    m_pageControl->setNumberOfPages(int(images.size()));
    m_pageControl->setCurrentPage(0);
}

QWidget* KXIntroView::imagesContainer() const {
    return m_scrollView ? m_scrollView->contentView() : nullptr;
}

QList<ImageView*> KXIntroView::pageViews() const {
    QList<ImageView*> list;
    for (const QPointer<ImageView>& page : m_pages)
        list.append(page.data());
    return list;
}

void KXIntroView::makeConstrains() {
    if (!m_scrollView)
        return;
    const double W = width();
    const double H = height();
    const qsizetype n = m_pages.size();
    m_scrollView->setGeometry(rect());
    // The strip is n pages wide: at W 375 with three images the content is 1125 wide.
    m_scrollView->setContentSize(QSizeF(W * double(n), H));
    for (qsizetype i = 0; i < n; ++i) {
        if (m_pages[i])
            m_pages[i]->setGeometry(QRectF(W * double(i), 0, W, H).toRect());
    }
    // Keep the page in view when the size changes.
    const int page = m_pageControl ? m_pageControl->currentPage() : 0;
    // Page 2 at width 375 gives an offset of 750.
    m_scrollView->setContentOffset(QPointF(W * page, 0));

    if (m_enterButton && m_lastImageView) {
        const QSizeF size = m_enterButton->size();
        // The button is centred on the last page. With n 3, W 375, H 812 and factor 1.75, the
        // centre is (937.5, 710.5), so a 150×44 button gets the frame (862.5, 688.5, 150, 44).
        const QPointF centre(W * double(n - 1) + W / 2, H / 2 * m_enterFactor);
        m_enterFrame = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                              size.height());
        m_enterButton->setGeometry(m_enterFrame.toRect());
    }
    if (m_pageControl) {
        // The dots are placed in this view's coordinates, not the strip's, so they stay put while
        // the pages scroll. At H 812 their centre is 783.58 down.
        const QSizeF size = KXMaterialPageControl::sizeForNumberOfPages(int(n));
        const QPointF centre(W / 2, H / 2 * kDotsCentreFactor);
        m_dotsFrame = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                             size.height());
        m_pageControl->setGeometry(m_dotsFrame.toRect());
    }
}

void KXIntroView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    makeConstrains();
}

void KXIntroView::showInView(QWidget* host) {
    // The view covers the host's top-level window, or the key window when there is no host. With
    // neither, nothing is shown.
    QWidget* window = host ? host->window() : KXModalHost::keyWindow();
    if (!window)
        return;
    // A second call moves the event filter from the previous window to the new one.
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = window;
    setParent(window);
    window->installEventFilter(this);
    // A window 480 high is below 500, so the button's centre goes to 90 % of the height instead of
    // 87.5 %.
    if (window->height() < kShortWindowHeight)
        m_enterFactor = kShortEnterCentreFactor;
    setGeometry(window->rect());
    makeConstrains();
    ViewAnimation::setAlpha(this, 0);
    show();
    raise();
    ViewAnimation::animate(kFadeInMs, {ViewAnimation::alphaTo(this, 1)});
}

bool KXIntroView::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on unchanged; the view only copies the window's new size.
    if (watched == m_host && event->type() == QEvent::Resize)
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

void KXIntroView::tapEnterButton() {
    // A second tap while fading out would run start-up's next step twice.
    if (m_entered)
        return;
    m_entered = true;
    // The callback may delete this view, so the guard is checked before anything else touches it.
    QPointer<KXIntroView> self(this);
    if (m_callback)
        m_callback();
    if (!self)
        return;
    // Any running animation on the view, such as the fade-in, is removed before the fade-out
    // starts.
    ViewAnimation::removeAllAnimations(this);
    ViewAnimation::animate(kFadeOutMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool) {
        if (!self)
            return;
        if (self->m_host)
            self->m_host->removeEventFilter(self);
        self->hide();
        // The view is detached from the window before its deferred deletion, and the filter was
        // removed first, so the window stops reporting to it.
        self->setParent(nullptr);
        self->deleteLater();
    });
}

void KXIntroView::scrollViewWillEndDragging(ScrollView* scrollView, const QPointF& velocity,
                                            QPointF* targetContentOffset) {
    Q_UNUSED(velocity)
    if (!m_pageControl || !scrollView || !targetContentOffset || scrollView->width() <= 0)
        return;
    // With paging the target is a whole page's offset: 750 at width 375 gives page 2. ceil rounds
    // any fraction up to the next page.
    const float page = std::ceil(float(targetContentOffset->x()) / float(scrollView->width()));
    m_pageControl->setCurrentPage(int(page));
}
