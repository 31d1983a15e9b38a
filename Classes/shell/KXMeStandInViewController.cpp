#include "shell/KXMeStandInViewController.h"

#include "account/KXLoginViewController.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "social/KXMessageManager.h"
#include "store/JSUserProfile.h"
#include "ui/Storyboard.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"

#include <QLayout>

KXMeStandInViewController::KXMeStandInViewController(QObject* parent)
    : KXStandInViewController(QStringLiteral("Me"), parent) {}

void KXMeStandInViewController::viewDidLoad() {
    KXStandInViewController::viewDidLoad();
    // Each button is parented to the view. When the view has a layout, which the base viewDidLoad
    // sets up, the button is appended to it after the title label, so the buttons stack below it
    // in creation order.
    auto button = [this](const QString& name, const QString& title) {
        auto* made = new KXPlainButton(title, view());
        made->setObjectName(name);
        made->setTitleFont(KXStyle::kLightFont, 16);
        made->setTitleColor(Qt::white);
        made->setBackgroundColor(KXStyle::confirmColor());
        made->setCornerRadius(5);
        made->setContentInsets(QMargins(20, 8, 20, 8));
        if (view()->layout())
            view()->layout()->addWidget(made);
        return made;
    };
    m_mail = button(QStringLiteral("mailButton"), KXLocalizedString("Message"));
    m_ownPage = button(QStringLiteral("ownPageButton"), KXLocalizedString("My page"));
    connect(m_mail, &QAbstractButton::clicked, this, [this] { openMessages(); });
    connect(m_ownPage, &QAbstractButton::clicked, this, [this] { openOwnPage(); });
    // The observer reruns updateMailTitle on every UpdateBadge post, so the unread count changes
    // while the screen is showing, not only when it appears.
    NotificationCenter::defaultCenter().addObserver(this, KXFoundationNotification::UpdateBadge,
                                                    [this](const auto&) { updateMailTitle(); });
}

void KXMeStandInViewController::viewWillAppear(bool animated) {
    KXStandInViewController::viewWillAppear(animated);
    updateMailTitle();
}

void KXMeStandInViewController::updateMailTitle() {
    // Returns quietly while the mail button has not been built yet.
    if (!m_mail)
        return;
    const qint64 unread = KXMessageManager::getTotalMessageUnreadNumber();
    // With 3 unread the title reads "Message (3)", with the localized word first. A total of zero,
    // or below zero, shows the plain word.
    m_mail->setText(unread > 0 ? QStringLiteral("%1 (%2)").arg(KXLocalizedString("Message")).arg(unread)
                               : KXLocalizedString("Message"));
}

// Returns true when it had to present the sign-in screen, animated and wrapped in a navigation
// controller, which tells the caller to skip its segue. When signed in it returns false and
// presents nothing.
bool KXMeStandInViewController::signInFirst() {
    if (Settings::isLogin())
        return false;
    presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
    return true;
}

void KXMeStandInViewController::openMessages() {
    if (!signInFirst())
        performSegue(KXScreenIds::kSegueMessageListSegue, m_mail);
}

void KXMeStandInViewController::openOwnPage() {
    if (!signInFirst())
        performSegue(KXScreenIds::kSegueSomeoneSegue, m_ownPage);
}

void KXMeStandInViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    KXStandInViewController::prepareForSegue(segue, sender);
    // Only the own-page segue gets data.
    if (segue.identifier() != KXScreenIds::kSegueSomeoneSegue)
        return;
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    // The id is 0 when there is no stored profile or the profile carries no user id.
    KXScreenHandoff::handOff(segue.destinationViewController(), &KXUserReceiver::setUserId,
                             profile ? profile->user_id.value_or(0) : 0);
}
