// The Me tab through its real cells and alerts: covers drawn unmasked outside a selection (the draft
// grid still masks what is chosen), a reused cell keeping its own cover when the previous item's cover
// lands late, the work or series of an alert staying the one it was raised for while the page reloads,
// and taps on works after a failed merge of the built-in packages.
#include "WorksScreensFixture.h"

#include "core/Bundle.h"
#include "support/ServerReplies.h"
#include "support/TestHttpServer.h"

#include <QBuffer>
#include <QTemporaryDir>

using namespace WorksTest;

namespace {

// Clears author 1001's comics from the fake server at SetUp, so each test lists only the works it
// inserts, and adds helpers to make works with local covers, find cells, long-press and open the
// Me screen.
class MeTabCells : public WorksScreens {
  protected:
    void SetUp() override {
        WorksScreens::SetUp();
        server.state().removeWhere(
            "comics", [](const QJsonObject& r) { return r.value("author_id").toInteger() == 1001; });
    }
    // A published work whose cover is a red picture in the titles folder.
    qint64 workWithLocalCover(const QString& name, const QString& updated) {
        // The red PNG is saved in the titles folder under the work's name, and title_image points
        // to that same relative path, so the cover can be read from the device.
        QDir().mkpath(Settings::getTitlesDirectory());
        QImage red(320, 200, QImage::Format_RGB32);
        red.fill(Qt::red);
        EXPECT_TRUE(red.save(QDir(Settings::getTitlesDirectory()).filePath(name + ".png")));
        // Returns the id the server gave the new comics row.
        return server.state().insert("comics",
                                     QJsonObject{{"author_id", 1001},
                                                 {"title", name},
                                                 {"state", 1},
                                                 {"group_id", 0},
                                                 {"title_image", "app/comics/titles/" + name + ".png"},
                                                 {"data_json", "app/comics/jsons/w.json"},
                                                 {"last_updated", updated}});
    }
    // Looks up the cell showing item in section 1, where the works are; null if no cell is shown
    // there or it is of another type.
    KXComicManageCollectionCell* cellAt(KXMyViewController* me, int item) {
        return qobject_cast<KXComicManageCollectionCell*>(
            me->collectionView()->cellForItemAtIndexPath(IndexPath{1, item}));
    }
    // Window coordinates of the widget's centre, as tapAt on the window expects.
    QPoint centreInWindow(QWidget* widget) { return widget->mapTo(window.get(), widget->rect().center()); }
    // A press, then 900 ms on the test's animation clock, then a release at the same point, so the
    // hold lasts without any real waiting.
    void longPress(QWidget* cell) {
        const QPointF centre(cell->width() / 2.0, cell->height() / 2.0);
        QMouseEvent down(QEvent::MouseButtonPress, centre, cell->mapToGlobal(centre), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &down);
        AnimationClock::advance(900);
        QMouseEvent up(QEvent::MouseButtonRelease, centre, cell->mapToGlobal(centre), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &up);
    }
    // Waits until the comics list holds exactly the given number of works, then finishes
    // animations so the cells are laid out.
    KXMyViewController* openMe(int works) {
        auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
        EXPECT_TRUE(waitFor([&] { return me->comics() && me->comics()->size() == works; }));
        AnimationClock::finishAll();
        return me;
    }
};

// Encodes an image as PNG bytes in memory, for the picture server's reply bodies.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Four works with red local covers; every cell's cover must read red and its mask stay hidden, for
// new cells and again after reloadData reuses them.
TEST_F(MeTabCells, WorkCoversAreDrawnUnmaskedAfterEveryReload) {
    for (int i = 0; i < 4; ++i)
        workWithLocalCover(QStringLiteral("cover_%1").arg(i), QStringLiteral("2026-12-2%1 10:00:00").arg(i));
    KXMyViewController* me = openMe(4);
    // The first cells are new; after a reload they come back from the pool.
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "reused cells" : "new cells");
        if (reloaded) {
            me->collectionView()->reloadData();
            AnimationClock::finishAll();
        }
        for (int item = 0; item < 4; ++item) {
            KXComicManageCollectionCell* cell = cellAt(me, item);
            ASSERT_TRUE(cell) << item;
            EXPECT_FALSE(cell->maskView()->isVisible()) << item;
            const QWidget* cover = cell->titleImageView();
            // Samples the grabbed cell at the cover's centre; with the mask hidden, pure red gives
            // red at least 245 and green at most 10.
            const QColor drawn = cell->grab().toImage().pixelColor(cover->geometry().center());
            EXPECT_GE(drawn.red(), 245) << item; // a mask darkens it to about 69 %
            EXPECT_LE(drawn.green(), 10) << item;
        }
    }
}

// In edit mode, tapping a draft puts the mask on it; a reload keeps the mask on that draft only,
// and a second onEdit deletes it and ends the selection.
TEST_F(MeTabCells, TheDraftGridStillMasksOnlyTheChosenDraftWhileSelecting) {
    serverComic(0, QStringLiteral("2026-12-20 10:00:00"));
    serverComic(0, QStringLiteral("2026-12-21 10:00:00"));
    auto* grid = open<KXDraftCollectionController>(KXWorksScreens::kDraftCollectionController);
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().size() == 2; }));
    AnimationClock::finishAll();
    const auto cell = [&](int item) {
        return qobject_cast<KXComicManageCollectionCell*>(
            grid->collectionView()->cellForItemAtIndexPath(IndexPath{0, item}));
    };
    const auto masked = [&](int item) { return cell(item) && cell(item)->maskView()->isVisible(); };
    EXPECT_FALSE(masked(0));
    EXPECT_FALSE(masked(1));
    grid->onEdit();
    // The draft at index 0 is not chosen, so it must be the one left after the deletion.
    const qint64 kept = grid->draftComics().at(0)->comic_id().toLongLong();
    UiDriver::tapAt(window.get(), centreInWindow(cell(1)));
    EXPECT_FALSE(masked(0));
    EXPECT_TRUE(masked(1));
    // A reload keeps the chosen look on the chosen draft only.
    grid->collectionView()->reloadData();
    AnimationClock::finishAll();
    EXPECT_FALSE(masked(0));
    EXPECT_TRUE(masked(1));
    grid->onEdit(); // deletes the chosen draft and leaves the selection
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().size() == 1; }));
    AnimationClock::finishAll();
    // The draft left is the unchosen one.
    EXPECT_EQ(grid->draftComics().first()->comic_id().toLongLong(), kept);
    EXPECT_FALSE(masked(0));
}

// A held picture server keeps the first work's remote cover loading; the list then changes so the
// same cell shows a work with a red local cover, and the late blue reply must not replace it.
TEST_F(MeTabCells, AReusedCellKeepsItsOwnCoverWhenThePreviousWorksCoverLandsLate) {
    // Every request gets a blue PNG, held until releaseAll.
    TestHttpServer pictures([](const TestRequest&) {
        TestResponse response;
        QImage blue(320, 200, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        response.body = pngOf(blue);
        response.addHeader("Content-Type", "image/png");
        response.hold = true;
        return response;
    });
    const QString late =
        pictures.url(QStringLiteral("/late-%1.png").arg(QCoreApplication::applicationPid())).toString();
    const qint64 remote =
        server.state().insert("comics", QJsonObject{{"author_id", 1001},
                                                    {"title", "Remote cover"},
                                                    {"state", 1},
                                                    {"group_id", 0},
                                                    {"title_image", late},
                                                    {"data_json", "app/comics/jsons/w.json"},
                                                    {"last_updated", "2026-12-20 10:00:00"}});
    KXMyViewController* me = openMe(1);
    // The cell's request for the remote cover is now waiting on the server.
    ASSERT_TRUE(waitFor([&] { return pictures.heldCount() == 1; }));
    KXComicManageCollectionCell* cell = cellAt(me, 0);
    ASSERT_TRUE(cell);

    // The work goes; the cell shows the next one, whose cover is on the device.
    server.state().remove("comics", remote);
    workWithLocalCover(QStringLiteral("local_cover"), QStringLiteral("2026-12-21 10:00:00"));
    me->updateData();
    ASSERT_TRUE(waitFor([&] {
        return me->comics()->size() == 1 && me->comics()->first()->title.value_or(QString()) == "local_cover";
    }));
    AnimationClock::finishAll();
    // The same single cell must have been reused for the new work, which is the case under test.
    ASSERT_EQ(cellAt(me, 0), cell);
    // Releasing sends the old work's blue picture to the reused cell's late request.
    pictures.releaseAll();
    ASSERT_TRUE(waitFor([&] { return pictures.activeResponses() == 0; }));
    // A short settle, so a late reply would reach the image view before the pixel is read.
    TestSupport::settle(200);
    const QColor shown = cell->titleImageView()->image().pixelColor(10, 10);
    // Red means the local cover stayed; blue would mean the late reply took its place.
    EXPECT_EQ(shown, QColor(Qt::red));
}

// For a draft deletion, an unpublish from the sheet and a series deletion: the alert opens, the
// list reloads with a newer item first so the target moves down one place, and OK must still send
// the original id.
TEST_F(MeTabCells, AnAlertActsOnTheWorkOrSeriesItWasRaisedForWhenThePageReloadsMeanwhile) {
    const qint64 draft = serverComic(0, QStringLiteral("2026-12-20 10:00:00"));
    const qint64 published = serverComic(1, QStringLiteral("2026-12-19 10:00:00"));
    KXMyViewController* me = openMe(2);
    me->selectSegment(1);
    ASSERT_TRUE(waitFor([&] { return me->groups() && !me->groups()->isEmpty(); }));
    // The first series id is taken from segment 1, then the test goes back to the works segment.
    const qint64 series = me->groups()->first()->group_id.value_or(0);
    me->selectSegment(0);
    ASSERT_TRUE(waitFor([&] { return me->comics()->size() == 2; }));
    AnimationClock::finishAll();
    // The grid item that shows a work or series now.
    const auto itemOf = [&](qint64 id) {
        if (me->dataType() == 1) {
            for (int i = 0; i < me->groups()->size(); ++i)
                if (me->groups()->at(i)->group_id.value_or(0) == id)
                    return i + 1; // after the "New Group" tile
            return -1;
        }
        for (int i = 0; i < me->comics()->size(); ++i)
            if (me->comics()->at(i)->comicId() == id)
                return i;
        return -1;
    };
    struct Case {
        const char* name;
        int segment;
        qint64 id;
        bool sheet;                     // a tap and "Unpublish" in the work's sheet, else a long press
        std::function<void()> addNewer; // what the server lists first from now on
        const char* action;
        const char* field;
    };
    const QList<Case> cases{
        {"deleting a draft", 0, draft, false, [&] { serverComic(0, QStringLiteral("2026-12-30 10:00:00")); },
         "comic_del", "id"},
        {"unpublishing a work", 0, published, true,
         [&] { serverComic(1, QStringLiteral("2026-12-31 10:00:00")); }, "publish_remove", "comic_id"},
        {"deleting a series", 1, series, false,
         [&] {
             server.state().insert("series", QJsonObject{{"user_id", 1001}, {"name", "Newer"}});
         },
         "group_del", "id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each segment fetches its own list, my_groups or my_comics.
        const char* list = c.segment == 1 ? "my_groups" : "my_comics";
        if (me->dataType() != c.segment) {
            // The reply count before switching lets the wait ask for exactly one more reply of
            // that list.
            const int pages = count(list);
            me->selectSegment(c.segment);
            ASSERT_TRUE(TestSupport::waitForReplies(server, "Comic", list, pages + 1));
            AnimationClock::finishAll();
        }
        const int item = itemOf(c.id);
        ASSERT_GE(item, 0);
        KXComicManageCollectionCell* cell = cellAt(me, item);
        ASSERT_TRUE(cell);
        // The sheet case taps the cell and picks Unpublish; the others raise the alert with a long
        // press.
        if (c.sheet) {
            UiDriver::tapAt(window.get(), centreInWindow(cell));
            ASSERT_TRUE(answer("Unpublish"));
        } else {
            longPress(cell);
        }
        AnimationClock::finishAll();
        // Finding the OK button shows the confirm alert is open.
        ASSERT_TRUE(UiDriver::findButton(window.get(), KXLocalizedString("OK")));

        // The page reloads under the open alert: every row moves down by one.
        c.addNewer();
        me->updateData();
        // Waits until the target sits one place lower, so the item index the alert was raised at
        // now shows a different item.
        ASSERT_TRUE(waitFor([&] { return itemOf(c.id) == item + 1; }));

        ASSERT_TRUE(answer("OK"));
        ASSERT_TRUE(TestSupport::waitForReplies(server, "Comic", c.action, 1));
        // The form field must carry the target's id, not that of whatever now sits at the old
        // index.
        EXPECT_EQ(server.lastRequest("Comic", c.action)->formValue(c.field), QString::number(c.id));
        AnimationClock::finishAll();
    }
    // Each removal or unpublish took its own item out of the list here too.
    EXPECT_EQ(itemOf(series), -1);
    me->selectSegment(0);
    // Three works: of the first two, the draft was deleted and the published one kept, plus the
    // two newer works added during the cases (2 - 1 + 2 = 3).
    ASSERT_TRUE(waitFor([&] { return me->comics()->size() == 3; }));
    EXPECT_EQ(itemOf(draft), -1);
    // State 0 on the server row shows the unpublish went through.
    EXPECT_EQ(server.state().row("comics", published)->value("state").toInt(), 0);
}

// With the merge status false, a tap starts a package merge that fails against an empty resources
// folder; no selection may stay pending and no editor open, and a later tap with the status true
// opens the editor.
TEST_F(MeTabCells, AWorkCanBeOpenedAfterTheMergeOfTheBuiltInPackagesFailed) {
    const qint64 draft = serverComic(0, QStringLiteral("2026-12-20 10:00:00"));
    ASSERT_TRUE(server.putUserFile("app/comics/jsons/w.json", R"({"blocks":[]})"));
    KXMyViewController* me = openMe(1);
    ASSERT_EQ(me->comics()->first()->comicId(), draft);
    // False makes the tap start a merge first.
    Settings::setDIYMergeStatus(false);
    {
        // Without the built-in archives the merge fails.
        QTemporaryDir empty;
        const QString resources = Bundle::resourcesPath();
        // Pointed at an empty temporary folder, and restored before the assert, so a failed wait
        // still leaves the path as it was.
        Bundle::setResourcesPath(empty.path());
        UiDriver::tapAt(window.get(), centreInWindow(cellAt(me, 0)));
        // Allowed up to 30 s, longer than the usual wait, for the merge to end.
        const bool ended = TestSupport::waitUntil([&] { return !me->packageMerge().isMerging(); }, 30000);
        Bundle::setResourcesPath(resources);
        ASSERT_TRUE(ended);
    }
    EXPECT_FALSE(Settings::getDIYMergeStatus());
    // No pending selection means the failed merge left nothing queued to open later.
    EXPECT_FALSE(me->pendingSelection().has_value());
    EXPECT_FALSE(dynamic_cast<WorksDestination*>(navigation->topViewController()));

    // The next tap is taken: with the packages merged the work opens in the editor.
    Settings::setDIYMergeStatus(true);
    AnimationClock::finishAll();
    UiDriver::tapAt(window.get(), centreInWindow(cellAt(me, 0)));
    WorksDestination* editor = nullptr;
    // Animations are finished inside the poll so the editor's push completes while waiting.
    ASSERT_TRUE(waitFor([&] {
        AnimationClock::finishAll();
        editor = dynamic_cast<WorksDestination*>(navigation->topViewController());
        return editor != nullptr;
    }));
    ASSERT_TRUE(editor->record);
    EXPECT_EQ(editor->record->comic_id().toLongLong(), draft);
}

// On the works screen, a swipe delete confirm and the sheet's Edit are raised, then a newer local
// draft shifts the rows; each answer must still act on the draft it was raised for.
TEST_F(MeTabCells, TheWorksListsConfirmAndSheetActOnTheComicTheyWereRaisedFor) {
    const qint64 known = serverComic(0, QStringLiteral("2026-12-20 10:00:00"));
    // Both drafts are stored on the device too; "Shown" also gets a data JSON path.
    storedDraft(known, "Known", false);
    const qint64 shown = serverComic(0, QStringLiteral("2026-12-19 10:00:00"));
    storedDraft(shown, "Shown", false)->setData_json("app/comics/jsons/w.json");
    ASSERT_TRUE(KXCoreDataController::mainContext()->save());
    ASSERT_TRUE(server.putUserFile("app/comics/jsons/w.json", R"({"blocks":[]})"));
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    // Waits until user_comics was counted twice and both drafts are listed.
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 2 && works->draftComics().size() == 2; }));
    AnimationClock::finishAll();
    TableView* drafts = works->draftTable();
    const auto rowOf = [&](qint64 id) {
        for (int i = 0; i < works->draftComics().size(); ++i)
            if (works->draftComics().at(i)->comic_id().toLongLong() == id)
                return i;
        return -1;
    };
    // A newer draft, only on this device, comes first once the page is read again.
    int newer = 0;
    // Each call stores another device-only draft with a new name and re-reads the list from the
    // device, putting it at the top.
    const auto addNewer = [&] {
        storedDraft(0, QStringLiteral("Newer %1").arg(++newer), true)
            ->setData_json("app/comics/jsons/w.json");
        ASSERT_TRUE(KXCoreDataController::mainContext()->save());
        works->fetchDraftDataLocal(true);
    };

    // Swiped away: the draft under the swipe is the one deleted.
    const int row = rowOf(known);
    // Opens the swipe delete button on the known draft's row; tapping it raises the OK alert.
    ASSERT_TRUE(drafts->showDeleteConfirmation(IndexPath{0, row}));
    ASSERT_TRUE(UiDriver::tap(drafts, "deleteConfirmationButton"));
    AnimationClock::finishAll();
    addNewer();
    // The known draft has moved down one row before the alert is answered.
    ASSERT_EQ(rowOf(known), row + 1);
    ASSERT_TRUE(answer("OK"));
    ASSERT_TRUE(waitFor([&] { return count("comic_del") == 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "comic_del")->formValue("id"), QString::number(known));
    ASSERT_TRUE(waitFor([&] { return rowOf(known) < 0; }));
    // One draft deleted and one newer added, so there are still two (2 - 1 + 1 = 2).
    EXPECT_EQ(works->draftComics().size(), 2);

    // The sheet's "Edit" opens the draft that was tapped.
    const QRectF tapped = drafts->rectForRowAtIndexPath(IndexPath{0, rowOf(shown)});
    // The tap point is the row's centre in the table's visible coordinates, hence the content
    // offset taken off.
    UiDriver::tapAt(drafts, (tapped.center() - drafts->contentOffset()).toPoint());
    AnimationClock::finishAll();
    // The newer draft comes in while the sheet is open, moving "Shown" down.
    addNewer();
    ASSERT_TRUE(answer("Edit"));
    WorksDestination* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        AnimationClock::finishAll();
        editor = dynamic_cast<WorksDestination*>(navigation->topViewController());
        return editor != nullptr;
    }));
    ASSERT_TRUE(editor->record);
    // The editor opened "Shown", the draft that was tapped, not the one now at its old row.
    EXPECT_EQ(editor->record->comic_id().toLongLong(), shown);
}
