#pragma once
// One button of the scrollable segment bar: icon over title, with an optional red dot, a
// new-item badge and a separator line on its left edge.
#include <QImage>
#include <QString>
#include <memory>

class KXScrollableSegmentBarItem {
  public:
    KXScrollableSegmentBarItem(const QString& title, const QImage& image, const QImage& selectedImage,
                               bool showRedDot = false, bool showSeparatorLine = false,
                               bool showNewImageView = false);

    static std::shared_ptr<KXScrollableSegmentBarItem>
    itemWithTitle(const QString& title, const QImage& image, const QImage& selectedImage);
    static std::shared_ptr<KXScrollableSegmentBarItem> itemWithTitle(const QString& title,
                                                                     const QImage& image,
                                                                     const QImage& selectedImage,
                                                                     bool showNewImageView);
    static std::shared_ptr<KXScrollableSegmentBarItem>
    itemWithTitle(const QString& title, const QImage& image, const QImage& selectedImage, bool showRedDot,
                  bool showSeparatorLine, bool showNewImageView);

    QString buttonTitle;
    QImage buttonImage;
    QImage selectedButtonImage;
    bool showRedDot = false;
    bool showSeparatorLine = false;
    bool showNewImageView = false;
    bool selected = false; // NO after creation
};

using KXScrollableSegmentBarItemPtr = std::shared_ptr<KXScrollableSegmentBarItem>;
