/*
 * Handles sign-in prompts through one shared instance. checkLoginAndPopup returns true when the
 * user is already signed in, and otherwise shows a popup of social-platform buttons that is built
 * once and kept for later prompts. A tap on one of those buttons starts a third-party sign-in
 * through the shared account manager, with this object as the manager's delegate. On success it
 * stores the user id and login flag, posts the profile and login notifications, hides the popup
 * and tells the delegate, cast to KXLoginSuteProtocol.
 */
#include "account/KXLoginSute.h"

#include "account/KXAccountNotifications.h"
#include "account/KXAccountScreens.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "services/AppServices.h"
#include "services/ShareClient.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QAbstractButton>

KXLoginSute* KXLoginSute::sharedInstance() {
    // The instance is parented to the application object and tracked by a QPointer, so a new one
    // is created if it has been deleted. The shared instance has no delegate.
    static QPointer<KXLoginSute> shared;
    if (!shared)
        shared = new KXLoginSute(nullptr, QCoreApplication::instance());
    return shared;
}

KXLoginSute::KXLoginSute(QObject* delegate, QObject* parent) : QObject(parent), m_delegate(delegate) {}

KXLoginSute::~KXLoginSute() {
    // The popup is this object's: it goes with it.
    if (m_popup)
        delete m_popup.data();
}

bool KXLoginSute::checkLoginAndPopup() {
    if (Settings::isLogin())
        return true;
    popupView()->popup();
    return false;
}

QList<QAbstractButton*> KXLoginSute::generateLoginList() {
    ShareClient& client = AppServices::shareClient();
    // Each entry pairs a picture name with a platform tag that handle3rdPartyLogin hands to the
    // account manager. WeChat is added only when its app is installed. It is followed by QQ and
    // Weibo for country code CN, or by Facebook and Twitter otherwise, so the list holds two or
    // three buttons.
    QList<std::pair<const char*, int>> platforms;
    if (client.isInstalled(SharePlatform::WechatSession))
        platforms.append({"WechatButton", 22});
    if (Settings::getCountryCode() == QLatin1String("CN")) {
        platforms.append({"QQButton", 6});
        platforms.append({"WeiboButton", 1});
    } else {
        platforms.append({"FacebookButton", 10});
        platforms.append({"TwitterButton", 11});
    }
    QList<QAbstractButton*> buttons;
    for (const auto& [picture, tag] : platforms) {
        auto* button = new Button(Button::Type::Custom);
        const QImage image = KXAppImage::named(QString::fromLatin1(picture));
        button->setImage(image);
        button->setTag(tag);
        button->setObjectName(QString::fromLatin1(picture));
        // A button whose picture fails to load falls back to 50×50.
        button->resize(image.isNull() ? QSize(50, 50) : image.size());
        // The click handler checks the guarded pointer before it uses the button.
        QPointer<Button> guard(button);
        connect(button, &QAbstractButton::clicked, this, [this, guard] {
            if (guard)
                handle3rdPartyLogin(guard);
        });
        buttons.append(button);
    }
    return buttons;
}

KXPopupView* KXLoginSute::popupView() {
    if (!m_popup) {
        // The popup is built only while m_popup is empty, so each later prompt reuses the same
        // buttons.
        m_popup = KXPopupView::initWithButtons(generateLoginList(), KXLocalizedString("Please sign in:"));
        m_popup->setDelegate(this);
        m_popup->setAtomic(true);
        // Kept for the next check: this object owns it.
        m_popup->setAutoDelete(false);
        // The sheet's own CANCEL dismisses it as the backdrop does.
        if (auto* cancel = m_popup->findChild<QAbstractButton*>(QStringLiteral("popupSheetCancel")))
            connect(cancel, &QAbstractButton::clicked, this, [this] { popupViewDidCancel(m_popup); });
    }
    return m_popup;
}

void KXLoginSute::handle3rdPartyLogin(Button* button) {
    // m_signingIn blocks further taps until the manager reports back, since only
    // didLoginWith3rdPartyAccount clears it.
    if (m_signingIn || !button)
        return;
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.setDelegate(this);
    m_signingIn = true;
    manager.loginWith3rdPartyAccount(KXAccountManager::platformNameFromShareType(button->tag()), true);
}

void KXLoginSute::popupViewDidCancel(KXPopupView*) {
    if (auto* delegate = dynamic_cast<KXLoginSuteProtocol*>(m_delegate.data()))
        delegate->userLoginCancel();
}

void KXLoginSute::didLoginWith3rdPartyAccount(KXAccountManager* manager, const QString&, bool succeeded,
                                              const std::optional<KXError>& error) {
    // The flag is cleared before either outcome, so a failed attempt can be retried.
    m_signingIn = false;
    if (!succeeded) {
        KXUtil::showAlertToastWithMessage(KXAccountScreens::failureText(error));
        if (m_popup)
            m_popup->hideAndStopIndicator();
        if (auto* delegate = dynamic_cast<KXLoginSuteProtocol*>(m_delegate.data()))
            delegate->userLoginFailedWithError(error.value_or(
                KXError(KXAccountManager::kErrorDomain, 0, KXLocalizedString("Login Failed"))));
        return;
    }
    KXUtil::showAlertToastWithMessage(KXLocalizedString("Login success"));
    // The user id falls back to 0 when the profile has none. The id and the login flag are stored
    // before the notifications are posted.
    Settings::setUserId(manager->currentUserInfo()->detailProfile()->user_id.value_or(0));
    Settings::setLogin(true);
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
    NotificationCenter::defaultCenter().post(KXAccountNotification::Login);
    manager->getPurchasedList();
    if (m_popup)
        m_popup->hideAndStopIndicator();
    if (auto* delegate = dynamic_cast<KXLoginSuteProtocol*>(m_delegate.data()))
        delegate->userLoginSuccess();
}
