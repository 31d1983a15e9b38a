/*
 * Declares the picture grid cell. The constructor creates the container and its ImageView as
 * children of the content view, and getters expose both, with a fixed reuse identifier.
 */
#pragma once
// A grid cell showing one picture inside a container view.
#include "ui/CollectionView.h"

class ImageView;

class KXImageCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXImageCollectionCell");
    explicit KXImageCollectionCell(QWidget* parent = nullptr);
    QWidget* containerView() const { return m_container; }
    ImageView* imageView() const { return m_image; }

    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_container;
    ImageView* m_image;
};
