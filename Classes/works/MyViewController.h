#pragma once
// The older form of the user's own page (reached by no screen): a table of the level header
// (MyAssetsCell) and three rows (followed users, works, favourites), the mail button with the unread
// badge, a sign-in or settings button, a QR-code button that reads a picture of a user's code
// (QRCodeReaderViewController) and opens that user's page, and the profile load (User/user_profile).
// Everything it opens, it opens through segues. AssetsCell is the settings pages' coins row.
#include "ui/QRCodeReaderViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class BarButtonItem;
class Button;
class ImageView;
class JSUserProfile;
class KXBadgeBarButtonItem;
class ProgressView;
class QLabel;

class MyAssetsCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("MyAssetsCell");
    static double cellHeight() { return 110; }
    explicit MyAssetsCell(QWidget* parent = nullptr);
    void configureCellWithEntity(const std::shared_ptr<JSUserProfile>& profile);

    ImageView* avatarImage() const { return m_avatar; }
    QLabel* authorNameLabel() const { return m_name; }
    Button* levelButton() const { return m_level; }
    QLabel* levelNameLabel() const { return m_levelName; }
    QLabel* introLabel() const { return m_intro; }
    ProgressView* expProgressView() const { return m_progress; }
    QLabel* expCurrentLevelLabel() const { return m_current; }
    QLabel* expNextLevelLabel() const { return m_next; }
    QLabel* expPresentLabel() const { return m_present; }

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_avatar;
    QLabel* m_name;
    Button* m_level;
    QLabel* m_levelName;
    QLabel* m_intro;
    ProgressView* m_progress;
    QLabel* m_current;
    QLabel* m_next;
    QLabel* m_present;
};

class AssetsCell : public TableViewCell {
    Q_OBJECT
  public:
    explicit AssetsCell(QWidget* parent = nullptr);
    void configureTitle(const QString& title);
    // "gold:diamond": the two parts into their labels; any other text changes nothing.
    void configureDetail(const QString& detail);
    QLabel* title() const { return m_title; }
    QLabel* goldLabel() const { return m_gold; }
    QLabel* diamond() const { return m_diamond; }

  private:
    QLabel* m_title;
    QLabel* m_gold;
    QLabel* m_diamond;
};

class MyViewController : public BaseViewController,
                         public TableViewDataSource,
                         public TableViewDelegate,
                         public QRCodeReaderDelegate {
    Q_OBJECT
  public:
    explicit MyViewController(QObject* parent = nullptr);
    ~MyViewController() override;

    TableView* tableView() const { return m_table; }
    KXBadgeBarButtonItem* mailBarButtonItem() const { return m_mailBarButtonItem; }
    BarButtonItem* loginBtn() const { return m_loginBtn; }
    Button* loginButton() const { return m_loginButton; }
    std::shared_ptr<JSUserProfile> userProfile();
    bool needToSave() const { return m_needToSave; }

    void onLoginTouch();
    void onMail();
    void scanQRCode();
    void checkLoginButton();
    void loadUserDetails();
    void updateUserProfile();
    void handleLogout();
    void readerDidScanResult(QRCodeReaderViewController* reader, const QString& result) override;
    void readerDidCancel(QRCodeReaderViewController* reader) override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;

  private:
    void judgeLoginAndAddShowPage(const std::shared_ptr<JSUserProfile>& profile);

    TableView* m_table = nullptr;
    QList<QStringList> m_imagesArr;
    QList<QStringList> m_contentArr;
    QList<QStringList> m_segueArr;
    BarButtonItem* m_loginBtn = nullptr;
    Button* m_loginButton = nullptr;
    KXBadgeBarButtonItem* m_mailBarButtonItem = nullptr;
    std::shared_ptr<JSUserProfile> m_userProfile;
    bool m_needToSave = false;
    qint64 m_scannedUserId = 0;
    QList<quint64> m_observers;
};
