// The Daily tab's avatar task: a picture from the album, cropped square in the photo editor,
// uploaded to cloud storage and registered as the user's avatar; the reply's reward is shown. The
// editor, the square check and the upload's JPEG are the profile's avatar road's (KXAvatarCrop).
#include "api/KXAPI.h"
#include "api/KXUploadManager.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "rewards/KXDailyViewController.h"
#include "rewards/KXRewardAnimationObject.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "uikit/KXAvatarCrop.h"
#include "uikit/KXUtilUI.h"

#include <QTimer>

// Logs the tap, then offers an action sheet. The album entry calls openAlbum through a guarded
// pointer, because the sheet can outlive this controller.
void KXDailyViewController::onAvatar() {
    KXUtil::clickEvent(QStringLiteral("UM_ME_DE_TAPAVATAR"));
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("avatarSheet"));
    QPointer<KXDailyViewController> self(this);
    // No camera on the desktop: the album alone.
    if (ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Front))
        sheet->addAction({KXLocalizedString("Take Photo"), AlertAction::Style::Default, {}});
    sheet->addAction(
        {KXLocalizedString("Select From Album"), AlertAction::Style::Default, [self](const AlertAction&) {
             if (self)
                 self->openAlbum();
         }});
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

// Does nothing when the photo library is unavailable. The picker is made once, with this
// controller as its delegate so that the picked image comes back to imagePickerController, and it
// is reused on later taps.
void KXDailyViewController::openAlbum() {
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary))
        return;
    if (!m_imagePicker) {
        m_imagePicker = new ImagePickerController(this);
        m_imagePicker->setDelegate(this);
    }
    m_imagePicker->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
    // The sheet is still leaving: present on the next turn of the loop.
    QPointer<KXDailyViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        // Presents only if the controller still exists, still has its picker and has nothing else
        // presented at that moment.
        if (self && self->m_imagePicker && !self->presentedViewController())
            self->presentViewController(self->m_imagePicker, true);
    });
}

// Prefers the edited image and falls back to the original. The picker is dismissed before the null
// check, so an empty result just closes it; otherwise the crop editor opens with this controller
// as its receiver.
void KXDailyViewController::imagePickerController(ImagePickerController* picker, const QVariantMap& info) {
    QImage image = info.value(ImagePickerController::kEditedImage).value<QImage>();
    if (image.isNull())
        image = info.value(ImagePickerController::kOriginalImage).value<QImage>();
    picker->dismissViewController(true);
    if (image.isNull())
        return;
    presentViewController(KXAvatarCrop::makeEditor(image, this), true);
}

void KXDailyViewController::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewController(true);
}

void KXDailyViewController::photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) {
    // A picture that fails the crop check leaves the editor open with a toast, so the user can
    // crop again; only an accepted picture closes the editor and goes on to the upload.
    if (!KXAvatarCrop::isAcceptable(image.size())) {
        KXUtil::showTostWithMessage(KXLocalizedString("PLEASE CROP YOUR PHOTO!"));
        return;
    }
    editor->dismissViewController(true);
    uploadAvatar(image);
}

void KXDailyViewController::photoEditorDidCancel(PhotoEditViewController* editor) {
    editor->dismissViewController(true);
}

void KXDailyViewController::uploadAvatar(const QImage& image) {
    const QByteArray jpeg = KXAvatarCrop::jpegData(image);
    QPointer<KXDailyViewController> self(this);
    // On success, the reply's "key" names the stored picture and is kept in m_imagePath while
    // updateAvatarWith registers it. An upload error stops the chain after a toast.
    KXUploadManager::uploadUserAvatarWith(
        jpeg, [self](const QJsonObject& reply, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            self->loadData();
            self->m_imagePath = reply.value(QStringLiteral("key")).toString();
            self->updateAvatarWith(self->m_imagePath);
        });
}

void KXDailyViewController::updateAvatarWith(const QString& key) {
    QPointer<KXDailyViewController> self(this);
    // The reply handler stores the key in the saved profile and posts UserProfileChanged before it
    // checks that the controller still exists, so other screens learn of the new avatar even if
    // this one has closed.
    KXAPI::updateUserAvatarWithParameter(
        {{QStringLiteral("avatar"), key}, {QStringLiteral("version"), 1}},
        [self, key](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                    std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (auto profile = Settings::getUserProfile())
                profile->avatar = key;
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
            if (!self)
                return;
            // The pending path is cleared only after the update succeeds. The data is then
            // reloaded and the reward animation plays at the centre of this controller's view.
            self->m_imagePath.clear();
            self->loadData();
            QWidget* host = self->view();
            KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
                host, QRectF(host->rect()).center(), 0);
            KXUtil::clickEvent(QStringLiteral("UM_D_TASK_U_AVATAR"));
        },
        this);
}
