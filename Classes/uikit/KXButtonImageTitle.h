#pragma once
// Image-and-title layouts of a button (image above or beside its title). Each sets the image and
// title for a state and the edge insets that place them; the font defaults to the title label's.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QString>
#include <optional>

class Button;

namespace KXButtonImageTitle {

// Edge insets in the platform's (top, left, bottom, right) order.
inline QMarginsF edgeInsets(double top, double left, double bottom, double right) {
    return QMarginsF(left, top, right, bottom);
}
// The size of the title drawn with the font (or the title label's font).
QSizeF titleSize(const Button* button, const QString& title, const std::optional<QFont>& font);

// Image over the title in a 50-point-wide button of height title + 50 + spacing; a title wider than
// the button shrinks to fit it (Fonts::fitted).
void setImageWithBottomTitle(Button* button, const QImage& image, const QString& title,
                             const std::optional<QFont>& font, double spacing, int state);
// As above with a picture by address: "http://" and "https://" addresses are used as they are,
// anything else is a path under the users' file base. The picture comes from the image cache
// under "icon_<last path component>" or is downloaded and kept there. An empty address does
// nothing at all; a failed download leaves the image as it was.
void setImageUrl(Button* button, const QString& url, const QString& title, const std::optional<QFont>& font,
                 double spacing, int state);
// Image over the title, the button sized to both.
void setFullImage(Button* button, const QImage& image, const QString& title, const std::optional<QFont>& font,
                  double spacing, int state);
// Image over the title, 5 points apart, centred in the button's current frame; the layer gets
// the corner radius. The spacing does not enter the layout.
void setTopImage(Button* button, const QImage& image, const QString& title, const std::optional<QFont>& font,
                 double spacing, double cornerRadius);
// Normal and highlighted images and title colours, image to the right of the title.
void setNormalImage(Button* button, const QImage& normalImage, const QImage& highlightedImage,
                    const QColor& normalTitleColor, const QColor& highlightedTitleColor, const QString& title,
                    const QFont& font);
// Image and title side by side, 5 points apart.
void setImageWithTitle(Button* button, const QImage& image, const QString& title, const QFont& font,
                       const QColor& titleColor);

} // namespace KXButtonImageTitle
