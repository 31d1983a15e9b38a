#pragma once
// QR codes: an image from text (libqrencode) and text from an image (zxing-cpp, when the build has it).
#include "core/KXError.h"

#include <QImage>
#include <QString>
#include <optional>

class QRCode {
  public:
    static inline const QString kErrorDomain = QStringLiteral("QRCode");
    enum ErrorCode { EncodeFailed = 1, ReaderUnavailable = 2, NotFound = 3 };

    // Black modules on white, moduleSize pixels each, with a quiet zone of margin modules.
    // A null image (and the error) for empty or too long text.
    static QImage image(const QString& text, int moduleSize = 8, int margin = 4,
                        std::optional<KXError>* error = nullptr);
    static bool canRead();
    // The text of the first QR code found; empty with an error when there is none or no reader.
    static QString read(const QImage& image, std::optional<KXError>* error = nullptr);
};
