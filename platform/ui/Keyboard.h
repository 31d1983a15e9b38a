#pragma once
// The on-screen keyboard stand-in: when a text input of the app takes the focus the keyboard
// "shows" (its frame is the bottom of the screen), when no text input has it, it hides. Screens
// hear it through the notification bus, as on the phone: will/did show and will/did hide with
// the end frame and the animation duration in the userInfo. An input destroyed while it has the focus
// hides the keyboard on the next turn of the event loop, not from inside its destruction.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

class Keyboard : public QObject {
    Q_OBJECT
  public:
    static inline const QString kWillShow = QStringLiteral("KeyboardWillShowNotification");
    static inline const QString kDidShow = QStringLiteral("KeyboardDidShowNotification");
    static inline const QString kWillHide = QStringLiteral("KeyboardWillHideNotification");
    static inline const QString kDidHide = QStringLiteral("KeyboardDidHideNotification");
    static inline const QString kFrameEndKey = QStringLiteral("KeyboardFrameEndUserInfoKey");
    static inline const QString kDurationKey = QStringLiteral("KeyboardAnimationDurationUserInfoKey");
    static constexpr int kPhoneHeight = 216;
    static constexpr int kTabletHeight = 264;
    static constexpr double kAnimationDuration = 0.25;

    // Starts following the application's focus (once; the app and tests call it).
    static Keyboard* instance();
    bool isVisible() const { return m_visible; }
    // The keyboard's frame in screen points (empty while hidden).
    QRect frame() const;
    // Shows or hides it directly (what focus changes do).
    void show();
    void hide();
    static bool isTextInput(const QWidget* widget);

  private:
    Keyboard();
    void post(const QString& name, const QRect& frame);

    bool m_visible = false;
    QPointer<QWidget> m_input; // the text input the keyboard last showed for
};
