#pragma once
// The photo album stand-in beside the image picker: a saved picture becomes a new JPEG file in the
// picture library folder (ImagePickerController::libraryFolder, which tests set), so the picker
// lists it afterwards. The answer comes on the main thread after the call returned, as the
// platform's album answers.
#include "core/KXError.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

namespace PhotoAlbum {

inline const QString kErrorDomain = QStringLiteral("PhotoAlbum");

// The path of the new file, or the error (a null picture, a folder that cannot be written).
using Completion = std::function<void(const QString& path, std::optional<KXError> error)>;

// Written at the given JPEG quality (0 to 100). The completion is dropped when context goes first.
void saveImage(const QImage& image, Completion completion, const QObject* context = nullptr,
               int quality = 90);

// Writes JPEG bytes as they are; bytes that are no picture are refused.
void saveJPEGData(const QByteArray& jpeg, Completion completion, const QObject* context = nullptr);

} // namespace PhotoAlbum
