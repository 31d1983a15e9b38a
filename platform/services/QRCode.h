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
    // How much of the code may be lost and still read: about 7, 15, 25 and 30 %. A higher level makes
    // more modules for the same text; H leaves room for a picture laid over the code's middle.
    enum class Level { L, M, Q, H };

    // Black modules on white, moduleSize pixels each, with a quiet zone of margin modules, at level M.
    // A null image (and the error) for empty or too long text.
    static QImage image(const QString& text, int moduleSize = 8, int margin = 4,
                        std::optional<KXError>* error = nullptr);
    static QImage image(const QString& text, Level level, int moduleSize = 8, int margin = 4,
                        std::optional<KXError>* error = nullptr);
    static bool canRead();
    // The text of the first QR code found; empty with an error when there is none or no reader.
    // The picture is laid on white first, so a code whose light modules are transparent reads too.
    static QString read(const QImage& image, std::optional<KXError>* error = nullptr);
};
