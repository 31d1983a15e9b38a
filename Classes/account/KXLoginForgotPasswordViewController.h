#pragma once
// Password reset in two screens on the sign-in screen's stack. The phone screen asks the server
// whether the number is registered and pushes the reset screen, which asks for a code, takes it
// with a new password and calls the account manager's reset (which signs in with the new
// password). The outcome travels back as yes or no: the reset screen tells the phone screen,
// which tells its delegate (the sign-in screen).
#include "account/KXCodePasswordViewController.h"
#include "account/KXTextField.h"
#include "uikit/KXPlainButton.h"

#include <QPointer>

class KXLoginForgotPasswordViewController;

// The sign-in screen (a QObject implementing it, held weakly).
class KXLoginForgotPasswordViewControllerDelegate {
  public:
    virtual ~KXLoginForgotPasswordViewControllerDelegate() = default;
    virtual void forgotPasswordController(KXLoginForgotPasswordViewController* controller,
                                          bool resetAndLogin) = 0;
};

// The phone screen (a QObject implementing it, held weakly).
class KXLoginForgotPasswordResetViewControllerDelegate {
  public:
    virtual ~KXLoginForgotPasswordResetViewControllerDelegate() = default;
    virtual void didResetPasswordAndLogin(bool resetAndLogin) = 0;
};

class KXLoginForgotPasswordResetViewController : public KXCodePasswordViewController {
    Q_OBJECT
  public:
    explicit KXLoginForgotPasswordResetViewController(QObject* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void didTappedResetPasswordButton() { didTappedButton(); }

    void didLoginWith3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                     const std::optional<KXError>& error) override;

  protected:
    QString screenTitle() const override;
    QString buttonTitle() const override;
    QString loadEvent() const override { return QStringLiteral("UM_FORGOTPASSWORD_GETCODE_S"); }
    void showCodeRequestFailure(const QString& text) override;
    bool showsActivity() const override { return false; }
    void submit(const QString& code, const QString& password) override;

  private:
    void tellDelegate(bool resetAndLogin);

    QPointer<QObject> m_delegate;
};

class KXLoginForgotPasswordViewController : public BaseViewController,
                                            public KXLoginForgotPasswordResetViewControllerDelegate {
    Q_OBJECT
  public:
    explicit KXLoginForgotPasswordViewController(QObject* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    KXTextField* phoneTextField() const { return m_phoneField; }
    KXPlainButton* button() const { return m_button; }
    bool isChecking() const { return m_checking; }

    // "Get verified code": is the number registered?
    void didTappedButton();
    void popViewController();
    void didResetPasswordAndLogin(bool resetAndLogin) override;

  protected:
    void viewDidLoad() override;

  private:
    void setPhoneIcon(const char* picture);

    QPointer<QObject> m_delegate;
    QPointer<KXTextField> m_phoneField;
    QPointer<KXPlainButton> m_button;
    bool m_checking = false;
};
