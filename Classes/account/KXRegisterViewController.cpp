/*
 * Runs the username-and-password registration screen with a confirm field, a register button and a
 * terms link. onRegister checks the trimmed fields, covers the window with a dimmed mask and
 * spinner, and asks the shared account manager to register. m_registering blocks repeat taps in
 * the meantime. The answer comes back through didLoginWith3rdPartyAccount, which removes the mask
 * and either shows a toast or records the sign-in and closes. On success it reports an empty
 * identifier to a delegate of the sign-in screen's protocol.
 */
#include "account/KXRegisterViewController.h"

#include "account/KXAccountScreens.h"
#include "account/KXLoginFieldEdit.h"
#include "account/KXLoginViewController.h"
#include "account/KXTextField.h"
#include "core/AppConfig.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "services/ServiceKeys.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"

#include <QPalette>

KXRegisterViewController::KXRegisterViewController(QObject* parent) : BaseViewController(parent) {}

// Takes the configured "app/termsUrl", or the website's "terms.html" by default, and passes it
// through the system-language site lookup.
QString KXRegisterViewController::termsAddress() {
    return KXUtil::getSystemLanguageSite(AppConfig::value(
        QStringLiteral("app/termsUrl"), ServiceKeys::websiteUrl() + QStringLiteral("terms.html")));
}

void KXRegisterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("Register"));
    QWidget* root = view();
    // Frames are fixed from the view width at load time. The 44-point fields start at y 40, 90 and
    // 140, leaving 6-point gaps, and the button spans the width minus 40 points on each side.
    const double w = root->width();
    const auto field = [root, w](const QString& placeholder, double top, const QString& name) {
        auto* f = new KXTextField(root);
        f->setObjectName(name);
        f->setPlaceholderText(placeholder);
        // A thin line along the bottom, as wide as the screen's view.
        f->setBottomLine(0.4, KXStyle::greyText());
        KXModalHost::setFrame(f, QRectF(0, top, w, 44));
        f->show();
        return f;
    };
    m_user = field(KXLocalizedString("Mail/Username"), 40, QStringLiteral("registerUser"));
    m_password = field(KXLocalizedString("Type Your Password"), 90, QStringLiteral("registerPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm = field(KXLocalizedString("Type Your Password Again"), 140, QStringLiteral("registerConfirm"));
    m_confirm->setEchoMode(QLineEdit::Password);
    // Return moves focus to the next field, and on the last field it drops focus.
    connect(m_user, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { m_confirm->setFocus(); });
    connect(m_confirm, &QLineEdit::returnPressed, this, [this] { m_confirm->clearFocus(); });

    m_register = new KXPlainButton(title(), root);
    m_register->setObjectName(QStringLiteral("oldRegisterButton"));
    m_register->setTitleFont(KXStyle::kLightFont, 15);
    m_register->setBorder(0.5, KXStyle::greyText());
    m_register->setCornerRadius(3);
    KXModalHost::setFrame(m_register, QRectF(40, 210, w - 80, 44));
    connect(m_register, &QAbstractButton::clicked, this, [this] { onRegister(); });
    m_terms = new KXPlainButton(KXLocalizedString("RegisterTerms"), root);
    m_terms->setObjectName(QStringLiteral("termsButton"));
    m_terms->setTitleFont(KXStyle::kLightFont, 12);
    m_terms->setTitleColor(KXStyle::greyText());
    m_terms->sizeToFit();
    KXModalHost::setFrame(m_terms,
                          QRectF((w - m_terms->width()) / 2, 270, m_terms->width(), m_terms->height()));
    connect(m_terms, &QAbstractButton::clicked, this, [this] { onTerms(); });
    m_register->show();
    m_terms->show();
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("registerBack"), [this] { onBack(); }));
    KXAccountScreens::endEditingOnTap(root);
}

void KXRegisterViewController::onRegister() {
    // One registration at a time.
    if (m_registering)
        return;
    // Clears focus on all three fields so no field is still being edited when the values are read.
    for (KXTextField* f : {m_user.data(), m_password.data(), m_confirm.data()})
        f->clearFocus();
    const QString user = KXLoginFieldEdit::trimWhite(m_user->text());
    const QString password = KXLoginFieldEdit::trimWhite(m_password->text());
    const QString confirm = KXLoginFieldEdit::trimWhite(m_confirm->text());
    // The first failing check wins. For example, user "a", password "x" and confirm "y" gives
    // "Passwords are not the same."; the comparison uses the trimmed values.
    const char* failure = nullptr;
    if (user.isEmpty())
        failure = "User should be not empty.";
    else if (password.isEmpty())
        failure = "Password should be not empty.";
    else if (confirm.isEmpty())
        failure = "Confirm password should be not empty.";
    else if (confirm != password)
        failure = "Passwords are not the same.";
    if (failure) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString(failure), QStringLiteral("Validation"));
        return;
    }
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.setDelegate(this);
    m_registering = true;
    // A dimmed mask with a spinner over the window while the manager works.
    if (QWidget* window = KXModalHost::keyWindow()) {
        m_mask = new QWidget(window);
        m_mask->setObjectName(QStringLiteral("registerMask"));
        m_mask->setAutoFillBackground(true);
        QPalette palette = m_mask->palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 0, 77));
        m_mask->setPalette(palette);
        m_mask->setGeometry(window->rect());
        m_indicator = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, m_mask);
        m_indicator->move((m_mask->width() - m_indicator->width()) / 2,
                          (m_mask->height() - m_indicator->height()) / 2);
        m_indicator->startAnimating();
        m_mask->show();
        m_mask->raise();
    }
    manager.registerWithUserName(user, password);
}

// The spinner is a child of the mask and goes with it. The pointer is cleared so a second call
// does nothing.
void KXRegisterViewController::removeMask() {
    if (m_indicator)
        m_indicator->stopAnimating();
    if (m_mask)
        m_mask->deleteLater();
    m_mask = nullptr;
}

void KXRegisterViewController::didLoginWith3rdPartyAccount(KXAccountManager*, const QString&, bool succeeded,
                                                           const std::optional<KXError>& error) {
    m_registering = false;
    removeMask();
    if (!succeeded) {
        KXLog("[KXRegisterViewController manager:didLoginWith3rdPartyAccount:] %@",
              error ? error->localizedDescription : QString());
        // A rejected-name error gets its own message; any other failure uses the manager's text or
        // falls back to "Register Failed".
        if (error && error->code == kRejectedName)
            KXUtil::showAlertToastWithMessage(KXLocalizedString("You can't add special characters in it."),
                                              QStringLiteral("userInvaild"));
        else
            KXUtil::showAlertToastWithMessage(KXAccountScreens::failureText(error, "Register Failed"));
        return;
    }
    KXLog("[KXRegisterViewController manager:didLoginWith3rdPartyAccount:] registered");
    KXAccountScreens::recordSignIn(false);
    QPointer<QObject> delegate = m_delegate;
    const auto tell = [delegate] {
        if (auto* d = dynamic_cast<KXLoginViewControllerProtocol*>(delegate.data()))
            d->userLoginSuccessWith(QString());
    };
    NavigationController* navigation = navigationController();
    // With fewer than three screens on the stack, the whole presentation is dismissed and the
    // delegate is told afterwards. With [A, B, register], the delegate is told first and the stack
    // pops to A.
    if (!navigation || navigation->viewControllers().size() < 3) {
        dismissViewController(true, tell);
        return;
    }
    tell();
    navigation->popToRootViewController(true);
}

void KXRegisterViewController::onTerms() {
    // Returns quietly if the storyboard has no such page. The page is deleted if there is no
    // navigation controller to push it onto.
    ViewController* page = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kWebViewController);
    if (!page)
        return;
    KXScreenHandoff::handOff(page, &KXWebPageReceiver::setUrlString, termsAddress());
    page->setTitle(KXLocalizedString("Terms & Privacy"));
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

void KXRegisterViewController::onBack() {
    NavigationController* navigation = navigationController();
    // As the root, or outside a navigation controller, the screen dismisses itself; otherwise it
    // pops one level.
    if (!navigation || navigation->viewControllers().size() < 2) {
        dismissViewController(true);
        return;
    }
    navigation->popViewController(true);
}
