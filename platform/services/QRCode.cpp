/*
 * Draws a QR code for a text as a black-on-white QImage with libqrencode and, when built with
 * zxing-cpp, reads the text back from an image. Encoding clamps the module size and margin,
 * encodes the text's UTF-8 bytes at the chosen error correction level and paints one square per
 * dark module. Both calls report failure through the optional KXError pointer, which each call
 * first resets to no error.
 */
#include "services/QRCode.h"

#include <QPainter>
#include <qrencode.h>

#ifdef TESSEL_HAVE_ZXING
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#endif

namespace {
// Upper bounds for the clamps in image(): at most a 64-pixel module and a 16-module quiet zone, so
// the picture's side cannot grow without limit.
constexpr int kMaxModuleSize = 64;
constexpr int kMaxMargin = 16;

// Maps the class's level to libqrencode's; M is the fallback, also for any value outside the enum.
QRecLevel eclevel(QRCode::Level level) {
    switch (level) {
    case QRCode::Level::L:
        return QR_ECLEVEL_L;
    case QRCode::Level::Q:
        return QR_ECLEVEL_Q;
    case QRCode::Level::H:
        return QR_ECLEVEL_H;
    case QRCode::Level::M:
        break;
    }
    return QR_ECLEVEL_M;
}
} // namespace

QImage QRCode::image(const QString& text, int moduleSize, int margin, std::optional<KXError>* error) {
    return image(text, Level::M, moduleSize, margin, error);
}

QImage QRCode::image(const QString& text, Level level, int moduleSize, int margin,
                     std::optional<KXError>* error) {
    auto fail = [error](const QString& reason) {
        if (error)
            *error = KXError(kErrorDomain, EncodeFailed, reason);
        return QImage();
    };
    if (error)
        *error = std::nullopt;
    if (text.isEmpty())
        return fail(QStringLiteral("There is no text to encode."));
    // Out-of-range arguments are clamped, not refused: a moduleSize of 0 becomes 1 and a margin of
    // -2 becomes 0.
    moduleSize = std::clamp(moduleSize, 1, kMaxModuleSize);
    margin = std::clamp(margin, 0, kMaxMargin);
    const QByteArray data = text.toUtf8();
    // Version 0 lets libqrencode pick the smallest version that fits; a null result means the
    // bytes do not fit at this level.
    QRcode* code = QRcode_encodeData(
        int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0, eclevel(level));
    if (!code)
        return fail(QStringLiteral("The text is too long for a QR code."));
    const int width = code->width;
    // The code's width plus a margin on both sides, in modules, times the module size: a 21-module
    // code with margin 4 and size 8 gives (21 + 8) × 8 = 232 pixels.
    const int side = (width + 2 * margin) * moduleSize;
    QImage result(side, side, QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // The low bit of each libqrencode data byte marks a dark module; the other bits are
            // ignored here.
            if (code->data[y * width + x] & 1)
                painter.fillRect((x + margin) * moduleSize, (y + margin) * moduleSize, moduleSize, moduleSize,
                                 Qt::black);
        }
    }
    painter.end();
    QRcode_free(code);
    return result;
}

bool QRCode::canRead() {
#ifdef TESSEL_HAVE_ZXING
    return true;
#else
    return false;
#endif
}

QString QRCode::read(const QImage& image, std::optional<KXError>* error) {
    if (error)
        *error = std::nullopt;
#ifdef TESSEL_HAVE_ZXING
    if (image.isNull()) {
        if (error)
            *error = KXError(kErrorDomain, NotFound, QStringLiteral("No QR code was found."));
        return {};
    }
    // Transparent pixels carry no shade of their own: what shows through them is the white page.
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, image);
    }
    const QImage gray = onWhite.convertToFormat(QImage::Format_Grayscale8);
    // ZXing reads gray's bytes in place as luminance, using Qt's row stride, so gray must outlive
    // the ReadBarcode call.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // Only QR codes are searched for, with the slower, more thorough search.
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) {
        if (error)
            *error = KXError(kErrorDomain, NotFound, QStringLiteral("No QR code was found."));
        return {};
    }
    // With ZX_USE_UTF8 defined, the result text is UTF-8, which fromStdString decodes.
    return QString::fromStdString(result.text());
#else
    // Without zxing the image goes unused, and every call reports ReaderUnavailable.
    Q_UNUSED(image);
    if (error)
        *error = KXError(kErrorDomain, ReaderUnavailable, QStringLiteral("This build cannot read QR codes."));
    return {};
#endif
}
