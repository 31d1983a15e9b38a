#pragma once
// The older registration form, the "Main" storyboard's scene "KXRegisterViewController": an
// e-mail address or user name and a password typed twice, and a link to the terms page. While the
// account manager registers, a dimmed mask with a spinner covers the window.
#include "account/KXAccountManager.h"
#include "account/KXTextField.h"
#include "ui/ActivityIndicatorView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXPlainButton.h"

#include <QPointer>

class KXRegisterViewController : public BaseViewController, public KXAccountManagerDelegate {
    Q_OBJECT
  public:
    // The server's code for characters it does not take in a name.
    static constexpr int kRejectedName = 357;

    explicit KXRegisterViewController(QObject* parent = nullptr);

    // A KXLoginViewControllerProtocol implementer, held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    KXTextField* userTextField() const { return m_user; }
    KXTextField* passwordTextField() const { return m_password; }
    KXTextField* confirmPasswordTextField() const { return m_confirm; }
    KXPlainButton* registerButton() const { return m_register; }
    KXPlainButton* termsButton() const { return m_terms; }
    QWidget* maskView() const { return m_mask; }

    void onRegister();
    void onTerms();
    void onBack();
    // The address of the terms page in the user's language.
    static QString termsAddress();

    void didLoginWith3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                     const std::optional<KXError>& error) override;

  protected:
    void viewDidLoad() override;

  private:
    void removeMask();

    QPointer<QObject> m_delegate;
    QPointer<KXTextField> m_user;
    QPointer<KXTextField> m_password;
    QPointer<KXTextField> m_confirm;
    QPointer<KXPlainButton> m_register;
    QPointer<KXPlainButton> m_terms;
    QPointer<QWidget> m_mask;
    QPointer<ActivityIndicatorView> m_indicator;
    bool m_registering = false;
};
