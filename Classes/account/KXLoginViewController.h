#pragma once
// The app-wide sign-in screen: phone number and password, the social-platform row, "forgot
// password" and registration. Every sign-in gate presents a new one as the root of a new
// navigation controller; a presenter that wants to resume its action sets itself as the delegate
// with an identifier naming the action and gets the identifier back in userLoginSuccessWith once
// the screen has closed. The registration start screen pushes it with isFromStartVC (no "Register"
// button then). The account manager signs in; this screen checks the input, shows progress and
// errors, records the sign-in, announces it, shows the follow suggestions after a first social
// sign-in, and closes.
#include "account/KXAccountManager.h"
#include "account/KXGuessLikeController.h"
#include "account/KXLoginForgotPasswordViewController.h"
#include "account/KXLoginHelper.h"
#include "uikit/BaseViewController.h"

#include <QPointer>

class QAbstractButton;

// The outcome for the presenter (a QObject implementing it, held weakly); both optional.
class KXLoginViewControllerProtocol {
  public:
    virtual ~KXLoginViewControllerProtocol() = default;
    virtual void userLoginSuccessWith(const QString& identifier) { (void)identifier; }
    virtual void userLoginCancel() {}
};

class KXLoginViewController : public BaseViewController,
                              public KXLoginHelperProtocol,
                              public KXAccountManagerDelegate,
                              public KXLoginForgotPasswordViewControllerDelegate,
                              public KXGuessLikeDelegate {
    Q_OBJECT
  public:
    explicit KXLoginViewController(QObject* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    bool isFromStartVC() const { return m_isFromStartVC; }
    void setIsFromStartVC(bool fromStart) { m_isFromStartVC = fromStart; }
    // The form; made when the view loads.
    KXLoginHelper* loginHelper() const { return m_helper; }
    // The back button on the bar, and what it does.
    QAbstractButton* closeButton() const;
    void close() { tapBack(); }
    void tapBack();
    void onRegister();
    // Closes the screen after a successful sign-in and tells the delegate.
    void loginSuccessNavigation();
    // A sign-in (password or social) is waiting for the account manager.
    bool isSigningIn() const { return m_signingIn; }

    // KXLoginHelperProtocol
    void loginHelperProtocolTapLoginBtn(QAbstractButton* button) override;
    void loginHelperProtocolTapForgetPassWordBtn(QAbstractButton* button) override;
    void login3rdControllerProtocoltap3rdBtn(Button* button) override;
    // KXAccountManagerDelegate
    void didLoginWith3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                     const std::optional<KXError>& error) override;
    // KXLoginForgotPasswordViewControllerDelegate
    void forgotPasswordController(KXLoginForgotPasswordViewController* controller,
                                  bool resetAndLogin) override;
    // KXGuessLikeDelegate
    void didChoosedGuessLike() override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void setNav();
    void phoneRegistedJudge(QAbstractButton* button);

    QPointer<QObject> m_delegate;
    QString m_identifier;
    bool m_isFromStartVC = false;
    bool m_showsRegister = true;
    bool m_signingIn = false;
    QPointer<KXLoginHelper> m_helper;
};
