#pragma once
// The root tab bar's centre as widgets: a one-point line along the bar's top, the grey disc with
// the create button (turned -135 degrees at rest) and the red dot, and the transparent mask over
// the middle fifth of the bar that takes the taps. They are siblings of the bar in its parent,
// placed by KXCenterButtonFrames; an event filter on the bar re-places and re-raises them on every
// move, resize and z-order change, since the tab bar controller raises its bar on each layout.
// "Interaction off" is Qt::WA_TransparentForMouseEvents on the bar and the mask (children
// included, as on the phone); the turn runs on the animation clock.
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QWidget;

class KXCenterButtonOverlay : public QObject {
  public:
    static constexpr double kRestAngle = -135; // degrees: the create button's cross at rest

    // Builds the parts over `bar` (which must have a parent widget) and places them.
    explicit KXCenterButtonOverlay(QWidget* bar, QObject* parent = nullptr);
    ~KXCenterButtonOverlay() override;

    QAbstractButton* centerButton() const;
    QAbstractButton* maskButton() const;
    // Runs on each tap on the mask, with the mask as sender.
    void setTapHandler(std::function<void(QAbstractButton* sender)> handler) { m_onTap = std::move(handler); }

    void setRedDotVisible(bool visible);
    void setMaskEnabled(bool enabled);
    // Touches on the bar and the mask.
    void setInteraction(bool enabled);
    // The create button's turn in degrees; turnTo animates to a turn (a running turn is replaced)
    // and calls done when it arrives.
    double angle() const;
    void turnTo(double degrees, int milliseconds, std::function<void()> done = {});

    // Places the parts by the bar's frame and raises them above it.
    void layout();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class TurnedImageButton;
    class PictureView;

    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_line;
    QPointer<PictureView> m_disc;
    QPointer<TurnedImageButton> m_button;
    QPointer<PictureView> m_redDot;
    QPointer<QAbstractButton> m_mask;
    std::function<void(QAbstractButton*)> m_onTap;
    int m_turnAnimation = 0;
};
