/*
 * Runs the carousel with three recycled image views on the left, middle and right pages of a paged
 * scroll view. The delegate callbacks and two timers all lead to pageChanged, which shifts the
 * three list indices by one with wraparound, reloads the views and snaps the scroll view back to
 * the middle page. The move timer animates a scroll to the right page, and the page timer then
 * handles that as a finished page change. A dot control and a caption label are optional overlays
 * kept in step with the centre index.
 */
#include "uikit/AdView.h"

#include "uikit/KXAppImage.h"

#include "core/Bundle.h"
#include "core/ClockTimer.h"
#include "net/ImageDownloader.h"
#include "ui/Fonts.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <cmath>

namespace {

// One of the three recycled image views: aspect-fill, clipped to its bounds.
class AdImageView : public QWidget {
  public:
    using QWidget::QWidget;

    QImage image() const { return m_image; }

    void load(const QString& entry, const QImage& placeholder) {
        // Cancels any earlier download for this view first, so that a late image for an entry it
        // showed before cannot overwrite the new one once the view is recycled.
        ImageLoad::cancelCurrentLoad(this);
        m_image = placeholder;
        update();
        // An empty entry, from an index past the list or a bundled name that was not found, leaves
        // the placeholder showing.
        if (entry.isEmpty())
            return;
        const QUrl url(entry);
        if (url.isLocalFile()) {
            // Local files are read at once, and one that fails to decode keeps the placeholder.
            const QImage local(url.toLocalFile());
            if (!local.isNull())
                setImage(local);
            return;
        }
        // The QPointer lets the completion skip a view deleted before the download finished; an
        // error or a null image keeps the placeholder.
        QPointer<AdImageView> self(this);
        QPointer<ImageLoad> load = ImageDownloader::shared().download(
            url, ImageDownloader::NoOptions, [self](const QImage& image, std::optional<KXError> error, bool) {
                if (self && !error && !image.isNull())
                    self->setImage(image);
            });
        // Only a load that is still running is registered, so the next load() can cancel it.
        if (load && !load->isFinished())
            ImageLoad::setCurrentLoad(this, load);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipRect(rect());
        // Aspect fill: the image is scaled to cover the whole view and centred, and the clip hides
        // the overflow; a 400x200 image in a 300x300 view becomes 600x300, drawn at x = -150.
        const QSizeF fill = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - fill.width()) / 2, (height() - fill.height()) / 2, fill.width(),
                            fill.height());
        p.drawImage(target, m_image);
    }

  private:
    void setImage(const QImage& image) {
        m_image = image;
        update();
    }

    QImage m_image;
};

// Dots for the pages, 20 points apart; it takes no taps.
class AdPageControl : public QWidget {
  public:
    explicit AdPageControl(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("pageControl"));
        setEnabled(false);
    }
    int numberOfPages = 0;
    int currentPage = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < numberOfPages; ++i) {
            p.setBrush(i == currentPage ? QColor(Qt::white) : QColor(255, 255, 255, 90));
            // Dot i is centred at 20*i + 10 with radius 3.5, so n dots fill a strip 20*n wide; the
            // current dot is opaque and the rest are white at alpha 90.
            p.drawEllipse(
                QPointF(AdView::kPageDotSpacing * i + AdView::kPageDotSpacing / 2.0, height() / 2.0), 3.5,
                3.5);
        }
    }
};

} // namespace

AdView::AdView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    m_width = frame.width();
    m_height = frame.height();
    m_moveTime = kDefaultMoveTime;

    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("adScrollView"));
    m_scrollView->setGeometry(0, 0, m_width, m_height);
    m_scrollView->setBounces(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setContentInset(QMarginsF());
    // Three pages wide and opened on the middle page, so there is always a page to swipe to on
    // either side.
    m_scrollView->setContentSize(QSizeF(3.0 * m_width, m_height));
    m_scrollView->setContentOffset(QPointF(m_width, 0));
    m_scrollView->setDelegate(this);
    m_scrollView->setAutoFillBackground(true);
    QPalette pal = m_scrollView->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_scrollView->setPalette(pal);
    static const char* const kNames[] = {"leftImageView", "centerImageView", "rightImageView"};
    for (int i = 0; i < 3; ++i) {
        auto* view = new AdImageView(m_scrollView->contentView());
        view->setObjectName(QString::fromLatin1(kNames[i]));
        view->setGeometry(i * m_width, 0, m_width, m_height);
        // Only the middle view gets mouse events; the side views are seen only while scrolling.
        view->setAttribute(Qt::WA_TransparentForMouseEvents, i != 1);
        m_views.append(view);
    }
    // Only the centre view takes taps; a press and release without a drag lands on it.
    connect(m_scrollView, &ScrollView::tapped, this, [this](const QPointF&) { tap(); });

    m_moveTimer = new ClockTimer(this);
    connect(m_moveTimer, &ClockTimer::timeout, this, &AdView::animalMoveImage);
    m_pageTimer = new ClockTimer(this);
    // An automatic move ends by calling the same handler as a finished user swipe.
    connect(m_pageTimer, &ClockTimer::timeout, this,
            [this]() { scrollViewDidEndDecelerating(m_scrollView); });
    m_cycleRoll = true;
    // Without a parent, the timer waits for the ParentChange event handled in event().
    if (parent)
        setUpTime();
}

AdView::~AdView() = default;

AdView* AdView::adScrollViewWithFrame(const QRect& frame, const QStringList& list, quint64 style,
                                      QWidget* parent) {
    auto* view = new AdView(frame, parent);
    view->setImageLinkURL(list);
    view->setPageControlShowStyle(style);
    return view;
}

AdView* AdView::adScrollViewWithFrame(const QRect& frame, const QStringList& list,
                                      const QString& placeholderName, quint64 style, QWidget* parent) {
    AdView* view = adScrollViewWithFrame(frame, list, style, parent);
    view->m_placeholder = KXAppImage::named(placeholderName);
    return view;
}

AdView* AdView::adScrollViewWithFrameLocal(const QRect& frame, const QStringList& names, quint64 style,
                                           QWidget* parent) {
    QStringList urls;
    for (const QString& name : names) {
        const QString path = Bundle::pathForResource(name);
        // A name that is not found becomes an empty entry instead of being dropped, so the indices
        // still match the given names.
        urls.append(path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString());
    }
    return adScrollViewWithFrame(frame, urls, style, parent);
}

void AdView::setImageLinkURL(const QStringList& list) {
    // Leaves the page-control count alone; the factories call this before setPageControlShowStyle,
    // which reads the list size.
    m_images = list;
    const qsizetype n = list.size();
    if (n <= 1) {
        m_left = m_center = m_right = 0;
    } else {
        m_left = quint64(n - 1);
        m_center = 0;
        m_right = 1;
    }
    loadViews();
}

void AdView::loadViews() {
    const quint64 indices[] = {m_left, m_center, m_right};
    for (int i = 0; i < 3; ++i) {
        const QString entry =
            indices[i] < quint64(m_images.size()) ? m_images.at(qsizetype(indices[i])) : QString();
        static_cast<AdImageView*>(m_views[i])->load(entry, m_placeholder);
    }
}

QImage AdView::leftImage() const {
    return static_cast<AdImageView*>(m_views[0])->image();
}

QImage AdView::centerImage() const {
    return static_cast<AdImageView*>(m_views[1])->image();
}

QImage AdView::rightImage() const {
    return static_cast<AdImageView*>(m_views[2])->image();
}

QWidget* AdView::centerImageView() const {
    return m_views[1];
}

int AdView::pageControlCurrentPage() const {
    return m_pageControl ? static_cast<AdPageControl*>(m_pageControl)->currentPage : -1;
}

int AdView::pageControlNumberOfPages() const {
    return m_pageControl ? static_cast<AdPageControl*>(m_pageControl)->numberOfPages : 0;
}

bool AdView::isTimerRunning() const {
    return m_moveTimer->isActive();
}

void AdView::setAdTitleArray(const QStringList& titles, quint64 style) {
    m_titles = titles;
    m_titleStyle = style;
    // Style 0 keeps the titles but creates no label and leaves any existing label as it is.
    if (style == 0)
        return;
    if (m_pageControl)
        m_pageControl->raise();
    // Each call replaces the label; the first time, the pointer is null and the delete does
    // nothing.
    delete m_captionLabel;
    m_captionLabel = new QLabel(this);
    m_captionLabel->setObjectName(QStringLiteral("centerAdLabel"));
    const QRect bounds = m_scrollView->rect();
    // A 30-point strip along the bottom, ending 20 points short of the right edge; style 1 aligns
    // left, 2 centres, and any other value aligns right.
    m_captionLabel->setGeometry(0, bounds.height() - kCaptionHeight, bounds.width() - 20, kCaptionHeight);
    QPalette pal = m_captionLabel->palette();
    pal.setColor(QPalette::WindowText, Qt::lightGray);
    m_captionLabel->setPalette(pal);
    m_captionLabel->setFont(Fonts::boldSystemFont(15));
    m_captionLabel->setAlignment(style == 1   ? Qt::AlignLeft | Qt::AlignVCenter
                                 : style == 2 ? Qt::AlignCenter
                                              : Qt::AlignRight | Qt::AlignVCenter);
    if (m_center < quint64(m_titles.size()))
        m_captionLabel->setText(m_titles.at(qsizetype(m_center)));
    m_captionLabel->show();
}

void AdView::setPageControlShowStyle(quint64 style) {
    m_pageControlStyle = style;
    // Style 0 creates no control and leaves an existing one unchanged.
    if (style == 0)
        return;
    if (!m_pageControl) {
        m_pageControl = new AdPageControl(this);
        m_pageControl->show();
    }
    auto* control = static_cast<AdPageControl*>(m_pageControl);
    // Counts the list as it is now, so this must run after setImageLinkURL for the count to match.
    const int n = int(m_images.size());
    control->numberOfPages = n;
    const QRect bounds = m_scrollView->rect();
    const int w = kPageDotSpacing * n;
    const int h = kPageDotSpacing;
    const int W = bounds.width();
    const int H = bounds.height();
    // Style 1 goes bottom-left, 2 is centred and raised by half a dot height, and any other value
    // goes bottom-right; with W = 320, H = 160, four images and style 2, the 80x20 strip lands at
    // (120, 130).
    if (style == 1)
        control->setGeometry(0, H - h, w, h);
    else if (style == 2)
        control->setGeometry(W / 2 - w / 2, H - h - h / 2, w, h);
    else
        control->setGeometry(W - w, H - h, w, h);
    // Starts on the first dot, whatever the centre index is.
    control->currentPage = 0;
    control->update();
}

void AdView::setIsNeedCycleRoll(bool on) {
    m_cycleRoll = on;
    if (!on)
        stopTimer();
}

void AdView::stopTimer() {
    m_moveTimer->stop();
}

void AdView::setUpTime() {
    if (!m_cycleRoll)
        return;
    // Seconds are converted to milliseconds and rounded, so the default 3.0 gives 3000 ms;
    // clearing the flag marks a following page change as the user's.
    m_moveTimer->start(int(std::lround(m_moveTime * 1000)), true);
    m_isTimeUp = false;
}

void AdView::animalMoveImage() {
    m_scrollView->setContentOffset(QPointF(2.0 * m_width, 0), true);
    m_isTimeUp = true;
    // After 400 ms, pageChanged runs, and it advances the indices only if the offset is then
    // within half a point of the right page.
    m_pageTimer->start(kTimedPageChangeMs, false);
}

void AdView::tap() {
    if (!m_callBack)
        return;
    // An index past the list sends an empty entry; with an empty list, that is index 0 and an
    // empty string.
    const QString entry = m_center < quint64(m_images.size()) ? m_images.at(qsizetype(m_center)) : QString();
    m_callBack(m_center, entry);
}

void AdView::scrollViewWillBeginDragging(ScrollView*) {
    // Auto-advance stops while a drag is under way, and the end of the drag restarts it, subject
    // to the cycle-roll setting.
    stopTimer();
}

void AdView::scrollViewDidEndDragging(ScrollView*, bool) {
    setUpTime();
}

void AdView::scrollViewDidEndDecelerating(ScrollView*) {
    pageChanged();
}

void AdView::pageChanged() {
    const double x = m_scrollView->contentOffset().x();
    const quint64 n = quint64(m_images.size());
    quint64* indices[] = {&m_left, &m_center, &m_right};
    // Within half a point of the left page, every index steps back and 0 wraps to n - 1, so (2, 0,
    // 1) for three images becomes (1, 2, 0).
    if (std::abs(x) < 0.5) {
        for (quint64* index : indices)
            *index = n == 0 ? 0 : (*index == 0 ? n - 1 : *index - 1);
    } else if (std::abs(x - 2.0 * m_width) < 0.5) {
        for (quint64* index : indices)
            *index = n == 0 ? 0 : (*index + 1 >= n ? 0 : *index + 1);
    } else {
        // Any other offset, such as still being on the middle page, changes nothing.
        return;
    }
    loadViews();
    if (m_pageControl) {
        static_cast<AdPageControl*>(m_pageControl)->currentPage = int(m_center);
        m_pageControl->update();
    }
    // The isEmpty test is needed because size() - 1 on an empty list would convert to the largest
    // quint64 and let index 0 through.
    if (m_captionLabel && !m_titles.isEmpty() && m_center <= quint64(m_titles.size() - 1))
        m_captionLabel->setText(m_titles.at(qsizetype(m_center)));
    // Jumps back to the middle page without animation; the reloaded middle view now shows what was
    // on the page just reached.
    m_scrollView->setContentOffset(QPointF(m_width, 0), false);
    // After a user swipe, the running move timer starts its interval over, so the next automatic
    // move waits a full period; after a timed move, it is left alone.
    if (!m_isTimeUp && m_moveTimer->isActive())
        m_moveTimer->restartInterval();
    m_isTimeUp = false;
}

bool AdView::event(QEvent* event) {
    // Gaining a parent starts auto-advance and losing it stops it, so a detached banner does not
    // keep scrolling.
    if (event->type() == QEvent::ParentChange) {
        if (parentWidget())
            setUpTime();
        else
            stopTimer();
    }
    return QWidget::event(event);
}
