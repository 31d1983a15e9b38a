#pragma once
// The signed-in user's social accounts: one row each for Weibo, QQ and WeChat showing whether the
// server lists the platform as bound, with a button that associates it or unbinds it. The server's
// list is fetched every time the page comes on screen (and on a pull). Binding and unbinding go
// through the account manager, so its account map and stored record stay right; the server keeps
// the user's last way to sign in and its refusal is shown.
#include "account/KXAccountManager.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"

#include <QMap>
#include <QPointer>
#include <optional>

class KXLoginThirdPartyListViewCell;
class KXPlainButton;
class QLabel;

// The page behind a row's button (a QObject implementing it, held weakly).
class KXLoginThirdPartyListViewCellDelegate {
  public:
    virtual ~KXLoginThirdPartyListViewCellDelegate() = default;
    virtual void loginThirdPartyListViewCell(KXLoginThirdPartyListViewCell* cell, bool binded) = 0;
};

class KXLoginThirdPartyListViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("cell");

    explicit KXLoginThirdPartyListViewCell(QWidget* parent = nullptr);

    bool binded() const { return m_binded; }
    // Bound: "Unbind" in "#999999"; unbound: "Associate" in the brand colour.
    void setBind(bool bound);
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QLabel* titleLabel() const { return m_title; }
    KXPlainButton* button() const { return m_button; }
    QWidget* containerView() const { return m_container; }
    void tapButton();
    void prepareForReuse() override;

  protected:
    void layoutSubviews() override;

  private:
    bool m_binded = false;
    QPointer<QObject> m_delegate;
    QWidget* m_container;
    QLabel* m_title;
    KXPlainButton* m_button;
    QWidget* m_separator;
};

class KXLoginThirdPartyListViewController : public BaseViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate,
                                            public KXLoginThirdPartyListViewCellDelegate,
                                            public KXAccountManagerDelegate {
    Q_OBJECT
  public:
    static constexpr double kRowHeight = 60;
    struct Row {
        const char* title;
        const char* identifier;
        QString platformName;
    };
    static QList<Row> rows();

    explicit KXLoginThirdPartyListViewController(QObject* parent = nullptr);

    TableView* tableView() const { return m_table; }
    RefreshControl* refreshHeader() const { return m_refresh; }
    // Platform identifier → the bound account's user identifier ("" when unbound); none until the
    // first successful load.
    std::optional<QMap<QString, QString>> bindDict() const { return m_bindDict; }
    bool isRefreshing() const;

    void reloadBindDict();
    // The header begins refreshing and the list is fetched.
    void beginRefreshing();

    void loginThirdPartyListViewCell(KXLoginThirdPartyListViewCell* cell, bool binded) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void didBind3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                const std::optional<KXError>& error) override;
    void didUnbind3rdPartyAccount(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                  const std::optional<KXError>& error) override;
    void didAuthWith3rdPartyPlatform(KXAccountManager* manager, const QString& platformName, bool succeeded,
                                     const std::optional<KXError>& error) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void unbind(int row);

    QPointer<TableView> m_table;
    QPointer<RefreshControl> m_refresh;
    std::optional<QMap<QString, QString>> m_bindDict;
    bool m_unbinding = false;
};
