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

// Builds the source sheet. "Take Photo" is listed first, and only when a front camera is reported,
// so "Select From Album" is at index 0 or 1 depending on the device.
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
    // The picker is made once, with this page as parent, and reused. If it is destroyed the
    // QPointer becomes null and the next call makes a new one.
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

// The picker is dismissed before the crop editor is presented from the page.
void MyInfoViewController::imagePickerController(ImagePickerController* picker, const QVariantMap& info) {
    picker->dismissViewController(true);
    updateImageWithPayload(info);
}

void MyInfoViewController::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewController(true);
}

// Prefers the edited image to the original. When neither key holds a non-null QImage, nothing is
// shown and the user is back on the page.
void MyInfoViewController::updateImageWithPayload(const QVariantMap& info) {
    KXLog("WorksViewContoller updateImageWithPayload : %@", info.keys().join(QLatin1Char(',')));
    QImage image = info.value(ImagePickerController::kEditedImage).value<QImage>();
    if (image.isNull())
        image = info.value(ImagePickerController::kOriginalImage).value<QImage>();
    if (image.isNull())
        return;
    presentViewController(KXAvatarCrop::makeEditor(image, this), true);
}

// qMax(1, height) keeps the logged ratio from dividing by zero for an empty image. A rejected size
// leaves the editor open; only an accepted crop closes it and starts the upload.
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

// The callback keeps its own shared_ptr to the profile, so the avatar key can still be written
// after the page is gone.
void MyInfoViewController::uploadAvatar(const QImage& image) {
    const QByteArray data = KXAvatarCrop::jpegData(image);
    KXLog("imageData %@", double(data.size()) / 1024.0);
    // An upload that ends after the user left the page still becomes the avatar: the server is told
    // and the profile changes; only what the page shows needs the page.
    QPointer<MyInfoViewController> self(this);
    auto profile = m_userProfile;
    KXUploadManager::uploadUserAvatarWith(data, [self, profile](const QJsonObject& reply,
                                                                std::optional<KXError> error) {
        const QString key = reply.value(QStringLiteral("key")).toString();
        // An error, or a reply without "key", shows a toast and ends here: no user_edit_avatar is
        // sent and the profile is unchanged.
        if (error || key.isEmpty()) {
            KXUtil::showAlertToastWithMessage(error ? error->localizedDescription
                                                    : KXLocalizedString("Upload failed, please try again!"));
            return;
        }
        // m_imagePath holds the key while user_edit_avatar is in flight; sendAvatar clears it on
        // success.
        if (self)
            self->m_imagePath = key;
        sendAvatar(key, profile, self);
    });
}

// Sends a key that is already uploaded, skipping the upload step.
void MyInfoViewController::updateAvatarWith(const QString& key) {
    sendAvatar(key, m_userProfile, this);
}

// A failure shows only a toast. On success ReloadDaily is posted, then the shared profile takes
// the key before UserProfileChanged is posted, so observers read the new avatar. Clearing
// m_imagePath, the reward animation and initSubviews run only while the page exists.
void MyInfoViewController::sendAvatar(const QString& key, std::shared_ptr<JSUserProfile> profile,
                                      QPointer<MyInfoViewController> page) {
    KXAPI::updateUserAvatarWithParameter(
        {{QStringLiteral("avatar"), key}, {QStringLiteral("version"), 1}},
        [page, profile, key](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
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
            if (!page)
                return;
            page->m_imagePath.clear();
            // The animation plays at the page view's centre only when an object is built from the
            // reward.
            if (auto animation = KXRewardAnimationObject::initWithAchievement(reward)) {
                QWidget* view = page->view();
                animation->showAnimationInView(view, QRectF(view->rect()).center(), 0);
            }
            page->initSubviews();
        });
}
