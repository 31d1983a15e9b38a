#pragma once
// Internal: drawing order, drawing and hit-test order of a node tree.
#include "scene/SceneNode.h"

#include <QColor>
#include <QPainter>
#include <QTransform>
#include <vector>

class SceneRenderer {
  public:
    struct Item {
        const SceneNode* node;
        double z;
        int order;
        QTransform toDevice; // node local → device
        double alpha;
    };

    // Draws the children of `node` (and the node's own content when includeSelf) in drawing
    // order; toDevice maps the node's local coordinates to the painter's device.
    // cull (device coordinates, empty for none) skips nodes whose drawing lies outside it.
    static void render(QPainter& painter, const SceneNode& node, const QTransform& toDevice, double alpha,
                       bool includeSelf, const QRectF& cull = QRectF());
    // Renders in horizontal bands of a few dozen device rows. Qt's raster engine splits any
    // larger fill across its GUI thread pool and waits for it; on a busy machine that wait costs
    // far more than the fill, so each band stays under the split threshold.
    static void renderInBands(QPainter& painter, const SceneNode& node, const QTransform& toDevice,
                              double alpha, const QRectF& deviceRect, const QColor& background);
    // The descendants of `node` in drawing order, groups expanded in place (bottom first);
    // hidden subtrees left out.
    static void drawingOrder(const SceneNode& node, std::vector<const SceneNode*>& out);
    static QPainter::CompositionMode compositionMode(SceneBlendMode mode);

  private:
    static void collect(const SceneNode& node, double z, const QTransform& toDevice, double alpha,
                        bool forDrawing, std::vector<Item>& out, int& order);
    static void drawItem(QPainter& painter, const Item& item, const QRectF& cull);
    static void drawGroup(QPainter& painter, const Item& item, const QRectF& cull);
    static bool simpleMaskPath(const SceneNode& mask, QPainterPath& path);
};
