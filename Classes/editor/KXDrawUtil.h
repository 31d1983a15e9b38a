#pragma once
// Small geometry helpers of the editor's scenes: the process-wide scene size, the flip between
// downward page y and upward scene y, distances and the page layout of a picture size.
#include <QPointF>
#include <QSizeF>

class KXDrawUtil {
  public:
    // The scene size that the editor (or workshop) scene publishes when it lays itself out;
    // (0, 0) until then.
    static void setSceneBounds(const QSizeF& size);
    static QSizeF getSceneBounds();

    // (x, y) → (x, −y): a point measured down from the top edge becomes a scene point, and back.
    static QPointF invertPosition(const QPointF& point);
    // (x, y) → (x, scene height − y): from the top of the scene to from its bottom.
    static QPointF invertSpace(const QPointF& point);
    // Sum of squares in double precision, root taken in single precision (as the editor always did).
    static double calculateDistance(const QPointF& from, const QPointF& to);
    // 1 for a horizontal page picture (640 × ~400), 2 for a vertical one (640 × ~800), −1 otherwise.
    static int findLayoutType(const QSizeF& size);
};
