/*
 * Flattens a node tree into a list of Items, each holding the node, its summed z, a tree-order
 * counter, its local → device transform and its multiplied alpha. The list is then stable-sorted
 * by z, so equal sums keep tree order. render and renderInBands draw that list, and drawingOrder
 * returns it with groups expanded. Crop and effect nodes stop the collection at themselves and go
 * to drawGroup, which clips their children to a mask or paints them into an offscreen image,
 * calling render again for the children. Device-space cull rectangles let drawItem skip nodes
 * outside the area being repainted.
 */
#include "scene/SceneRenderer.h"

#include "scene/CropNode.h"
#include "scene/EffectNode.h"
#include "scene/ShapeNode.h"
#include "scene/SpriteNode.h"

#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

// Walks only the children of `node`, depth first: each child's z adds to the caller's z and its
// alpha multiplies the caller's alpha. order grows in visit order, so a parent is always numbered
// before its descendants. When drawing, a hidden or fully transparent child is dropped together
// with its subtree, since alpha only multiplies downward. Group nodes are pushed but not entered.
void SceneRenderer::collect(const SceneNode& node, double z, const QTransform& toDevice, double alpha,
                            bool forDrawing, std::vector<Item>& out, int& order) {
    for (const auto& child : node.children()) {
        const SceneNode& c = *child;
        if (c.isHidden())
            continue;
        const double a = alpha * c.alpha();
        if (forDrawing && a <= 0)
            continue;
        const double cz = z + c.zPosition();
        // QTransform composes left to right in the order of application: the child's local
        // transform first, then the parent's local → device mapping.
        const QTransform t = c.localTransform() * toDevice;
        out.push_back(Item{&c, cz, order++, t, a});
        if (!c.drawsSubtreeAsGroup())
            collect(c, cz, t, a, forDrawing, out, order);
    }
}

// The node's own item sits at z 0 with order 0, so children whose summed z is negative sort before
// the node's own content. A group node given with includeSelf is drawn whole right away.
void SceneRenderer::render(QPainter& painter, const SceneNode& node, const QTransform& toDevice, double alpha,
                           bool includeSelf, const QRectF& cull) {
    std::vector<Item> items;
    int order = 0;
    if (includeSelf) {
        items.push_back(Item{&node, 0, order++, toDevice, alpha});
        if (node.drawsSubtreeAsGroup()) {
            drawGroup(painter, items.front(), cull);
            return;
        }
    }
    collect(node, 0, toDevice, alpha, true, items, order);
    // Stable sort keeps tree order among equal z. For example, children at z 1, 0, 1 draw as the
    // z-0 child, then the first and the third.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.z < b.z; });
    for (const Item& item : items) {
        if (item.node->drawsSubtreeAsGroup())
            drawGroup(painter, item, cull);
        else
            drawItem(painter, item, cull);
    }
}

// Band height is floor(48 / devicePixelRatio), at least 8: 48 at ratio 1, 24 at ratio 2, and 8 at
// ratio 8 (6 raised to 8).
void SceneRenderer::renderInBands(QPainter& painter, const SceneNode& node, const QTransform& toDevice,
                                  double alpha, const QRectF& deviceRect, const QColor& background) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const double band = std::max(8.0, std::floor(48.0 / std::max<qreal>(1.0, dpr))); // in logical rows
    // One list for all bands: collect and sort once.
    std::vector<Item> items;
    int order = 0;
    // The cull rectangle is not used while collecting; each band culls only when its items are
    // drawn.
    collect(node, 0, toDevice, alpha, true, items, order);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.z < b.z; });
    // Whole device rows, so that neighbouring bands neither overlap nor leave a seam.
    const QRect rows = deviceRect.toAlignedRect();
    const int step = int(band);
    for (int y = rows.top(); y <= rows.bottom(); y += step) {
        // The last band is trimmed to the rows left. For rows 0–99 and step 48 the bands are 0–47,
        // 48–95 and 96–99.
        const QRect cull(rows.left(), y, rows.width(), std::min(step, rows.bottom() + 1 - y));
        painter.save();
        // The transform is reset so that the clip and the fill are given in device pixels.
        painter.resetTransform();
        painter.setClipRect(cull, Qt::IntersectClip);
        // The fill is limited to deviceRect because the aligned band can reach past a fractional
        // edge of it.
        if (background.alpha() > 0)
            painter.fillRect(QRectF(cull).intersected(deviceRect), background);
        for (const Item& item : items) {
            if (item.node->drawsSubtreeAsGroup())
                drawGroup(painter, item, QRectF(cull));
            else
                drawItem(painter, item, QRectF(cull));
        }
        painter.restore();
    }
}

// forDrawing is false here, so transparent nodes stay in the list. A group's contents are appended
// right after the group itself.
void SceneRenderer::drawingOrder(const SceneNode& node, std::vector<const SceneNode*>& out) {
    std::vector<Item> items;
    int order = 0;
    collect(node, 0, QTransform(), 1.0, false, items, order);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.z < b.z; });
    for (const Item& item : items) {
        out.push_back(item.node);
        if (item.node->drawsSubtreeAsGroup())
            drawingOrder(*item.node, out);
    }
}

QPainter::CompositionMode SceneRenderer::compositionMode(SceneBlendMode mode) {
    switch (mode) {
    case SceneBlendMode::Alpha:
        return QPainter::CompositionMode_SourceOver;
    case SceneBlendMode::Add:
        return QPainter::CompositionMode_Plus;
    case SceneBlendMode::Multiply:
        return QPainter::CompositionMode_Multiply;
    case SceneBlendMode::Screen:
        return QPainter::CompositionMode_Screen;
    case SceneBlendMode::Replace:
        return QPainter::CompositionMode_Source;
    }
    // Fallback for a value outside the enum's listed cases.
    return QPainter::CompositionMode_SourceOver;
}

// Culls only when both cull and the content rectangle are non-null. Nodes with a null content
// rectangle, such as plain nodes, are always drawn. Opacity is clamped because alpha can leave [0,
// 1].
void SceneRenderer::drawItem(QPainter& painter, const Item& item, const QRectF& cull) {
    if (!cull.isEmpty()) {
        const QRectF content = item.node->contentRect();
        if (!content.isNull() && !item.toDevice.mapRect(content).intersects(cull))
            return;
    }
    painter.setTransform(item.toDevice);
    painter.setOpacity(std::clamp(item.alpha, 0.0, 1.0));
    item.node->drawContent(painter);
}

// Decides whether the mask can become a clip path. The mask must have no children and be either an
// untextured node whose kind is Sprite (its rectangle) or a shape with a visible fill (its path,
// winding fill). Any other mask returns false and is composited offscreen.
bool SceneRenderer::simpleMaskPath(const SceneNode& mask, QPainterPath& path) {
    if (!mask.children().empty())
        return false;
    if (const auto* sprite = mask.as<SpriteNode>();
        sprite && !sprite->texture() && sprite->kind() == SceneNode::Kind::Sprite) {
        path.addRect(sprite->contentRect());
        return true;
    }
    if (const auto* shape = mask.as<ShapeNode>(); shape && shape->fillColor().alpha() > 0) {
        path = shape->path();
        path.setFillRule(Qt::WindingFill);
        return true;
    }
    return false;
}

namespace {

// The device rectangle (whole pixels, within the painter's device) that a subtree covers.
QRect deviceBounds(QPainter& painter, const SceneNode& node, const QTransform& toDevice, const QRectF& cull) {
    // Unites the accumulated frames of the visible children in the node's local coordinates and
    // maps them to device pixels. The result is padded by one pixel per side so partly covered
    // edge pixels are kept, then limited to the device and the cull.
    QRectF local;
    for (const auto& c : node.children())
        if (!c->isHidden())
            local = local.united(c->calculateAccumulatedFrame());
    QRect r = toDevice.mapRect(local).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (painter.device())
        r = r.intersected(QRect(0, 0, painter.device()->width(), painter.device()->height()));
    if (!cull.isEmpty())
        r = r.intersected(cull.toAlignedRect());
    return r;
}

} // namespace

// The group node's own content is never drawn here; every path passes includeSelf = false.
void SceneRenderer::drawGroup(QPainter& painter, const Item& item, const QRectF& cull) {
    const SceneNode& node = *item.node;
    if (const auto* crop = node.as<CropNode>()) {
        const SceneNodePtr mask = crop->maskNode();
        if (!mask) {
            render(painter, node, item.toDevice, item.alpha, false, cull);
            return;
        }
        QPainterPath maskPath;
        if (simpleMaskPath(*mask, maskPath)) {
            const QTransform maskToDevice = mask->localTransform() * item.toDevice;
            const QRectF bounds = maskPath.boundingRect();
            // Only a transform with no rotation or shear, applied to a path equal to its own
            // bounding rectangle, gives an upright device rectangle.
            if (maskToDevice.type() <= QTransform::TxScale && maskPath == [&bounds]() {
                    QPainterPath r;
                    r.addRect(bounds);
                    return r;
                }()) {
                // An upright rectangle: a rectangle clip keeps the fast paths of the raster engine.
                painter.save();
                painter.resetTransform();
                painter.setClipRect(maskToDevice.mapRect(bounds), Qt::IntersectClip);
                render(painter, node, item.toDevice, item.alpha, false, cull);
                painter.restore();
                return;
            }
            painter.save();
            painter.setTransform(item.toDevice);
            // The mask path is in the mask's coordinates; the mask's local transform brings it
            // into the crop's, which the painter's transform then maps to device.
            painter.setClipPath(mask->localTransform().map(maskPath), Qt::IntersectClip);
            render(painter, node, item.toDevice, item.alpha, false, cull);
            painter.restore();
            return;
        }
        // Any other mask: children and mask drawn offscreen, children kept where the mask draws.
        const QRect bounds = deviceBounds(painter, node, item.toDevice, cull);
        if (bounds.isEmpty())
            return;
        // Moves the bounds' top-left corner to the image origin. With bounds at (100, 50), that
        // device point lands on pixel (0, 0).
        const QTransform shift = QTransform::fromTranslate(-bounds.x(), -bounds.y());
        QImage layer(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QImage maskImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        maskImage.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHints(painter.renderHints());
            render(lp, node, item.toDevice * shift, item.alpha, false);
        }
        {
            QPainter mp(&maskImage);
            mp.setRenderHints(painter.renderHints());
            render(mp, *mask, mask->localTransform() * item.toDevice * shift, mask->alpha(), true);
        }
        {
            QPainter lp(&layer);
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            lp.drawImage(0, 0, maskImage);
        }
        painter.save();
        painter.resetTransform();
        // Alpha is already inside the layer, so it is drawn at full opacity.
        painter.setOpacity(1.0);
        painter.drawImage(bounds.topLeft(), layer);
        painter.restore();
        return;
    }
    if (const auto* effect = node.as<EffectNode>()) {
        // Only an unfiltered, opaque effect is drawn in place, and then its blend mode is not
        // applied. Otherwise the subtree is painted at alpha 1 and the finished picture gets the
        // alpha once, so overlapping children do not show through each other.
        if (!effect->filtering() && item.alpha >= 1.0) {
            // Stacked by itself, drawn in place: no picture of its own is needed.
            render(painter, node, item.toDevice, item.alpha, false, cull);
            return;
        }
        const QRect bounds = deviceBounds(painter, node, item.toDevice, cull);
        if (bounds.isEmpty())
            return;
        QImage layer(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHints(painter.renderHints());
            render(lp, node, item.toDevice * QTransform::fromTranslate(-bounds.x(), -bounds.y()), 1.0, false);
        }
        if (effect->filtering())
            EffectNode::applyFilter(layer, *effect->filter());
        painter.save();
        painter.resetTransform();
        painter.setOpacity(std::clamp(item.alpha, 0.0, 1.0));
        painter.setCompositionMode(compositionMode(effect->blendMode()));
        painter.drawImage(bounds.topLeft(), layer);
        painter.restore();
        return;
    }
    // Any other node that reports drawsSubtreeAsGroup draws its children in place.
    render(painter, node, item.toDevice, item.alpha, false, cull);
}
