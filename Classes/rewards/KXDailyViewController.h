#pragma once
// The Daily tab: one table of the doors (game house, coin mall), the coin row, the newcomer tiles
// (while any are left) and today's tasks. It loads Task my_task on load, before an appearance
// while today's list is empty, on "ReloadDaily_notification" and "LogoutNotification", and after
// each claim; it claims today's coins (Task task_receive), reports the sign-in (App
// get_sevenday_sign) behind the weekly gift, reports game-house visits (Task game_house), and sends
// the user to the screen that completes a task. Screens of other subsystems are opened by their
// identifiers. What the rows look like is theirs (KXDailyCells, KXDailyTodayCell, KXNewManTaskCell);
// which task goes where is KXDailyTaskRules.
//
// The coin row's balance is the account's: it follows every change of the profile's coins (an order in
// the mall, a game). Claims are sent first: the coin flies and the line takes its done look only once the
// server accepted the claim; a refused claim shows the error and gives the button back.
#include "rewards/KXNewManTaskCell.h"
#include "ui/ImagePickerController.h"
#include "ui/PhotoEditViewController.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <QPointer>
#include <functional>
#include <memory>

class Button;
class JSUserProfile;
class KXAsset;
class KXTask;

class KXDailyViewController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public KXNewManTaskCellDelegate,
                              public ImagePickerControllerDelegate,
                              public PhotoEditViewControllerDelegate {
    Q_OBJECT
  public:
    static inline const QString kPageName = QStringLiteral("日常");

    explicit KXDailyViewController(QObject* parent = nullptr);
    ~KXDailyViewController() override;

    TableView* customTableView() const { return m_table; }
    QList<std::shared_ptr<KXTask>> tasknewManData() const { return m_newcomer; }
    QList<std::shared_ptr<KXTask>> taskTodayTaskData() const { return m_today; }
    std::shared_ptr<KXTask> moneyCellTask() const { return m_top; }
    std::shared_ptr<KXAsset> assetData() const { return m_asset; }
    int cellRowArr() const { return m_rowCount; }
    bool isLogin() const { return m_isLogin; }
    // The load-failure view while it is up.
    QWidget* errorBackgroundView() const { return m_errorBackground; }
    Button* errorButton() const { return m_errorButton; }

    void loadData();

    // Newcomer row.
    void getMoneyWithItemNumber(qint64 kind) override;
    void didFinshNewManTask(qint64 kind) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;

    // The avatar task: the album (the desktop has no camera), a square crop, the upload, the
    // server's avatar and its reward (KXDailyAvatarTask.cpp).
    void onAvatar();
    QString imagePath() const { return m_imagePath; }
    void imagePickerController(ImagePickerController* picker, const QVariantMap& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;
    void photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) override;
    void photoEditorDidCancel(PhotoEditViewController* editor) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void tasksArrived(const std::shared_ptr<KXAsset>& asset, const QList<std::shared_ptr<KXTask>>& tasks);
    // The coin row shows the account's balance whenever the profile changes.
    void showAccountCoins(qint64 coins);
    void doorTapped(Button* door);
    void changeRedBtnStatu();
    void todayTapped(const std::shared_ptr<KXTask>& task, std::function<void(bool)> claimed);
    void upMoneyDataWith(const QVariantMap& parameters, std::function<void(bool)> claimed);
    void callSevendaySignApi();
    void openModifyInfo(const QString& type, const QString& title);
    void presentLogin();
    void makeInterErrorView();
    void reloadTableViewForNet();
    void removeErrorView();
    void openAlbum();
    void uploadAvatar(const QImage& image);
    void updateAvatarWith(const QString& key);

    TableView* m_table = nullptr;
    QList<std::shared_ptr<KXTask>> m_newcomer;
    QList<std::shared_ptr<KXTask>> m_today;
    std::shared_ptr<KXTask> m_top;
    std::shared_ptr<KXAsset> m_asset;
    int m_rowCount = 4;
    bool m_isLogin = false;
    QPointer<QWidget> m_errorBackground;
    QPointer<Button> m_errorButton;
    QPointer<ImagePickerController> m_imagePicker;
    QString m_imagePath;
};
