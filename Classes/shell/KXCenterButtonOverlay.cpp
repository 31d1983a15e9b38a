/*
 * Builds the tab bar's centre as widgets in the bar's parent and keeps them in place. The
 * constructor creates the line, the disc holding the turned button and the red dot, and a
 * transparent mask button. It then installs an event filter so that layout runs again whenever the
 * bar changes. Taps reach the owner only through the mask's clicked signal and the tap handler.
 * The button's turn runs on the animation clock; its id is kept so a new turn or the destructor
 * can cancel the running one.
 */
#include "shell/KXCenterButtonOverlay.h"

#include "core/AnimationClock.h"
#include "shell/KXCenterButtonFrames.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPushButton>

// A picture drawn turned by its "rotation" property (degrees), about its centre.
class KXCenterButtonOverlay::TurnedImageButton : public QAbstractButton {
  public:
    // Sizing the button to its picture matters because layout passes m_button->size() to forBar to
    // centre it in the disc.
    TurnedImageButton(const QImage& image, QWidget* parent) : QAbstractButton(parent), m_image(image) {
        resize(image.size());
    }
    // The angle lives in the dynamic "rotation" property, and an unset property reads as 0.
    double angle() const { return property("rotation").toDouble(); }
    void setAngle(double degrees) {
        setProperty("rotation", degrees);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter moves to the widget's centre and then rotates. The picture is drawn offset
        // by half its size, so it turns about its own centre.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(angle());
        painter.drawImage(QPointF(-m_image.width() / 2.0, -m_image.height() / 2.0), m_image);
    }

  private:
    QImage m_image;
};

// A picture that takes no touches.
class KXCenterButtonOverlay::PictureView : public QWidget {
  public:
    PictureView(const QImage& image, QWidget* parent) : QWidget(parent), m_image(image) {
        resize(image.size());
        // Touches pass through to the widgets beneath, so the mask stays the one that takes taps.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_image);
    }

  private:
    QImage m_image;
};

KXCenterButtonOverlay::KXCenterButtonOverlay(QWidget* bar, QObject* parent) : QObject(parent), m_bar(bar) {
    // The parts are created in the bar's parent rather than in the bar, so the disc can rise above
    // the bar's top edge.
    QWidget* container = bar->parentWidget();

    m_line = new QWidget(container);
    m_line->setObjectName(QStringLiteral("lineView"));
    m_line->setAutoFillBackground(true);
    QPalette palette = m_line->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#eeeeee")));
    m_line->setPalette(palette);
    m_line->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_disc = new PictureView(KXAppImage::named(QStringLiteral("gray")), container);
    m_disc->setObjectName(QStringLiteral("centerBG"));
    m_button = new TurnedImageButton(KXAppImage::named(QStringLiteral("tab_creation")), m_disc);
    m_button->setObjectName(QStringLiteral("centerButton"));
    m_button->setAngle(kRestAngle);
    // The button itself ignores touches; the mask above it handles them.
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_redDot = new PictureView(KXAppImage::named(QStringLiteral("red")), m_disc);
    m_redDot->setObjectName(QStringLiteral("redView"));
    m_redDot->hide();

    auto* mask = new QPushButton(container);
    mask->setObjectName(QStringLiteral("centerMaskBtn"));
    mask->setFlat(true);
    mask->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    mask->setFocusPolicy(Qt::NoFocus);
    // The lambda captures the mask so it can be passed as the sender. It checks m_onTap because no
    // handler may have been set yet.
    connect(mask, &QAbstractButton::clicked, this, [this, mask]() {
        if (m_onTap)
            m_onTap(mask);
    });
    m_mask = mask;

    m_line->show();
    m_disc->show();
    m_button->show();
    mask->show();
    bar->installEventFilter(this);
    layout();
}

KXCenterButtonOverlay::~KXCenterButtonOverlay() {
    // A zero id means no turn is running.
    if (m_turnAnimation)
        AnimationClock::instance()->cancel(m_turnAnimation);
}

QAbstractButton* KXCenterButtonOverlay::centerButton() const {
    return m_button;
}

QAbstractButton* KXCenterButtonOverlay::maskButton() const {
    return m_mask;
}

void KXCenterButtonOverlay::setRedDotVisible(bool visible) {
    if (m_redDot)
        m_redDot->setVisible(visible);
}

void KXCenterButtonOverlay::setMaskEnabled(bool enabled) {
    if (m_mask)
        m_mask->setEnabled(enabled);
}

void KXCenterButtonOverlay::setInteraction(bool enabled) {
    if (m_bar)
        m_bar->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    if (m_mask)
        m_mask->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

double KXCenterButtonOverlay::angle() const {
    return m_button ? m_button->angle() : kRestAngle;
}

void KXCenterButtonOverlay::turnTo(double degrees, int milliseconds, std::function<void()> done) {
    if (!m_button)
        return;
    if (m_turnAnimation)
        AnimationClock::instance()->cancel(m_turnAnimation);
    // Holding a QPointer lets the tick closure notice that the button has been deleted and stop.
    QPointer<TurnedImageButton> button = m_button;
    const double from = button->angle();
    m_turnAnimation = AnimationClock::instance()->start(
        button,
        [button, from, degrees, milliseconds](qint64 elapsed) {
            if (!button)
                return false;
            // t is the elapsed fraction of the duration, clamped to 0..1. For a turn from -135 to
            // 0 over 300 ms, at 150 ms t is 0.5 and the angle is -135 + 135 × curve(0.5).
            // Returning false once t reaches 1 ends the animation.
            const double t = qBound(0.0, double(elapsed) / milliseconds, 1.0);
            button->setAngle(from + (degrees - from) *
                                        ViewAnimation::curveValue(ViewAnimation::Curve::EaseInOut, t));
            return t < 1.0;
        },
        [done = std::move(done)](bool finished) {
            // done runs only when the clock reports that the turn finished.
            if (finished && done)
                done();
        });
}

void KXCenterButtonOverlay::layout() {
    // If any part has been deleted, placement is skipped.
    if (!m_bar || !m_line || !m_disc || !m_button || !m_redDot || !m_mask)
        return;
    const KXCenterButtonFrames frames =
        KXCenterButtonFrames::forBar(m_bar->geometry(), m_disc->size(), m_button->size(), m_redDot->size());
    m_line->setGeometry(frames.line);
    m_disc->setGeometry(frames.disc);
    m_button->setGeometry(frames.button);
    m_redDot->setGeometry(frames.redDot);
    m_mask->setGeometry(frames.mask);
    // The raise order leaves the mask on top, so it covers the disc and receives the taps.
    m_line->raise();
    m_disc->raise();
    m_mask->raise();
}

bool KXCenterButtonOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_bar) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        // ZOrderChange matters because the bar gets raised over the parts, and they must be raised
        // again after it.
        case QEvent::ZOrderChange:
        case QEvent::Show:
            layout();
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent: {
            // The parts belong to the bar: they leave with it when a pushed screen hides it.
            const QList<QWidget*> parts{m_line, m_disc, m_mask};
            for (QWidget* part : parts) {
                if (part)
                    part->setVisible(!m_bar->isHidden());
            }
            layout();
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
