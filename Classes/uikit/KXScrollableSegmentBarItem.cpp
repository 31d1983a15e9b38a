#include "uikit/KXScrollableSegmentBarItem.h"

KXScrollableSegmentBarItem::KXScrollableSegmentBarItem(const QString& title, const QImage& image,
                                                       const QImage& selectedImage, bool redDot,
                                                       bool separator, bool badge)
    : buttonTitle(title), buttonImage(image), selectedButtonImage(selectedImage), showRedDot(redDot),
      showSeparatorLine(separator), showNewImageView(badge), selected(false) {}

KXScrollableSegmentBarItemPtr KXScrollableSegmentBarItem::itemWithTitle(const QString& title,
                                                                        const QImage& image,
                                                                        const QImage& selectedImage) {
    return itemWithTitle(title, image, selectedImage, false, false, false);
}

KXScrollableSegmentBarItemPtr KXScrollableSegmentBarItem::itemWithTitle(const QString& title,
                                                                        const QImage& image,
                                                                        const QImage& selectedImage,
                                                                        bool showNewImageView) {
    return itemWithTitle(title, image, selectedImage, false, false, showNewImageView);
}

KXScrollableSegmentBarItemPtr
KXScrollableSegmentBarItem::itemWithTitle(const QString& title, const QImage& image,
                                          const QImage& selectedImage, bool showRedDot,
                                          bool showSeparatorLine, bool showNewImageView) {
    return std::make_shared<KXScrollableSegmentBarItem>(title, image, selectedImage, showRedDot,
                                                        showSeparatorLine, showNewImageView);
}
