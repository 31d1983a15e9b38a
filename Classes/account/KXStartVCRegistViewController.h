#pragma once
// The registration start screen, the first screen a signed-out user meets (the start screen
// presents it as the root of a navigation controller with a hidden bar). From here the user starts
// a phone registration (the server first says whether the number is registered), goes to the
// sign-in screen, signs in through a social platform, or browses without an account ("随便逛逛").
// Every way out dismisses the presentation and then tells the delegate didFinishRegister.
//
// The sign-in screen's "Register" pushes the same class titled "注册" without a delegate: it then
// shows its bar with a back button and hides its own sign-in link.
#include "account/KXAccountManager.h"
#include "account/KXGuessLikeController.h"
#include "account/KXLogin3rdController.h"
#include "account/KXLoginRegisterSetPasswordViewController.h"
#include "account/KXLoginViewController.h"
#include "account/KXTextField.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXPlainButton.h"

#include <QPointer>
#include <functional>

// Told once the screen is done (a QObject implementing it, held weakly).
class KXStartRegisterDelegate {
  public:
    virtual ~KXStartRegisterDelegate() = default;
    virtual void didFinishRegister() = 0;
};

class KXStartVCRegistViewController : public BaseViewController,
                                      public KXLogin3rdControllerProtocol,
                                      public KXAccountManagerDelegate,
                                      public KXLoginViewControllerProtocol,
                                      public KXGuessLikeDelegate,
                                      public KXLoginRegisterSetPasswordViewControllerDelegate {
    Q_OBJECT
  public:
    // Taps on "注册" closer together than this start one check.
    static constexpr int kCheckDelayMs = 200;

    explicit KXStartVCRegistViewController(QObject* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    // The start screen's didFinishRegister.
    void setDidFinishRegister(std::function<void()> done) { m_done = std::move(done); }

    ImageView* bkgView() const { return m_bkg; }
    Button* rightJumpBtn() const { return m_rightJump; }
    Button* skipButton() const { return m_rightJump; }
    ImageView* titleIconView() const { return m_titleIcon; }
    ImageView* personView() const { return m_person; }
    KXTextField* textFeild() const { return m_field; }
    KXPlainButton* registBtn() const { return m_register; }
    KXPlainButton* goLoginBtn() const { return m_goLogin; }
    ImageView* textFiledLeftView() const { return m_fieldIcon; }
    KXLogin3rdController* login3rdController() const { return m_login3rd; }
    QList<Button*> buttons() const;
    bool isCheckingPhone() const { return m_checking; }

    void onRegistBtn();
    void phoneRegistedJudge();
    void setUpHaveRegisteAlert();
    void onGoLoginBtn();
    // Browse without an account.
    void onRightJumpBtn();
    void skip() { onRightJumpBtn(); }
    void tapBack();

    void login3rdControllerProtocoltap3rdBtn(Button* button, const QList<Button*>& buttons) override;
    void didLoginWith3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                     const std::optional<KXError>& error) override;
    void userLoginSuccessWith(const QString& identifier) override;
    void didChoosedGuessLike() override;
    void didRegister() override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeBrowseButton(const QRectF& frame);
    void layoutViews();
    bool isRootOfStack() const;
    void finish();
    void dismissAndFinish();
    void pushLogin(const QString& phone);
    void setButtonsEnabled(bool enabled);

    QPointer<QObject> m_delegate;
    std::function<void()> m_done;
    QPointer<ImageView> m_bkg;
    QPointer<Button> m_rightJump;
    QPointer<ImageView> m_titleIcon;
    QPointer<ImageView> m_person;
    QPointer<KXTextField> m_field;
    QPointer<KXPlainButton> m_register;
    QPointer<KXPlainButton> m_goLogin;
    QPointer<ImageView> m_fieldIcon;
    QPointer<KXLogin3rdController> m_login3rd;
    QList<QPointer<Button>> m_buttons;
    int m_pendingCheck = 0;
    bool m_checking = false;
    bool m_finished = false;
};
