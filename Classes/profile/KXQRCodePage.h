#pragma once
// The QR-code page's picture and layout, without widgets: the share-app link's code at level H,
// enlarged without smoothing to the page's size and recoloured (light modules transparent, dark ones
// the grey 30, 30, 30), and where the share buttons sit (four to a row).
#include <QImage>
#include <QPointF>
#include <QString>

namespace KXQRCodePage {

inline constexpr int kDarkGrey = 30;

// min(screen width − 80, max(requested, 160)).
double codeSize(double requested, double screenWidth);
// The code of the text scaled by s = min(size / w, size / h) with nearest pixels (w × s by h × s),
// recoloured. A null image for an empty text or one too long for a code.
QImage imageOfQRFromURL(const QString& url, double requested, double screenWidth);
// Light pixels (0xRRGGBBAA above 0x999998FF) become transparent, the others (r, g, b) and opaque.
QImage imageBlackToTransparent(const QImage& image, int red, int green, int blue);

// The centre of share button `index` of width `buttonWidth` in a view of that size.
QPointF shareButtonCenter(int index, double buttonWidth, double viewWidth, double viewHeight);

} // namespace KXQRCodePage
