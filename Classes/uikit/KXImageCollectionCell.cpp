/*
 * Builds a collection cell whose image view fills a container, which in turn fills the content
 * view; both are resized together on each resize.
 */
#include "uikit/KXImageCollectionCell.h"

#include "ui/ImageView.h"

KXImageCollectionCell::KXImageCollectionCell(QWidget* parent)
    : CollectionViewCell(parent), m_container(new QWidget(contentView())),
      m_image(new ImageView(m_container)) {
    setReuseIdentifier(kReuseIdentifier);
    m_image->setContentMode(ImageView::ContentMode::ScaleAspectFill);
}

void KXImageCollectionCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // Cancelling the load keeps a picture requested for the previous item from landing in the
    // reused cell.
    m_image->cancelCurrentImageLoad();
}

void KXImageCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_container->setGeometry(contentView()->rect());
    m_image->setGeometry(m_container->rect());
}
