/*
 * Builds the older sign-in form in code. loadView gives a screen-sized root whose layout handler
 * re-runs layoutByHeight; viewDidLoad creates the fields, buttons, market-dependent social buttons
 * and bar items. A login tap is debounced through AnimationClock before login validates the fields
 * and hands them to the shared KXAccountManager with this screen as delegate; a social button goes
 * to loginWith3rdPartyAccount instead. m_signingIn is set before each request and cleared in
 * didLoginWith3rdPartyAccount, blocking a second one meanwhile. On success the screen pops or
 * dismisses toward its delegate and tells it; leaving any other way reports a cancel at most once.
 */
#include "account/LoginViewController.h"

#include "account/KXAccountScreens.h"
#include "account/KXLoginFieldEdit.h"
#include "account/KXLoginForgotPasswordViewController.h"
#include "account/KXTextField.h"
#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "services/AppServices.h"
#include "services/ShareClient.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QLineEdit>

LoginViewController::LoginViewController(QObject* parent) : BaseViewController(parent) {}

LoginViewController* LoginViewController::LoginViewWithIdentifier(const QString& identifier,
                                                                  QObject* delegate) {
    // qobject_cast gives null both when the storyboard returns nothing and when the scene is
    // another class, so either case reaches the caller as null.
    auto* screen = qobject_cast<LoginViewController*>(KXUtil::getViewControllerFromStoryboard(
        KXScreenIds::kMainStoryboard, KXScreenIds::kLoginViewControllerScene));
    if (!screen)
        return nullptr;
    screen->setDelegate(delegate);
    screen->setIdentifier(identifier);
    return screen;
}

void LoginViewController::loadView() {
    auto* root = new LayoutView;
    root->resize(Screen::size());
    // The handler can fire before viewDidLoad has built anything; layoutByHeight returns early
    // until m_background is set, so such a pass does nothing.
    root->setLayoutHandler([this] { layoutByHeight(); });
    setView(root);
}

void LoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* root = view();
    // Every horizontal frame below derives from this width: with w = 375 the 75-wide logo sits at
    // x = 150, and each field and the login button span x = 40 to 335 (w - 80 = 295 wide).
    const double w = root->width();
    ImageView* background = KXAccountScreens::pictureView(QStringLiteral("bgima"), root);
    background->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_background = background;
    ImageView* logo = KXAccountScreens::pictureView(QStringLiteral("fontLogo"), root);
    KXModalHost::setFrame(logo, QRectF((w - 75) / 2, 84, 75, 75));
    QLabel* slogan = KXAccountScreens::plainLabel(KXLocalizedString("让漫画更好玩"), 20, Qt::white, root);
    slogan->setFont(Fonts::boldSystemFont(20));
    slogan->setAlignment(Qt::AlignCenter);
    KXModalHost::setFrame(slogan, QRectF(0, 160, w, 40));

    setTitle(KXLocalizedString("Login"));
    m_user = new KXTextField(root);
    m_user->setObjectName(QStringLiteral("userField"));
    m_user->setFieldBackground(Qt::white);
    // m_isMailLog is read only while the view loads (placeholder, keyboard hints, mail button,
    // Register item), so it must be set before the view is first shown, as handleLogin does.
    m_user->setPlaceholderText(m_isMailLog ? KXLocalizedString("Mail/Username")
                                           : KXLocalizedString("Phone number"));
    // The phone variant limits the keyboard to dialable characters; the mail variant keeps the
    // default so addresses can be typed.
    if (!m_isMailLog)
        m_user->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    KXModalHost::setFrame(m_user, QRectF(40, 210, w - 80, 36));
    m_password = new KXTextField(root);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setFieldBackground(Qt::white);
    m_password->setPlaceholderText(KXLocalizedString("Type Your Password"));
    m_password->setEchoMode(QLineEdit::Password);
    KXModalHost::setFrame(m_password, QRectF(40, 256, w - 80, 36));
    // Return in the user field moves focus to the password; Return in the password field only
    // drops focus and does not submit.
    connect(m_user, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { m_password->clearFocus(); });

    // The button's title comes from title(), which is why setTitle runs first above.
    m_login = KXAccountScreens::filledButton(title(), QColor(QStringLiteral("#0099ff")), "Helvetica-Bold", 16,
                                             0, root);
    m_login->setObjectName(QStringLiteral("oldLoginButton"));
    KXModalHost::setFrame(m_login, QRectF(40, 306, w - 80, 44));
    connect(m_login, &QAbstractButton::clicked, this, [this] { onLogin(); });
    m_forgot = new KXPlainButton(KXLocalizedString("Forgot password?"), root);
    m_forgot->setObjectName(QStringLiteral("oldForgotButton"));
    m_forgot->setTitleFont("HelveticaNeue-Light", 13);
    m_forgot->setTitleColor(Qt::white);
    m_forgot->sizeToFit();
    // Right-aligned to the fields' right edge after sizeToFit: with w = 375 and a 110-wide button,
    // x = 375 - 40 - 110 = 225.
    KXModalHost::setFrame(m_forgot,
                          QRectF(w - 40 - m_forgot->width(), 360, m_forgot->width(), m_forgot->height()));
    connect(m_forgot, &QAbstractButton::clicked, this, [this] { onForgotPassword(); });
    // Only the phone variant offers the switch to the mail variant, left-aligned on the same row
    // as the forgot button.
    if (!m_isMailLog) {
        auto* mail = new KXPlainButton(KXLocalizedString("Mail/Username"), root);
        mail->setObjectName(QStringLiteral("mailLoginButton"));
        mail->setTitleFont("HelveticaNeue-Light", 13);
        mail->setTitleColor(Qt::white);
        mail->sizeToFit();
        KXModalHost::setFrame(mail, QRectF(40, 360, mail->width(), mail->height()));
        connect(mail, &QAbstractButton::clicked, this, [this] { handleLogin(); });
    }
    m_brand = KXAccountScreens::pictureView(QStringLiteral("tessel_title"), root);

    // The social buttons of the market, spread evenly across the view at 70 % of its height.
    QList<std::pair<const char*, int>> platforms;
    // The WeChat button appears only when that app is installed; QQ and Weibo appear only when the
    // country code is "CN", so the list can be empty.
    if (AppServices::shareClient().isInstalled(SharePlatform::WechatSession))
        platforms.append({"WechatButton", 22});
    if (Settings::getCountryCode() == QLatin1String("CN")) {
        platforms.append({"QQButton", 6});
        platforms.append({"WeiboButton", 1});
    }
    const int n = int(platforms.size());
    for (int i = 0; i < n; ++i) {
        auto* button = new Button(Button::Type::Custom, root);
        const QImage image = KXAppImage::named(QString::fromLatin1(platforms[i].first));
        button->setImage(image);
        // The tag is the share type later passed to platformNameFromShareType and compared as text
        // in handle3rdPartyLogin.
        button->setTag(platforms[i].second);
        button->setObjectName(QString::fromLatin1(platforms[i].first));
        // A missing image falls back to a 44 by 44 button so it still has a tappable size.
        button->resize(image.isNull() ? QSize(44, 44) : image.size());
        // The click handler checks this weak pointer before passing the button on, so a deleted
        // button is never handed to handle3rdPartyLogin.
        QPointer<Button> guard(button);
        connect(button, &QAbstractButton::clicked, this, [this, guard] {
            if (guard)
                handle3rdPartyLogin(guard);
        });
        // Held as QPointers; buttons() skips any that have been deleted.
        m_buttons.append(button);
    }
    // Frames are set once here, before showing, and again by the root's layout handler on later
    // resizes.
    layoutByHeight();
    // Every direct child is shown explicitly, since Qt leaves a widget created under an already
    // visible parent hidden until it is shown.
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->show();
    // The full-view background is pushed under every sibling whatever their creation order, so it
    // never covers the fields or buttons.
    background->lower();

    NavigationItem* item = navigationItem();
    item->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("oldLoginBack"), [this] { onBack(); }));
    // Only the phone variant gets a Register item; the mail variant has just the back item.
    if (!m_isMailLog) {
        auto* registerItem = new BarButtonItem(KXLocalizedString("Register"), [this] { onRegister(); });
        registerItem->setObjectName(QStringLiteral("oldLoginRegister"));
        item->setRightBarButtonItem(registerItem);
    }
    KXAccountScreens::endEditingOnTap(root);
}

void LoginViewController::layoutByHeight() {
    if (!m_background)
        return; // not loaded yet
    const double w = view()->width();
    const double h = view()->height();
    KXModalHost::setFrame(m_background, QRectF(0, 0, w, h));
    // The 44 by 21 brand is centred at three quarters of the width and height.
    if (m_brand)
        KXModalHost::setFrame(m_brand, KXModalHost::centredAt(QSizeF(44, 21), QPointF(w * 0.75, h * 0.75)));
    const QList<Button*> social = buttons();
    const int n = int(social.size());
    if (n == 0)
        return;
    // Spacing uses the first button's width while each frame keeps its own size; d is half the
    // gap, so each button is centred in a slot of width w / n.
    const double bw = social.first()->width();
    // Example: w = 375, n = 3, bw = 44 gives d = (375 - 132) / 6 = 40.5 and centres at 62.5, 187.5
    // and 312.5, each slot 125 wide.
    const double d = (w - n * bw) / (2 * n);
    for (int i = 0; i < n; ++i)
        KXModalHost::setFrame(social[i],
                              KXModalHost::centredAt(QSizeF(social[i]->size()),
                                                     QPointF(bw / 2 + d + i * (bw + 2 * d), h * 0.7)));
}

// On every appearance the navigation bar is shown and restyled for this screen.
void LoginViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, animated);
        KXNavigationBarStyle::configNavigationBar(this);
    }
}

void LoginViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    NavigationController* navigation = navigationController();
    // Disappearing because another screen was pushed on top keeps this one in the stack and
    // reports nothing; being popped or dismissed counts as a cancel, which tellCancel suppresses
    // once signed in or already told.
    if (!navigation || !navigation->viewControllers().contains(this))
        tellCancel();
}

void LoginViewController::prepareForSegue(StoryboardSegue&, QObject*) {
    // This screen hands the store's context to nobody.
}

QList<Button*> LoginViewController::buttons() const {
    QList<Button*> list;
    for (const QPointer<Button>& b : m_buttons)
        if (b)
            list.append(b);
    return list;
}

void LoginViewController::onLogin() {
    // Debounce: each tap cancels the waiting timer and starts a new kLoginDelayMs (200 ms) wait,
    // so a burst of taps leads to one login; 0 means nothing waits.
    if (m_pendingLogin)
        AnimationClock::instance()->cancel(m_pendingLogin);
    m_pendingLogin = AnimationClock::after(this, kLoginDelayMs, [this] {
        // Cleared before login runs so a later tap does not try to cancel a timer that has already
        // fired.
        m_pendingLogin = 0;
        login();
    });
}

void LoginViewController::login() {
    // A second sign-in is not sent while the first waits for its answer.
    if (m_signingIn)
        return;
    // The button ignores the mouse only during this synchronous body; it is re-enabled below on
    // every path, validation failures included.
    m_login->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    KXUtil::clickEvent(QStringLiteral("UM_REGISTE"));
    m_user->clearFocus();
    m_password->clearFocus();
    const QString user = KXLoginFieldEdit::trimWhite(m_user->text());
    const QString password = KXLoginFieldEdit::trimWhite(m_password->text());
    // The user field is checked before the password, so only one toast shows per attempt.
    if (user.isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("User should be not empty."),
                                          QStringLiteral("Validation"));
    } else if (password.isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Password should be not empty."),
                                          QStringLiteral("Validation"));
    } else {
        KXAccountManager& manager = KXAccountManager::sharedManager();
        // The delegate and m_signingIn are set before the request so the manager's answer reaches
        // this screen and already finds the flag set.
        manager.setDelegate(this);
        m_signingIn = true;
        manager.loginWithUserName(user, password);
    }
    m_login->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void LoginViewController::handle3rdPartyLogin(Button* button) {
    if (m_signingIn || !button)
        return;
    // Tags other than 22, 6 and 1 record no click event but still proceed to sign in.
    const QString tag = QString::number(button->tag());
    if (tag == QLatin1String("22"))
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_WECHAT"));
    else if (tag == QLatin1String("6"))
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_QQ"));
    else if (tag == QLatin1String("1"))
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_SINA"));
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.setDelegate(this);
    // The button's tag serves as the share type from which the manager's platform name is derived.
    const QString platformName = KXAccountManager::platformNameFromShareType(button->tag());
    KXLog("[handle3rdPartyLogin] key: %@", platformName);
    m_signingIn = true;
    manager.loginWith3rdPartyAccount(platformName, true);
}

void LoginViewController::handleLogin() {
    auto* mail = qobject_cast<LoginViewController*>(KXUtil::getViewControllerFromStoryboard(
        KXScreenIds::kMainStoryboard, KXScreenIds::kLoginViewControllerScene));
    if (!mail)
        return;
    // A fresh instance of the same scene becomes the mail variant; the flag is set before it is
    // pushed so its viewDidLoad sees it, and it inherits the delegate and identifier so a success
    // still reaches the original presenter.
    mail->setIsMailLog(true);
    mail->setDelegate(m_delegate);
    mail->setIdentifier(m_identifier);
    // Without a navigation controller nothing would take the new screen, so it is deleted rather
    // than left behind.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(mail, true);
    else
        delete mail;
}

void LoginViewController::onRegister() {
    // When opened from the start screen, Register only dismisses this form; otherwise it follows
    // the phone-register segue.
    if (m_isFromStartVC) {
        dismissViewController(true);
        return;
    }
    performSegue(KXScreenIds::kSegueLoginToPhoneRegiste, this);
}

void LoginViewController::onForgotPassword() {
    KXUtil::clickEvent(QStringLiteral("UM_FORGET_PASS"));
    // The phone variant pushes the dedicated forgot-password screen, or does nothing without a
    // navigation controller; the mail variant asks for an address in an alert.
    if (!m_isMailLog) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new KXLoginForgotPasswordViewController(), true);
        return;
    }
    auto* alert = new AlertController(KXLocalizedString("Forgot Password"), QString());
    alert->addTextField([](QLineEdit* field) {
        field->setPlaceholderText(KXLocalizedString("Enter email to get password."));
    });
    // Both this screen and the alert are held weakly; OK does nothing if either is gone or the
    // alert has no text field.
    QPointer<LoginViewController> self(this);
    QPointer<AlertController> guard(alert);
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    alert->addAction(
        {KXLocalizedString("OK"), AlertAction::Style::Default, [self, guard](const AlertAction&) {
             if (!self || !guard || guard->textFields().isEmpty())
                 return;
             const QString email = guard->textFields().first()->text().trimmed();
             // An address that trims to empty gets a toast and sends no request.
             if (email.isEmpty()) {
                 KXUtil::showAlertToastWithMessage(KXLocalizedString("Type something please."));
                 return;
             }
             // The screen is passed as the request's owner; the reply body is ignored and only the
             // presence of an error decides what is shown.
             KXAPI::userForgotPasswordWithParameter(
                 {{QStringLiteral("email"), email}},
                 [](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
                     // A failure shows the error's localized text as a toast; success shows a
                     // confirmation alert with a single OK.
                     if (error) {
                         KXUtil::showAlertToastWithMessage(error->localizedDescription);
                         return;
                     }
                     KXUtil::showAlertWithCancel(
                         KXLocalizedString("An email with instructions has been sent to you."), QString(),
                         KXLocalizedString("OK"));
                 },
                 self);
         }});
    AlertController::show(alert);
}

void LoginViewController::onBack() {
    NavigationController* navigation = navigationController();
    // With more than one screen in the stack this one is popped, and viewDidDisappear reports the
    // cancel; as the root or outside a stack it reports first and then dismisses.
    if (navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewController(true);
        return;
    }
    // Told before dismissing; the later viewDidDisappear call finds m_cancelTold set and stays
    // silent.
    tellCancel();
    dismissViewController(true);
}

void LoginViewController::tellCancel() {
    // Once, and never after this screen signed the user in.
    if (m_cancelTold || m_signedIn)
        return;
    m_cancelTold = true;
    // The delegate is a weak QObject; one that does not implement LoginViewControllerProtocol, or
    // has been deleted, is simply not told, though m_cancelTold is already set.
    if (auto* d = dynamic_cast<LoginViewControllerProtocol*>(m_delegate.data()))
        d->userLoginCancel();
}

// Calls both success methods in order each time it runs; unlike tellCancel it keeps no flag of its
// own.
void LoginViewController::tellSuccess() {
    if (auto* d = dynamic_cast<LoginViewControllerProtocol*>(m_delegate.data())) {
        d->userLoginSuccess();
        d->userLoginSuccessWith(m_identifier);
    }
}

void LoginViewController::didLoginWith3rdPartyAccount(KXAccountManager*, const QString&, bool succeeded,
                                                      const std::optional<KXError>& error) {
    // Cleared on both outcomes, so after a failure the user can try again.
    m_signingIn = false;
    // A failure logs, shows the text from KXAccountScreens::failureText and leaves the screen as
    // it is.
    if (!succeeded) {
        KXLog("[KXLoginViewController manager:didLoginWith3rdPartyAccount:] Error description: %@",
              error ? error->localizedDescription : QString());
        KXUtil::showAlertToastWithMessage(KXAccountScreens::failureText(error));
        return;
    }
    // detailProfile is never null, since KXUserInfo gives an empty profile to a record without
    // one; a missing id or nickname is logged as 0 or empty.
    const auto profile = KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
    KXLog(
        "[KXLoginViewController manager:didLoginWith3rdPartyAccount:] uid = %@ nickname = %@ identifier = %@",
        profile->user_id.value_or(0), profile->nickname.value_or(QString()), m_identifier);
    // Set before leaving so the viewDidDisappear caused by popping or dismissing reports no
    // cancel.
    m_signedIn = true;
    KXAccountScreens::recordSignIn(true);
    NavigationController* navigation = navigationController();
    // With no navigation controller, or this screen alone in its stack, the whole form is
    // dismissed and success is told after the animation, only if the screen still exists then.
    if (!navigation || navigation->viewControllers().size() < 2) {
        QPointer<LoginViewController> self(this);
        dismissViewController(true, [self] {
            if (self)
                self->tellSuccess();
        });
        return;
    }
    // Otherwise the stack is unwound to the delegate, else to the delegate's parent, else to the
    // root when the delegate is not a ViewController; a ViewController delegate found nowhere in
    // the stack causes no pop, and success is told at once in all three cases.
    const QList<ViewController*> stack = navigation->viewControllers();
    auto* delegateScreen = qobject_cast<ViewController*>(m_delegate.data());
    if (delegateScreen && stack.contains(delegateScreen))
        navigation->popToViewController(delegateScreen, true);
    else if (delegateScreen && stack.contains(delegateScreen->parentViewController()))
        navigation->popToViewController(delegateScreen->parentViewController(), true);
    else if (!delegateScreen)
        navigation->popToRootViewController(true);
    tellSuccess();
}
