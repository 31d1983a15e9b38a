#include "social/KXUserPageLayout.h"

#include <algorithm>

namespace KXUserPageLayout {

HeaderFrames headerFrames(const QSize& view) {
    const int width = view.width();
    HeaderFrames f;
    f.container = QRect(0, 0, width, int(kHeaderHeight));
    f.back = QRect(8, 24, 60, 28);
    f.avatar = QRect(width / 2 - 35, 30, 70, 70);
    f.decorate = QRect(width / 2 - 45, 20, 90, 90);
    f.name = QRect(20, 104, width - 40, 22);
    f.sex = QRect(width / 2 + 60, 107, 16, 16);
    f.level = QRect(width / 2 - 105, 130, 100, 20);
    f.followers = QRect(width / 2 + 5, 130, 100, 20);
    f.intro = QRect(20, 152, width - 40, 20);
    f.follow = QRect(width - 86, 24, 78, 28);
    f.segments = QRect(0, int(kHeaderHeight - kSegmentHeight), width, int(kSegmentHeight));
    const int pagerHeight = std::max(0, view.height() - int(kHeaderHeight));
    f.pager = QRect(0, int(kHeaderHeight), width, pagerHeight);
    f.pagerContent = QSize(2 * width, pagerHeight);
    f.worksPage = QRect(0, 0, width, pagerHeight);
    f.infoPage = QRect(width, 0, width, pagerHeight);
    return f;
}

QRectF segmentBox(int index, int count, const QSizeF& bar) {
    const double inner = std::max(0.0, bar.width() - 20);
    const double segment = count > 0 ? inner / count : 0;
    return QRectF(10 + index * segment, 0, segment, bar.height() - 3);
}

QRectF segmentUnderline(int index, int count, const QSizeF& bar) {
    const QRectF box = segmentBox(index, count, bar);
    return QRectF(box.left(), bar.height() - 3, box.width(), 3);
}

bool segmentsHittable(int count, double barWidth) {
    return count > 0 && barWidth > 20;
}

int segmentAt(double x, int count, double barWidth) {
    const double segment = (barWidth - 20) / count;
    return int((x - 10) / segment);
}

QRect enlargedAvatarFrame(const QSize& page) {
    const double width = page.width();
    return QRectF(0, (page.height() - width) / 2, width, width).toRect();
}

double infoRowHeight(int row, double abilityHeight, double tagsHeight) {
    if (row == 0)
        return abilityHeight;
    if (row == 1)
        return tagsHeight > 40 ? tagsHeight : 44;
    return 44;
}

} // namespace KXUserPageLayout
