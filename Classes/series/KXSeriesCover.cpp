/*
 * Takes a series cover from the camera or the photo library to upload-ready bytes, and wraps the
 * form's upload and save requests. The picker object is the delegate of both the image picker and
 * the photo editor. The sheet leads to showPicker, the picked image opens the crop editor, and an
 * accepted crop goes to the Picked callback with its JPEG and a fresh file name. The
 * KXUpdateGroupHelper functions show a HUD or toasts around each request and call done only on
 * success; failed runs after an error.
 */
#include "series/KXSeriesCover.h"

#include "api/KXAPI.h"
#include "api/KXUploadManager.h"
#include "core/Digest.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXUtil.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesRules.h"
#include "store/JSComicGroup.h"
#include "ui/AlertController.h"
#include "uikit/KXImage.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QBuffer>

KXSeriesCoverPicker::KXSeriesCoverPicker(ViewController* presenter, Picked picked, QObject* parent)
    : QObject(parent), m_presenter(presenter), m_picked(std::move(picked)) {}

void KXSeriesCoverPicker::showSourceSheet() {
    // The click event is logged even when there is no presenter to show the sheet.
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_MOCOVER"));
    if (!m_presenter)
        return;
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    // The sheet's actions may run after the picker is deleted; the guarded pointer skips them
    // then.
    QPointer<KXSeriesCoverPicker> self(this);
    // The camera entry appears only when a front camera exists; showPicker still checks the camera
    // source itself.
    if (ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Front))
        sheet->addAction(
            {KXLocalizedString("Take Photo"), AlertAction::Style::Default, [self](const AlertAction&) {
                 if (self)
                     self->takePhoto();
             }});
    sheet->addAction(
        {KXLocalizedString("Select From Album"), AlertAction::Style::Default, [self](const AlertAction&) {
             if (self)
                 self->openAlbum();
         }});
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    m_presenter->presentViewController(sheet, true);
}

void KXSeriesCoverPicker::openAlbum() {
    showPicker(ImagePickerController::SourceType::PhotoLibrary);
}

void KXSeriesCoverPicker::takePhoto() {
    showPicker(ImagePickerController::SourceType::Camera);
}

void KXSeriesCoverPicker::showPicker(ImagePickerController::SourceType type) {
    // A missing presenter or an unavailable source ends here silently, with no picker shown.
    if (!m_presenter || !ImagePickerController::isSourceTypeAvailable(type))
        return;
    auto* picker = new ImagePickerController();
    picker->setSourceType(type);
    picker->setDelegate(this);
    m_presenter->presentViewController(picker, true);
}

void KXSeriesCoverPicker::imagePickerController(ImagePickerController* picker, const QVariantMap& info) {
    // The edited image is preferred; the original is the fallback when the picker returned no
    // edit.
    QImage image = info.value(ImagePickerController::kEditedImage).value<QImage>();
    if (image.isNull())
        image = info.value(ImagePickerController::kOriginalImage).value<QImage>();
    // The picker is dismissed before the crop editor is presented; with no image the flow ends
    // here.
    picker->dismissViewController(true);
    if (image.isNull() || !m_presenter)
        return;
    auto* editor = new PhotoEditViewController(image, this);
    editor->setObjectName(QStringLiteral("coverCropEditor"));
    // The editor offers a single 8:5 preset; the result is still checked in acceptCrop.
    editor->setCropPresets({{QSizeF(8, 5), QStringLiteral("Horizontal")}});
    m_presenter->presentViewController(editor, true);
}

void KXSeriesCoverPicker::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewController(true);
}

bool KXSeriesCoverPicker::acceptCrop(const QImage& image) {
    // Only a size that findLayoutType classifies as 1 passes; any other shape shows the toast and
    // returns false.
    if (KXSeriesRules::findLayoutType(image.size()) != 1) {
        KXUtil::showTostWithMessage(KXLocalizedString("PLEASE CROP YOUR PHOTO!"));
        return false;
    }
    return true;
}

QByteArray KXSeriesCoverPicker::coverJpeg(const QImage& image) {
    // The image is scaled to coverUploadSize(true) and written in memory as a JPEG at quality 95;
    // if saving fails, the array comes back empty.
    const QImage scaled = KXImage::scaleSize(image, QSizeF(KXSeriesRules::coverUploadSize(true)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "JPG", 95);
    return bytes;
}

QString KXSeriesCoverPicker::coverFileName() {
    // Hashing a unique string gives each cover its own name, so repeated picks do not reuse a file
    // name.
    return QStringLiteral("groupTitleImage_%1.jpg").arg(Digest::md5Hex(KXUtil::uniqueString().toUtf8()));
}

void KXSeriesCoverPicker::photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) {
    if (!acceptCrop(image))
        return; // the editor stays open for another crop
    // After a passing crop the editor closes and the callback gets the picture, its JPEG and its
    // file name; with no callback the crop is dropped.
    editor->dismissViewController(true);
    if (m_picked)
        m_picked(image, coverJpeg(image), coverFileName());
}

void KXSeriesCoverPicker::photoEditorDidCancel(PhotoEditViewController* editor) {
    editor->dismissViewController(true);
}

namespace KXUpdateGroupHelper {

void uploadGroupTitleImageData(const QByteArray& data, const QString& fileName, QObject* owner,
                               std::function<void(const QString& key)> done) {
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("LOADING_MATERIAL"));
    // When the owner is gone only done is skipped; the HUD is still hidden and a failure toast is
    // still shown.
    QPointer<QObject> guard(owner);
    KXUploadManager::uploadGroupTitleImageData(
        data, fileName, [guard, done](const QJsonObject& reply, std::optional<KXError> error) {
            // The HUD is hidden on every reply, before the result is checked.
            KXProgressHUD::hide();
            const QString key = reply.value(QStringLiteral("key")).toString();
            // A reply without a key counts as a failure even when there is no error.
            if (error || key.isEmpty()) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("Upload failed, please try again!"));
                return;
            }
            if (guard && done)
                done(key);
        });
}

void updateGroupWithparamas(const QVariantMap& parameters, QObject* owner,
                            std::function<void(std::shared_ptr<JSComicGroup>)> done,
                            std::function<void()> failed) {
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("LOADING_MATERIAL"));
    KXAPI::updateComicGroupWithParams(
        parameters,
        [done, failed](std::shared_ptr<JSComicGroup> group, std::optional<KXError> error) {
            // A missing group is treated like an error: the toast shows, then failed runs.
            if (error || !group) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("编辑失败"));
                if (failed)
                    failed();
                return;
            }
            // done runs first, then the success toast shows, then the UpdateGroup notification is
            // posted.
            if (done)
                done(group);
            KXUtil::showTostWithMessage(KXLocalizedString("编辑成功"));
            NotificationCenter::defaultCenter().post(KXSeriesNotification::UpdateGroup);
        },
        owner);
}

void editGroup(const QVariantMap& parameters, QObject* owner, std::function<void()> done,
               std::function<void()> failed) {
    // Unlike updateGroupWithparamas, this shows no HUD, ignores the response bodies and posts no
    // notification; only the error decides the outcome.
    KXAPI::groupOperation(
        QStringLiteral("?m=Api&c=Comic&a=group_edit"), parameters,
        [done, failed](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                       std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("编辑失败"));
                if (failed)
                    failed();
                return;
            }
            // Here the success toast comes before done.
            KXUtil::showTostWithMessage(KXLocalizedString("编辑成功"));
            if (done)
                done();
        },
        owner);
}

} // namespace KXUpdateGroupHelper
