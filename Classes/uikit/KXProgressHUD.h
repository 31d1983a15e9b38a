#pragma once
// The app's one heads-up display: toasts (error, info, success, plain text) that go by
// themselves, and the counted modal spinner. Every call restores the house style first, so
// the spinner's dimming never leaks into a following toast. Main thread only.
#include <QSizeF>
#include <QString>

class KXProgressHUD {
  public:
    KXProgressHUD() = delete;

    // House style: no minimum box, dark box at alpha 0.701 with white text, at least 1.0 s on
    // screen, no mask (taps reach the screen), centred.
    static constexpr double kBoxAlpha = 0.701;
    static constexpr double kMinimumDisplaySeconds = 1.0;
    // The spinner's box on a phone and on a tablet.
    static constexpr QSizeF kActivitySize{150, 135};
    static constexpr QSizeF kTabletActivitySize{300, 270};

    static void reset();
    static void showErrorWithMessage(const QString& message);
    static void showAlertMessage(const QString& message);
    static void showSuccessWithmessage(const QString& message);
    static void showMessage(const QString& message);
    // The duration is not used: the toast stays as long as its text needs.
    static void showMessage(const QString& message, double duration);
    // The modal spinner on a dimmed screen; the text is not shown.
    static void showActivityWithMessage(const QString& message);
    // The spinner, gone after the given seconds (the count restarts).
    static void showActivityWithMessage(const QString& message, double duration);
    static void showActivityWithDuration(double duration);
    static void show();
    // Ends one pending activity; the last one takes the HUD away, whatever it shows.
    static void hide();
};
