/*
 * Computes the works list's switch and page frames and the square cover thumbnail from plain sizes
 * and images, with no widget state.
 */
#include "works/KXWorksListLayout.h"

#include <QtGlobal>

namespace KXWorksListLayout {

QRect segmentFrame(int index, int viewWidth) {
    return QRect(index * viewWidth / 2, 0, viewWidth / 2, kSegmentHeight);
}

QRect pageFrame(const QSize& view) {
    return QRect(0, kSegmentHeight, view.width(), qMax(0, view.height() - kSegmentHeight));
}

QImage coverThumbnail(const QImage& picture) {
    const QImage scaled =
        picture.scaled(kCoverSide, kCoverSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // The crop is centred: a 200×300 picture scales to 144×216 and is cut from y = (216 − 144) / 2
    // = 36.
    return scaled.copy((scaled.width() - kCoverSide) / 2, (scaled.height() - kCoverSide) / 2, kCoverSide,
                       kCoverSide);
}

} // namespace KXWorksListLayout
