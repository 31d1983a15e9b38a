#pragma once
// The second step of a phone registration: the server sends a code to the number, the user types
// it and a password, and the account manager registers the number and signs the new user in 4 s
// after the server accepted it; the follow suggestions come next, and when they are done the
// delegate hears didRegister.
#include "account/KXCodePasswordViewController.h"
#include "account/KXGuessLikeController.h"

// The registration start screen (a QObject implementing it, held weakly).
class KXLoginRegisterSetPasswordViewControllerDelegate {
  public:
    virtual ~KXLoginRegisterSetPasswordViewControllerDelegate() = default;
    virtual void didRegister() = 0;
};

class KXLoginRegisterSetPasswordViewController : public KXCodePasswordViewController,
                                                 public KXGuessLikeDelegate {
    Q_OBJECT
  public:
    explicit KXLoginRegisterSetPasswordViewController(QObject* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }
    void didTappedRegisterButton() { didTappedButton(); }

    void didLoginWith3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                     const std::optional<KXError>& error) override;
    void didChoosedGuessLike() override;

  protected:
    void viewDidLoad() override;
    QString screenTitle() const override;
    QString buttonTitle() const override;
    QString loadEvent() const override { return QStringLiteral("UM_REGISTER_GETCODE_S"); }
    void willRequestCode() override;
    void showCodeRequestFailure(const QString& text) override;
    bool showsActivity() const override { return true; }
    void submit(const QString& code, const QString& password) override;

  private:
    QPointer<QObject> m_delegate;
};
