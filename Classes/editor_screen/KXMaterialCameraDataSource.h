#pragma once
// The road of a photo background: the image picker, the photo editor with the 8 : 5 crop, the
// check that the crop has the shape of a page, scaling to page size, the upload, the local files
// and the recent photo list, and finally the page canvas's background.
#include "editor_panels/KXMaterialCameraPanel.h"
#include "ui/ImagePickerController.h"
#include "ui/PhotoEditViewController.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <memory>

class DrawViewController;
class KXDrawBlockCanvas;

class KXMaterialCameraDataSource : public QObject,
                                   public KXMaterialCameraPanelDataSource,
                                   public KXMaterialCameraPanelDelegate,
                                   public ImagePickerControllerDelegate,
                                   public PhotoEditViewControllerDelegate {
    Q_OBJECT
  public:
    static constexpr int kMaxRecentPhotos = 11;
    static constexpr double kThumbSide = 144;

    explicit KXMaterialCameraDataSource(QObject* parent = nullptr) : QObject(parent) {}

    void setPresentVC(DrawViewController* controller) { m_presentVC = controller; }
    // The page in edit, asked whenever a photo is applied (the page canvas comes with the scene).
    void setBlockCanvas(std::function<std::shared_ptr<KXDrawBlockCanvas>()> canvas) {
        m_blockCanvas = std::move(canvas);
    }
    // The recent photo records, newest first, read afresh.
    static QVariantList customBGArr();
    // 1 for a horizontal page (8 : 5), 2 for a vertical one (4 : 5), 0 for any other shape.
    static int pageTypeOf(const QSize& size);

    // ---- the panel
    qint64 numberOfHistoryMaterialImageInCameraPanel(KXMaterialCameraPanel*) override;
    QString historyMaterialImageAtIndex(KXMaterialCameraPanel*, qint64 index) override;
    void didSelectedCameraType(KXMaterialCameraPanel* panel, int type, qint64 index) override;
    void didHideCameraPanel(KXMaterialCameraPanel*) override {}

    // ---- the picker and the editor
    void imagePickerController(ImagePickerController* picker, const QVariantMap& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;
    void photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) override;
    void photoEditorDidCancel(PhotoEditViewController* editor) override;

    void saveImage(const QImage& image, bool horizontal);

  private:
    void presentPicker(ImagePickerController::SourceType source);
    void openEditor(const QImage& image);
    void applyToCanvas(const QVariantMap& record);

    QPointer<DrawViewController> m_presentVC;
    std::function<std::shared_ptr<KXDrawBlockCanvas>()> m_blockCanvas;
    QPointer<KXMaterialCameraPanel> m_cameraPanel;
};
