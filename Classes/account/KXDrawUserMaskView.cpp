/*
 * Builds two overlays that are parented to the window and dimmed with one translucent black.
 * KXDrawUserMaskView keeps a fill path made of its own rectangle plus an optional rounded cut-out.
 * The path is rebuilt on every resize, and the exit button and the guide pictures are placed again
 * at the same time. Leaving the guide hides the mask, schedules its deletion and saves every guide
 * key. KXFinishCourse dims its whole area and centres one square picture.
 */
#include "account/KXDrawUserMaskView.h"

#include "core/Localization.h"
#include "foundation/Settings.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"

#include <QPainter>

namespace {
// The alpha truncates 0.7 × 255 = 178.5 to 178.
const QColor guideDimColour(0, 0, 0, int(0.7 * 255));
// Keys whose translation is a picture name (each language brings its own pictures), not a text.
const char* const guideExitPictureKey = "exitGuide";
const char* const guideFinishPictureKey = "finishCourse";
} // namespace

QStringList KXDrawUserMaskView::guideKeys() {
    return {QStringLiteral("BrowseFirstEnter"), QStringLiteral("StartMakingFirst"),
            QStringLiteral("SelectBackground"), QStringLiteral("SelectCharacter"),
            QStringLiteral("FinalStep")};
}

// With no view the mask has no parent and becomes a top-level widget.
KXDrawUserMaskView::KXDrawUserMaskView(const QRectF& frame, const QRectF& maskRect, QWidget* view)
    : QWidget(view ? view->window() : nullptr) {
    setObjectName(QStringLiteral("drawUserMaskView"));
    setGeometry(frame.toRect());
    setUI();
    setMaskWith(maskRect);
    show();
    raise();
}

KXDrawUserMaskView* KXDrawUserMaskView::overWidget(const QRectF& frame, QWidget* control, QWidget* view,
                                                   double dropBy) {
    QRectF cut;
    // Without a control, a view or a window the cut stays empty, so the whole mask is dimmed.
    if (control && view && view->window()) {
        const QPoint topLeft = control->mapTo(view->window(), QPoint(0, 0));
        // The control's window position minus the frame's origin gives mask coordinates. For
        // example, a control at (40, 200) in a frame at (0, 64) with dropBy 4 gives a cut at (40,
        // 140).
        cut = QRectF(topLeft, control->size()).translated(-frame.topLeft()).translated(0, dropBy);
    }
    return new KXDrawUserMaskView(frame, cut, view);
}

void KXDrawUserMaskView::setUI() {
    // Touches stop here: nothing below the mask reacts while it shows.
    setAttribute(Qt::WA_NoMousePropagation);
    m_exit = new Button(Button::Type::Custom, this);
    m_exit->setObjectName(QStringLiteral("exitGuideButton"));
    m_exit->setImage(KXAppImage::named(KXLocalizedString(guideExitPictureKey)));
    // The button is 80 wide and sits 100 from the right edge, which leaves a 20-point margin. It
    // uses the width at construction time, and resizeEvent places it again.
    m_exit->setGeometry(width() - 100, 70, 80, 30);
    connect(m_exit, &Button::clicked, this, [this] { exitGuidance(); });
}

void KXDrawUserMaskView::setMaskWith(const QRectF& rect) {
    m_maskRect = rect;
    m_dimmed = QPainterPath();
    // Points inside both the full rectangle and the rounded rectangle are filled an even number of
    // times, so the cut-out stays unpainted.
    m_dimmed.setFillRule(Qt::OddEvenFill);
    m_dimmed.addRect(QRectF(this->rect()));
    if (!rect.isEmpty())
        m_dimmed.addRoundedRect(rect, kCornerRadius, kCornerRadius);
    update();
}

bool KXDrawUserMaskView::isClearAt(const QPointF& point) const {
    // A point outside the widget counts as not clear, even though the path does not contain it
    // either.
    return rect().contains(point.toPoint()) && !m_dimmed.contains(point);
}

QWidget* KXDrawUserMaskView::setguideViewWithImageName(const QString& key, double width, double height,
                                                       double bottom, double right) {
    auto* image = new ImageView(this);
    image->setObjectName(QStringLiteral("guideView"));
    image->setImage(KXAppImage::named(KXLocalizedString(key)));
    // Taps on a picture go to the mask beneath it, so the picture blocks no more than the dim area
    // does.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->show();
    m_guides.append({image, width, height, bottom, right});
    layoutGuides();
    return image;
}

void KXDrawUserMaskView::layoutGuides() {
    // Negative offsets pull a picture inside the mask. For example, a width of 375, right −20 and
    // a picture width of 100 give x = 255.
    for (const Guide& guide : std::as_const(m_guides))
        guide.view->setGeometry(QRectF(width() + guide.right - guide.width,
                                       height() + guide.bottom - guide.height, guide.width, guide.height)
                                    .toRect());
}

void KXDrawUserMaskView::exitGuidance() {
    hide();
    // deleteLater only defers deletion, so the loop below still runs on a live object.
    deleteLater();
    for (const QString& key : guideKeys())
        Settings::savefirstEnterWithKey(key);
}

void KXDrawUserMaskView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(m_dimmed, guideDimColour);
}

void KXDrawUserMaskView::resizeEvent(QResizeEvent*) {
    m_exit->setGeometry(width() - 100, 70, 80, 30);
    // The path is built from rect(), so it must be rebuilt for the new size.
    setMaskWith(m_maskRect);
    layoutGuides();
}

// ---- closing overlay

KXFinishCourse::KXFinishCourse(const QRectF& frame, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("finishCourse"));
    setGeometry(frame.toRect());
    setAttribute(Qt::WA_NoMousePropagation);
    auto* picture = new ImageView(this);
    picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    picture->setImage(KXAppImage::named(KXLocalizedString(guideFinishPictureKey)));
    m_picture = picture;
    // Places the picture at construction time; the handler never reads its event, so null is
    // harmless.
    resizeEvent(nullptr);
}

void KXFinishCourse::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), guideDimColour);
}

void KXFinishCourse::resizeEvent(QResizeEvent*) {
    // The side is half the height. For example, a 400×600 overlay gives a 300×300 picture at (50,
    // 150).
    const double side = height() / 2.0;
    m_picture->setGeometry(QRectF(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side).toRect());
}
