#pragma once
// The older sign-in form, the "Main" storyboard's scene "KXLoginViewController": a phone number
// (or, in its mail variant, an e-mail address or user name) and a password, with the social
// buttons of the user's market. No screen opens it in code; LoginViewWithIdentifier makes one from
// the storyboard for a presenter that resumes its action on success.
#include "account/KXAccountManager.h"
#include "account/KXTextField.h"
#include "ui/Button.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXPlainButton.h"

#include <QList>
#include <QPointer>

// The presenter (a QObject implementing it, held weakly); every method optional.
class LoginViewControllerProtocol {
  public:
    virtual ~LoginViewControllerProtocol() = default;
    virtual void userLoginSuccess() {}
    virtual void userLoginSuccessWith(const QString& identifier) { (void)identifier; }
    virtual void userLoginCancel() {}
};

class LoginViewController : public BaseViewController, public KXAccountManagerDelegate {
    Q_OBJECT
  public:
    static constexpr int kLoginDelayMs = 200;

    explicit LoginViewController(QObject* parent = nullptr);
    // The storyboard's scene with its delegate and identifier; null when the scene is missing.
    static LoginViewController* LoginViewWithIdentifier(const QString& identifier, QObject* delegate);

    bool isMailLog() const { return m_isMailLog; }
    void setIsMailLog(bool mail) { m_isMailLog = mail; }
    bool isFromStartVC() const { return m_isFromStartVC; }
    void setIsFromStartVC(bool fromStart) { m_isFromStartVC = fromStart; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    KXTextField* userField() const { return m_user; }
    KXTextField* passwordField() const { return m_password; }
    KXPlainButton* loginBtn() const { return m_login; }
    KXPlainButton* forgotBtn() const { return m_forgot; }
    QList<Button*> buttons() const;

    void onLogin();
    void onRegister();
    void onForgotPassword();
    void onBack();
    void handle3rdPartyLogin(Button* button);
    // Opens the mail variant.
    void handleLogin();

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;
    void didLoginWith3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                     const std::optional<KXError>& error) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    // The parts placed by the view's height (the background, the brand, the social buttons), again
    // whenever the view is resized (under the navigation bar it is shorter than the screen).
    void layoutByHeight();
    void login();
    void tellCancel();
    void tellSuccess();

    bool m_isMailLog = false;
    bool m_isFromStartVC = false;
    QPointer<QObject> m_delegate;
    QString m_identifier;
    QPointer<KXTextField> m_user;
    QPointer<KXTextField> m_password;
    QPointer<KXPlainButton> m_login;
    QPointer<KXPlainButton> m_forgot;
    QList<QPointer<Button>> m_buttons;
    QPointer<ImageView> m_background;
    QPointer<ImageView> m_brand;
    int m_pendingLogin = 0;
    bool m_signingIn = false;
    bool m_signedIn = false;
    bool m_cancelTold = false;
};
