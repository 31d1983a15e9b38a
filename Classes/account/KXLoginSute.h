#pragma once
// A small sign-in companion a screen can own: checkLoginAndPopup answers true when a user is signed
// in; otherwise it shows a popup titled "Please sign in:" with a button per social platform of the
// user's market, runs the chosen platform's sign-in through the account manager, closes the popup
// and tells its delegate how it ended. No password sign-in, no follow suggestions. The popup is
// made once and shown again for later checks.
#include "account/KXAccountManager.h"
#include "uikit/KXPopupView.h"

#include <QObject>
#include <QPointer>

class Button;

// The owner (a QObject implementing it, held weakly); every method optional.
class KXLoginSuteProtocol {
  public:
    virtual ~KXLoginSuteProtocol() = default;
    virtual void userLoginSuccess() {}
    virtual void userLoginFailedWithError(const KXError& error) { (void)error; }
    virtual void userLoginCancel() {}
};

class KXLoginSute : public QObject, public KXAccountManagerDelegate, public KXPopupViewProcotol {
    Q_OBJECT
  public:
    static KXLoginSute* sharedInstance();
    explicit KXLoginSute(QObject* delegate = nullptr, QObject* parent = nullptr);
    ~KXLoginSute() override;

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    bool checkLoginAndPopup();
    // The popup, made on first use.
    KXPopupView* popupView();
    // The buttons of the user's market, in order.
    QList<QAbstractButton*> generateLoginList();
    void handle3rdPartyLogin(Button* button);
    // A sign-in runs (a platform was chosen and has not answered).
    bool isSigningIn() const { return m_signingIn; }

    void popupViewDidCancel(KXPopupView* popup) override;
    void didLoginWith3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                     const std::optional<KXError>& error) override;

  private:
    QPointer<QObject> m_delegate;
    QPointer<KXPopupView> m_popup;
    bool m_signingIn = false;
};
