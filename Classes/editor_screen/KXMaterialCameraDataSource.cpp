/*
 * Takes a photo from the camera, the album or the recent list onto the page canvas as its
 * background. A panel pick either opens the picker, whose image goes to the photo editor, or
 * applies a stored record at once. The finished crop must have a page shape; it is scaled to page
 * size, uploaded, written locally with a thumbnail, prepended to the recent list in Settings, and
 * applied. The controller, the panel and the canvas getter are shared state set from outside, and
 * every asynchronous step rechecks them.
 */
#include "editor_screen/KXMaterialCameraDataSource.h"

#include "api/KXUploadManager.h"
#include "core/Localization.h"
#include "editor/KXDrawBlockCanvas.h"
#include "editor_screen/DrawViewController.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "store/JSServerBases.h"
#include "uikit/KXImage.h"
#include "uikit/KXUtilUI.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace {

// Encodes at JPEG quality 95 into memory; the same bytes are both uploaded and written to disk.
QByteArray cameraJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// QSaveFile writes to a temporary file and only replaces the target on commit, so a short write or
// a failed commit leaves no half-written photo. Any failing step returns false.
bool cameraWriteAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Only a plain file name stays inside the photo folder.
QString cameraPhotoPath(const QString& name) {
    // Keeps only the last path component, so a stored URL or a name with folders maps into the
    // user background folder. An empty name, "." or ".." gives an empty string.
    const QString file = QFileInfo(name).fileName();
    if (file.isEmpty() || file == QLatin1String("..") || file == QLatin1String("."))
        return {};
    return QDir(Settings::getUserBGDirectory()).filePath(file);
}

} // namespace

// Settings are read on every call, so each lookup sees the list as last saved, including right
// after an upload.
QVariantList KXMaterialCameraDataSource::customBGArr() {
    return Settings::getRecentBGPhotos();
}

int KXMaterialCameraDataSource::pageTypeOf(const QSize& size) {
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    // The ratio is rounded to tenths, so near-misses of a crop still count. 640×400 gives 16
    // (horizontal, 1), 640×800 gives 8 (vertical, 2). 1000×620 gives 16.13, which rounds to 16
    // (1), while 1000×600 gives 16.67, which rounds to 17 (0).
    const long ratioClass = std::lround(double(size.width()) * 10.0 / double(size.height()));
    return ratioClass == 16 ? 1 : ratioClass == 8 ? 2 : 0;
}

qint64 KXMaterialCameraDataSource::numberOfHistoryMaterialImageInCameraPanel(KXMaterialCameraPanel*) {
    return customBGArr().size();
}

// Returns the local path of the record's thumbnail; an out-of-range index gives an empty string.
QString KXMaterialCameraDataSource::historyMaterialImageAtIndex(KXMaterialCameraPanel*, qint64 index) {
    const QVariantList list = customBGArr();
    if (index < 0 || index >= list.size())
        return {};
    return cameraPhotoPath(list.at(index).toMap().value(QStringLiteral("thumb_path")).toString());
}

void KXMaterialCameraDataSource::didSelectedCameraType(KXMaterialCameraPanel* panel, int type, qint64 index) {
    // The panel is kept so that a finished upload can reload its history strip.
    m_cameraPanel = panel;
    if (type == Camera) {
        presentPicker(ImagePickerController::SourceType::Camera);
        KXUtil::clickEvent(QStringLiteral("UM_C_USE_PHOTO_BG"));
    } else if (type == Album) {
        presentPicker(ImagePickerController::SourceType::PhotoLibrary);
        KXUtil::clickEvent(QStringLiteral("UM_C_USE_LOCAL_BG"));
    } else if (type == History) {
        // An out-of-range history index does nothing.
        const QVariantList list = customBGArr();
        if (index >= 0 && index < list.size())
            applyToCanvas(list.at(index).toMap());
    }
}

void KXMaterialCameraDataSource::presentPicker(ImagePickerController::SourceType source) {
    // Without a presenting controller no picker appears.
    if (!m_presentVC)
        return;
    auto* picker = new ImagePickerController;
    picker->setObjectName(QStringLiteral("photoBackgroundPicker"));
    picker->setSourceType(source);
    picker->setAllowsEditing(false);
    picker->setDelegate(this);
    m_presentVC->presentViewController(picker, true);
}

void KXMaterialCameraDataSource::imagePickerControllerDidCancel(ImagePickerController* picker) {
    if (picker)
        picker->dismissViewController(true);
}

void KXMaterialCameraDataSource::imagePickerController(ImagePickerController* picker,
                                                       const QVariantMap& info) {
    // The edited image is preferred; the original is the fallback. If both are null, no editor
    // opens.
    QImage image = info.value(ImagePickerController::kEditedImage).value<QImage>();
    if (image.isNull())
        image = info.value(ImagePickerController::kOriginalImage).value<QImage>();
    // The editor opens only after the picker's dismissal finishes, and only if this object still
    // exists by then.
    QPointer<KXMaterialCameraDataSource> self(this);
    const auto open = [self, image] {
        if (self && !image.isNull())
            self->openEditor(image);
    };
    if (picker)
        picker->dismissViewController(true, open);
    else
        open();
}

void KXMaterialCameraDataSource::openEditor(const QImage& image) {
    if (!m_presentVC)
        return;
    // The dark theme is set on the shared theme before the editor is created.
    PhotoEditViewController::Theme& theme = PhotoEditViewController::sharedTheme();
    theme.backgroundColor = Qt::black;
    theme.toolbarColor = Qt::black;
    theme.toolbarTextColor = Qt::white;
    theme.iconStyle = QStringLiteral("white");
    auto* editor = new PhotoEditViewController(image, this);
    editor->setObjectName(QStringLiteral("photoBackgroundEditor"));
    // The only crop preset is 8 : 5, which matches the horizontal page shape accepted by
    // pageTypeOf.
    editor->setCropPresets({{QSizeF(8, 5), KXLocalizedString("Horizontal")}});
    using Tool = PhotoEditViewController::Tool;
    editor->setTools({Tool::Crop, Tool::Filter, Tool::Blur, Tool::Effect, Tool::Text});
    m_presentVC->presentViewController(editor, true);
}

void KXMaterialCameraDataSource::photoEditorDidCancel(PhotoEditViewController* editor) {
    if (editor)
        editor->dismissViewController(true);
}

void KXMaterialCameraDataSource::photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) {
    // pageTypeOf returns 1 for horizontal, so type == 1 selects the 640×400 page and type 2 the
    // 640×800 page.
    const int type = pageTypeOf(image.size());
    if (type == 0) {
        // The editor stays open to crop again.
        KXUtil::showTostWithMessage(KXLocalizedString("PLEASE CROP YOUR PHOTO!"));
        return;
    }
    if (editor)
        editor->dismissViewController(true);
    saveImage(image, type == 1);
}

void KXMaterialCameraDataSource::saveImage(const QImage& image, bool horizontal) {
    // The page is always 640 wide; the height depends on the shape checked in
    // photoEditorDidFinish.
    const QSizeF pageSize(640, horizontal ? 400 : 800);
    const QImage page = KXImage::scaleSize(image, pageSize);
    const QByteArray data = cameraJpeg(page);
    // A lower-case MD5 of a unique string names both files: bg_<id>.jpg for the page and
    // bgthumb_<id>.jpg for its thumbnail.
    const QString photoId = KXString::MD5(KXUtil::uniqueString()).toLower();
    const QString fileName = QStringLiteral("bg_%1.jpg").arg(photoId);
    KXUtil::showTostWithMessage(KXLocalizedString("Please wait ..."));
    if (m_presentVC)
        m_presentVC->showLoadingBlocker(QString());
    QPointer<KXMaterialCameraDataSource> self(this);
    KXUploadManager::uploadKXBackground(
        data, fileName,
        [self, page, data, photoId, fileName](const QJsonObject&, std::optional<KXError> error) {
            if (!self)
                return;
            // Every exit path from here hides the loading blocker shown before the upload.
            const auto done = [&self] {
                if (self->m_presentVC)
                    self->m_presentVC->hideLoadingBlocker();
            };
            // A failed upload writes nothing and leaves the recent list unchanged.
            if (error) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("Upload failed, please try again!"));
                done();
                return;
            }
            // The thumbnail is scaled and cropped to at most kThumbSide on each side.
            const QImage thumb = KXImage::imageScaleAndCropToMaxSize(page, QSizeF(kThumbSide, kThumbSide));
            const QString thumbName = QStringLiteral("bgthumb_%1.jpg").arg(photoId);
            QDir().mkpath(Settings::getUserBGDirectory());
            if (!cameraWriteAtomically(cameraPhotoPath(fileName), data) ||
                !cameraWriteAtomically(cameraPhotoPath(thumbName), cameraJpeg(thumb))) {
                // A photo that cannot be kept is not offered: the canvas would show a missing file.
                QFile::remove(cameraPhotoPath(fileName));
                KXUtil::showAlertToastWithMessage(KXLocalizedString("Upload failed, please try again!"));
                done();
                return;
            }
            // The record stores the bare thumbnail name and the server URL of the page.
            // applyToCanvas and the eviction loop recover the local page file from the last
            // component of that URL.
            const QVariantMap record{
                {QStringLiteral("thumb_path"), thumbName},
                {QStringLiteral("data"),
                 QStringLiteral("%1%2/%3").arg(JSServerBases::qiniuServer(), QStringLiteral("app/comics/bgs"),
                                               fileName)},
                {QStringLiteral("is_camera"), true}};
            QVariantList list = customBGArr();
            // The oldest records are dropped until there is room for one more, so the list never
            // exceeds kMaxRecentPhotos. With 11 records, one is removed, then the new one is
            // prepended, giving 11 again. The files of each dropped record are deleted, skipping
            // empty paths and folders.
            while (list.size() >= kMaxRecentPhotos) {
                const QVariantMap last = list.takeLast().toMap();
                for (const QString& name :
                     {last.value(QStringLiteral("thumb_path")).toString(),
                      QFileInfo(last.value(QStringLiteral("data")).toString()).fileName()}) {
                    const QString path = cameraPhotoPath(name);
                    if (!path.isEmpty() && !QFileInfo(path).isDir())
                        QFile::remove(path);
                }
            }
            list.prepend(record);
            Settings::saveRecentBGPhotos(list);
            if (self->m_cameraPanel)
                self->m_cameraPanel->reloadHistoryImages();
            self->applyToCanvas(record);
            KXUtil::clickEvent(QStringLiteral("UM_C_USE_PHOTO_BG"));
            KXUtil::showTostWithMessage(KXLocalizedString("Upload successfull!"));
            done();
        });
}

void KXMaterialCameraDataSource::applyToCanvas(const QVariantMap& record) {
    // The canvas is asked for on every apply; with no getter or no canvas, nothing changes.
    const auto canvas = m_blockCanvas ? m_blockCanvas() : nullptr;
    if (!canvas)
        return;
    // The canvas receives both the record as JSON, with the server URL, and the local path of the
    // page file.
    canvas->setBgImageData(QJsonObject::fromVariantMap(record));
    canvas->setBgImage(
        cameraPhotoPath(QFileInfo(record.value(QStringLiteral("data")).toString()).fileName()));
}
