// The own profile page's avatar road: the source sheet, the album (the desktop has no camera), the
// square crop, the upload to the cloud store and User/user_edit_avatar with the key.
#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "api/KXUploadManager.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "profile/MyInfoViewController.h"
#include "rewards/KXRewardAnimationObject.h"
#include "store/JSUserProfile.h"
#include "uikit/KXAvatarCrop.h"
#include "uikit/KXUtilUI.h"

#include <QJsonObject>
#include <QPointer>

void MyInfoViewController::onAvatar() {
    KXUtil::clickEvent(QStringLiteral("UM_ME_DE_TAPAVATAR"));
    QStringList titles;
    if (ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Front))
        titles << KXLocalizedString("Take Photo");
    titles << KXLocalizedString("Select From Album");
    showSheet(kPhotoSheetTag, titles);
}

void MyInfoViewController::openAlbum() {
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary))
        return;
    if (!m_imagePickerController) {
        m_imagePickerController = new ImagePickerController(this);
        m_imagePickerController->setDelegate(this);
    }
    m_imagePickerController->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
    presentViewController(m_imagePickerController, true);
}

void MyInfoViewController::takePhoto() {
    // No camera source: the choice is not offered, and does nothing if it were.
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
        return;
}

void MyInfoViewController::imagePickerController(ImagePickerController* picker, const QVariantMap& info) {
    picker->dismissViewController(true);
    updateImageWithPayload(info);
}

void MyInfoViewController::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewController(true);
}

void MyInfoViewController::updateImageWithPayload(const QVariantMap& info) {
    KXLog("WorksViewContoller updateImageWithPayload : %@", info.keys().join(QLatin1Char(',')));
    QImage image = info.value(ImagePickerController::kEditedImage).value<QImage>();
    if (image.isNull())
        image = info.value(ImagePickerController::kOriginalImage).value<QImage>();
    if (image.isNull())
        return;
    presentViewController(KXAvatarCrop::makeEditor(image, this), true);
}

void MyInfoViewController::photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) {
    KXLog("avatar crop %@", double(image.width()) / qMax(1, image.height()));
    if (!KXAvatarCrop::isAcceptable(image.size())) {
        KXUtil::showTostWithMessage(KXLocalizedString("PLEASE CROP YOUR PHOTO!"));
        return; // the editor stays open for another crop
    }
    editor->dismissViewController(true);
    uploadAvatar(image);
}

void MyInfoViewController::photoEditorDidCancel(PhotoEditViewController* editor) {
    editor->dismissViewController(true);
}

void MyInfoViewController::uploadAvatar(const QImage& image) {
    const QByteArray data = KXAvatarCrop::jpegData(image);
    KXLog("imageData %@", double(data.size()) / 1024.0);
    QPointer<MyInfoViewController> self(this);
    KXUploadManager::uploadUserAvatarWith(data, [self](const QJsonObject& reply,
                                                       std::optional<KXError> error) {
        if (!self)
            return;
        const QString key = reply.value(QStringLiteral("key")).toString();
        if (error || key.isEmpty()) {
            KXUtil::showAlertToastWithMessage(error ? error->localizedDescription
                                                    : KXLocalizedString("Upload failed, please try again!"));
            return;
        }
        self->m_imagePath = key;
        self->updateAvatarWith(key);
    });
}

void MyInfoViewController::updateAvatarWith(const QString& key) {
    QPointer<MyInfoViewController> self(this);
    auto profile = m_userProfile;
    KXAPI::updateUserAvatarWithParameter(
        {{QStringLiteral("avatar"), key}, {QStringLiteral("version"), 1}},
        [self, profile, key](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                             std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            NotificationCenter& center = NotificationCenter::defaultCenter();
            center.post(KXAPINotification::ReloadDaily);
            if (profile)
                profile->avatar = key;
            center.post(KXFoundationNotification::UserProfileChanged);
            if (!self)
                return;
            self->m_imagePath.clear();
            if (auto animation = KXRewardAnimationObject::initWithAchievement(reward)) {
                QWidget* page = self->view();
                animation->showAnimationInView(page, QRectF(page->rect()).center(), 0);
            }
            self->initSubviews();
        });
}
