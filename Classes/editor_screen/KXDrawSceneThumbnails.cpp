// The editor scene's page thumbnails: the shot of the page in edit, its JPEG in the titles folder, its
// upload, and the removal of an old thumbnail or comic document here and in cloud storage.
#include "editor_screen/KXDrawScene.h"

#include "api/KXAPIUpload.h"
#include "api/KXUploadManager.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "editor_screen/KXDrawSceneFiles.h"
#include "foundation/Settings.h"
#include "store/KXComic.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// ---- thumbnails --------------------------------------------------------------------------------

QImage KXDrawScene::takeBlockShot() {
    // The five layer holders' positions are recorded first and put back after the shot, so the
    // page returns to where the user had scrolled it once the thumbnail is taken.
    const KXDrawBlockCanvasPtr canvas = m_drawWizard->getBlockCanvas();
    // A vertical page is shot from its top, wherever it is scrolled.
    const QList<SceneNodePtr> layers{canvas->bgHolder(), canvas->contentHolder(), canvas->fgHolder(),
                                     canvas->dialogHolder(), canvas->specialHolder()};
    QList<QPointF> positions;
    for (const SceneNodePtr& layer : layers)
        positions.append(layer->position());
    // The canvas steps run in this order: reset the region, prepare, render, finish. The positions
    // are restored only after finishShot, so they are the last thing set on the layers.
    canvas->resetRegion();
    canvas->prepareForShot();
    const QImage shot = canvas->renderThumbnail();
    canvas->finishShot();
    // Restores the positions by index, which works because `layers` and `positions` were filled in
    // the same order.
    for (qsizetype i = 0; i < layers.size(); ++i)
        layers[i]->setPosition(positions[i]);
    return shot;
}

// The write result is ignored, so the caller gets the shot even when the JPEG could not be stored.
QImage KXDrawScene::saveCurrentTitleImage(const QString& name) {
    const QImage shot = takeBlockShot();
    saveTitleImageData(shot, name);
    return shot;
}

bool KXDrawScene::saveTitleImageData(const QImage& image, const QString& name) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed encode returns false before the disk is touched; the quality 0.95
    // becomes 95 for the encoder.
    if (image.isNull() || !image.save(&buffer, "JPG", int(kThumbnailQuality * 100))) {
        KXLog("The page thumbnail %@ could not be encoded", name);
        return false;
    }
    // Only the last part of `name` is kept, so a stored path such as "app/comics/titles/a.jpg"
    // lands as "a.jpg" in the titles folder.
    const QString path = QDir(Settings::getTitlesDirectory()).filePath(QFileInfo(name).fileName());
    QDir().mkpath(Settings::getTitlesDirectory());
    KXDrawSceneFiles::removePlainFile(path);
    const bool written = FileUtil::writeAtomically(path, bytes);
    KXLog(written ? "The page thumbnail %@ was written" : "The page thumbnail %@ could not be written", name);
    return written;
}

void KXDrawScene::uploadBlockTitle(const QString& storePath, const std::function<void(bool)>& completion) {
    // Wraps the optional completion so every exit below can report without checking it for null.
    const auto done = [completion](bool ok) {
        if (completion)
            completion(ok);
    };
    const QString name = QFileInfo(storePath).fileName();
    const QString path = QDir(Settings::getTitlesDirectory()).filePath(name);
    const QFileInfo info(path);
    // An empty name, a missing file or a folder at that path reports false without starting an
    // upload.
    if (name.isEmpty() || !info.exists() || info.isDir()) {
        KXLog("No page thumbnail to upload at %@", path);
        done(false);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        done(false);
        return;
    }
    const QByteArray bytes = file.readAll();
    KXUploadManager::sharedInstance().uploadKXBlockTitle(
        bytes, name, [done](const QJsonObject&, std::optional<KXError> error) { done(!error); });
}

// The old file is removed locally only when asked, but always from cloud storage. The delete's
// result is ignored. Afterwards a non-empty `newPath` is uploaded and its result is reported. An
// empty `newPath` reports true. If the scene is gone and `newPath` is non-empty, the result is
// false.
void KXDrawScene::removeBlockTitle(const QString& oldPath, const QString& newPath, bool deleteLocal,
                                   const std::function<void(bool)>& completion) {
    if (deleteLocal)
        KXDrawSceneFiles::removePlainFile(KXDrawSceneFiles::fileIn(Settings::getTitlesDirectory(), oldPath));
    // A weak reference, so the pending delete does not keep the scene alive.
    const std::weak_ptr<KXDrawScene> weak = std::static_pointer_cast<KXDrawScene>(shared_from_this());
    KXAPIUpload::deleteQiniuFile(
        [weak, newPath, completion](QString, std::optional<KXError>) {
            const auto self = weak.lock();
            if (self && !newPath.isEmpty()) {
                self->uploadBlockTitle(newPath, completion);
                return;
            }
            if (completion)
                completion(!newPath.isEmpty() ? false : true);
        },
        QVariantMap{{"key", oldPath}});
}

void KXDrawScene::removeJsonFile(const QString& storePath) {
    const auto comic = record();
    // An empty path, or the document the record points at now, is left alone, so the live document
    // is never removed here.
    if (storePath.isEmpty() || (comic && storePath == comic->data_json()))
        return;
    KXDrawSceneFiles::removePlainFile(
        KXDrawSceneFiles::fileIn(Settings::getComicJsonsDirectory(), storePath));
    // A failed cloud delete is only logged; the local copy is already gone by then.
    KXAPIUpload::deleteQiniuFile(
        [storePath](QString, std::optional<KXError> error) {
            KXLog(error ? "The old comic document %@ stays in cloud storage"
                        : "The old comic document %@ was removed",
                  storePath);
        },
        QVariantMap{{"key", storePath}});
}
