#pragma once
// The form that phone registration and password reset share: an SMS code field with a "Resend"
// button that counts 60 seconds down after each code the server sent, a new password field that
// hides its text (with a button that reveals it), and the screen's button. A code is asked for
// when the screen appears unless a countdown still runs, and on each tap of "Resend". The code and
// the password are checked before the screen hands them to the account manager; while the manager
// works, the button sends nothing more.
#include "account/KXAccountManager.h"
#include "account/KXTextField.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXPlainButton.h"

#include <QPointer>
#include <optional>

class ClockTimer;

class KXCodePasswordViewController : public BaseViewController, public KXAccountManagerDelegate {
    Q_OBJECT
  public:
    static constexpr int kCountdownSeconds = 60;
    static constexpr int kTickMs = 1000;

    explicit KXCodePasswordViewController(QObject* parent = nullptr);

    QString phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString& phoneNumber) { m_phoneNumber = phoneNumber; }
    KXTextField* verifyCodeTextField() const { return m_codeField; }
    KXTextField* passwordTextField() const { return m_passwordField; }
    KXPlainButton* resetVerifyCodeButtton() const { return m_resendButton; }
    KXPlainButton* button() const { return m_button; }
    KXPlainButton* revealButton() const { return m_revealButton; }
    qint64 leftTime() const { return m_leftTime; }
    bool isCountingDown() const;
    // The account manager has the code and password and has not reported yet.
    bool isWaiting() const { return m_waiting; }

    // Asks the server to send a code to the number.
    void didTappedResetVerifyCodeButton();
    void configVerifyButtonCounter();
    void tickVerifyButtonCounter();
    void setVerifyCodeButtonEnable(bool enable);
    void didTappedButton();
    void popViewController();

  protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The twins' differences.
    virtual QString screenTitle() const = 0;
    virtual QString buttonTitle() const = 0;
    virtual QString loadEvent() const = 0;
    // Before asking for a code (the registration clears the HUD).
    virtual void willRequestCode() {}
    virtual void showCodeRequestFailure(const QString& text) = 0;
    // Whether a modal spinner covers the screen from the tap to the report.
    virtual bool showsActivity() const = 0;
    // The checked values go to the account manager.
    virtual void submit(const QString& code, const QString& password) = 0;
    void setWaiting(bool waiting) { m_waiting = waiting; }

  private:
    std::optional<QString> checkValues(const QString& code, const QString& password) const;

    QString m_phoneNumber;
    QPointer<KXTextField> m_codeField;
    QPointer<KXTextField> m_passwordField;
    QPointer<KXPlainButton> m_resendButton;
    QPointer<KXPlainButton> m_revealButton;
    QPointer<KXPlainButton> m_button;
    qint64 m_leftTime = 0;
    ClockTimer* m_counterTimer = nullptr;
    bool m_waiting = false;
};
