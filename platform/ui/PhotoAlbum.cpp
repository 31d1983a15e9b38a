/*
 * Saves a picture or JPEG bytes as a new file of the picture library folder, synchronously in the
 * caller's thread. It then hands the path or the error to the completion through a queued call on
 * the application object, so the completion never runs before the save function has returned. The
 * writing helper fills path and error through pointers, and each public call ends with the
 * answering helper.
 */
#include "ui/PhotoAlbum.h"

#include "core/KXLog.h"
#include "ui/ImagePickerController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QSaveFile>

namespace PhotoAlbum {

namespace {

// A name no file of the folder has yet.
QString newAlbumFile(const QDir& folder) {
    // Stamps go down to the second, so a second save within the same second gets the suffix _1,
    // then _2 and so on.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    for (int n = 0;; ++n) {
        const QString name = n == 0 ? QStringLiteral("IMG_%1.jpg").arg(stamp)
                                    : QStringLiteral("IMG_%1_%2.jpg").arg(stamp).arg(n);
        if (!folder.exists(name))
            return folder.filePath(name);
    }
}

// Writes the bytes (or the picture as JPEG) to a new file of the album.
void writeAlbumFile(const QImage* image, const QByteArray* bytes, int quality, QString* path,
                    std::optional<KXError>* error) {
    const QString folderPath = ImagePickerController::libraryFolder();
    // The picture is checked before the folder is touched, so a null image or undecodable bytes
    // give error 1 without creating the folder.
    if ((image && image->isNull()) || (bytes && QImage::fromData(*bytes).isNull())) {
        *error = KXError(kErrorDomain, 1, QStringLiteral("No picture to save."));
        return;
    }
    if (folderPath.isEmpty() || !QDir().mkpath(folderPath)) {
        *error = KXError(kErrorDomain, 2, QStringLiteral("The photo album cannot be written."));
        return;
    }
    *path = newAlbumFile(QDir(folderPath));
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial file under
    // the new name.
    QSaveFile file(*path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         (image ? image->save(&file, "JPG", quality) : file.write(*bytes) == bytes->size()) &&
                         file.commit();
    if (!written) {
        *error = KXError(kErrorDomain, 2, QStringLiteral("The photo album cannot be written."));
        path->clear();
    }
}

void answerAlbumCaller(const QString& path, const std::optional<KXError>& error, Completion completion,
                       const QObject* context) {
    KXLog("PhotoAlbum saved %@ %@", path, error);
    QPointer<const QObject> guard(context);
    // A null context means the completion is always answered; a context destroyed before the
    // queued call runs suppresses the completion.
    const bool hadContext = context != nullptr;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completion, path, error, guard, hadContext]() {
            if (hadContext && !guard)
                return;
            if (completion)
                completion(path, error);
        },
        Qt::QueuedConnection);
}

} // namespace

void saveImage(const QImage& image, Completion completion, const QObject* context, int quality) {
    QString path;
    std::optional<KXError> error;
    writeAlbumFile(&image, nullptr, quality, &path, &error);
    answerAlbumCaller(path, error, std::move(completion), context);
}

void saveJPEGData(const QByteArray& jpeg, Completion completion, const QObject* context) {
    QString path;
    std::optional<KXError> error;
    writeAlbumFile(nullptr, &jpeg, 0, &path, &error);
    answerAlbumCaller(path, error, std::move(completion), context);
}

} // namespace PhotoAlbum
