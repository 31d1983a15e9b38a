/*
 * Sets up the photo editor for avatar crops, checks the proportions of the crop it returns, and
 * encodes the result as JPEG at quality 90.
 */
#include "uikit/KXAvatarCrop.h"

#include "ui/PhotoEditViewController.h"

#include <QBuffer>
#include <cmath>

namespace KXAvatarCrop {

bool isAcceptable(const QSizeF& size) {
    // Non-positive sides are refused before the division. 100 × 103 gives 0.971, 2.9 % off, and is
    // refused.
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    // The tolerance is compared with a hair of slack, so 102 × 100 counts as within 2 %.
    return std::abs(size.width() / size.height() - 1.0) <= kTolerance + 1e-9;
}

PhotoEditViewController* makeEditor(const QImage& image, QObject* delegate) {
    PhotoEditViewController::Theme& theme = PhotoEditViewController::sharedTheme();
    // The theme is shared, so these colours stay in effect for every editor made afterwards, not
    // only this one.
    theme.backgroundColor = Qt::black;
    theme.toolbarColor = Qt::black;
    theme.toolbarTextColor = Qt::white;
    theme.iconStyle = QStringLiteral("white");
    auto* editor = new PhotoEditViewController(image, delegate);
    editor->setObjectName(QStringLiteral("avatarCropEditor"));
    editor->setCropPresets({{QSizeF(5, 5), QStringLiteral("Horizontal")}});
    using Tool = PhotoEditViewController::Tool;
    editor->setTools({Tool::Crop, Tool::Filter, Tool::Blur, Tool::Effect, Tool::Text});
    return editor;
}

QByteArray jpegData(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", kJpegQuality);
    return bytes;
}

} // namespace KXAvatarCrop
