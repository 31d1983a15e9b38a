/*
 * A horizontal segmented row, built from a widget and a scroll view. The control paints only its
 * background. A child canvas inside the scroll view's content paints the segments and the
 * selection indicator through paintSegments. Every layout, paint and touch step builds a fresh
 * SubSegmentedGeometry from the control's state, so the arithmetic lives in one place. Setters
 * that change sizes call relayout, which resizes the scroll content and the canvas and then
 * repaints. Setters that change only looks call redraw or update. A tap goes from the scroll view
 * to touchAt, which updates the selection, emits valueChanged and calls the index block.
 */
#include "uikit/SubSegmentedControl.h"

#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPopupView.h"

#include "core/ClockTimer.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/ViewAnimation.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Draws the segments inside the scroll view's content.
class SubSegmentedCanvas : public QWidget {
  public:
    explicit SubSegmentedCanvas(SubSegmentedControl* control, QWidget* parent)
        : QWidget(parent), m_control(control) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The canvas holds no state of its own. It hands its painter to the control, so the
        // segments scroll with the content while the control's own paintEvent fills only the
        // background.
        m_control->paintSegments(painter);
    }

  private:
    SubSegmentedControl* m_control;
};

SubSegmentedControl::SubSegmentedControl(QWidget* parent) : QWidget(parent) {
    m_scrollView = new ScrollView(this);
    m_scrollView->setBounces(false);
    m_canvas = new SubSegmentedCanvas(this, m_scrollView->contentView());
    // The tapped point's x is handed to touchAt, which reads it as a content coordinate and so
    // already includes the scroll offset.
    connect(m_scrollView, &ScrollView::tapped, this, [this](const QPointF& point) { touchAt(point.x()); });
    m_popTimer = new ClockTimer(this);
    connect(m_popTimer, &ClockTimer::timeout, this, &SubSegmentedControl::timeOff);
    m_geo.kind = SubSegmentedGeometry::Images;
    // Default frame: y 100, the full screen width and the default height. The factories and hosts
    // replace it, and each resize runs relayout.
    setGeometry(0, 100, Screen::size().width(), kDefaultHeight);
}

SubSegmentedControl* SubSegmentedControl::createWithSectionTitles(const QStringList& titles, int suffixCount,
                                                                  QWidget* parent) {
    auto* control = new SubSegmentedControl(parent);
    // A zero frame lays nothing out until the host sizes the control; the resulting resizeEvent
    // then runs relayout.
    control->setGeometry(0, 0, 0, 0);
    control->m_geo.kind = SubSegmentedGeometry::Text;
    control->m_titles = titles;
    control->m_geo.suffixCount = suffixCount;
    control->relayout();
    return control;
}

SubSegmentedControl* SubSegmentedControl::createWithSectionImages(const QList<QImage>& images,
                                                                  const QList<QImage>& selectedImages,
                                                                  int suffixCount, QWidget* parent) {
    auto* control = new SubSegmentedControl(parent);
    // No kind is set here, so the control keeps the Images kind set by the constructor.
    control->m_images = images;
    control->m_selectedImages = selectedImages;
    control->m_geo.suffixCount = suffixCount;
    control->relayout();
    return control;
}

SubSegmentedControl* SubSegmentedControl::createWithSectionImagesTitles(const QList<QImage>& images,
                                                                        const QList<QImage>& selectedImages,
                                                                        const QStringList& titles,
                                                                        int suffixCount, QWidget* parent) {
    auto* control = createWithSectionImages(images, selectedImages, suffixCount, parent);
    control->m_geo.kind = SubSegmentedGeometry::ImagesWithTitles;
    control->m_titles = titles; // a missing title draws as none
    control->relayout();
    return control;
}

int SubSegmentedControl::segmentCount() const {
    // The image kinds count images rather than titles, so with images and titles, a segment whose
    // title is missing still exists and draws no text.
    return m_geo.kind == SubSegmentedGeometry::Text ? int(m_titles.size()) : int(m_images.size());
}

void SubSegmentedControl::setType(Kind kind) {
    m_geo.kind = kind;
    relayout();
}

void SubSegmentedControl::setSectionTitles(const QStringList& titles) {
    m_titles = titles;
    relayout();
}

void SubSegmentedControl::setSectionImages(const QList<QImage>& images) {
    m_images = images;
    relayout();
}

void SubSegmentedControl::setSectionSelectedImages(const QList<QImage>& images) {
    m_selectedImages = images;
    // Selected images do not change any width, so no relayout is needed.
    update();
}

void SubSegmentedControl::setSelectedSegmentIndex(int index, bool animated) {
    // The index may be -1, which clears the selection: paintSegments then draws no indicator and
    // no title uses the selected style.
    Q_UNUSED(animated)
    if (index != -1 && (index < 0 || index >= segmentCount()))
        return;
    // No valueChanged signal and no index block here; only touchAt reports a change.
    m_selected = index;
    redraw();
}

void SubSegmentedControl::setSegmentWidthStyle(SubSegmentedGeometry::WidthMode mode) {
    m_geo.widthMode = mode;
    relayout();
}

void SubSegmentedControl::setSegmentEdgeInset(double left, double right) {
    m_geo.edgeInsetLeft = left;
    m_geo.edgeInsetRight = right;
    relayout();
}

void SubSegmentedControl::setSelectionIndicatorColor(const QColor& color) {
    m_indicatorColor = color;
    update();
}

void SubSegmentedControl::setSelectionIndicatorHeight(double height) {
    m_geo.indicatorHeight = height;
    redraw();
}

void SubSegmentedControl::setSelectionIndicatorLocation(SubSegmentedGeometry::IndicatorLocation location) {
    m_geo.indicatorLocation = location;
    redraw();
}

void SubSegmentedControl::setSelectionIndicatorStyle(SubSegmentedGeometry::IndicatorStyle style) {
    m_geo.indicatorStyle = style;
    redraw();
}

void SubSegmentedControl::setSelectionIndicatorEdgeInsets(double top, double left, double bottom,
                                                          double right) {
    m_geo.indicatorInsetTop = top;
    m_geo.indicatorInsetLeft = left;
    m_geo.indicatorInsetBottom = bottom;
    m_geo.indicatorInsetRight = right;
    redraw();
}

void SubSegmentedControl::setBackgroundColor(const QColor& color) {
    m_background = color;
    update();
}

void SubSegmentedControl::setTitleTextAttributes(const TextAttributes& attributes) {
    m_titleAttributes = attributes;
    relayout();
}

void SubSegmentedControl::setSelectedTitleTextAttributes(const TextAttributes& attributes) {
    m_selectedTitleAttributes = attributes;
    relayout();
}

void SubSegmentedControl::setTitleFormatter(TitleFormatter formatter) {
    m_formatter = std::move(formatter);
    relayout();
}

void SubSegmentedControl::setUserDraggable(bool draggable) {
    m_userDraggable = draggable;
    // The flag is also applied to the scroll view, so turning dragging off stops the row from
    // scrolling.
    m_scrollView->setScrollEnabled(draggable);
}

SubSegmentedControl::TitleStyle SubSegmentedControl::titleStyle(int index, bool selected) {
    // QStringList::value gives an empty string for an index past the end.
    const QString title = m_titles.value(index);
    // A formatter replaces both attribute sets completely.
    if (m_formatter)
        return m_formatter(this, title, index, selected);
    // Defaults: system font size 19 in black. The normal attributes override these, then the
    // selected attributes override both, each field only when set.
    TitleStyle style{Fonts::systemFont(19), QColor(Qt::black)};
    if (m_titleAttributes.font)
        style.font = *m_titleAttributes.font;
    if (m_titleAttributes.color)
        style.color = *m_titleAttributes.color;
    if (selected) {
        if (m_selectedTitleAttributes.font)
            style.font = *m_selectedTitleAttributes.font;
        if (m_selectedTitleAttributes.color)
            style.color = *m_selectedTitleAttributes.color;
    }
    return style;
}

SubSegmentedGeometry SubSegmentedControl::geometryModel() const {
    SubSegmentedGeometry geo = m_geo;
    geo.width = width();
    geo.height = height();
    geo.count = segmentCount();
    geo.titleWidths.clear();
    // titleStyle is not const because the formatter receives a non-const control pointer, so the
    // const geometryModel casts to call it.
    auto* self = const_cast<SubSegmentedControl*>(this);
    for (int i = 0; i < m_titles.size(); ++i) {
        const TitleStyle style = self->titleStyle(i, i == m_selected);
        // Each title is measured in the style it has now, the selected one in its selected style,
        // and rounded up. In dynamic text mode the cell widths can therefore depend on which
        // segment is selected.
        geo.titleWidths.append(std::ceil(QFontMetricsF(style.font).horizontalAdvance(m_titles[i])));
    }
    geo.prepare();
    return geo;
}

void SubSegmentedControl::relayout() {
    const SubSegmentedGeometry geo = geometryModel();
    m_scrollView->setGeometry(rect());
    m_scrollView->setContentInset(QMarginsF());
    // The content is never narrower than the control, so a short row still fills the scroll view
    // and nothing scrolls.
    const double contentWidth = qMax(geo.contentWidth, double(width()));
    // The pinned suffix lies within the control's width even when the row is shorter.
    m_scrollView->setContentSize(QSizeF(contentWidth, height()));
    // The canvas is rounded up to whole pixels so a fractional content width is not clipped.
    m_canvas->setGeometry(0, 0, int(std::ceil(contentWidth)), height());
    redraw();
}

void SubSegmentedControl::redraw() {
    update();
    m_canvas->update();
}

void SubSegmentedControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool SubSegmentedControl::event(QEvent* event) {
    // After reparenting, sizes may come from the new parent; a control with no segments has
    // nothing to lay out.
    if (event->type() == QEvent::ParentChange && segmentCount() > 0)
        relayout();
    return QWidget::event(event);
}

void SubSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the background is painted here; the segments are painted by the canvas on top.
    painter.fillRect(rect(), m_background);
}

void SubSegmentedControl::paintSegments(QPainter& painter) {
    const SubSegmentedGeometry geo = geometryModel();
    const int N = geo.count;
    const double H = geo.height;
    const double ih = geo.indicatorHeight;
    // With the indicator at the top, all content moves down by the indicator's height.
    const double u = geo.indicatorLocation == SubSegmentedGeometry::Up ? ih : 0;
    // The running total is rebuilt on every paint, and only dynamic-width text adds to it.
    m_preTotalSet = 0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < N; ++i) {
        const bool selected = i == m_selected;
        const double x0 = geo.segmentX(i);
        const double sw = geo.segmentW(i);
        if (geo.kind == SubSegmentedGeometry::Text) {
            const TitleStyle style = titleStyle(i, selected);
            const QFontMetricsF fm(style.font);
            const double tw = geo.titleWidths.value(i);
            const double th = std::ceil(fm.height());
            // A box indicator covers the whole cell, so no strip is reserved for it.
            const double hPrime = geo.indicatorStyle == SubSegmentedGeometry::Box ? 0 : ih;
            // Example: H 44, indicator 5 at the top, text height 23: round(39 / 2 − 11.5 + 5) =
            // 13.
            const double y = std::round((H - hPrime) / 2 - th / 2 + u);
            if (geo.widthMode == SubSegmentedGeometry::Dynamic && !geo.isSuffix(i))
                m_preTotalSet += float(sw);
            painter.setFont(style.font);
            painter.setPen(style.color);
            painter.drawText(QRectF(std::ceil(x0 + (sw - tw) / 2), y, tw, th), Qt::AlignCenter, m_titles[i]);
        } else {
            // The selected image is used only when one exists and is not null. Otherwise the
            // normal image is used, and a missing one gives a null QImage that draws nothing.
            const QImage image = selected && i < m_selectedImages.size() && !m_selectedImages[i].isNull()
                                     ? m_selectedImages[i]
                                     : m_images.value(i);
            const double iw = image.width();
            const double imh = image.height();
            if (geo.kind == SubSegmentedGeometry::Images) {
                const double x = geo.isSuffix(i) ? x0 + iw : x0 + (sw - iw) / 2;
                const double y = std::round(H - ih) / 2 - imh / 2 + u;
                painter.drawImage(QPointF(x, y), image);
            } else {
                const TitleStyle style = titleStyle(i, selected);
                const double th = std::ceil(QFontMetricsF(style.font).height());
                // With images and titles, the image is raised 7 above a title-centred place and
                // the title sits 2 below the middle, so the two stack within the cell.
                const double y = std::round((H - ih) / 2 - th / 2) - 7;
                painter.drawImage(QPointF(x0 + sw / 2 - iw / 2, y), image);
                painter.setFont(style.font);
                painter.setPen(style.color);
                painter.drawText(QRectF(x0, std::round((H - ih) / 2) + 2, sw, th), Qt::AlignCenter,
                                 m_titles.value(i));
            }
        }
        // Dividers go on each cell's left edge from the second cell on, spanning from 2×ih down to
        // H − 2×ih, centred on the edge. The image-with-title kind has none.
        if (m_dividers && i > 0 && geo.kind != SubSegmentedGeometry::ImagesWithTitles) {
            painter.fillRect(QRectF(x0 - m_dividerWidth / 2, 2 * ih, m_dividerWidth, H - 4 * ih),
                             m_dividerColor);
        }
    }
    // With no selection, or a selection out of range, no indicator is drawn.
    if (m_selected < 0 || m_selected >= N)
        return;
    const QRectF indicator = geo.indicatorFrame(m_selected);
    switch (geo.indicatorStyle) {
    case SubSegmentedGeometry::Box: {
        // The box spans the whole cell rather than the indicator frame. It is filled at 20% alpha,
        // outlined in full colour, and then the stripe is drawn over it.
        const QRectF box(geo.segmentX(m_selected), 0, geo.segmentW(m_selected), H);
        QColor fill = m_indicatorColor;
        fill.setAlphaF(0.2f);
        painter.fillRect(box, fill);
        painter.setPen(m_indicatorColor);
        // Inset by half a pixel so the one-pixel outline lies on whole pixels inside the box.
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.fillRect(indicator, m_indicatorColor);
        break;
    }
    case SubSegmentedGeometry::Arrow: {
        QPainterPath arrow;
        const double cx = indicator.center().x();
        const bool down = geo.indicatorLocation == SubSegmentedGeometry::Down;
        // The triangle is twice as wide as the indicator is high. Placed at the bottom, its tip is
        // on the stripe's top edge, so it points up into the row; placed at the top, it points
        // down.
        arrow.moveTo(cx, down ? indicator.top() : indicator.bottom());
        arrow.lineTo(cx - indicator.height(), down ? indicator.bottom() : indicator.top());
        arrow.lineTo(cx + indicator.height(), down ? indicator.bottom() : indicator.top());
        arrow.closeSubpath();
        painter.fillPath(arrow, m_indicatorColor);
        break;
    }
    default:
        painter.fillRect(indicator, m_indicatorColor);
        break;
    }
}

void SubSegmentedControl::touchAt(double p) {
    const SubSegmentedGeometry geo = geometryModel();
    if (geo.kind != SubSegmentedGeometry::Text)
        m_preTotalSet = float(geo.preTotal());
    const int index = geo.indexForTouch(p);
    // Touches outside the segments, touches on the segment already selected, and all touches while
    // touch is disabled change nothing and report nothing.
    if (index < 0 || index >= geo.count || index == m_selected || !m_touchEnabled)
        return;
    m_selected = index;
    redraw();
    // The signal goes out only when the control has a parent widget; the index block is called
    // either way.
    if (parentWidget())
        emit valueChanged(index);
    if (m_indexChangeBlock)
        m_indexChangeBlock(index);
}

SubSegmentedControl::~SubSegmentedControl() {
    // m_popView is a QPointer, so if the badge was already destroyed, data() is null and the
    // delete does nothing.
    delete m_popView.data();
}

KXPopupView* SubSegmentedControl::popView() const {
    return m_popView;
}

void SubSegmentedControl::addPopView() {
    QWidget* window = KXModalHost::keyWindow();
    const SubSegmentedGeometry geo = geometryModel();
    // The badge starts at the selected indicator's left edge, or at 0 with no segments or no
    // selection.
    const double x = geo.count > 0 && m_selected >= 0 ? geo.indicatorFrame(m_selected).x() : 0;
    // The badge lies over the key window: place it from the control's place in that window.
    const QPoint origin =
        window && window != this && window->isAncestorOf(this) ? mapTo(window, QPoint(0, 0)) : pos();
    // Subtracting the content offset turns the indicator's content x into a place on screen, and
    // the badge's bottom edge meets the control's top.
    const QRectF frame(origin.x() - m_scrollView->contentOffset().x() + x, origin.y() - kPopupSize,
                       kPopupSize, kPopupSize);
    // The badge is created once. Later calls move and reuse it, and the selected title is passed
    // only at that creation.
    if (!m_popView) {
        m_popView = KXPopupView::initWithFrame(frame, KXAppImage::named(QStringLiteral("001")),
                                               m_titles.value(m_selected));
        m_popView->setAutoDelete(false);
        m_popView->setObjectName(QStringLiteral("segmentPopView"));
    }
    KXModalHost::setFrame(m_popView, frame);
    m_popView->setAutoFillBackground(true);
    QPalette pal = m_popView->palette();
    pal.setColor(QPalette::Window, Qt::gray);
    m_popView->setPalette(pal);
    // The timer's timeout runs timeOff, which hides the badge after kPopupMs.
    m_popTimer->start(kPopupMs, false);
    m_popView->popup();
}

void SubSegmentedControl::timeOff() {
    if (m_popView)
        m_popView->hideAndStopIndicator();
}
