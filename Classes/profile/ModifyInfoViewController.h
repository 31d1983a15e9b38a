#pragma once
// One page, three uses chosen by its type (a localised title): the nickname or the introduction, a
// line with OK that sends the cleaned text with User/user_edit and writes it into the shared profile
// once accepted; or the QR-code page: the code of the user's share-app link (KXQRCodePage), the share
// buttons of the platforms the device has, and Copy link. A completed share asks App/shareApp for its
// reward. Opened by "ModifyInfoSegue" (profile rows), "MeToModifySegue" (QR) and by identifier.
#include "social/KXShareManager.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXScreenHandoff.h"

#include <QList>
#include <QPointer>
#include <QString>

class BarButtonItem;
class Button;
class ImageView;
class QLabel;
class QLineEdit;

class ModifyInfoViewController : public BaseViewController,
                                 public KXShareManagerProtocol,
                                 public KXModifyInfoTypeReceiver {
    Q_OBJECT
  public:
    static inline const QString kOperationPush = QStringLiteral("SettingOperationPush");
    enum Mode { Nickname = 0, Introduction = 1, QRCode = 2 };
    static constexpr double kQRCodeSide = 200;
    static constexpr double kIconSide = 50;

    explicit ModifyInfoViewController(QObject* parent = nullptr);

    // "Nickname", "Introduction" or "QRCode" (localised) choose the mode; anything else keeps it.
    void setType(const QString& type) override;
    QString type() const { return m_type; }
    int atype() const { return m_atype; }

    QLineEdit* textField() const { return m_textField; }
    BarButtonItem* okBtn() const { return m_okBtn; }
    ImageView* qrcodeImagView() const { return m_qrcodeImagView; }
    QList<Button*> shareButtons() const { return m_shareButtons; }
    KXShareManager* shareManager() const { return m_shareManager; }
    // The share-app link of the signed-in user.
    static QString shareAppLink();

    void onOK();
    void onBack();
    void textFieldDidEndEditing();
    void copyLink();
    void tapShareButton(Button* button);
    void getShareAchievement();
    void managerWillShare(int) override {}

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void setupTextMode();
    void setupQRCode();
    void setupShareButton();

    QString m_type;
    int m_atype = Nickname;
    QLineEdit* m_textField = nullptr;
    QWidget* m_underline = nullptr;
    BarButtonItem* m_okBtn = nullptr;
    ImageView* m_qrcodeImagView = nullptr;
    QLabel* m_qrTitle = nullptr;
    QList<Button*> m_shareButtons;
    QPointer<KXShareManager> m_shareManager;
};
