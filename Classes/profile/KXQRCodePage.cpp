/*
 * Builds the QR-code page's picture and share-button layout as plain functions. imageOfQRFromURL
 * chains four steps: it encodes the text at one pixel per module, scales by a single factor into
 * the square from codeSize with nearest-pixel sampling, converts to grayscale, and hands the
 * result to imageBlackToTransparent. That last step makes light pixels transparent and dark ones
 * an opaque grey. shareButtonCenter places the buttons in rows of four near the view's bottom.
 */
#include "profile/KXQRCodePage.h"

#include "services/QRCode.h"

#include <algorithm>

namespace KXQRCodePage {

double codeSize(double requested, double screenWidth) {
    // With a requested 100 and a width of 375, the result is min(295, 160) = 160. With a requested
    // 400, it is 295. A screen only 200 wide gives 120, below the 160 floor.
    return std::min(screenWidth - 80, std::max(requested, 160.0));
}

QImage imageOfQRFromURL(const QString& url, double requested, double screenWidth) {
    if (url.isEmpty())
        return {};
    // One pixel a module with a one-module light border, as the platform's generator draws it.
    const QImage code = QRCode::image(url, QRCode::Level::H, 1, 1);
    if (code.isNull())
        return {};
    const double size = codeSize(requested, screenWidth);
    // One factor for both sides keeps the code's shape: a 40-pixel code in a 160 square gets s = 4
    // and becomes 160 × 160. When the size does not divide evenly, truncation and nearest sampling
    // make some modules a pixel wider.
    const double s = std::min(size / code.width(), size / code.height());
    const int w = int(code.width() * s);
    const int h = int(code.height() * s);
    // A size of 0 or less, as on a screen 80 wide or narrower, leaves nothing to draw.
    if (w <= 0 || h <= 0)
        return {};
    const QImage scaled = code.convertToFormat(QImage::Format_Grayscale8)
                              .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return imageBlackToTransparent(scaled, kDarkGrey, kDarkGrey, kDarkGrey);
}

QImage imageBlackToTransparent(const QImage& image, int red, int green, int blue) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = line[x];
            // Read as red, green, blue and a last byte: light ones pass 0x999998FF.
            const quint32 value = (quint32(qRed(pixel)) << 24) | (quint32(qGreen(pixel)) << 16) |
                                  (quint32(qBlue(pixel)) << 8) | 0xFFu;
            // Because the whole number is compared, red decides first. Any red above 0x99 is light
            // and any red below it is dark, whatever green and blue are, and the pixel's own alpha
            // is never read.
            line[x] = value > 0x999998FFu ? qRgba(0, 0, 0, 0) : qRgba(red, green, blue, 255);
        }
    }
    return out;
}

QPointF shareButtonCenter(int index, double buttonWidth, double viewWidth, double viewHeight) {
    const double u = buttonWidth;
    // The gap is an eighth of the space left beside four buttons, so each button has one gap on
    // each side. With a width of 320 and u = 40, the gap is 20 and the centres fall at x = 40,
    // 120, 200 and 280.
    const double gap = (viewWidth - 4 * u) / 8;
    const int column = index % 4;
    const int row = index / 4;
    const double x = u / 2 + gap + (u + 2 * gap) * column;
    // Rows start 200 above the bottom and are 1.5 button widths apart. Index 5 in a view 320 × 568
    // with u = 40 is row 1, column 1, which gives (120, 368 + 60 + 10).
    double y = (viewHeight - 200) + 1.5 * u * row;
    if (viewWidth <= 320)
        y += 10;
    return {x, y};
}

} // namespace KXQRCodePage
