/*
 * Holds the scene size in one function-local static, so every caller of setSceneBounds and
 * getSceneBounds shares it; invertSpace reads it on each call, so it returns −y until a size is
 * set.
 */
#include "editor/KXDrawUtil.h"

#include <cmath>

namespace {
QSizeF& sceneBounds() {
    static QSizeF bounds(0, 0);
    return bounds;
}
} // namespace

void KXDrawUtil::setSceneBounds(const QSizeF& size) {
    sceneBounds() = size;
}

QSizeF KXDrawUtil::getSceneBounds() {
    return sceneBounds();
}

QPointF KXDrawUtil::invertPosition(const QPointF& point) {
    return {point.x(), -point.y()};
}

QPointF KXDrawUtil::invertSpace(const QPointF& point) {
    return {point.x(), sceneBounds().height() - point.y()};
}

double KXDrawUtil::calculateDistance(const QPointF& from, const QPointF& to) {
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    return double(std::sqrt(float(dx * dx + dy * dy)));
}

int KXDrawUtil::findLayoutType(const QSizeF& size) {
    if (size.width() != 640.0)
        return -1;
    const double h = size.height();
    if (!(h > 0) || !std::isfinite(h))
        return -1;                           // no ratio to classify
    // 6400 ÷ 400 = 16 gives 1 and 6400 ÷ 800 = 8 gives 2; heights in (387.9, 412.9] round to 16
    // and heights in (752.9, 853.3] round to 8.
    const double q = std::round(6400.0 / h); // halves away from zero
    if (q == 16.0)
        return 1;
    if (q == 8.0)
        return 2;
    return -1;
}
