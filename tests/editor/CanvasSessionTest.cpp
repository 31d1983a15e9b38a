// A page built by touches, written, and read back with its pictures served by the test server over
// loopback; pictures that cannot be fetched; photo backgrounds; and two-finger gestures given by a
// real scene view with Ctrl / Alt + wheel.
#include "CanvasFixture.h"

#include "core/AnimationClock.h"
#include "editor/KXCanvasPreload.h"
#include "foundation/KXLinks.h"
#include "scene/SceneView.h"
#include "support/ServerReplies.h"
#include "testserver/TestServer.h"
#include "ui/GestureRecognizers.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"

#include <QFile>
#include <QJsonDocument>

using namespace CanvasTest;

namespace {

// Adds a loopback test server to the canvas fixture. The links' public and user file bases point
// at it, so pictures the canvas fetches are served by it and show up in server.requests().
class CanvasSession : public CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        // A failed start stops the test here, before anything is loaded, with the server's error
        // as the message.
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        // Both lambdas capture this. They are dropped by KXLinks::reset in TearDown before the
        // server stops and the fixture goes away.
        KXLinks::server().qiniuPubilc = [this]() { return server.publicFilesBase(); };
        KXLinks::server().qiniuServer = [this]() { return server.userFilesBase(); };
        // Empties the folder where photo backgrounds are stored, so the photo test only finds a
        // file that its own load fetched.
        QDir(Settings::getUserBGDirectory()).removeRecursively();
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        // The links stop naming this server before it stops, so nothing started afterwards is sent
        // to a closed port.
        KXLinks::reset();
        server.stop();
        CanvasFixture::TearDown();
    }

    // Moves every local picture of the resources folder to the server's public files.
    void movePicturesToServer(const QStringList& paths) {
        // Each path must exist locally. A failed ASSERT here leaves only this helper, and the
        // calling test goes on.
        for (const QString& path : paths) {
            const QString local = QDir(Settings::getResourcesDirectory()).filePath(path);
            QFile file(local);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ASSERT_TRUE(server.putPublicFile(path, file.readAll()));
            file.close();
            // With the local copy removed, the next load can get the picture only from the server.
            ASSERT_TRUE(QFile::remove(local));
        }
    }
    // Loads a block into the reset canvas; true when the completion ran (it must run once).
    bool load(const QJsonObject& block) {
        // The canvas is emptied and given block 0 before loading, so a load starts from the same
        // state as a freshly opened page.
        canvas->reset();
        canvas->setBlockIndex(0);
        int completions = 0;
        // The completion is counted, not just flagged, so a second call shows up in the check
        // below.
        canvas->loadFromJSONData(block, [&completions] { ++completions; });
        // Waits for the pictures first, then for the completion. The second wait's result is not
        // kept, because the return value already reports whether the completion ran.
        const bool pictures = TestSupport::waitUntil([&] { return canvas->pendingPictureCount() == 0; });
        TestSupport::waitUntil([&] { return completions > 0; });
        EXPECT_TRUE(pictures);
        // Two or more completions fail the test here, and load then also returns false.
        EXPECT_LE(completions, 1);
        // Twelve ticks of 1/30 s make 0.4 s, longer than the 0.3 s fades, so elements are fully
        // shown before anything is checked.
        settleFades();
        return completions == 1;
    }
    // Casts every child of the content holder to KXDrawEntity without a check, so only drawn
    // elements may live there.
    QList<KXDrawEntityPtr> contentElements() const {
        QList<KXDrawEntityPtr> out;
        for (const SceneNodePtr& child : canvas->contentHolder()->children())
            out.append(std::static_pointer_cast<KXDrawEntity>(child));
        return out;
    }

    TestServer server;
};

// Indented JSON, so a failed comparison prints the two pages line by line.
QString text(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

} // namespace

TEST_F(CanvasSession, APageBuiltByTouchesIsWrittenAndReadBackIdentically) {
    // Two props, each dragged to its place, and a bubble dragged above them.
    addProp("props/cup.png", 100, 60, 11, Qt::red);
    settleFades();
    // (160, −100) is the middle of the 320 × 200 window. The drag starts on the element just added
    // there and moves it to its place.
    drag({160, -100}, {80, -80});
    // A tap near the bottom-right corner, away from every element, ends the selection before the
    // next element is added.
    tap({300, -170});
    addProp("props/hat.png", 80, 80, 12, Qt::blue);
    settleFades();
    drag({160, -100}, {240, -120});
    tap({300, -170});
    addLocalPicture("bubbles/round.png", {200, 120}, Qt::white);
    const auto bubble =
        canvas->addDrawDialogFromData(bubbleRecord("bubbles/round.png", "normal|bounds[20,20,160,80]", 31));
    settleFades();
    bubble->setText("Hello there, reader");
    drag({160, -100}, {160, -45});
    // The bubble ends exactly where the drag ended, (160, −45), because it moves by the whole
    // offset from (160, −100).
    EXPECT_EQ(bubble->position(), QPointF(160, -45));
    tap({300, -170});

    // A lasso around both props, then the group function.
    drag({20, -55}, {300, -170});
    ASSERT_EQ(canvas->selectedItems().size(), 2);
    // Grouping makes the new group the current element, which the cast below relies on.
    canvas->onFunctionGroupGroup();
    const auto group = std::dynamic_pointer_cast<KXDrawGroup>(canvas->currentDrawEntity());
    ASSERT_TRUE(group);
    // A full gesture, Began, Changed by −0.35 and Ended, turns the group so its rotation is
    // written to the page.
    canvas->handleRotateGesture(KXGesturePhase::Began, 0);
    canvas->handleRotateGesture(KXGesturePhase::Changed, -0.35);
    canvas->handleRotateGesture(KXGesturePhase::Ended, 0);
    canvas->setBgColor(QColor("#3366cc"));
    canvas->setParticleImage("snow");
    canvas->setParticleType("snow");
    // The block index is set before writing, so the record carries order 0 like the page it is
    // read back into.
    canvas->setBlockIndex(0);
    const QJsonObject first = canvas->toJSONData();
    ASSERT_EQ(first.value("entities").toArray().size(), 2); // the group and the bubble

    // All three pictures now exist only on the server, so reading the page back must fetch each
    // one.
    movePicturesToServer({"props/cup.png", "props/hat.png", "bubbles/round.png"});
    ASSERT_TRUE(load(first));
    // Three requests for three distinct pictures: none is fetched twice.
    EXPECT_EQ(server.requests().size(), 3); // each picture fetched once
    for (const KXDrawEntityPtr& element : canvas->allDrawEntities())
        EXPECT_FALSE(element->isPictureMissing());
    const auto loadedGroup = std::dynamic_pointer_cast<KXDrawGroup>(canvas->currentDrawEntity());
    ASSERT_TRUE(loadedGroup); // the last group read is the current element
    EXPECT_EQ(loadedGroup->members().size(), 2);
    // Rotation is compared with a tolerance of 0.02 rather than exactly.
    EXPECT_NEAR(loadedGroup->getRotation(), group->getRotation(), 0.02);

    const QJsonObject second = canvas->toJSONData();
    // Writing the page read back gives the same text as the first write: nothing is lost or
    // changed in the round trip.
    EXPECT_EQ(text(second), text(first));

    // The fetched pictures are kept: a second reading fetches nothing.
    server.clearRequests();
    ASSERT_TRUE(load(second));
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_EQ(text(canvas->toJSONData()), text(first));
}

TEST_F(CanvasSession, AnUnfetchablePictureKeepsItsElementOutOfTheThumbnailAndIsTriedAgain) {
    UiRecorder toasts;
    const auto cup = addProp("props/cup.png", 100, 60, 11, Qt::red);
    cup->setPosition(80, -100);
    const auto hat = addProp("props/hat.png", 100, 60, 12, Qt::blue);
    hat->setPosition(240, -100);
    canvas->setBlockIndex(0);
    const QJsonObject block = canvas->toJSONData();
    // The test put nothing on the server, so after this the pictures exist neither on the device
    // nor on the server.
    QDir(Settings::getResourcesDirectory()).removeRecursively(); // on neither the device nor the server

    ASSERT_TRUE(load(block));
    const QList<KXDrawEntityPtr> elements = contentElements();
    ASSERT_EQ(elements.size(), 2);
    for (const KXDrawEntityPtr& element : elements) {
        EXPECT_TRUE(element->isPictureMissing());
        // A missing picture leaves a placeholder child in the element's content holder, found by
        // name.
        const SceneNodePtr box = element->contentHolder()->childNodeWithName(KXDrawEntity::kPlaceholderName);
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isHidden()); // the editor shows where it is
    }
    // Two missing pictures give one toast, not one per element.
    EXPECT_EQ(toasts.toasts().size(), 1);               // once for the page
    EXPECT_EQ(text(canvas->toJSONData()), text(block)); // nothing lost

    const QImage thumbnail = canvas->renderThumbnail();
    // The thumbnail is 640 × 400, twice the 320 × 200 window. The cup at (80, −100) lands at pixel
    // (160, 200) and the hat at (240, −100) at (480, 200).
    EXPECT_EQ(thumbnail.size(), QSize(640, 400));
    EXPECT_EQ(thumbnail.pixelColor(160, 200), QColor(Qt::white)); // no placeholder, no picture
    EXPECT_EQ(thumbnail.pixelColor(480, 200), QColor(Qt::white));
    // The thumbnail leaves the placeholder out, but in the editor it is still shown afterwards.
    EXPECT_FALSE(elements[0]->contentHolder()->childNodeWithName(KXDrawEntity::kPlaceholderName)->isHidden());

    // The next opening tries again, and now the server has the cup.
    addLocalPicture("props/cup.png", {100, 60}, Qt::red);
    // The cup is drawn again and moved to the server, so only the hat stays unfetchable.
    movePicturesToServer({"props/cup.png"});
    ASSERT_TRUE(load(block));
    const QList<KXDrawEntityPtr> again = contentElements();
    ASSERT_EQ(again.size(), 2);
    // Elements keep their page order: the cup first, the hat second.
    EXPECT_FALSE(again[0]->isPictureMissing());
    EXPECT_TRUE(again[1]->isPictureMissing());
    const QImage shot = canvas->renderThumbnail();
    EXPECT_EQ(shot.pixelColor(160, 200), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(480, 200), QColor(Qt::white));
}

// The background's picture is missing from both the device and the server. Loading still
// completes: one toast, a white page, and the library background record kept as read.
TEST_F(CanvasSession, BackgroundsThatCannotBeHadCompleteWhiteAndKeepTheirRecord) {
    UiRecorder toasts;
    const QJsonObject block{{"order", 0},
                            {"block_width", 640},
                            {"block_height", 400},
                            {"bg", QJsonObject{{"code", "bg7"},
                                               {"data", ""},
                                               {"db_id", 7},
                                               {"res_id", 7},
                                               {"fullpath", "bgs/missing.png"},
                                               {"colormatrix_r", -1},
                                               {"colormatrix_g", -1},
                                               {"colormatrix_b", -1}}},
                            {"entities", QJsonArray()}};
    ASSERT_TRUE(load(block));
    EXPECT_EQ(toasts.toasts().size(), 1);
    // A 64 × 40 thumbnail sampled at its centre, (32, 20).
    EXPECT_EQ(canvas->renderThumbnail(QSize(64, 40)).pixelColor(32, 20), QColor(Qt::white));
    EXPECT_EQ(canvas->getBGData().kind, KXPageBackground::Kind::Library);
    EXPECT_EQ(canvas->getBGData().picture.fullpath, "bgs/missing.png");
}

// The photo background is stored on the server under a user files URL. Loading fetches it into the
// photo background folder under its file name, and the same URL is written back.
TEST_F(CanvasSession, APhotoBackgroundIsFetchedFromTheUserFilesAndWrittenBackAsStored) {
    const QString name = "bg_0123456789abcdef0123456789abcdef.jpg";
    QByteArray jpeg;
    {
        // The inner scope ends the buffer before the bytes are uploaded.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        EditorTest::solid({640, 800}, QColor(0, 200, 0)).save(&buffer, "JPG");
    }
    ASSERT_TRUE(server.putUserFile("app/comics/bgs/" + name, jpeg));
    const QString stored = server.userFilesBase() + "app/comics/bgs/" + name;
    const QJsonObject block{
        {"order", 0},
        {"block_width", 640},
        {"block_height", 400},
        {"bg", QJsonObject{{"is_camera", true}, {"fullpath", stored}, {"id", "block0bg"}}},
        {"entities", QJsonArray()}};
    ASSERT_TRUE(load(block));
    EXPECT_TRUE(QFile::exists(QDir(Settings::getUserBGDirectory()).filePath(name)));
    // The photo is 640 × 800, taller than wide.
    EXPECT_EQ(canvas->layoutType(), 2); // a 640 × 800 photo turns the page
    const QColor shown = canvas->renderThumbnail(QSize(64, 40)).pixelColor(32, 20);
    // Thresholds instead of an exact colour, since JPEG changes the pure (0, 200, 0) a little.
    EXPECT_LT(shown.red(), 30);
    EXPECT_GT(shown.green(), 170);
    const KXPageBackground written = canvas->getBGData();
    EXPECT_EQ(written.kind, KXPageBackground::Kind::Photo);
    EXPECT_EQ(written.photoFullpath, stored);
}

TEST_F(CanvasSession, PinchAndRotationFromTheWheelTurnAndScaleTheSelectedElement) {
    // With a manual clock, the recogniser's idle timeout passes only through the advance calls
    // below.
    AnimationClock::setManual(true);
    SceneView view;
    view.resize(int(kW), int(kSceneH));
    view.setPaused(true); // the test ticks the scene itself
    view.presentScene(scene);
    view.show(); // recognisers watch visible views only
    // Wheel events with Ctrl come out as pinches and with Alt as rotations. The targets below
    // forward each state change to the canvas.
    auto* pinch = new PinchGestureRecognizer(&view);
    auto* rotation = new RotationGestureRecognizer(&view);
    // Maps Began and Changed as they are; any other state counts as Ended.
    const auto phaseOf = [](GestureRecognizer* g) {
        return g->state() == GestureRecognizer::State::Began     ? KXGesturePhase::Began
               : g->state() == GestureRecognizer::State::Changed ? KXGesturePhase::Changed
                                                                 : KXGesturePhase::Ended;
    };
    pinch->addTarget([&](GestureRecognizer* g) {
        canvas->handlePinchGesture(phaseOf(g), static_cast<PinchGestureRecognizer*>(g)->scale());
    });
    rotation->addTarget([&](GestureRecognizer* g) {
        canvas->handleRotateGesture(phaseOf(g), static_cast<RotationGestureRecognizer*>(g)->rotation());
    });

    const auto prop = addProp("props/cup.png", 100, 60, 11);
    canvas->selectEntity(prop);
    const int before = recorder->modifiedCount;
    UiDriver::wheel(&view, QPoint(160, 100), 1, Qt::ControlModifier);
    EXPECT_TRUE(prop->scaleKnobDragStarted()); // highlighted while two fingers are down
    UiDriver::wheel(&view, QPoint(160, 100), 1, Qt::ControlModifier);
    AnimationClock::advance(WheelGestureRecognizer::kIdleMs + 50);
    // 1 + (1.21 − 1.1) × 0.5 = 1.055 after two Ctrl notches, once the idle time has ended the
    // gesture.
    EXPECT_NEAR(prop->getActualScale(), 1 + (1.1 * 1.1 - 1.1) * 0.5, 1e-9);
    EXPECT_FALSE(prop->scaleKnobDragStarted());
    // One ended gesture gives one modified call.
    EXPECT_EQ(recorder->modifiedCount, before + 1);

    UiDriver::wheel(&view, QPoint(160, 100), 1, Qt::AltModifier);
    UiDriver::wheel(&view, QPoint(160, 100), 2, Qt::AltModifier);
    AnimationClock::advance(WheelGestureRecognizer::kIdleMs + 50);
    // Two Alt events, of one and two notches, end at two steps of rotation.
    EXPECT_NEAR(prop->getRotation(), -2 * RotationGestureRecognizer::kStepRadians, 1e-9);
    EXPECT_EQ(recorder->modifiedCount, before + 2);

    // Pinching far keeps the outline's half diagonal within 400 points.
    for (int i = 0; i < 40; ++i)
        UiDriver::wheel(&view, QPoint(160, 100), 1, Qt::ControlModifier);
    AnimationClock::advance(WheelGestureRecognizer::kIdleMs + 50);
    // The 100 × 60 picture at F = 0.5 plus 8 points gives a 58 × 38 outline. Its half diagonal is
    // hypot(29, 19) ≈ 34.67, so the largest scale is 400 / 34.67 ≈ 11.54.
    const double d0 = std::hypot((0.5 * 100 + 8) / 2, (0.5 * 60 + 8) / 2);
    EXPECT_NEAR(prop->getActualScale(), 400 / d0, 1e-9);

    // Without a selection the gestures change nothing.
    canvas->unselectAllDrawEntities();
    // Compared exactly below: with no selection the scale must not move at all.
    const double scale = prop->getActualScale();
    UiDriver::wheel(&view, QPoint(160, 100), 3, Qt::ControlModifier);
    AnimationClock::advance(WheelGestureRecognizer::kIdleMs + 50);
    EXPECT_EQ(prop->getActualScale(), scale);
    // The test body uses only EXPECTs, so this restore of the real clock is always reached.
    AnimationClock::setManual(false);
}

// preload returns at once how many paths are not on the device, counting repeats once. It then
// calls its completion exactly once with the paths that could not be had.
TEST_F(CanvasSession, PreloadCountsFirstAndCompletesOnceAlsoOnFailure) {
    addLocalPicture("props/here.png", {10, 10}, Qt::red);
    ASSERT_TRUE(server.putPublicFile("props/there.png", pngOf(EditorTest::solid({10, 10}, Qt::blue))));
    struct Case {
        const char* name;
        QStringList paths;
        int missing;
        QStringList failed;
    };
    // In the second case, "there" and "nowhere" are missing, so the count is 2 despite the repeat;
    // only "nowhere" fails. The escaping path counts as missing and fails without being fetched.
    const Case cases[] = {
        {"all on the device", {"props/here.png", "props/here.png"}, 0, {}},
        {"one fetched, one nowhere, repeats once",
         {"props/here.png", "props/there.png", "props/nowhere.png", "props/there.png"},
         2,
         {"props/nowhere.png"}},
        {"a path that would leave the folder", {"../escape.png"}, 1, {"../escape.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the cache folder for each case, so a picture fetched in one case is not found in
        // the next.
        QDir(Settings::getResourcesCacheDirectory()).removeRecursively();
        int calls = 0;
        QStringList failed;
        const int missing = KXCanvasPreload::preload(c.paths, [&](const QStringList& f) {
            ++calls;
            failed = f;
        });
        EXPECT_EQ(missing, c.missing);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return calls > 0; }));
        // Waits a further 50 ms, so a second completion arriving late would still be counted.
        TestSupport::settle(50);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(failed, c.failed);
    }
}

// Reads one prop back with a scale that is huge, negative, zero or not a number. Each time the
// loaded scale must stay within the document bounds.
TEST_F(CanvasSession, HostileNumbersInAPageStayWithinWhatAPageShows) {
    addLocalPicture("props/a.png", {100, 50}, Qt::red);
    const auto prop = canvas->addDrawEntityFromData(propRecord("props/a.png", 100, 50, 1));
    QJsonObject entity = prop->toJSONData();
    QJsonObject properties = entity.value("properties").toObject();
    const QJsonValue scales[] = {QJsonValue(1e300), QJsonValue(-4), QJsonValue(0), QJsonValue("huge")};
    for (const QJsonValue& scale : scales) {
        // Only the scale changes between cases; the rest of the prop's record stays as written.
        properties.insert("scale", scale);
        entity.insert("properties", properties);
        // A block with only a height and the entities, so every other page field is left to its
        // default.
        const QJsonObject block{{"block_height", 400}, {"entities", QJsonArray{entity}}};
        ASSERT_TRUE(load(block));
        ASSERT_EQ(canvas->contentHolder()->childCount(), 1);
        const auto loaded =
            std::static_pointer_cast<KXDrawEntity>(canvas->contentHolder()->children().front());
        EXPECT_GE(loaded->getActualScale(), KXDrawEntity::kMinDocumentScale);
        EXPECT_LE(loaded->getActualScale(), KXDrawEntity::kMaxDocumentScale);
    }
}
