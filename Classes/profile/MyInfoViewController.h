#pragma once
// The signed-in user's own profile page ("EditInfoSegue" from the Me tab): a header with the avatar,
// its decoration, nickname, introduction and sex mark over a table of the profile rows (nickname,
// introduction; ability chart, tags, birthday, star sign, blood type, sex, area). A row opens its
// editor: the text page (ModifyInfoViewController), the birthday page, the quiz ("AbilityTestSegue"),
// the tags editor or a choice sheet. Sex, blood type and area are sent with User/user_edit and
// written into the shared profile (Settings::getUserProfile(), never a copy) once the server accepts
// them; every appearance re-reads that profile. The avatar road (album, square crop, upload,
// user_edit_avatar) is in MyInfoViewControllerAvatar.cpp; the rows' texts are KXProfileRules.
#include "ui/ImagePickerController.h"
#include "ui/PhotoEditViewController.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class Button;
class ImageView;
class JSUserProfile;
class KXPlainButton;
class QLabel;

class MyInfoViewController : public BaseViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public ImagePickerControllerDelegate,
                             public PhotoEditViewControllerDelegate {
    Q_OBJECT
  public:
    static inline const QString kOperationSheet = QStringLiteral("SettingOperationSheet");
    static inline const QString kOperationPresent = QStringLiteral("SettingOperationPresent");
    static inline const QString kOperationGoMyLabel = QStringLiteral("SettingOperationGoMyLabel");
    static inline const QString kOperationBirthday = QStringLiteral("ConstellationSegue");
    static inline const QString kOperationStarSign = QStringLiteral("constellationSegue");
    static constexpr int kPhotoSheetTag = 10;
    static constexpr int kSexSheetTag = 11;
    static constexpr int kBloodSheetTag = 12;
    static constexpr double kHeaderHeight = 200;

    explicit MyInfoViewController(QObject* parent = nullptr);

    std::shared_ptr<JSUserProfile> userProfile() const { return m_userProfile; }
    QList<QStringList> titles() const { return m_titles; }
    QList<QStringList> operations() const { return m_operations; }
    QList<QStringList> values() const { return m_values; }
    QStringList someoneTags() const { return m_someoneTags; }
    double showLabelHeight() const { return m_showLabelHeight; }
    QString imagePath() const { return m_imagePath; }
    TableView* infoTableView() const { return m_table; }
    ImageView* avatarImageView() const { return m_avatar; }
    ImageView* avatarDecorate() const { return m_decorate; }
    QLabel* userNameLabel() const { return m_name; }
    QLabel* introLabel() const { return m_intro; }
    ImageView* sexIcon() const { return m_sex; }
    KXPlainButton* levelButton() const { return m_level; }
    KXPlainButton* pendantChooseButton() const { return m_pendant; }
    Button* avatarButton() const { return m_avatarButton; }

    void onBack();
    void onAvatar();
    void onChangePendant();
    // Re-reads the shared profile and shows it.
    void initSubviews();
    // The choice sheets (titles already localised); a choice is handled by sheetChose.
    void showSheet(int tag, const QStringList& buttonTitles);
    void sheetChose(int tag, int buttonIndex, const QString& title);

    // The avatar road.
    void openAlbum();
    void takePhoto();
    void updateImageWithPayload(const QVariantMap& info);
    void uploadAvatar(const QImage& image);
    void updateAvatarWith(const QString& key);
    void imagePickerController(ImagePickerController* picker, const QVariantMap& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;
    void photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) override;
    void photoEditorDidCancel(PhotoEditViewController* editor) override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;

  private:
    void buildRows();
    void rebuildValues();
    void measureTags();
    void layoutHeader();
    void edit(const QVariantMap& parameters, std::function<void()> written, bool notify);
    void startAreaLookup();
    void getMyAvatarDecorate();
    // user_edit_avatar with the key, the profile and the notifications; the page's part only while
    // it lives.
    static void sendAvatar(const QString& key, std::shared_ptr<JSUserProfile> profile,
                           QPointer<MyInfoViewController> page);

    std::shared_ptr<JSUserProfile> m_userProfile;
    QList<QStringList> m_titles;
    QList<QStringList> m_operations;
    QList<QStringList> m_values;
    QStringList m_someoneTags;
    double m_showLabelHeight = 0;
    int m_pageId = 1;
    QString m_imagePath;
    bool m_areaLookedUp = false;
    QString m_segueTitle;

    QWidget* m_header = nullptr;
    Button* m_back = nullptr;
    Button* m_avatarButton = nullptr;
    ImageView* m_avatar = nullptr;
    ImageView* m_decorate = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_intro = nullptr;
    ImageView* m_sex = nullptr;
    KXPlainButton* m_level = nullptr;
    KXPlainButton* m_pendant = nullptr;
    TableView* m_table = nullptr;
    QPointer<ImagePickerController> m_imagePickerController;
};
