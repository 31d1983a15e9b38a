#pragma once
// The older account settings page and its binding form. AccountController describes a settings
// table titled "Account Association" (the user's id, phone, e-mail, QQ and Weibo, and a password
// row); its phone, e-mail and password rows open BindingViewController through the segue
// "BindingSegue", its QQ and Weibo rows start a bind of that platform. The form shows its fields
// for the bind type and sends nothing: what it should submit was never settled.
#include "account/KXTextField.h"
#include "ui/Button.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/SettingController.h"

#include <QPointer>

class AccountController : public SettingController {
    Q_OBJECT
  public:
    // The form's third kind: a new password.
    static inline const QString kBindingResetPassword = QStringLiteral("kBindingResetPassword");

    explicit AccountController(QObject* parent = nullptr) : SettingController(parent) {}

    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void configureController() override;

  private:
    QString m_phoneCellTitle;
    QString m_emailCellTitle;
    QString m_qzoneCellTitle;
    QString m_passwCellTitle;
    QString m_weiboCellTitle;
};

class BindingViewController : public BaseViewController, public KXBindTypeReceiver {
    Q_OBJECT
  public:
    explicit BindingViewController(QObject* parent = nullptr) : BaseViewController(parent) {}
    static BindingViewController* initWithType(const QString& bindType);

    QString bindType() const { return m_bindType; }
    void setBindType(const QString& bindType) override { m_bindType = bindType; }
    KXTextField* firstText() const { return m_first; }
    KXTextField* secondText() const { return m_second; }
    KXPlainButton* centerBtn() const { return m_center; }
    KXPlainButton* secondBtn() const { return m_secondButton; }

    void handleTouchedEventByButton_();
    void onBack();

  protected:
    void viewDidLoad() override;

  private:
    void setupView();

    QString m_bindType;
    QPointer<KXTextField> m_first;
    QPointer<KXTextField> m_second;
    QPointer<KXPlainButton> m_center;
    QPointer<KXPlainButton> m_secondButton;
};
