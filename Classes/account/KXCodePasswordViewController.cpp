/*
 * A form screen for a verification code and a new password, with the code requested on arrival and
 * a Resend countdown. viewDidLoad builds the code field with a Resend button inside it, a masked
 * password field with a Show/Hide toggle, and the main button; the title, button text, log event
 * and activity display come from screenTitle, buttonTitle, loadEvent and showsActivity.
 * viewDidAppear requests a code unless a countdown is running, and a successful request starts the
 * countdown, which keeps Resend disabled until it reaches zero. The main button trims and checks
 * the values, sets m_waiting so that repeated taps send nothing, and calls submit.
 */
#include "account/KXCodePasswordViewController.h"

#include "account/KXAccountRules.h"
#include "account/KXAccountScreens.h"
#include "account/KXLoginFieldEdit.h"
#include "account/KXLoginGeometry.h"
#include "account/KXTextField.h"
#include "api/KXAPI.h"
#include "core/ClockTimer.h"
#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QPalette>

namespace {

const QColor kCodeFormText(QStringLiteral("#666666"));
const QColor kCodeFormBorder(QStringLiteral("#cccccc"));

// The spacer insets the text by 20 points, and because it ignores the mouse, taps on it still
// reach the field.
KXTextField* makeCodeFormField(QWidget* parent, const QString& placeholder) {
    auto* field = new KXTextField(parent);
    field->setPlaceholderText(placeholder);
    field->setFieldBackground(Qt::white);
    field->setTextColor(kCodeFormText);
    field->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 12));
    field->setBorder(1, kCodeFormBorder);
    field->setCornerRadius(5);
    auto* spacer = new QWidget();
    spacer->resize(20, 20);
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->setLeftView(spacer);
    return field;
}

} // namespace

KXCodePasswordViewController::KXCodePasswordViewController(QObject* parent) : BaseViewController(parent) {}

void KXCodePasswordViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXUtil::clickEvent(loadEvent());
    setTitle(screenTitle());
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);

    // All three frames come from the view width, so the view must already have its width when the
    // screen loads.
    const KXLoginGeometry::CodeForm form = KXLoginGeometry::codeForm(view()->width());
    m_codeField = makeCodeFormField(view(), KXLocalizedString("Verification code"));
    m_codeField->setObjectName(QStringLiteral("verifyCodeField"));
    m_codeField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_resendButton = new KXPlainButton(KXLocalizedString("Resend"));
    m_resendButton->setObjectName(QStringLiteral("resendButton"));
    m_resendButton->setBackgroundColor(QColor(QStringLiteral("#eeeeee")));
    m_resendButton->setTitleFont("HelveticaNeue-Medium", 12);
    m_resendButton->setTitleColor(kCodeFormText);
    m_resendButton->setDisabledTitleColor(QColor(QStringLiteral("#999999")));
    m_resendButton->resize(KXLoginGeometry::kResendSize.toSize());
    connect(m_resendButton, &QAbstractButton::clicked, this, [this] { didTappedResetVerifyCodeButton(); });
    // Resend sits inside the code field as its right view.
    m_codeField->setRightView(m_resendButton);
    KXModalHost::setFrame(m_codeField, form.codeField);

    // The new password is hidden as it is typed; the button beside it shows it on demand.
    m_passwordField = makeCodeFormField(view(), KXLocalizedString("Set password (6-15 unit)"));
    m_passwordField->setObjectName(QStringLiteral("newPasswordField"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_revealButton = new KXPlainButton(KXLocalizedString("Show"));
    m_revealButton->setObjectName(QStringLiteral("revealPassword"));
    m_revealButton->setTitleFont("HelveticaNeue-Light", 12);
    m_revealButton->setTitleColor(QColor(QStringLiteral("#999999")));
    m_revealButton->resize(56, int(KXLoginGeometry::kFieldHeight));
    connect(m_revealButton, &QAbstractButton::clicked, this, [this] {
        // Each tap flips between masked and plain text and relabels the button to match.
        const bool hidden = m_passwordField->echoMode() == QLineEdit::Password;
        m_passwordField->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        m_revealButton->setText(hidden ? KXLocalizedString("Hide") : KXLocalizedString("Show"));
    });
    m_passwordField->setRightView(m_revealButton);
    KXModalHost::setFrame(m_passwordField, form.passwordField);

    m_button = KXAccountScreens::filledButton(buttonTitle(), KXAccountScreens::brandColor(),
                                              "HelveticaNeue-Medium", 13, 5, view());
    m_button->setObjectName(QStringLiteral("codeFormButton"));
    connect(m_button, &QAbstractButton::clicked, this, [this] { didTappedButton(); });
    KXModalHost::setFrame(m_button, form.button);
    for (QWidget* w : {static_cast<QWidget*>(m_codeField), static_cast<QWidget*>(m_passwordField),
                       static_cast<QWidget*>(m_button)})
        w->show();
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("codeFormBack"), [this] { popViewController(); }));
    KXAccountScreens::endEditingOnTap(view());
}

void KXCodePasswordViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Coming back while a countdown runs asks for no new code.
    if (!isCountingDown())
        didTappedResetVerifyCodeButton();
}

bool KXCodePasswordViewController::isCountingDown() const {
    return m_counterTimer && m_counterTimer->isActive();
}

// willRequestCode runs before each request. A failed request shows its description and starts no
// countdown, so Resend keeps whatever state it had.
void KXCodePasswordViewController::didTappedResetVerifyCodeButton() {
    willRequestCode();
    KXAPI::RegisterByPhoneGetCheckCode(
        {{QStringLiteral("phone_num"), m_phoneNumber}},
        [this](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            if (error) {
                showCodeRequestFailure(error->localizedDescription);
                return;
            }
            configVerifyButtonCounter();
        },
        this);
}

// Does nothing while a countdown runs, so a second successful request does not restart it. The
// button is disabled and shows the full count at once, before the first tick.
void KXCodePasswordViewController::configVerifyButtonCounter() {
    if (isCountingDown())
        return;
    m_leftTime = kCountdownSeconds;
    setVerifyCodeButtonEnable(false);
    if (!m_counterTimer) {
        m_counterTimer = new ClockTimer(this);
        connect(m_counterTimer, &ClockTimer::timeout, this, [this] { tickVerifyButtonCounter(); });
    }
    m_counterTimer->start(kTickMs, true);
}

// The label counts down, and the tick after it shows 0 re-enables Resend. Starting from 3, the
// label reads "2 s", "1 s", "0 s" and then "Resend".
void KXCodePasswordViewController::tickVerifyButtonCounter() {
    if (m_leftTime > 0) {
        --m_leftTime;
        setVerifyCodeButtonEnable(false);
    } else {
        setVerifyCodeButtonEnable(true);
    }
}

// Enabling also stops the timer, which is what makes isCountingDown false again.
void KXCodePasswordViewController::setVerifyCodeButtonEnable(bool enable) {
    if (!m_resendButton)
        return;
    m_resendButton->setEnabled(enable);
    if (enable) {
        if (m_counterTimer)
            m_counterTimer->stop();
        m_resendButton->setText(KXLocalizedString("Resend"));
    } else {
        m_resendButton->setText(
            KXLocalizedString("%@ s").replace(QStringLiteral("%@"), QString::number(m_leftTime)));
    }
}

// The first failing check wins: empty code, empty password, a password shorter than the minimum,
// then the stored phone number. The password is checked only for its minimum length here.
std::optional<QString> KXCodePasswordViewController::checkValues(const QString& code,
                                                                 const QString& password) const {
    if (code.isEmpty())
        return KXLocalizedString("CheckCode can not be empty");
    if (password.isEmpty())
        return KXLocalizedString("Password should be not empty.");
    if (password.size() < KXAccountRules::kPasswordMinLength)
        return KXLocalizedString("password can not less than 6 unit");
    // A number the server could never have sent a code to would leave the manager silent.
    if (const auto broken = KXAccountRules::checkPhoneNumber(m_phoneNumber))
        return broken->localizedDescription;
    return std::nullopt;
}

void KXCodePasswordViewController::didTappedButton() {
    // A second tap while the manager works sends nothing.
    if (m_waiting)
        return;
    // The activity display appears before validation; a failed check replaces it with an alert,
    // and m_waiting stays false, so the user can correct the values and tap again.
    if (showsActivity())
        KXProgressHUD::show();
    const QString code = KXLoginFieldEdit::trimWhite(m_codeField->text());
    const QString password = KXLoginFieldEdit::trimWhite(m_passwordField->text());
    if (const auto failure = checkValues(code, password)) {
        KXProgressHUD::showAlertMessage(*failure);
        return;
    }
    m_waiting = true;
    submit(code, password);
}

// Without a navigation controller the back item does nothing.
void KXCodePasswordViewController::popViewController() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
