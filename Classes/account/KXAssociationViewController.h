#pragma once
// The older association page: the platforms of one market, one row each with "Associate" or
// "Cancel association" for the account stored in the login record, and a small form for an e-mail
// address or a phone number (with its SMS code). Everything goes through the account manager's
// bind and unbind operations. No screen of the app opens it; a caller makes one with initCNMarket
// or initUSMarket and pushes it.
#include "account/KXAccountManager.h"
#include "account/KXTextField.h"
#include "ui/Button.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXPagingListView.h"

#include <QPointer>
#include <QStringList>

class ClockTimer;
class KXAssociationAlterViewController;

// A row's button, carrying the platform of its row.
class KXAssociateButton : public Button {
    Q_OBJECT
  public:
    explicit KXAssociateButton(QWidget* parent = nullptr) : Button(Button::Type::System, parent) {}
    QString platformName() const { return m_platformName; }
    void setPlatformName(const QString& name) { m_platformName = name; }

  private:
    QString m_platformName;
};

// The page behind the form (a QObject implementing it, held weakly).
class KXAssociationAlterDelegate {
  public:
    virtual ~KXAssociationAlterDelegate() = default;
    virtual void controllerAssociatePlatform(KXAssociationAlterViewController* controller,
                                             const QString& platformName, const QString& userIdentifier) = 0;
};

class KXAssociationViewController : public BaseViewController,
                                    public KXAssociationAlterDelegate,
                                    public KXAccountManagerDelegate,
                                    public KXPagingListViewDataSource,
                                    public KXPagingListViewDelegate {
    Q_OBJECT
  public:
    static inline const QString kPageName = QStringLiteral("账号绑定");

    // The platforms of the user's market: Weibo, QQ, WeChat in "CN", else Facebook, Twitter, WeChat.
    static KXAssociationViewController* initCNMarket();
    // E-mail, phone, Facebook, Twitter.
    static KXAssociationViewController* initUSMarket();

    QStringList platformNames() const { return m_platformNames; }
    QStringList platformTitles() const { return m_platformTitles; }
    KXPagingListView* listView() const { return m_listView; }
    // The row button of a platform, when its row is built.
    KXAssociateButton* buttonForPlatform(const QString& platformName) const;

    void kx_makeAssociation(KXAssociateButton* button);
    void kx_cancelAssociation(KXAssociateButton* button);

    void controllerAssociatePlatform(KXAssociationAlterViewController* controller,
                                     const QString& platformName, const QString& userIdentifier) override;
    void didBind3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                const std::optional<KXError>& error) override;
    void didUnbind3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                  const std::optional<KXError>& error) override;

    quint64 rowNumberOfPageWithIndex(KXPagingListView* view, quint64 pageIndex) override;
    double heightOfCell(KXPagingListView* view, QWidget* cell, quint64 atRow, quint64 inPageWithIndex,
                        double withWidth) override;
    bool shouldDisplayPageWithIndex(KXPagingListView*, quint64 pageIndex) override { return pageIndex == 0; }
    bool shouldUpdatePageWithIndex(KXPagingListView*, quint64) override { return true; }

  protected:
    KXAssociationViewController(const QStringList& names, const QStringList& titles);
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    QString titleOf(const QString& platformName) const;
    void report(const char* success, const char* failure, const QString& platformName, bool succeeded);

    QStringList m_platformNames;
    QStringList m_platformTitles;
    QPointer<KXPagingListView> m_listView;
};

// The form for an e-mail address, or a phone number and then its SMS code.
class KXAssociationAlterViewController : public BaseViewController, public KXAccountManagerDelegate {
    Q_OBJECT
  public:
    static constexpr int kEmailPopBackMs = 5000;
    static constexpr int kPhonePopBackMs = 3000;
    static constexpr double kMessageSeconds = 3.0;

    explicit KXAssociationAlterViewController(const QString& platformName, QObject* parent = nullptr);

    void setAlterDelegate(QObject* delegate) { m_alterDelegate = delegate; }
    QString bindingPlatform() const { return m_platform; }
    KXTextField* entryField() const { return m_entry; }
    KXTextField* verifyCodeInput() const { return m_code; }
    Button* submitButton() const { return m_submit; }
    bool popBackPending() const;

    void emailSubmit_();
    void phoneNumberSubmit_();
    void verifyCodeSubmit_();
    void popBack_();

    void willAuthForPlatformName(KXAccountManager* manager, const QString& platformName) override;
    void didBind3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                const std::optional<KXError>& error) override;

  protected:
    void viewDidLoad() override;

  private:
    void setupEmailBindingView();
    void setupPhoneBindingView();
    void setupPhoneVerificationView();
    KXTextField* placeField(const QString& placeholder);
    Button* placeButton(const QString& title, KXTextField* field);
    void startPopBackTimer(int milliseconds);

    QString m_platform;
    QPointer<QObject> m_alterDelegate;
    QPointer<KXTextField> m_entry;
    QPointer<KXTextField> m_code;
    QPointer<Button> m_submit;
    QString m_phoneNumber;
    QPointer<QObject> m_oldDelegate;
    ClockTimer* m_popBackTimer = nullptr;
};
