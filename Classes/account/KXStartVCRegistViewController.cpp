/*
 * Builds and runs the registration start screen: a full-size background, a browse button, a logo,
 * an illustration, a phone field, the "注册" button, a sign-in link and a row of social sign-in
 * buttons owned by a child KXLogin3rdController. Frames come from KXLoginGeometry::startScreen and
 * are recomputed on every resize of the root view and in viewWillAppear. A "注册" tap is debounced,
 * then the server is asked whether the number is registered; a registered number leads to an alert
 * offering sign-in, any other number to the set-password screen. Browsing, a social sign-in, a
 * finished registration and a finished suggestion pick all end in dismissAndFinish, and finish
 * reports to the callback and the delegate only once. While a request runs, m_checking and the
 * disabled social buttons keep it from being started again.
 */
#include "account/KXStartVCRegistViewController.h"

#include "account/KXAccountScreens.h"
#include "account/KXLoginFieldEdit.h"
#include "account/KXLoginGeometry.h"
#include "account/KXTextField.h"
#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXNumber.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXButtonImageTitle.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QJsonObject>
#include <QPalette>
#include <algorithm>

KXStartVCRegistViewController::KXStartVCRegistViewController(QObject* parent) : BaseViewController(parent) {}

void KXStartVCRegistViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* root = view();
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);
    // The social row's controller becomes a child controller; its view is moved into the root view
    // further down.
    m_login3rd = new KXLogin3rdController();
    m_login3rd->setDelegateVc(this);
    addChildViewController(m_login3rd);

    m_bkg = KXAccountScreens::pictureView(QStringLiteral("login_background"), root);
    m_bkg->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_rightJump = new Button(Button::Type::Custom, root);
    m_rightJump->setObjectName(QStringLiteral("browseButton"));
    const QImage next = KXAppImage::named(QStringLiteral("welcome_next"));
    KXButtonImageTitle::setNormalImage(m_rightJump, next, next, KXAccountScreens::fieldGrey(),
                                       QColor(QStringLiteral("#999999")), KXLocalizedString("随便逛逛"),
                                       Fonts::systemFont(14));
    connect(m_rightJump, &QAbstractButton::clicked, this, [this] { onRightJumpBtn(); });
    m_titleIcon = KXAccountScreens::pictureView(QStringLiteral("login_logo"), root);
    m_person = KXAccountScreens::pictureView(QStringLiteral("login_picture_1"), root);

    m_field = new KXTextField(root);
    m_field->setObjectName(QStringLiteral("startPhoneField"));
    m_field->setFieldBackground(Qt::white);
    m_field->setBorder(0.5, QColor(QStringLiteral("#cccccc")));
    m_field->setCornerRadius(4);
    m_field->setPlaceholderText(KXLocalizedString("输入手机号"));
    m_field->setTextColor(KXAccountScreens::fieldGrey());
    m_field->setFont(Fonts::systemFont(13));
    m_field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_field->setClearButtonEnabled(true);
    // The icon is made without a parent because setLeftView reparents it into the field.
    m_fieldIcon = KXAccountScreens::pictureView(QStringLiteral("login_phone_normal"), nullptr);
    m_fieldIcon->resize(KXLoginGeometry::kFieldIconSize.toSize());
    m_field->setLeftView(m_fieldIcon);
    // Never 45 characters or more; an edit that would get there is refused whole.
    m_field->setEditRule([](const QString& before, const QString& after) {
        // The rule sees the edit as the difference between old and new text; returning `before`
        // makes the field keep its old text.
        return KXLoginFieldEdit::startPhoneEditAllowed(before, KXLoginFieldEdit::difference(before, after))
                   ? after
                   : before;
    });
    // The name property is set together with the image so that it always names the picture shown.
    connect(m_field, &KXTextField::didBeginEditing, this, [this] {
        m_fieldIcon->setImage(KXAppImage::named(QStringLiteral("login_phone_pressed")));
        m_fieldIcon->setProperty(KXAccountScreens::kPictureNameProperty,
                                 QStringLiteral("login_phone_pressed"));
    });
    connect(m_field, &KXTextField::didEndEditing, this, [this] {
        m_fieldIcon->setImage(KXAppImage::named(QStringLiteral("login_phone_normal")));
        m_fieldIcon->setProperty(KXAccountScreens::kPictureNameProperty,
                                 QStringLiteral("login_phone_normal"));
    });
    // Dropping focus on Return emits didEndEditing, which puts the normal icon back.
    connect(m_field, &QLineEdit::returnPressed, m_field, [this] { m_field->clearFocus(); });

    m_register = KXAccountScreens::filledButton(KXLocalizedString("注册"), KXAccountScreens::brandColor(),
                                                "HelveticaNeue", 14, 4, root);
    m_register->setObjectName(QStringLiteral("registButton"));
    connect(m_register, &QAbstractButton::clicked, this, [this] { onRegistBtn(); });
    m_goLogin = new KXPlainButton(KXLocalizedString("已有账号，去登录"), root);
    m_goLogin->setObjectName(QStringLiteral("goLoginButton"));
    m_goLogin->setTitleFont("HelveticaNeue", 13);
    m_goLogin->setTitleColor(KXAccountScreens::fieldGrey());
    connect(m_goLogin, &QAbstractButton::clicked, this, [this] { onGoLoginBtn(); });

    QWidget* row = m_login3rd->view();
    row->setParent(root);
    // Qt hides a widget when it is reparented, so every direct child, the moved social row
    // included, is shown again here.
    for (QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->show();
    Screen::setStatusBarStyle(Screen::StatusBarStyle::LightContent);
    // Resizes of the root view reach eventFilter, which lays everything out again.
    root->installEventFilter(this);
    layoutViews();
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("startBack"), [this] { tapBack(); }));
    KXAccountScreens::endEditingOnTap(root);
}

// Only resizes of the root view trigger a layout; every event still goes on to the base class.
bool KXStartVCRegistViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::Resize)
        layoutViews();
    return BaseViewController::eventFilter(watched, event);
}

// True with no navigation controller, or when this screen is the first in its stack. A screen
// pushed on top of another gets false.
bool KXStartVCRegistViewController::isRootOfStack() const {
    NavigationController* navigation = navigationController();
    return !navigation ||
           (!navigation->viewControllers().isEmpty() && navigation->viewControllers().first() == this);
}

void KXStartVCRegistViewController::layoutViews() {
    QWidget* root = view();
    // The link is sized first because its width is an input to the geometry.
    m_goLogin->sizeToFit();
    NavigationController* navigation = navigationController();
    // Whether the bar is visible is passed on so the geometry can allow for it.
    const bool barShown = navigation && !navigation->isNavigationBarHidden();
    const KXLoginGeometry::StartScreen frames = KXLoginGeometry::startScreen(
        Screen::size(), QSizeF(root->size()), QSizeF(m_titleIcon->image().size()),
        QSizeF(m_person->image().size()), m_goLogin->width(), barShown);
    KXModalHost::setFrame(m_bkg, QRectF(QPointF(0, 0), QSizeF(root->size())));
    placeBrowseButton(frames.browse);
    KXModalHost::setFrame(m_titleIcon, frames.logo);
    KXModalHost::setFrame(m_person, frames.illustration);
    KXModalHost::setFrame(m_field, frames.phoneField);
    KXModalHost::setFrame(m_register, frames.registerButton);
    KXModalHost::setFrame(m_goLogin, frames.loginLink);
    KXModalHost::setFrame(m_login3rd->view(), frames.social);
}

// Lays out in two passes. The first pass measures how far the title and image stick out of the
// frame. The second grows the frame by that overhang and adds the same amount to the insets.
// Example: with an 80-wide frame and content reaching x = 94, the right overhang is 94 + 1 − 80 =
// 15, so the frame becomes 95 wide and the right inset −20 + 15 = −5. The content area stays 100
// wide and in the same place.
void KXStartVCRegistViewController::placeBrowseButton(const QRectF& frame) {
    // The phone draws the title past the 80 × 15 frame; the button here clips what it holds, so it
    // grows by that overhang, its content kept where it was by as much content inset.
    const QMarginsF titleInset(0, 0, -20, 0);
    m_rightJump->setContentEdgeInsets(titleInset);
    KXModalHost::setFrame(m_rightJump, frame);
    m_rightJump->setNeedsLayout(); // now, also before the view shows
    // A null QRect united with a geometry gives that geometry, so the union starts from the first
    // part.
    QRect parts;
    for (const QWidget* part :
         {static_cast<QWidget*>(m_rightJump->titleLabel()), static_cast<QWidget*>(m_rightJump->imageView())})
        parts |= part->geometry();
    const QMarginsF over(std::max(0, -parts.left()), std::max(0, -parts.top()),
                         std::max(0, parts.right() + 1 - m_rightJump->width()),
                         std::max(0, parts.bottom() + 1 - m_rightJump->height()));
    m_rightJump->setContentEdgeInsets(titleInset + over);
    KXModalHost::setFrame(m_rightJump, frame.marginsAdded(over));
}

void KXStartVCRegistViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    NavigationController* navigation = navigationController();
    // As root the bar is hidden and the sign-in link shown; when pushed it is the other way round,
    // and the layout is redone because the bar changes the frames.
    const bool root = isRootOfStack();
    if (navigation)
        navigation->setNavigationBarHidden(root, animated);
    m_goLogin->setVisible(root);
    layoutViews();
}

// Buttons deleted since the last social tap are left out.
QList<Button*> KXStartVCRegistViewController::buttons() const {
    QList<Button*> list;
    for (const QPointer<Button>& b : m_buttons)
        if (b)
            list.append(b);
    return list;
}

void KXStartVCRegistViewController::onRegistBtn() {
    // Taps closer together than 0.2 s start one check, 0.2 s after the last of them.
    if (m_pendingCheck)
        AnimationClock::instance()->cancel(m_pendingCheck);
    // The id is cleared before the check runs, so a later tap does not cancel a timer that has
    // already fired.
    m_pendingCheck = AnimationClock::after(this, kCheckDelayMs, [this] {
        m_pendingCheck = 0;
        phoneRegistedJudge();
    });
}

void KXStartVCRegistViewController::phoneRegistedJudge() {
    // The button takes no taps while a check runs.
    if (m_checking)
        return;
    m_checking = true;
    // Mouse input to the button stays blocked until the reply arrives.
    m_register->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The trimmed number is both sent to the server and handed to the next screen.
    const QString phone = KXLoginFieldEdit::trimBlanks(m_field->text());
    KXAPI::phoneJudgeRegiste(
        {{QStringLiteral("phone_num"), phone}},
        [this, phone](std::shared_ptr<JSResponse> reply, std::optional<KXError> error) {
            // The flag and the button are restored on every reply, errors included.
            m_checking = false;
            m_register->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            const QJsonObject data = reply && reply->data ? reply->data->toObject() : QJsonObject();
            // A non-zero check_flag means the number is already registered.
            if (KXNumber::integerValue(data.value(QStringLiteral("check_flag"))) != 0) {
                setUpHaveRegisteAlert();
                return;
            }
            auto* next = new KXLoginRegisterSetPasswordViewController();
            next->setPhoneNumber(phone);
            // With this screen as its delegate, the set-password screen reports back through
            // didRegister.
            next->setDelegate(this);
            // Without a navigation controller the new screen is deleted and nothing is shown.
            if (NavigationController* navigation = navigationController())
                navigation->pushViewController(next, true);
            else
                delete next;
        },
        this);
}

void KXStartVCRegistViewController::setUpHaveRegisteAlert() {
    auto* alert = new AlertController(KXLocalizedString("This phone has been alreadly registed "),
                                      KXLocalizedString("Go to login?"));
    // The weak pointer makes the OK action do nothing if the screen is gone by the time it is
    // tapped.
    QPointer<KXStartVCRegistViewController> self(this);
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Default, [self](const AlertAction&) {
                          // The field's current text is passed on untrimmed.
                          if (self)
                              self->pushLogin(self->m_field->text());
                      }});
    alert->addAction({KXLocalizedString("CANCEL"), AlertAction::Style::Cancel,
                      [](const AlertAction&) { KXLog("Cancel"); }});
    AlertController::show(alert);
}

void KXStartVCRegistViewController::pushLogin(const QString& phone) {
    auto* login = new KXLoginViewController();
    // With this screen as its delegate, a successful sign-in arrives at userLoginSuccessWith.
    login->setDelegate(this);
    login->setIsFromStartVC(true);
    NavigationController* navigation = navigationController();
    if (!navigation) {
        delete login;
        return;
    }
    navigation->pushViewController(login, true);
    // The form exists once the sign-in screen's view has loaded.
    login->loadViewIfNeeded();
    // A null string, as onGoLoginBtn passes, leaves the field alone; an empty but non-null string
    // would still be written into it.
    if (!phone.isNull() && login->loginHelper())
        login->loginHelper()->phoneNumtextFeild()->setText(phone);
}

void KXStartVCRegistViewController::onGoLoginBtn() {
    pushLogin(QString());
}

void KXStartVCRegistViewController::onRightJumpBtn() {
    // Browsing without an account ends the screen the same way as every other exit.
    dismissAndFinish();
}

void KXStartVCRegistViewController::tapBack() {
    // Does nothing without a navigation controller.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void KXStartVCRegistViewController::dismissAndFinish() {
    QPointer<KXStartVCRegistViewController> self(this);
    // finish runs only once the dismissal has completed, and not at all if the screen has been
    // deleted by then.
    dismissViewController(true, [self] {
        if (self)
            self->finish();
    });
}

void KXStartVCRegistViewController::finish() {
    // Exactly once per way out.
    if (m_finished)
        return;
    m_finished = true;
    // The callback runs first; the delegate is told only if its object implements
    // KXStartRegisterDelegate and still exists.
    if (m_done)
        m_done();
    if (auto* delegate = dynamic_cast<KXStartRegisterDelegate*>(m_delegate.data()))
        delegate->didFinishRegister();
}

void KXStartVCRegistViewController::setButtonsEnabled(bool enabled) {
    // Skips buttons that no longer exist.
    for (const QPointer<Button>& b : m_buttons)
        if (b)
            b->setEnabled(enabled);
}

void KXStartVCRegistViewController::login3rdControllerProtocoltap3rdBtn(Button* button,
                                                                        const QList<Button*>& buttons) {
    if (!button)
        return;
    // The row's buttons are kept so that didLoginWith3rdPartyAccount can enable them again.
    m_buttons.clear();
    for (Button* b : buttons)
        m_buttons.append(b);
    setButtonsEnabled(false);
    // The tag is compared as a decimal string; only the three listed tags log a click event.
    const QString tag = QString::number(button->tag());
    if (tag == QLatin1String("22"))
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_WECHATF"));
    else if (tag == QLatin1String("6"))
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_QQF"));
    else if (tag == QLatin1String("1"))
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_SINAF"));
    KXAccountManager& manager = KXAccountManager::sharedManager();
    // The shared manager reports back here, so its answer comes to didLoginWith3rdPartyAccount.
    manager.setDelegate(this);
    const QString platformName = KXAccountManager::platformNameFromShareType(button->tag());
    KXLog("[handle3rdPartyLogin] key: %@", platformName);
    manager.loginWith3rdPartyAccount(platformName, true);
}

void KXStartVCRegistViewController::didLoginWith3rdPartyAccount(KXAccountManager*,
                                                                const QString& platformName, bool succeeded,
                                                                const std::optional<KXError>& error) {
    // The buttons are enabled again whether the sign-in succeeded or failed.
    setButtonsEnabled(true);
    if (!succeeded) {
        KXLog("[StartViewController manager:didLoginWith3rdPartyAccount:] Error description: %@",
              error ? error->localizedDescription : QString());
        KXUtil::showAlertToastWithMessage(KXAccountScreens::failureText(error));
        return;
    }
    // Missing profile values are logged as 0 or an empty string.
    const auto profile = KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
    KXLog("[StartViewController manager:didLoginWith3rdPartyAccount:]\nuid = %@\nnickname = %@\navatar = %@",
          profile->user_id.value_or(0), profile->nickname.value_or(QString()),
          profile->avatar.value_or(QString()));
    KXAccountScreens::recordSignIn(false);
    // On a first login the follow suggestions may be pushed; the screen then stays, and a later
    // didChoosedGuessLike ends it.
    if (platformName == KXSNSPlatformName::FirstLogin && KXAccountScreens::pushFollowSuggestions(this, this))
        return;
    dismissAndFinish();
}

// A sign-in that reaches a pushed copy of this screen finishes nothing here.
void KXStartVCRegistViewController::userLoginSuccessWith(const QString&) {
    // The sign-in screen has dismissed the presentation already.
    if (isRootOfStack())
        finish();
}

// Picking suggestions ends the screen as a finished registration does.
void KXStartVCRegistViewController::didChoosedGuessLike() {
    didRegister();
}

void KXStartVCRegistViewController::didRegister() {
    // Called by the set-password screen once the registration is done.
    dismissAndFinish();
}
