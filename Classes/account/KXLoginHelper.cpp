/*
 * Builds the sign-in form's widgets directly on a given view and keeps their frames in step with
 * it through an event filter that catches the view's resize events. Frames come from
 * KXLoginGeometry::signInForm, which is fed the current screen size, view size, picture sizes and
 * the forget button's fitted width. Focus signals from the two fields swap the person and icon
 * pictures. The login, forget and social-platform taps are forwarded to the object set with
 * setDeleage, which is cast to KXLoginHelperProtocol at each tap.
 */
#include "account/KXLoginHelper.h"

#include "account/KXAccountScreens.h"
#include "account/KXLoginFieldEdit.h"
#include "account/KXLoginGeometry.h"
#include "account/KXTextField.h"
#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The white box of the two fields: rounded, with a thin grey border.
class LoginFieldBox : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // Insets the rounded path by a quarter point so the half-point border is drawn inside the
    // widget instead of being clipped at its edges. The corner radius is 5.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
        painter.fillPath(path, Qt::white);
        painter.setPen(QPen(KXAccountScreens::fieldGrey(), 0.5));
        painter.drawPath(path);
    }
};

// The field's background is made transparent so the white box shows through. The icon is resized
// to 45×20 before it is installed as the field's left view.
KXTextField* makeLoginField(QWidget* parent, const QString& placeholder, ImageView* icon) {
    auto* field = new KXTextField(parent);
    field->setFieldBackground(Qt::transparent);
    field->setPlaceholderText(placeholder);
    field->setTextColor(KXAccountScreens::fieldGrey());
    field->setFont(Fonts::systemFont(13));
    field->setClearButtonEnabled(true);
    icon->resize(KXLoginGeometry::kFieldIconSize.toSize());
    field->setLeftView(icon);
    return field;
}

} // namespace

KXLoginHelper::KXLoginHelper(QWidget* view, QObject* parent) : QObject(parent), m_layoutView(view) {
    // The social-platform controller is a child of this helper and reports its taps back through
    // this object as its delegate.
    m_login3rd = new KXLogin3rdController(this);
    m_login3rd->setDelegateVc(this);

    m_bkg = KXAccountScreens::pictureView(QStringLiteral("login_background"), view);
    // The background covers the view under the bar too (a fitted picture would leave bands).
    m_bkg->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_titleIcon = KXAccountScreens::pictureView(QStringLiteral("login_logo"), view);
    m_person = KXAccountScreens::pictureView(QStringLiteral("login_picture_1"), view);

    m_box = new LoginFieldBox(view);
    m_box->setObjectName(QStringLiteral("loginFieldBox"));

    // Both icons are created without a parent; makeLoginField installs them as the fields' left
    // views.
    m_phoneIcon = KXAccountScreens::pictureView(QStringLiteral("login_phone_normal"), nullptr);
    m_lockIcon = KXAccountScreens::pictureView(QStringLiteral("login_lock_normal"), nullptr);
    m_phone = makeLoginField(m_box, KXLocalizedString("输入注册手机号"), m_phoneIcon);
    m_phone->setObjectName(QStringLiteral("loginPhoneField"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_password = makeLoginField(m_box, KXLocalizedString("输入你的密码"), m_lockIcon);
    m_password->setObjectName(QStringLiteral("loginPasswordField"));
    m_password->setEchoMode(QLineEdit::Password);

    // Both fields cut a long text before an edit applies; the password shows in the brand colour
    // while it is too short.
    m_phone->setEditRule([](const QString& before, const QString& after) {
        return KXLoginFieldEdit::apply(before, KXLoginFieldEdit::difference(before, after),
                                       KXLoginFieldEdit::kPhoneThreshold, KXLoginFieldEdit::kPhoneKeep);
    });
    // The rule holds the field through a QPointer, so the colour change is skipped once the field
    // is gone. The colour follows the length the text will have after the edit: at or below
    // kShortPasswordLength it is the brand colour, and above it black.
    QPointer<KXTextField> password = m_password;
    m_password->setEditRule([password](const QString& before, const QString& after) {
        const KXLoginFieldEdit::Edit edit = KXLoginFieldEdit::difference(before, after);
        if (password)
            password->setTextColor(KXLoginFieldEdit::resultingLength(before, edit) <=
                                           KXLoginFieldEdit::kShortPasswordLength
                                       ? KXAccountScreens::brandColor()
                                       : QColor(Qt::black));
        return KXLoginFieldEdit::apply(before, edit, KXLoginFieldEdit::kPasswordThreshold,
                                       KXLoginFieldEdit::kPasswordKeep);
    });

    // A plain child widget, filled with fieldGrey through its palette, draws the divider between
    // the two fields. autoFillBackground is required for the palette's Window colour to be
    // painted.
    m_line = new QWidget(m_box);
    m_line->setAutoFillBackground(true);
    QPalette linePalette = m_line->palette();
    linePalette.setColor(QPalette::Window, KXAccountScreens::fieldGrey());
    m_line->setPalette(linePalette);

    m_forget = new KXPlainButton(KXLocalizedString("忘记密码？"), view);
    m_forget->setObjectName(QStringLiteral("forgetButton"));
    m_forget->setTitleFont("HelveticaNeue", 13);
    m_forget->setTitleColor(KXAccountScreens::fieldGrey());
    m_login = KXAccountScreens::filledButton(KXLocalizedString("登录"), KXAccountScreens::brandColor(),
                                             "HelveticaNeue", 14, 4, view);
    m_login->setObjectName(QStringLiteral("loginButton"));

    connect(m_login, &QAbstractButton::clicked, this, [this] { onloginBtn(m_login); });
    connect(m_forget, &QAbstractButton::clicked, this, [this] { onforgetBtn(m_forget); });
    // Each connection captures its field so the shared handlers can tell which field sent the
    // signal.
    for (KXTextField* field : {m_phone, m_password}) {
        connect(field, &KXTextField::didBeginEditing, this, [this, field] { beganEditing(field); });
        connect(field, &KXTextField::didEndEditing, this, [this, field] { endedEditing(field); });
        connect(field, &QLineEdit::returnPressed, this, [this, field] { returnIn(field); });
    }

    // The controller's row is moved onto the form's view and shown there.
    QWidget* row = m_login3rd->view();
    row->setParent(view);
    row->show();
    // Raising in this order leaves the background lowest and the social row topmost among the
    // view's children.
    for (QWidget* w :
         {static_cast<QWidget*>(m_bkg), static_cast<QWidget*>(m_titleIcon), static_cast<QWidget*>(m_person),
          m_box, static_cast<QWidget*>(m_login), static_cast<QWidget*>(m_forget), row})
        w->raise();
    // Shows every direct child, because children added to a parent that is already visible stay
    // hidden until shown explicitly.
    for (QWidget* w : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->show();
    // Later resizes of the view redo the layout through eventFilter, and the first layout runs
    // immediately.
    view->installEventFilter(this);
    makeConstraint();
}

bool KXLoginHelper::eventFilter(QObject* watched, QEvent* event) {
    // Only resize events of the layout view trigger a new layout. Every event is then passed on,
    // so the filter never consumes one.
    if (watched == m_layoutView && event->type() == QEvent::Resize)
        makeConstraint();
    return QObject::eventFilter(watched, event);
}

void KXLoginHelper::makeConstraint() {
    // The view is held through a QPointer, so once it is destroyed there is nothing to lay out.
    if (!m_layoutView)
        return;
    const QSizeF viewSize = m_layoutView->size();
    // The forget button is fitted to its text first, because its width decides where the
    // right-aligned link sits under the box.
    m_forget->sizeToFit();
    const KXLoginGeometry::SignInForm form =
        KXLoginGeometry::signInForm(Screen::size(), viewSize, QSizeF(m_titleIcon->image().size()),
                                    QSizeF(m_person->image().size()), m_forget->width());
    KXModalHost::setFrame(m_bkg, QRectF(QPointF(0, 0), viewSize));
    KXModalHost::setFrame(m_titleIcon, form.titleIcon);
    KXModalHost::setFrame(m_person, form.person);
    KXModalHost::setFrame(m_box, form.box);
    KXModalHost::setFrame(m_phone, form.phoneField);
    KXModalHost::setFrame(m_password, form.passwordField);
    KXModalHost::setFrame(m_line, form.line);
    KXModalHost::setFrame(m_forget, form.forget);
    KXModalHost::setFrame(m_login, form.login);
    // The social row gets its frame only while the controller still exists and its view has been
    // loaded.
    if (m_login3rd && m_login3rd->isViewLoaded())
        KXModalHost::setFrame(m_login3rd->view(), form.social);
}

void KXLoginHelper::setPicture(ImageView* view, const char* name) {
    // Stores the picture's name as a property next to the image, so the view's current picture can
    // be read back by name.
    view->setImage(KXAppImage::named(QString::fromLatin1(name)));
    view->setProperty(KXAccountScreens::kPictureNameProperty, QString::fromLatin1(name));
}

void KXLoginHelper::beganEditing(KXTextField* field) {
    // Focusing the phone field shows the first person picture and presses the phone icon. Focusing
    // the password field shows the second picture and presses the lock icon. In both cases the
    // other icon is reset, so only one icon is pressed.
    if (field == m_phone) {
        setPicture(m_person, "login_picture_1");
        setPicture(m_phoneIcon, "login_phone_pressed");
        setPicture(m_lockIcon, "login_lock_normal");
    } else {
        setPicture(m_person, "login_picture_2");
        setPicture(m_lockIcon, "login_lock_pressed");
        setPicture(m_phoneIcon, "login_phone_normal");
    }
}

void KXLoginHelper::endedEditing(KXTextField* field) {
    // Ending an edit resets the person picture and only the ending field's own icon; the other
    // field's icon is left as it is.
    setPicture(m_person, "login_picture_1");
    setPicture(field == m_phone ? m_phoneIcon : m_lockIcon,
               field == m_phone ? "login_phone_normal" : "login_lock_normal");
}

void KXLoginHelper::returnIn(KXTextField* field) {
    // Return in the phone field moves focus to the password field, while Return in the password
    // field just drops focus.
    if (field == m_phone) {
        m_password->setFocus();
        setPicture(m_person, "login_picture_2");
        setPicture(m_phoneIcon, "login_phone_pressed");
        return;
    }
    field->clearFocus();
}

void KXLoginHelper::resignFields() {
    m_phone->clearFocus();
    m_password->clearFocus();
}

void KXLoginHelper::onloginBtn(QAbstractButton* button) {
    // The screen is held weakly, so a tap is dropped if the screen is gone or does not implement
    // KXLoginHelperProtocol.
    if (auto* screen = dynamic_cast<KXLoginHelperProtocol*>(m_screen.data()))
        screen->loginHelperProtocolTapLoginBtn(button);
}

void KXLoginHelper::onforgetBtn(QAbstractButton* button) {
    if (auto* screen = dynamic_cast<KXLoginHelperProtocol*>(m_screen.data()))
        screen->loginHelperProtocolTapForgetPassWordBtn(button);
}

// Only the tapped button is passed on; the list of all buttons is ignored.
void KXLoginHelper::login3rdControllerProtocoltap3rdBtn(Button* button, const QList<Button*>&) {
    if (auto* screen = dynamic_cast<KXLoginHelperProtocol*>(m_screen.data()))
        screen->login3rdControllerProtocoltap3rdBtn(button);
}
