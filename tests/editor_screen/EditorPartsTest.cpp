// The editor's parts without the whole road: thumbnails and their uploads, the selection dispatch
// to the function bar, the colour panel, the tag chooser and the panels' arithmetic.
#include "EditorSessionFixture.h"

#include "core/Localization.h"
#include "editor_panels/KXDrawOverviewPanel.h"
#include "editor_panels/KXFunctionGenerater.h"
#include "editor_panels/KXPanelGeometry.h"
#include "publish_form/KXTagsPopupView.h"
#include "ui/Button.h"
#include "ui/InteractivePopGesture.h"
#include "ui/UiDriver.h"
#include "uikit/KXBaseNavigationController.h"

using namespace EditorSessionTest;

// Each case hands `done` to one call and records every call it gets, so a completion that never
// comes, or comes twice, fails the comparison with the one expected value.
TEST_F(EditorSession, ThumbnailUploadsAndRemovalsCallTheirCompletionOnce) {
    DrawViewController* editor = open();
    const KXDrawScenePtr scene = editor->scene();
    // `run` starts one operation and hands it the completion; `expected` is the single value that
    // completion must report.
    struct Case {
        const char* name;
        std::function<void(std::function<void(bool)>)> run;
        bool expected;
    };
    // A folder named like a thumbnail, so that the "a folder at the path" case finds a directory
    // where a file should be.
    QDir(Settings::getTitlesDirectory()).mkpath("title_folder.jpg");
    QImage page(640, 400, QImage::Format_RGB32);
    page.fill(Qt::yellow);
    // A 640 × 400 yellow picture stored locally as title_ok.jpg; the "a thumbnail" case uploads
    // it, and the end of the test reads it back from the server.
    ASSERT_TRUE(scene->saveTitleImageData(page, "title_ok.jpg"));
    // An old thumbnail already in cloud storage, so that the removal case has something to delete;
    // the end of the test checks that it is gone.
    ASSERT_TRUE(server.putUserFile("app/comics/titles/title_old.jpg", "old"));
    const QList<Case> cases{
        {"a missing file",
         [&](auto done) { scene->uploadBlockTitle("app/comics/titles/title_none.jpg", done); }, false},
        {"a folder at the path",
         [&](auto done) { scene->uploadBlockTitle("app/comics/titles/title_folder.jpg", done); }, false},
        {"a thumbnail", [&](auto done) { scene->uploadBlockTitle("app/comics/titles/title_ok.jpg", done); },
         true},
        {"a removal without a new thumbnail",
         [&](auto done) {
             // An empty new name, so this call only removes and sends no replacement; it must
             // still report true.
             scene->removeBlockTitle("app/comics/titles/title_old.jpg", QString(), true, done);
         },
         true},
        {"nothing to send",
         [&](auto done) {
             // The wizard is reset before the sync, so the sync has nothing pending and must still
             // call back with true.
             wizard(editor)->reset();
             wizard(editor)->syncTitleFilesWithCompletion(done);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<bool> calls;
        c.run([&calls](bool ok) { calls.append(ok); });
        // This waits for the first call only; the settle below gives a second call time to arrive
        // before the list is compared.
        ASSERT_TRUE(runUntil(editor, [&] { return !calls.isEmpty(); }));
        TestSupport::settle(100);
        EXPECT_EQ(calls, QList<bool>{c.expected});
    }
    // When the server lacks the file, `value_or("")` decodes to a null image whose size fails the
    // comparison instead of touching an empty optional.
    EXPECT_EQ(QImage::fromData(server.userFile("app/comics/titles/title_ok.jpg").value_or("")).size(),
              QSize(640, 400));
    EXPECT_FALSE(server.userFile("app/comics/titles/title_old.jpg").has_value());
}

TEST_F(EditorSession, TheForegroundIsOpaqueInThePageThumbnailAndTranslucentAgainAfterIt) {
    DrawViewController* editor = open();
    const auto canvas = wizard(editor)->getBlockCanvas();
    writePicture(QStringLiteral("fg/veil.png"), Qt::blue);
    canvas->setFgImage(QDir(Settings::getResourcesDirectory()).filePath(QStringLiteral("fg/veil.png")));
    // The foreground sprite must exist and have reached its editor alpha of 0.8 before any shot,
    // or the shot would not prove anything about translucency.
    ASSERT_TRUE(runUntil(editor, [&] {
        return canvas->fgImageSprite() && std::abs(canvas->fgImageSprite()->alpha() - 0.8) < 1e-9;
    }));
    // Two shots in a row: the second shows that the first put the sprite back. A pure blue centre
    // means the veil was drawn opaque in the thumbnail.
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        const QImage thumbnail = editor->scene()->takeBlockShot();
        EXPECT_EQ(thumbnail.pixelColor(thumbnail.rect().center()), QColor(Qt::blue));
        EXPECT_NEAR(canvas->fgImageSprite()->alpha(), 0.8, 1e-9);
    }
}

TEST_F(EditorSession, AVerticalPageIsShotFromItsTop) {
    DrawViewController* editor = open();
    const auto canvas = wizard(editor)->getBlockCanvas();
    canvas->setVertical();
    const QImage top = editor->scene()->takeBlockShot();
    // This scrolls the vertical page by half its computed height, so the second shot is taken from
    // a page that is no longer at its top.
    canvas->moveRegion(-canvas->computedBlockHeight() / 2);
    const double scrolled = canvas->regionOffset();
    EXPECT_EQ(editor->scene()->takeBlockShot(), top);
    EXPECT_EQ(canvas->regionOffset(), scrolled); // the page stays where the user scrolled it
    EXPECT_EQ(top.size(), QSize(640, 400));
}

TEST_F(EditorSession, ASelectionShowsTheFunctionsOfItsKind) {
    DrawViewController* editor = open();
    const auto w = wizard(editor);
    const auto canvas = w->getBlockCanvas();
    writePicture("stickers/items_star.png", Qt::yellow);
    writePicture("items/ball.png", Qt::cyan);
    struct Case {
        const char* file;
        QList<QVariantMap> functions;
    };
    // Each file is paired with the generator list that the function bar must show, in that order,
    // when that element is selected.
    const QList<Case> cases{{"stickers/items_star.png", KXFunctionGenerater::generateCharAction()},
                            {"items/ball.png", KXFunctionGenerater::generateItemAction()},
                            {"props/cup.png", KXFunctionGenerater::generateEntityAction()}};
    // The id is pre-incremented, so the three elements get ids 31, 32 and 33, one each.
    int id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto entity = canvas->addDrawEntityFromData(editorPropRecord(c.file, 100, 60, ++id));
        canvas->selectEntity(entity);
        canvas->onDrawEntitySelected(entity); // what a touch on the element reports
        KXMaterialActionPanel* bar = w->actionPanel();
        ASSERT_TRUE(bar->isShown());
        QStringList shown, wanted;
        // Each tile's `itemInfo` is compared with the "function" value of each generated entry,
        // position by position.
        for (const KXMaterialActionItem& item : bar->items())
            shown << item.itemInfo;
        for (const QVariantMap& f : c.functions)
            wanted << f.value("function").toString();
        EXPECT_EQ(shown, wanted);
        EXPECT_FALSE(bar->showsTextView());
    }
    // Tapping a tile performs its function: a duplicate keeps the bar, a removal hides it.
    const int before = int(canvas->allDrawEntities().size());
    // The bar is the one still shown for the last case's selection; its tiles are looked up by
    // object name.
    KXMaterialActionPanel* bar = w->actionPanel();
    bar->findChild<Button*>("function:char-duplicate")->click();
    EXPECT_EQ(canvas->allDrawEntities().size(), before + 1);
    EXPECT_TRUE(bar->isShown());
    // A duplicate counts as an edit of the page in edit.
    EXPECT_TRUE(w->currentBlockModified());
    bar->findChild<Button*>("function:char-remove")->click();
    EXPECT_FALSE(bar->isShown());
    // A colour picked while no bubble is selected changes nothing.
    w->onFunctionSelected("dg-color");
    ASSERT_TRUE(w->colorPanel());
    EXPECT_TRUE(w->colorPanel()->isShown());
    w->colorPanel()->selectSwatch(2);
    w->colorPanel()->hide();
    // Queued events run here; after they do, the wizard no longer holds the hidden panel.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->colorPanel(), nullptr); // made afresh on the next use
}

TEST_F(EditorSession, ATapBesideThePageDropsTheSelectionButADragDoesNot) {
    DrawViewController* editor = open();
    const auto w = wizard(editor);
    const auto canvas = w->getBlockCanvas();
    SceneView* view = editor->skView();
    // The page rectangle is moved by the view's position so that it is in the view's own
    // coordinates, the ones `UiDriver` taps in.
    const QRect page = editor->canvasSkViewRect().translated(-view->pos());
    const QPoint below(page.center().x(), page.bottom() + 30);
    // The point 30 below the page must still fall inside the view, or the gesture would miss it.
    ASSERT_LT(below.y(), view->height());
    struct Case {
        const char* name;
        std::function<void()> gesture;
        bool keepsSelection;
    };
    // Both gestures start at the same point beside the page; the drag goes 80 to the right and
    // ends off the page.
    const QList<Case> cases{
        {"a drag", [&] { UiDriver::drag(view, below, below + QPoint(80, 0)); }, true},
        {"a tap", [&] { UiDriver::tapAt(view, below); }, false},
    };
    // Ids 51 and 52 give each case a distinct element.
    int id = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entity = canvas->addDrawEntityFromData(editorPropRecord("props/cup.png", 100, 60, ++id));
        canvas->selectEntity(entity);
        canvas->onDrawEntitySelected(entity);
        ASSERT_TRUE(w->actionPanel()->isShown());
        view->setPaused(false); // a paused view takes no touches
        c.gesture();
        view->setPaused(true);
        EXPECT_EQ(canvas->currentDrawEntity() == entity, c.keepsSelection);
        EXPECT_EQ(w->actionPanel()->isShown(), c.keepsSelection);
    }
}

TEST_F(EditorSession, TheBackSwipeIsOffWhileTheEditorIsOnTop) {
    // Swiping back would leave without asking to save the edited page.
    auto* appNavigation = new KXBaseNavigationController(new HandoffProbe(QStringLiteral("Root")));
    window->setRootViewController(appNavigation);
    InteractivePopGesture* swipe = appNavigation->interactivePopGestureRecognizer();
    auto* editor = new DrawViewController;
    editor->setCreateDirectly(true);
    appNavigation->pushViewController(editor, false);
    AnimationClock::finishAll();
    ASSERT_EQ(appNavigation->topViewController(), editor);
    EXPECT_FALSE(swipe->isEnabled());
    // With another screen over the editor, the swipe is on again; popping back to the editor turns
    // it off once more.
    appNavigation->pushViewController(new HandoffProbe(QStringLiteral("Shop")), false);
    AnimationClock::finishAll();
    EXPECT_TRUE(swipe->isEnabled());
    appNavigation->popViewController(false);
    AnimationClock::finishAll();
    ASSERT_EQ(appNavigation->topViewController(), editor);
    EXPECT_FALSE(swipe->isEnabled());
}

TEST(KXTagsPopupView, ThePreselectionAndTheLimits) {
    const QStringList defaults = KXTagsPopupView::defaultTags();
    // All 15 defaults are needed, since each case taps a tag by its index in this list.
    ASSERT_EQ(defaults.size(), 15);
    struct Case {
        const char* name;
        QString incoming;
        QStringList selected;
        QString tap;          // a default tag to tap
        QStringList afterTap; // the selection afterwards (unchanged when refused)
    };
    // With nothing given, "category:original" is preselected. "category:manga" is dropped from the
    // incoming tags. Tapping the only selected tag is refused. Three tags, custom tags included,
    // leave no room for a fourth. A custom tag may remain as the only one.
    const QList<Case> cases{
        {"nothing given", "", {"category:original"}, "category:game", {"category:original", "category:game"}},
        {"the catch-all is dropped",
         "category:manga,category:love",
         {"category:love"},
         "category:love",
         {"category:love"}},
        {"custom tags count",
         "foo,category:cos,bar",
         {"foo", "category:cos", "bar"},
         "category:game",
         {"foo", "category:cos", "bar"}},
        {"a custom tag may stay alone", "foo,category:cos", {"foo", "category:cos"}, "category:cos", {"foo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KXTagsPopupView chooser(defaults, c.incoming);
        EXPECT_EQ(chooser.selectedTags(), c.selected);
        chooser.tapTag(int(defaults.indexOf(c.tap)));
        EXPECT_EQ(chooser.selectedTags(), c.afterTap);
    }
}

TEST(KXPanelGeometry, TilesCentreWhenTheyFitAndWrapFromTheMarginOtherwise) {
    const QSizeF tile(80, 80);
    // The vertical inset is (150 − 80) / 2 = 35, centring the 80-high tile in a 150-high panel.
    EXPECT_EQ(KXPanelGeometry::actionTileInsets(QSizeF(375, 150), 1, tile), QMarginsF(146, 35, 146, 35));
    EXPECT_EQ(KXPanelGeometry::actionTileInsets(QSizeF(375, 150), 3, tile), QMarginsF(51, 35, 51, 35));
    EXPECT_EQ(KXPanelGeometry::actionTileInsets(QSizeF(300, 90), 4, tile), QMarginsF(7, 8, 7, 8));
    EXPECT_DOUBLE_EQ(KXPanelGeometry::panelHeight(375), 273);
    const QSizeF item = KXPanelGeometry::overviewItemSize(343);
    EXPECT_NEAR(item.width(), 102.666, 0.001);
    EXPECT_EQ(item.height(), 66);
    // The index starts at zero and is padded to two digits: 0 gives "01", 8 gives "09" and 19
    // gives "20".
    EXPECT_EQ(KXDrawOverviewPanel::pageNumberText(0), "01");
    EXPECT_EQ(KXDrawOverviewPanel::pageNumberText(8), "09");
    EXPECT_EQ(KXDrawOverviewPanel::pageNumberText(19), "20");
}
