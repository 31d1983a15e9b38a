/*
 * A loading overlay: a translucent white backdrop, a gear that turns without end, a grey bar with
 * a coloured fill, and a percentage label, all placed around the widget's centre. The constructor
 * starts the gear and sets the fill to 20 points. setProgress widens the fill and rewrites the
 * label, and it and each resize rerun the layout.
 */
#include "materials/KXResLoadingView.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr int kBarHeight = 12;
// With the default total of 220 plus the 20-point start, full progress fills exactly these 240
// points.
constexpr int kBarTrackWidth = 240; // the bar at 100 % with the default total

// The gear: a toothed wheel drawn at the angle it was last turned to.
class GearWidget : public QWidget {
  public:
    // Mouse events pass through the gear to the overlay beneath it.
    explicit GearWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setAngle(double degrees) {
        m_angle = degrees;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_angle);
        // A 2-point margin inside the smaller side; ten teeth give twenty vertices, alternating r
        // and 0.8 r, each π/10 apart.
        const double r = std::min(width(), height()) / 2.0 - 2;
        QPainterPath gear;
        const int teeth = 10;
        for (int i = 0; i < teeth * 2; ++i) {
            const double a = M_PI * i / teeth;
            const double radius = (i % 2 == 0) ? r : r * 0.8;
            const QPointF pt(radius * std::cos(a), radius * std::sin(a));
            i == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(QPointF(0, 0), r * 0.3, r * 0.3);
        // Subtracting the hole leaves the wheel's centre unpainted.
        p.fillPath(gear.subtracted(hole), QColor(0xfc, 0x69, 0x70));
    }

  private:
    double m_angle = 0;
};

} // namespace

KXResLoadingView::KXResLoadingView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
    m_gearView = new GearWidget(this);
    m_progressTrack = new QWidget(this);
    m_progressTrack->setAutoFillBackground(true);
    QPalette track = m_progressTrack->palette();
    track.setColor(QPalette::Window, QColor(0xe6, 0xe6, 0xe6));
    m_progressTrack->setPalette(track);
    m_progressMask = new QWidget(this);
    m_progressMask->setAutoFillBackground(true);
    QPalette mask = m_progressMask->palette();
    mask.setColor(QPalette::Window, QColor(0xfc, 0x69, 0x70));
    m_progressMask->setPalette(mask);
    m_percentageLabel = new QLabel(this);
    m_percentageLabel->setAlignment(Qt::AlignCenter);
    // As when the view is loaded: the gear turns, the bar starts at 20 points and the label at "0".
    startAnimations();
    m_maskWidth = 20.0;
    m_percentageLabel->setText(QStringLiteral("0"));
    layoutParts();
}

double KXResLoadingView::total() {
    // A zero total is replaced by 220 the first time it is read.
    if (m_total == 0)
        m_total = 220;
    return m_total;
}

void KXResLoadingView::setProgress(double progress) {
    // Values above 1 are ignored and leave the bar as it was.
    if (progress > 1)
        return;
    // For example, 0.5 gives 220 × 0.5 + 20 = 130 points and the label "50"; the int cast
    // truncates, so 0.999 shows "99".
    m_maskWidth = total() * progress + 20;
    m_percentageLabel->setText(QString::number(int(progress * 100)));
    layoutParts();
}

void KXResLoadingView::startAnimations() {
    rotateView(m_gearView, 3.0, true);
}

void KXResLoadingView::rotateView(QWidget* view, double interval, bool clockwise) {
    auto* gear = dynamic_cast<GearWidget*>(view);
    if (!gear || interval <= 0)
        return;
    // Reuses one animation object, stopping it before it is set up again.
    if (m_rotation)
        m_rotation->stop();
    else
        m_rotation = new QVariantAnimation(this);
    // 270° per interval, cumulative: the same speed as a full turn every 4/3 intervals.
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(clockwise ? 360.0 : -360.0);
    // With the constructor's interval of 3, one loop lasts 4000 ms.
    m_rotation->setDuration(int(interval * 1000 * 4 / 3));
    // A loop count of -1 repeats until stopped.
    m_rotation->setLoopCount(-1);
    QObject::connect(m_rotation, &QVariantAnimation::valueChanged, gear,
                     [gear](const QVariant& value) { gear->setAngle(value.toDouble()); });
    m_rotation->start();
}

bool KXResLoadingView::isTurning() const {
    return m_rotation && m_rotation->state() == QAbstractAnimation::Running;
}

void KXResLoadingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void KXResLoadingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An alpha of 235 lets a little of what lies behind show through.
    p.fillRect(rect(), QColor(255, 255, 255, 235));
}

void KXResLoadingView::layoutParts() {
    const int cx = width() / 2;
    const int cy = height() / 2;
    // The 64-point gear's top is 90 points above the centre, so it ends 26 points above the bar.
    m_gearView->setGeometry(cx - 32, cy - 90, 64, 64);
    const int left = cx - kBarTrackWidth / 2;
    m_progressTrack->setGeometry(left, cy, kBarTrackWidth, kBarHeight);
    // The fill was created after the track, so as the later sibling it is drawn over it from the
    // same left edge.
    m_progressMask->setGeometry(left, cy, int(std::lround(m_maskWidth)), kBarHeight);
    m_percentageLabel->setGeometry(cx - 40, cy + 20, 80, 24);
}
