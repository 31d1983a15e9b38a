#pragma once
// The sign-in screen's form, built in code over the screen's view: background, logo, picture, the
// white box with the phone and password fields, "忘记密码？", "登录" and the social-platform row.
// It owns the fields' behaviour (pictures that follow the focus, Return moving on, the length
// rule of each field) and passes the three taps to its screen.
#include <QObject>
#include <QPointer>

#include "account/KXLogin3rdController.h"

class Button;
class ImageView;
class KXPlainButton;
class KXTextField;
class QAbstractButton;
class QWidget;

// The screen behind the form (a QObject implementing it, held weakly).
class KXLoginHelperProtocol {
  public:
    virtual ~KXLoginHelperProtocol() = default;
    virtual void loginHelperProtocolTapLoginBtn(QAbstractButton* button) = 0;
    virtual void loginHelperProtocolTapForgetPassWordBtn(QAbstractButton* button) = 0;
    virtual void login3rdControllerProtocoltap3rdBtn(Button* button) = 0;
};

class KXLoginHelper : public QObject, public KXLogin3rdControllerProtocol {
    Q_OBJECT
  public:
    // initWithView: every view of the form is added to `view` and laid out.
    explicit KXLoginHelper(QWidget* view, QObject* parent = nullptr);

    void setDeleage(QObject* screen) { m_screen = screen; }
    QWidget* layoutView() const { return m_layoutView; }
    KXLogin3rdController* login3rdController() const { return m_login3rd; }
    ImageView* bkgView() const { return m_bkg; }
    ImageView* titleIconView() const { return m_titleIcon; }
    ImageView* personView() const { return m_person; }
    QWidget* textFieldBkgView() const { return m_box; }
    KXTextField* phoneNumtextFeild() const { return m_phone; }
    KXTextField* passWordtextFeild() const { return m_password; }
    QWidget* textlineView() const { return m_line; }
    KXPlainButton* forgetBtn() const { return m_forget; }
    KXPlainButton* loginBtn() const { return m_login; }
    ImageView* phoneNumLeftView() const { return m_phoneIcon; }
    ImageView* textFiledLeftView() const { return m_lockIcon; }

    // Lays the form out for the view's present size.
    void makeConstraint();
    void onloginBtn(QAbstractButton* button);
    void onforgetBtn(QAbstractButton* button);
    // Both fields give up the keyboard.
    void resignFields();

    void login3rdControllerProtocoltap3rdBtn(Button* button, const QList<Button*>& buttons) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void beganEditing(KXTextField* field);
    void endedEditing(KXTextField* field);
    void returnIn(KXTextField* field);
    void setPicture(ImageView* view, const char* name);

    QPointer<QObject> m_screen;
    QPointer<QWidget> m_layoutView;
    QPointer<KXLogin3rdController> m_login3rd;
    ImageView* m_bkg = nullptr;
    ImageView* m_titleIcon = nullptr;
    ImageView* m_person = nullptr;
    QWidget* m_box = nullptr;
    KXTextField* m_phone = nullptr;
    KXTextField* m_password = nullptr;
    QWidget* m_line = nullptr;
    KXPlainButton* m_forget = nullptr;
    KXPlainButton* m_login = nullptr;
    ImageView* m_phoneIcon = nullptr;
    ImageView* m_lockIcon = nullptr;
};
