#pragma once
// What a user does in the comic editor and the material shop, on top of RoadApp: every step taps a
// point of the window (the editor's scene draws its buttons and elements, so those are tapped where
// the scene shows them). Each helper returns false with the reason in the app's lastFailure() or in
// `why` when a step could not be done.
#include "RoadApp.h"
#include "core/Localization.h"

#include "editor/KXDrawBlockCanvas.h"
#include "editor_panels/KXMaterialDataSource.h"
#include "editor_panels/KXMaterialSections.h"
#include "editor_panels/KXMaterialSelectPanel.h"
#include "editor_screen/DrawViewController.h"
#include "editor_screen/KXCreateLayoutHelper.h"
#include "editor_screen/KXDrawScene.h"
#include "editor_screen/KXDrawWizard.h"
#include "editor_screen/KXLocalResViewModel.h"
#include "scene/SceneView.h"
#include "ui/CollectionView.h"
#include "ui/UiDriver.h"
#include "uikit/KXScrollableSegmentBar.h"

#include <QString>

namespace EditorRoads {

inline KXDrawBlockCanvasPtr canvasOf(DrawViewController* editor) {
    return editor && editor->scene() ? editor->scene()->drawWizard()->getBlockCanvas() : nullptr;
}

// The window point where the scene shows the middle of a node.
inline QPoint pointOf(RoadApp& app, DrawViewController* editor, const SceneNodePtr& node) {
    const QRectF frame = node->calculateAccumulatedFrame();
    const QPointF inScene =
        node->parent() ? node->parent()->convertPointToRoot(frame.center()) : frame.center();
    SceneView* view = editor->skView();
    return view->mapTo(app.window(), view->convertPointFromScene(inScene).toPoint());
}

// Tab i of the editor's tool bar (0 BG, 1 CHAR, 2 PROP, 3 FG, 4 TEXT, 5 CLEAR).
inline QWidget* toolTab(DrawViewController* editor, int index) {
    KXScrollableSegmentBar* bar = editor->layoutHelper()->scrollableSegmentBar();
    return bar ? bar->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(index, 0)) : nullptr;
}

// The create button, then "漫画": the editor on a new comic, once the built-in packages are in.
inline DrawViewController* createComic(RoadApp& app) {
    if (!app.tap(UiDriver::findWidget(app.window(), QStringLiteral("centerMaskBtn"))))
        return nullptr;
    app.settle(1000);
    if (!app.tapText(KXLocalizedString("漫画")))
        return nullptr;
    DrawViewController* editor = app.waitForScreen<DrawViewController>(60000);
    if (editor)
        app.waitUntil([&] { return app.isOnScreen(toolTab(editor, 0)); });
    return editor;
}

// The open select panel goes down through its dismiss button.
inline bool closePanel(RoadApp& app, DrawViewController* editor) {
    KXMaterialSelectPanel* panel = editor->layoutHelper()->selectPanel();
    if (!panel->isShown())
        return true;
    if (!app.tap(UiDriver::findWidget(panel, QStringLiteral("panelDismissButton"))))
        return false;
    app.settle(300);
    return !panel->isShown();
}

// A tab of the tool bar, the panel that covers it put away first.
inline bool tapToolTab(RoadApp& app, DrawViewController* editor, int index) {
    if (!closePanel(app, editor))
        return false;
    if (!app.tap(toolTab(editor, index)))
        return false;
    app.settle(400);
    return true;
}

// In the open select panel of a kind: the section whose server package is `packageId` (or section
// `section` when the id is 0), then the cell at `cellOnPage` of its page; waits for the sections
// and the items to come.
inline bool pickFromPanel(RoadApp& app, DrawViewController* editor, const QString& kind, qint64 packageId,
                          int section, int cellOnPage, QString* why) {
    const auto source = editor->viewModel()->dataSourceForInfo(kind);
    if (!app.waitUntil([&] { return source->prepareDataComplete(); }, 15000))
        return *why = QStringLiteral("the %1 panel never listed its sections").arg(kind), false;
    if (packageId != 0) {
        section = -1;
        for (int i = 0; i < source->resourceArr().size(); ++i)
            if (const auto cloud = std::dynamic_pointer_cast<KXCloudResData>(source->resourceArr().at(i)))
                if (cloud->packageID() == packageId)
                    section = i;
        if (section < 0)
            return *why = QStringLiteral("package %1 is not in the %2 panel").arg(packageId).arg(kind), false;
    }
    KXMaterialSelectPanel* panel = editor->layoutHelper()->selectPanel();
    if (section >= panel->stripCells().size() || !app.tap(panel->stripCells().at(section)))
        return *why =
                   QStringLiteral("no strip button for section %1: %2").arg(section).arg(app.lastFailure()),
               false;
    if (!app.waitUntil([&] { return source->resourceArr().at(section)->resourcesCount() > cellOnPage; },
                       15000))
        return *why = QStringLiteral("section %1 of %2 never showed its items").arg(section).arg(kind), false;
    app.settle(200);
    QWidget* grid = panel->gridView();
    app.tapPoint(grid->mapTo(app.window(), panel->cellRect(cellOnPage).center()));
    return true;
}

// From the editor: the shop's button, a tab, the first resource of a package row and, in its popup,
// "Start creating" or the price, which buys the package (for nothing when it is free) and goes back
// to the editor with the resource on the page.
inline bool takeFromShop(RoadApp& app, const QString& tab, const QString& package, QString* why) {
    if (!app.tapText(KXLocalizedString("素材商店")))
        return *why = app.lastFailure(), false;
    app.settle(1500);
    // Longer titles push the later tabs past the window's edge: swipe the strip as a user would.
    if (!app.findText(KXLocalizedString(tab))) {
        if (QWidget* mine = app.findText(KXLocalizedString("我的"))) {
            const int y = app.centreOf(mine).y();
            app.dragPoints(QPoint(330, y), QPoint(40, y));
            app.settle(400);
        }
    }
    if (!app.tapText(KXLocalizedString(tab)))
        return *why = app.lastFailure() + QLatin1Char(' ') + app.screenshot(QStringLiteral("shop-tabs")),
               false;
    QWidget* title = nullptr;
    if (!app.waitUntil([&] { return (title = app.findText(package)) != nullptr; }, 15000))
        return *why = QStringLiteral("no package \"%1\" in the shop's tab %2").arg(package, tab), false;
    QWidget* row = title;
    while (row && row->objectName() != QLatin1String("cell.content"))
        row = row->parentWidget();
    QWidget* thumbnail = nullptr;
    if (row)
        if (auto* strip = row->findChild<QWidget*>(QStringLiteral("collectionView")))
            for (QWidget* cell : strip->findChildren<QWidget*>(QStringLiteral("cell.content")))
                if (!thumbnail && app.isOnScreen(cell))
                    thumbnail = cell;
    if (!app.tap(thumbnail))
        return *why = QStringLiteral("no resource of \"%1\" to tap: %2").arg(package, app.lastFailure()),
               false;
    // "Start creating" for a free or bought package; the price, which buys it, for another.
    QWidget* start = nullptr;
    if (!app.waitUntil([&] {
            for (const char* name : {"beginEditButton", "purchaseButton"}) {
                start = UiDriver::findWidget(app.window(), QLatin1String(name));
                if (start && app.isOnScreen(start))
                    return true;
            }
            return false;
        }))
        return *why = QStringLiteral("no \"Start creating\" or price for \"%1\"").arg(package), false;
    if (!app.tap(start))
        return *why = app.lastFailure(), false;
    if (!app.waitForScreen<DrawViewController>(15000))
        return *why = QStringLiteral("the shop did not go back to the editor"), false;
    app.settle(800);
    return true;
}

} // namespace EditorRoads
