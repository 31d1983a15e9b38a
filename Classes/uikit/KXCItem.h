#pragma once
// One button of the spring menu: image, highlighted image and title.
#include <QImage>
#include <QString>
#include <memory>

class KXCItem {
  public:
    // Note the argument order: image, title, highlighted image.
    static std::shared_ptr<KXCItem> itemWithImage(const QImage& image, const QString& title,
                                                  const QImage& highLightImage) {
        auto item = std::make_shared<KXCItem>();
        item->image = image;
        item->title = title;
        item->highLightImage = highLightImage;
        return item;
    }

    QImage image;
    QImage highLightImage;
    QString title;
};

using KXCItemPtr = std::shared_ptr<KXCItem>;
