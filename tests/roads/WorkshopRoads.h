#pragma once
// What a user does in the character workshop, on top of EditorRoads.h: opening the character lists
// from the create button, naming a character at the keyboard, placing a character from the editor's
// character panel, and what the roads measure of it: where a builder's preview changed between two
// grabs, where a character's parts lie on screen, how tall a figure stands on a page and in a
// thumbnail. Each helper returns false with the reason in the app's lastFailure() or in `why` when a
// step could not be done.
#include "EditorRoads.h"

#include "editor/KXCharacterEntity.h"
#include "scene/SceneView.h"
#include "store/JSCharacter.h"

#include <QImage>

namespace WorkshopRoads {

// The widget of that name once it is on screen, tapped at its centre.
inline bool tapNamed(RoadApp& app, const QString& name, int timeoutMs = 10000) {
    QWidget* found = nullptr;
    if (!app.waitUntil(
            [&] {
                found = UiDriver::findWidget(app.window(), name);
                return found && app.isOnScreen(found);
            },
            timeoutMs))
        return false;
    return app.tap(found);
}

// The create button, then "角色" and a kind in the chooser ("beautyCharacters", "classicCharacters").
inline bool openWorkshop(RoadApp& app, const QString& kind) {
    if (!app.tap(UiDriver::findWidget(app.window(), QStringLiteral("centerMaskBtn"))))
        return false;
    app.settle(1000);
    if (!app.tapText(KXLocalizedString("角色")))
        return false;
    app.settle(1000);
    return tapNamed(app, kind);
}

// The name popup that Save, Done or the name bubble opens: the name typed at the keyboard, then OK.
inline bool nameIt(RoadApp& app, const QString& name) {
    if (!app.waitUntil([&] { return app.focusWidget() != nullptr; }))
        return false;
    if (!app.type(name))
        return false;
    return app.tapText(KXLocalizedString("OK"));
}

// Where an item of a section's page of the editor's panels lies among the cells (they fill column
// by column).
inline int cellOfItem(int item) {
    return (item % 5) * 2 + item / 5;
}

// ---- measuring what a scene shows ----

// The rectangle a node draws in its scene's root coordinates.
inline QRectF sceneRectOf(const SceneNode& node) {
    const QRectF frame = node.calculateAccumulatedFrame();
    const SceneNode* parent = node.parent();
    if (!parent)
        return frame;
    QPolygonF corners;
    for (const QPointF& corner : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()})
        corners << parent->convertPointToRoot(corner);
    return corners.boundingRect();
}

// Where the character's parts of these names lie on the view, in view points (all of them: empty).
inline QRectF partsArea(SceneView* view, const KXCharacterEntity& character, const QStringList& names = {}) {
    QRectF area;
    for (const auto& part : character.parts()) {
        if (!names.isEmpty() && !names.contains(part->partName()))
            continue;
        const QRectF inScene = sceneRectOf(*part);
        area |= QRectF(view->convertPointFromScene(inScene.topLeft()),
                       view->convertPointFromScene(inScene.bottomRight()))
                    .normalized();
    }
    return area;
}

// The height of the character's figure in scene units: from its highest part to its lowest.
inline double figureHeight(const KXCharacterEntity& character) {
    QRectF figure;
    for (const auto& part : character.parts())
        figure |= sceneRectOf(*part);
    return figure.height();
}

// The view as it shows now, in view points.
inline QImage grabbed(QWidget* view) {
    QImage image = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    return image.scaled(view->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The bounding box of the pixels that differ by more than `tolerance` in a channel; empty when none.
inline QRect changedPixels(const QImage& before, const QImage& after, int tolerance = 24) {
    QRect changed;
    if (before.size() != after.size())
        return QRect(QPoint(0, 0), after.size());
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QRgb a = before.pixel(x, y);
            const QRgb b = after.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance ||
                std::abs(qBlue(a) - qBlue(b)) > tolerance || std::abs(qAlpha(a) - qAlpha(b)) > tolerance)
                changed |= QRect(x, y, 1, 1);
        }
    return changed;
}

// The preview once it stopped changing (a pick draws when its pictures are in).
inline QImage settledGrab(RoadApp& app, QWidget* view) {
    QImage last = grabbed(view);
    for (int i = 0; i < 20; ++i) {
        app.settle(150);
        const QImage now = grabbed(view);
        if (changedPixels(last, now, 0).isEmpty())
            return now;
        last = now;
    }
    return last;
}

// How much of a thumbnail's height its figure takes: the rows that hold anything but white.
inline double figureShare(const QImage& thumbnail) {
    if (thumbnail.isNull())
        return 0;
    const QImage image = thumbnail.convertToFormat(QImage::Format_ARGB32);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 40 && (qRed(p) < 235 || qGreen(p) < 235 || qBlue(p) < 235)) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    return top < 0 ? 0 : double(bottom - top + 1) / image.height();
}

// ---- the editor's character panel ----

// In the editor's character tab: the section (1 beauty, 2 classic), the character of that name, its
// cell tapped; the placed character once it is on the page.
inline std::shared_ptr<KXCharacterEntity> placeFromPanel(RoadApp& app, DrawViewController* editor,
                                                         int section, const QString& name, QString* why) {
    using namespace EditorRoads;
    const auto canvas = canvasOf(editor);
    const auto characters = editor->viewModel()->dataSourceForInfo(QStringLiteral("CHAR"));
    KXMaterialSelectPanel* panel = editor->layoutHelper()->selectPanel();
    if (!panel->isShown() && !tapToolTab(app, editor, 1))
        return *why = app.lastFailure(), nullptr;
    if (!app.waitUntil([&] { return characters->prepareDataComplete(); }, 15000))
        return *why = QStringLiteral("the character panel never listed its sections"), nullptr;
    if (section >= panel->stripCells().size() || !app.tap(panel->stripCells().at(section)))
        return *why = QStringLiteral("no section %1: %2").arg(section).arg(app.lastFailure()), nullptr;
    int item = -1;
    if (!app.waitUntil(
            [&] {
                const auto shown = characters->resourceArr().at(section);
                if (const auto classic = std::dynamic_pointer_cast<KXCharacterData>(shown)) {
                    for (int i = 0; i < classic->characters().size(); ++i)
                        if (classic->characters().at(i).value("name").toString() == name)
                            item = i;
                } else if (const auto beauty = std::dynamic_pointer_cast<KXSPCharacterData>(shown)) {
                    for (int i = 0; i < beauty->characters().size(); ++i)
                        if (beauty->characters().at(i)->name.value_or(QString()) == name)
                            item = i;
                }
                return item >= 0;
            },
            15000))
        return *why = QStringLiteral("%1 is not in section %2").arg(name).arg(section), nullptr;
    if (item >= 10)
        return *why = QStringLiteral("%1 is past the first page").arg(name), nullptr;
    QList<std::shared_ptr<KXCharacterEntity>> before;
    for (const auto& entity : canvas->allDrawEntities())
        if (auto character = std::dynamic_pointer_cast<KXCharacterEntity>(entity))
            before.append(character);
    app.settle(200);
    QWidget* grid = panel->gridView();
    app.tapPoint(grid->mapTo(app.window(), panel->cellRect(cellOfItem(item)).center()));
    std::shared_ptr<KXCharacterEntity> placed;
    if (!app.waitUntil(
            [&] {
                for (const auto& entity : canvas->allDrawEntities())
                    if (auto character = std::dynamic_pointer_cast<KXCharacterEntity>(entity))
                        if (!before.contains(character) && !character->isPictureMissing())
                            placed = character;
                return placed != nullptr;
            },
            15000))
        return *why = QStringLiteral("%1 was not placed whole").arg(name), nullptr;
    return placed;
}

} // namespace WorkshopRoads
