#pragma once
// A series cover, from the photo library or the camera to the upload: the source sheet, the picker, the crop
// to 8:5 ("Horizontal"), the check of the crop's shape and the JPEG at 640 × 400 with its file name. And the
// save helper of the form: the cover upload and the requests that create and edit a series.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "core/KXError.h"
#include "ui/ImagePickerController.h"
#include "ui/PhotoEditViewController.h"

class JSComicGroup;
class ViewController;

class KXSeriesCoverPicker : public QObject,
                            public ImagePickerControllerDelegate,
                            public PhotoEditViewControllerDelegate {
    Q_OBJECT
  public:
    // The cropped picture, its JPEG (640 × 400, quality 95) and its file name "groupTitleImage_<md5>.jpg".
    using Picked =
        std::function<void(const QImage& picture, const QByteArray& jpeg, const QString& fileName)>;
    KXSeriesCoverPicker(ViewController* presenter, Picked picked, QObject* parent = nullptr);

    // The source sheet ("Take Photo" only with a front camera, "Select From Album", "Cancel").
    void showSourceSheet();
    void openAlbum();
    void takePhoto();
    // What the crop gives: accepted (8:5) or refused with "PLEASE CROP YOUR PHOTO!".
    bool acceptCrop(const QImage& image);
    static QByteArray coverJpeg(const QImage& image);
    static QString coverFileName();

    void imagePickerController(ImagePickerController* picker, const QVariantMap& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;
    void photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) override;
    void photoEditorDidCancel(PhotoEditViewController* editor) override;

  private:
    void showPicker(ImagePickerController::SourceType type);
    QPointer<ViewController> m_presenter;
    Picked m_picked;
};

// The form's requests with their HUD, toasts and notification.
namespace KXUpdateGroupHelper {
// The key the cloud store gave, or nothing after "Upload failed, please try again!".
void uploadGroupTitleImageData(const QByteArray& data, const QString& fileName, QObject* owner,
                               std::function<void(const QString& key)> done);
// group_add: the new series after "编辑成功" and "UpdateGroupNotification"; nothing after "编辑失败".
// `failed` runs after the failure's toast (the form then accepts another tap).
void updateGroupWithparamas(const QVariantMap& parameters, QObject* owner,
                            std::function<void(std::shared_ptr<JSComicGroup>)> done,
                            std::function<void()> failed = {});
// group_edit: "编辑成功", then the block; nothing after "编辑失败".
void editGroup(const QVariantMap& parameters, QObject* owner, std::function<void()> done,
               std::function<void()> failed = {});
} // namespace KXUpdateGroupHelper
