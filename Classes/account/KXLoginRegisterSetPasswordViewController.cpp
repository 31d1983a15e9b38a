/*
 * Adapts the shared code-and-password screen for phone registration by supplying its titles,
 * showing the navigation bar, hiding the progress HUD before a code request and showing request
 * failures as alerts. On submit it becomes the shared account manager's delegate and sends it the
 * phone number, password, code and device details. A successful result pushes the follow
 * suggestions screen. When the suggestions are done, this screen reports didRegister to its own
 * weakly held delegate.
 */
#include "account/KXLoginRegisterSetPasswordViewController.h"

#include "account/KXAccountScreens.h"
#include "core/Device.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "ui/NavigationController.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

KXLoginRegisterSetPasswordViewController::KXLoginRegisterSetPasswordViewController(QObject* parent)
    : KXCodePasswordViewController(parent) {}

void KXLoginRegisterSetPasswordViewController::viewDidLoad() {
    // The base class sets up the screen first; only then is the bar styled and shown.
    KXCodePasswordViewController::viewDidLoad();
    KXNavigationBarStyle::configNavigationBar(this);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
}

QString KXLoginRegisterSetPasswordViewController::screenTitle() const {
    return KXLocalizedString("Register");
}

QString KXLoginRegisterSetPasswordViewController::buttonTitle() const {
    return KXLocalizedString("Register");
}

void KXLoginRegisterSetPasswordViewController::willRequestCode() {
    KXProgressHUD::hide();
}

void KXLoginRegisterSetPasswordViewController::showCodeRequestFailure(const QString& text) {
    KXProgressHUD::showAlertMessage(text);
}

void KXLoginRegisterSetPasswordViewController::submit(const QString& code, const QString& password) {
    // The language sent is the first preferred language in lower case, or "en" when the list is
    // empty.
    const QStringList languages = Device::preferredLanguages();
    const QVariantMap installInfo{{QStringLiteral("device_brand"), QStringLiteral("apple")},
                                  {QStringLiteral("device_token"), Settings::getInstallToken()},
                                  {QStringLiteral("device_type"), QStringLiteral("1")},
                                  {QStringLiteral("device_model"), Device::name()},
                                  {QStringLiteral("language"),
                                   languages.isEmpty() ? QStringLiteral("en") : languages.first().toLower()}};
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.setDelegate(this);
    manager.registerWithPhone(phoneNumber(), password, code, installInfo);
}

void KXLoginRegisterSetPasswordViewController::didLoginWith3rdPartyAccount(
    KXAccountManager*, const QString&, bool succeeded, const std::optional<KXError>& error) {
    // The waiting state and the HUD are cleared before either outcome, so a failure does not leave
    // the screen blocked.
    setWaiting(false);
    KXProgressHUD::hide();
    if (!succeeded) {
        KXProgressHUD::showErrorWithMessage(KXAccountScreens::failureText(error));
        return;
    }
    KXAccountScreens::recordSignIn(false);
    // The suggestions screen is deleted immediately if there is no navigation controller to push
    // it onto.
    auto* suggestions = new KXGuessLikeController();
    suggestions->setDelegate(this);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(suggestions, true);
    else
        delete suggestions;
}

void KXLoginRegisterSetPasswordViewController::didChoosedGuessLike() {
    KXUtil::clickEvent(QStringLiteral("UM_REGISTER_PHONEREGISTER_S"));
    // The delegate is held weakly, so the call is skipped if it is gone or does not implement the
    // delegate interface.
    if (auto* delegate = dynamic_cast<KXLoginRegisterSetPasswordViewControllerDelegate*>(m_delegate.data()))
        delegate->didRegister();
}
