/*
 * Two screens of password reset. The reset screen fills in the code-and-password screen's hooks
 * and submits through the account manager's reset. It hears the outcome as the manager's delegate
 * through didLoginWith3rdPartyAccount. The phone screen asks phoneJudgeRegiste whether the number
 * is registered, then pushes the reset screen with the phone number and itself as delegate. The
 * yes or no it hears back goes on to its own delegate. m_checking keeps a single check in flight.
 */
#include "account/KXLoginForgotPasswordViewController.h"

#include "account/KXAccountScreens.h"
#include "account/KXLoginFieldEdit.h"
#include "account/KXLoginGeometry.h"
#include "account/KXTextField.h"
#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "foundation/KXNumber.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"

#include <QJsonObject>
#include <QPalette>

// ---- the reset screen ------------------------------------------------------------------------

KXLoginForgotPasswordResetViewController::KXLoginForgotPasswordResetViewController(QObject* parent)
    : KXCodePasswordViewController(parent) {}

QString KXLoginForgotPasswordResetViewController::screenTitle() const {
    return KXLocalizedString("Forgot Password");
}

QString KXLoginForgotPasswordResetViewController::buttonTitle() const {
    return KXLocalizedString("Done");
}

void KXLoginForgotPasswordResetViewController::showCodeRequestFailure(const QString& text) {
    // Code request failures appear as an error HUD.
    KXProgressHUD::showErrorWithMessage(text);
}

void KXLoginForgotPasswordResetViewController::submit(const QString& code, const QString& password) {
    KXAccountManager& manager = KXAccountManager::sharedManager();
    // The screen becomes the manager's delegate before the call, so the reset's outcome comes back
    // to this screen.
    manager.setDelegate(this);
    manager.resetPhonePassWordWith({{QStringLiteral("phone_num"), phoneNumber()},
                                    {QStringLiteral("pwd"), password},
                                    {QStringLiteral("check_code"), code}});
}

void KXLoginForgotPasswordResetViewController::didLoginWith3rdPartyAccount(
    KXAccountManager*, const QString& platformName, bool succeeded, const std::optional<KXError>& error) {
    // The waiting state ends on both outcomes.
    setWaiting(false);
    if (!succeeded || error) {
        KXProgressHUD::showErrorWithMessage(KXAccountScreens::failureText(error));
        // A refused reset comes with the phone's name: the user corrects the code or the password
        // here. A sign-in that failed after the reset ends the flow.
        if (platformName != KXSNSPlatformName::Phone)
            tellDelegate(false);
        return;
    }
    // The sign-in is recorded before the phone screen is told of success.
    KXAccountScreens::recordSignIn(false);
    tellDelegate(true);
}

void KXLoginForgotPasswordResetViewController::tellDelegate(bool resetAndLogin) {
    // If the phone screen is gone or does not implement the interface, nothing is told.
    if (auto* delegate = dynamic_cast<KXLoginForgotPasswordResetViewControllerDelegate*>(m_delegate.data()))
        delegate->didResetPasswordAndLogin(resetAndLogin);
}

// ---- the phone screen ------------------------------------------------------------------------

KXLoginForgotPasswordViewController::KXLoginForgotPasswordViewController(QObject* parent)
    : BaseViewController(parent) {}

void KXLoginForgotPasswordViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXNavigationBarStyle::configNavigationBar(this);
    setTitle(KXLocalizedString("Forgot Password"));
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);

    // The field and button frames come from the view's width at load.
    const KXLoginGeometry::PhoneForm form = KXLoginGeometry::phoneForm(view()->width());
    m_phoneField = new KXTextField(view());
    m_phoneField->setObjectName(QStringLiteral("forgotPhoneField"));
    m_phoneField->setPlaceholderText(KXLocalizedString("Input the registe Phone number"));
    m_phoneField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_phoneField->setClearButtonEnabled(true);
    m_phoneField->setFieldBackground(Qt::white);
    m_phoneField->setTextColor(QColor(QStringLiteral("#666666")));
    m_phoneField->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 12));
    m_phoneField->setBorder(1, QColor(QStringLiteral("#cccccc")));
    m_phoneField->setCornerRadius(5);
    // The icon shows the normal picture, switches to the pressed one while editing, and switches
    // back after.
    setPhoneIcon("login_phone_normal");
    connect(m_phoneField, &KXTextField::didBeginEditing, this,
            [this] { setPhoneIcon("login_phone_pressed"); });
    connect(m_phoneField, &KXTextField::didEndEditing, this, [this] { setPhoneIcon("login_phone_normal"); });
    // Return in the field does the same as the button.
    connect(m_phoneField, &QLineEdit::returnPressed, this, [this] { didTappedButton(); });
    KXModalHost::setFrame(m_phoneField, form.phoneField);

    m_button =
        KXAccountScreens::filledButton(KXLocalizedString("Get verified code"), KXAccountScreens::brandColor(),
                                       "HelveticaNeue-Medium", 13, 5, view());
    m_button->setObjectName(QStringLiteral("getCodeButton"));
    connect(m_button, &QAbstractButton::clicked, this, [this] { didTappedButton(); });
    KXModalHost::setFrame(m_button, form.button);
    m_phoneField->show();
    m_button->show();
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("forgotBack"), [this] { popViewController(); }));
    // Tapping the background ends editing.
    KXAccountScreens::endEditingOnTap(view());
}

void KXLoginForgotPasswordViewController::setPhoneIcon(const char* picture) {
    // Each call builds a fresh picture view and hands it to the field as its left view.
    ImageView* icon = KXAccountScreens::pictureView(QString::fromLatin1(picture), nullptr);
    icon->resize(40, 20);
    m_phoneField->setLeftView(icon);
}

void KXLoginForgotPasswordViewController::didTappedButton() {
    // One check at a time: a second tap while the server answers sends nothing.
    if (m_checking)
        return;
    m_phoneField->clearFocus();
    // Full white-space trim, so a field of only spaces or line ends counts as empty.
    const QString phone = KXLoginFieldEdit::trimWhite(m_phoneField->text());
    if (phone.isEmpty()) {
        KXProgressHUD::showErrorWithMessage(KXLocalizedString("PhoneNum can not be null!"));
        return;
    }
    KXProgressHUD::hide();
    // Set before the request, so repeat taps return at the top until the reply.
    m_checking = true;
    KXAPI::phoneJudgeRegiste(
        {{QStringLiteral("phone_num"), phone}},
        [this, phone](std::shared_ptr<JSResponse> reply, std::optional<KXError> error) {
            // Cleared first so every outcome, error or not, frees the next tap.
            m_checking = false;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            // A missing reply or data is read as an empty object.
            const QJsonObject data = reply && reply->data ? reply->data->toObject() : QJsonObject();
            // A flag of 0 means the number is not registered, so no reset screen is pushed.
            if (KXNumber::integerValue(data.value(QStringLiteral("check_flag"))) == 0) {
                KXProgressHUD::showErrorWithMessage(
                    KXLocalizedString("This phone has not been registed yet"));
                return;
            }
            auto* reset = new KXLoginForgotPasswordResetViewController();
            reset->setPhoneNumber(phone);
            reset->setDelegate(this);
            // Without a navigation controller the reset screen is never shown, so it is deleted.
            if (NavigationController* navigation = navigationController())
                navigation->pushViewController(reset, true);
            else
                delete reset;
        },
        this);
}

void KXLoginForgotPasswordViewController::popViewController() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void KXLoginForgotPasswordViewController::didResetPasswordAndLogin(bool resetAndLogin) {
    // The outcome goes to the sign-in screen as a plain yes or no, along with this controller.
    if (auto* delegate = dynamic_cast<KXLoginForgotPasswordViewControllerDelegate*>(m_delegate.data()))
        delegate->forgotPasswordController(this, resetAndLogin);
}
