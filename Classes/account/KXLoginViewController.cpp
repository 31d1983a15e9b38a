/*
 * Runs the phone-and-password form, the social-platform buttons, forgotten-password and
 * registration for the sign-in screen. Both sign-in paths set this screen as the shared account
 * manager's delegate and set m_signingIn, which blocks repeat taps. The only manager result
 * handled here is didLoginWith3rdPartyAccount, which clears that flag. On success the screen
 * records the sign-in and may first push follow suggestions after a first social sign-in. It then
 * dismisses itself and tells its weakly held delegate the stored identifier once the dismissal
 * finishes.
 */
#include "account/KXLoginViewController.h"

#include "account/KXAccountScreens.h"
#include "account/KXLoginFieldEdit.h"
#include "account/KXStartVCRegistViewController.h"
#include "account/KXTextField.h"
#include "core/Localization.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QAbstractButton>
#include <QPalette>

namespace {

const QString kLoginBackName = QStringLiteral("loginBack");

} // namespace

KXLoginViewController::KXLoginViewController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("Login"));
}

void KXLoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    m_helper = new KXLoginHelper(view(), this);
    m_helper->setDeleage(this);
    // Read once here, so setIsFromStartVC must be called before the view loads. The flag is reset
    // right after, and later reads return false.
    m_showsRegister = !m_isFromStartVC;
    setNav();
    m_isFromStartVC = false;
    KXAccountScreens::endEditingOnTap(view());
}

void KXLoginViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Runs again on every appearance because pushed screens can restyle the bar. The isEmpty check
    // stops the bar items from being added twice.
    setNav();
}

void KXLoginViewController::setNav() {
    NavigationItem* item = navigationItem();
    if (item->leftBarButtonItems().isEmpty()) {
        item->setLeftBarButtonItem(KXAccountScreens::backItem(kLoginBackName, [this] { tapBack(); }));
        if (m_showsRegister) {
            auto* registerItem = new BarButtonItem(KXLocalizedString("Register"), [this] { onRegister(); });
            registerItem->setObjectName(QStringLiteral("loginRegister"));
            item->setRightBarButtonItem(registerItem);
        }
    }
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    navigation->setNavigationBarHidden(false, true);
    KXNavigationBarStyle::configNavigationBar(this);
    navigation->navigationBar()->setTitleTextAttributes(
        Fonts::font(QStringLiteral("HelveticaNeue-Medium"), KXNavigationBarStyle::kTitleFontSize), Qt::white);
}

QAbstractButton* KXLoginViewController::closeButton() const {
    NavigationController* navigation = navigationController();
    if (!navigation || !navigation->isViewLoaded())
        return nullptr;
    // Finds the back button by the object name given to it in setNav; the result is null until the
    // navigation controller's view has loaded.
    return navigation->navigationBar()->findChild<QAbstractButton*>(kLoginBackName);
}

// A screen pushed onto another stack pops back. As the root of its own stack, it dismisses
// everything and reports a cancel after the dismissal. The delegate is copied into a QPointer so
// the callback does not touch this screen.
void KXLoginViewController::tapBack() {
    NavigationController* navigation = navigationController();
    if (navigation && !navigation->viewControllers().isEmpty() &&
        navigation->viewControllers().first() != this) {
        navigation->popViewController(true);
        return;
    }
    QPointer<QObject> delegate = m_delegate;
    dismissViewController(true, [delegate] {
        if (auto* d = dynamic_cast<KXLoginViewControllerProtocol*>(delegate.data()))
            d->userLoginCancel();
    });
}

void KXLoginViewController::onRegister() {
    auto* registration = new KXStartVCRegistViewController();
    registration->setTitle(KXLocalizedString("注册"));
    // With no navigation controller to take it, the unowned controller is deleted rather than
    // leaked.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(registration, true);
    else
        delete registration;
}

void KXLoginViewController::loginHelperProtocolTapLoginBtn(QAbstractButton* button) {
    phoneRegistedJudge(button);
}

// Fields are trimmed before the checks, so whitespace alone counts as empty. The phone is checked
// first, so only one message shows at a time.
void KXLoginViewController::phoneRegistedJudge(QAbstractButton*) {
    // A second tap while the first sign-in runs sends nothing.
    if (m_signingIn)
        return;
    KXUtil::clickEvent(QStringLiteral("UM_REGISTE"));
    m_helper->resignFields();
    const QString phone = KXLoginFieldEdit::trimWhite(m_helper->phoneNumtextFeild()->text());
    const QString password = KXLoginFieldEdit::trimWhite(m_helper->passWordtextFeild()->text());
    if (phone.isEmpty()) {
        KXProgressHUD::showAlertMessage(KXLocalizedString("User should be not empty."));
        return;
    }
    if (password.isEmpty()) {
        KXProgressHUD::showAlertMessage(KXLocalizedString("Password should be not empty."));
        return;
    }
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.setDelegate(this);
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("Login..."));
    // Set before the call, so a result delivered during the call still finds the flag set and
    // clears it.
    m_signingIn = true;
    manager.loginWithUserName(phone, password);
}

void KXLoginViewController::login3rdControllerProtocoltap3rdBtn(Button* button) {
    if (m_signingIn || !button)
        return;
    // The tag only picks the analytics event; an unknown tag still signs in with whatever platform
    // name the manager derives from it.
    switch (button->tag()) {
    case KXLogin3rdController::kWechatTag:
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_WECHAT"));
        break;
    case KXLogin3rdController::kQQTag:
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_QQ"));
        break;
    case KXLogin3rdController::kWeiboTag:
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_SINA"));
        break;
    default:
        break;
    }
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.setDelegate(this);
    m_signingIn = true;
    KXProgressHUD::show();
    manager.loginWith3rdPartyAccount(KXAccountManager::platformNameFromShareType(button->tag()), true);
}

void KXLoginViewController::loginHelperProtocolTapForgetPassWordBtn(QAbstractButton*) {
    KXUtil::clickEvent(QStringLiteral("UM_FORGET_PASS"));
    m_helper->resignFields();
    auto* forgot = new KXLoginForgotPasswordViewController();
    forgot->setDelegate(this);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(forgot, true);
    else
        delete forgot;
}

void KXLoginViewController::forgotPasswordController(KXLoginForgotPasswordViewController*,
                                                     bool resetAndLogin) {
    // True means the reset has already signed the user in, so the whole screen closes. Otherwise
    // the stack pops back to this form.
    if (resetAndLogin) {
        loginSuccessNavigation();
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popToViewController(this, true);
}

void KXLoginViewController::didLoginWith3rdPartyAccount(KXAccountManager*, const QString& platformName,
                                                        bool succeeded, const std::optional<KXError>& error) {
    m_signingIn = false;
    if (!succeeded) {
        KXProgressHUD::showErrorWithMessage(KXAccountScreens::failureText(error));
        return;
    }
    KXProgressHUD::hide();
    KXAccountScreens::recordSignIn(true);
    // When the suggestions screen is pushed, closing waits for didChoosedGuessLike; if the push
    // does not happen, the screen closes now.
    if (platformName == KXSNSPlatformName::FirstLogin && KXAccountScreens::pushFollowSuggestions(this, this))
        return;
    loginSuccessNavigation();
}

void KXLoginViewController::didChoosedGuessLike() {
    loginSuccessNavigation();
}

void KXLoginViewController::loginSuccessNavigation() {
    // Copies of the delegate and identifier are captured, so the completion does not depend on
    // this screen after it closes.
    QPointer<QObject> delegate = m_delegate;
    const QString identifier = m_identifier;
    dismissViewController(true, [delegate, identifier] {
        if (auto* d = dynamic_cast<KXLoginViewControllerProtocol*>(delegate.data()))
            d->userLoginSuccessWith(identifier);
    });
}
