/*
 * Builds a gtest fixture that runs the reader against a local test server. Suite setup unpacks the
 * bundled mobile archive and starts the command server once. Each test's SetUp starts the server,
 * points the app's config and link getters at it, installs a profile and shows a window with a
 * navigation stack under a manual animation clock. Helpers seed comics and series in the server's
 * state and file store, push a reader for a comic id, poll until its page has loaded, and run
 * scripts in the page through evaluate, which the waiting helpers build on. TearDown drains the
 * app's pending requests before stopping the server and then undoes every override, so the next
 * test starts from the defaults.
 */
#pragma once
// The reader with its real parts: the reader application unpacked into Documents and served by the
// app's local web server, the test server as API and cloud file store (both on free ports), a window
// with a navigation stack, and the clock stepped by hand.
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/Bundle.h"
#include "core/Preferences.h"
#include "core/ZipArchive.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "reader/H5ViewController.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "support/UrlRecorder.h"
#include "testserver/TestServer.h"
#include "ui/NavigationController.h"
#include "ui/UiEvents.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "web/CommandServer.h"
#include "web/WebView.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace ReaderTest {

// This is the upper bound for every wait in the harness and the tests, so a condition that never
// comes true fails the test after a minute instead of hanging it.
constexpr int kWaitMs = 60000; // the engine's first start can be slow on a loaded machine

// A picture file of one colour.
inline QByteArray png(const QColor& colour, const QSize& size = QSize(64, 64)) {
    // ARGB32 keeps an alpha channel, so a translucent colour survives the PNG encoding. The buffer
    // writes straight into bytes, which stays empty if saving fails.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// This works like png but uses RGB32 and JPEG, so there is no alpha. JPEG is lossy, and callers
// that load a saved picture compare its size, not its pixel colours.
inline QByteArray jpeg(const QColor& colour, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// An "entity" element of a picture at a path, 64 units square, at (x, y).
inline QJsonObject sticker(const QString& fullpath, double x, double y, double rotation = 0) {
    // Only the path, position and rotation vary. The size of 64 by 64, the scale of 1 and the
    // other properties are fixed, and default_x/default_y repeat the given position. For example,
    // sticker("a.png", 100, 100) places an unrotated 64-unit picture with its origin at (100,
    // 100).
    return QJsonObject{
        {"type", "entity"},
        {"fullpath", fullpath},
        {"code", "s"},
        {"data", ""},
        {"db_id", 1},
        {"res_id", 1},
        {"properties", QJsonObject{{"rotation", rotation},
                                   {"scale", 1},
                                   {"width", 64},
                                   {"height", 64},
                                   {"flipped", 1},
                                   {"colormatrix_r", -1},
                                   {"colormatrix_g", -1},
                                   {"colormatrix_b", -1}}},
        {"origin", QJsonObject{{"x", x}, {"y", y}, {"default_x", x}, {"default_y", y}, {"z", 1}}},
        {"animation", QJsonObject{{"is_animated", 0}, {"frames", 0}, {"fps", 0}}},
    };
}

// Two pages: a horizontal one with a colour background and the local picture, a vertical one
// with the public picture and a text box.
inline QByteArray twoPageDocument(const QString& localPicture, const QString& publicPicture) {
    // The first page is 640 by 400, wider than tall, with one sticker of the local picture at
    // (100, 100).
    const QJsonObject first{
        {"type", "strip"},
        {"block_width", 640},
        {"block_height", 400},
        {"bg",
         QJsonObject{{"type", "bg"}, {"colormatrix_r", 1}, {"colormatrix_g", 0.5}, {"colormatrix_b", 0}}},
        {"entities", QJsonArray{sticker(localPicture, 100, 100)}},
    };
    // The second page is 640 by 800, taller than wide. Its sticker is turned by -90, and the
    // dialog entity carries its own text, font size and colour, with bounds equal to its 160 by 48
    // size.
    const QJsonObject second{
        {"type", "strip"},
        {"block_width", 640},
        {"block_height", 800},
        {"bg", QJsonObject{{"type", "bg"}, {"colormatrix_r", 0}, {"colormatrix_g", 0}, {"colormatrix_b", 1}}},
        {"entities",
         QJsonArray{
             sticker(publicPicture, 300, 500, -90),
             QJsonObject{
                 {"type", "dialog"},
                 {"data", "adjustable|bounds[0,0,160,48]|opaque"},
                 {"version", "1_iOS"},
                 {"text", "Hello there"},
                 {"properties",
                  QJsonObject{{"width", 160},
                              {"height", 48},
                              {"fontsize", 20},
                              {"units", "page"},
                              {"color", "#112233"},
                              {"bounds", QJsonObject{{"x", 0}, {"y", 0}, {"width", 160}, {"height", 48}}}}},
                 {"origin", QJsonObject{{"x", 320}, {"y", 60}, {"z", 500}}}}}},
    };
    // The pages go under "blocks" in order. The resulting JSON bytes are what addComic stores as
    // the comic's document file.
    return QJsonDocument(QJsonObject{{"blocks", QJsonArray{first, second}}}).toJson();
}

// This holds the outcome of one script run. done stays false when there was no web view or the
// callback did not arrive before the wait ran out, so callers tell a timeout by done, not by the
// result.
struct Evaluation {
    bool done = false;
    QJsonValue result;
    std::optional<KXError> error;
};

// What the reader tells its opener.
class ExitRecorder : public QObject, public H5ViewControllerExitDelegate {
  public:
    // Each update is recorded as the comic's id, or as 0 when the reader passes a null comic.
    void controllerDidUpdateComic(H5ViewController*, const std::shared_ptr<JSComic>& comic) override {
        left.append(comic ? comic->comicId() : 0);
    }
    // Every request is logged with its mode. The reply is closesReader, which is false unless a
    // test sets it.
    bool controllerRequestsExitBySender(H5ViewController*, QObject*, const QString& mode) override {
        exitRequests.append(mode);
        return closesReader;
    }
    void controllerRequestsExitAndPublishBySender(H5ViewController*, QObject*, const QString& mode) override {
        publishRequests.append(mode);
    }
    // These lists grow in call order and are never cleared; since gtest makes a fresh fixture per
    // test, they hold only the calls of the current test.
    QList<qint64> left;
    QStringList exitRequests;
    QStringList publishRequests;
    bool closesReader = false;
};

class ReaderFixture : public ::testing::Test {
  protected:
    // This runs once per suite. Removing the old mobile directory before extracting keeps files
    // from an earlier run out of the unpacked app. Both ASSERTs expect nullopt as the no-error
    // result, and a failed one returns from this function at once.
    static void SetUpTestSuite() {
        const QString mobile = Settings::getMobileDirectory();
        QDir(mobile).removeRecursively();
        ASSERT_EQ(ZipArchive::extract(Bundle::pathForResource("mobile", "zip"), mobile), std::nullopt);
        ASSERT_EQ(CommandServer::sharedInstance()->initialize(Settings::getDocumentDirectory(), 0),
                  std::nullopt);
    }

    // The clock goes manual first, so animations started during setup wait for an explicit
    // advance. The server must be running before apiBase is read for the config override below.
    void SetUp() override {
        AnimationClock::setManual(true);
        JSUserProfile::removeAllBookmark();
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        AppConfig::setOverride(QStringLiteral("api/comic_id_salt"), QStringLiteral("0123456789abcdef"));
        // Both file-base getters capture this fixture, so they read the current test's server.
        // They stay valid only until KXLinks::reset in TearDown.
        KXLinks::server().qiniuServer = [this] { return server.userFilesBase(); };
        KXLinks::server().qiniuPubilc = [this] { return server.publicFilesBase(); };
        // The profile is captured by the getter, so every call returns the same object with user
        // id kReaderUserId.
        auto profile = std::make_shared<JSUserProfile>();
        profile->user_id = kReaderUserId;
        KXLinks::account().currentProfile = [profile] { return profile; };

        // The stack starts on an empty root controller. Because the clock is manual, finishAll is
        // needed to complete the window's show animations at once.
        window = std::make_unique<Window>();
        root = new ViewController();
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AnimationClock::finishAll();
    }

    // The window goes first, taking the reader and its views down. The clock is finished and set
    // back to automatic only after the requests drain, and every override from SetUp is then
    // undone.
    void TearDown() override {
        window.reset();
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
        server.stop();
        AppConfig::clearOverrides();
        KXLinks::reset();
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
    }

    // This is the signed-in user of every test: SetUp gives it to the profile, and the page tests
    // also sign it in on the server.
    static constexpr qint64 kReaderUserId = 3001;

    // A comic of the test server with its document under app/comics/jsons/c<id>.json.
    void addComic(qint64 id, qint64 groupId, const QByteArray& document, const QJsonObject& extra = {}) {
        // The author 1003 and the counts are fixed. The document path is built the same way for
        // the row and for the uploaded file, so data_json always names the stored document; id 21
        // gives app/comics/jsons/c21.json.
        QJsonObject row{{"id", id},
                        {"author_id", 1003},
                        {"title", QStringLiteral("Comic %1").arg(id)},
                        {"data_json", QStringLiteral("app/comics/jsons/c%1.json").arg(id)},
                        {"tags", "category:joke"},
                        {"block_count", 2},
                        {"group_id", groupId},
                        {"likes", 5},
                        {"comments", 0},
                        {"views", 9}};
        // Keys in extra overwrite the defaults or add new ones; {"likes", 0} would replace 5.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row.insert(it.key(), it.value());
        // The insert must return the requested id. A failed ASSERT here only returns from
        // addComic, so the calling test goes on unless it checks for a fatal failure.
        ASSERT_EQ(server.state().insert("comics", row), id);
        ASSERT_TRUE(server.putUserFile(QStringLiteral("app/comics/jsons/c%1.json").arg(id), document));
    }

    // The comic ids are stored in the given order under a series owned by user 1003. As in
    // addComic, a failed ASSERT only leaves this helper.
    void addSeries(qint64 id, const QList<qint64>& comics) {
        QJsonArray ids;
        for (qint64 c : comics)
            ids.append(c);
        ASSERT_EQ(
            server.state().insert(
                "series", QJsonObject{{"id", id}, {"user_id", 1003}, {"name", "Three"}, {"comic_ids", ids}}),
            id);
    }

    // Opens the reader on a published comic, as a route does.
    H5ViewController* open(qint64 comicId) {
        // The id and the published mode are set before the push, as a route would set them. The
        // exit delegate is the fixture's recorder, which lives for the whole test, and the push is
        // unanimated.
        auto* reader = new H5ViewController();
        reader->onJSComicIDUpdated(comicId);
        reader->onJSComicModeUpdated(H5ViewController::kModePublished);
        reader->setExitDelegate(&exits);
        navigation->pushViewController(reader, false);
        return reader;
    }

    // Waits until the reader's page has loaded; the clock still holds the page's start.
    bool waitForPage(H5ViewController* reader, WebView* previous = nullptr) {
        // Passing the web view that was shown before makes the wait skip that already-loaded page,
        // so only a replacement counts. The helper returns false after kWaitMs.
        return TestSupport::waitUntil(
            [reader, previous] {
                return reader->webView() && reader->webView() != previous && reader->isComplete();
            },
            kWaitMs);
    }

    Evaluation evaluate(H5ViewController* reader, const QString& script) {
        // The result lives in a shared_ptr that the callback also holds, so a callback arriving
        // after the wait gave up writes to a live object rather than into this frame. With no web
        // view, the helper returns at once with done false.
        auto evaluation = std::make_shared<Evaluation>();
        if (!reader->webView())
            return *evaluation;
        reader->webView()->evaluateJavaScript(
            script, [evaluation](const QJsonValue& result, std::optional<KXError> error) {
                evaluation->done = true;
                evaluation->result = result;
                evaluation->error = error;
            });
        // The wait's own result is ignored, and callers read done instead.
        TestSupport::waitUntil([evaluation] { return evaluation->done; }, kWaitMs);
        return *evaluation;
    }

    // Evaluates until the script gives `expected`.
    bool waitForValue(H5ViewController* reader, const QString& script, const QJsonValue& expected) {
        // Each poll runs a fresh evaluation. The comparison is QJsonValue equality, so the number
        // 1 and the string "1" do not match.
        return TestSupport::waitUntil([&] { return evaluate(reader, script).result == expected; }, kWaitMs);
    }

    // Records the calls the app makes into the page, from before the page starts.
    void recordPageCalls(H5ViewController* reader) {
        // The script wraps the two page functions so that each call is logged in window.__calls as
        // [name, ...arguments] and still runs the original. It ends with true so the assert can
        // tell the script ran.
        const Evaluation e = evaluate(reader, R"(
            window.__calls = [];
            ['JupdateGroupInfo', 'JupdateComments'].forEach(function (name) {
              var original = window[name];
              window[name] = function () {
                window.__calls.push([name].concat([].slice.call(arguments)));
                return original.apply(this, arguments);
              };
            });
            true)");
        ASSERT_EQ(e.result, QJsonValue(true));
    }

    // The page starts 0.1 s after it loaded.
    void startPage() { AnimationClock::advance(H5ViewController::kStartDelayMs); }

    // The helper reads the whole log back and keeps the entries whose first element is the name,
    // in their original call order.
    QJsonArray pageCalls(H5ViewController* reader, const QString& name) {
        QJsonArray calls;
        for (const QJsonValue& call : evaluate(reader, "window.__calls").result.toArray())
            if (call.toArray().at(0).toString() == name)
                calls.append(call);
        return calls;
    }

    // Only comic_info requests whose id query equals this id are counted, so lookups of other
    // comics do not add to the total.
    qsizetype comicInfoRequests(qint64 id) const {
        qsizetype n = 0;
        for (const RecordedRequest& r : server.requestsFor("Comic", "comic_info"))
            n += r.queryValue("id") == QString::number(id) ? 1 : 0;
        return n;
    }

    TestServer server;
    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    ExitRecorder exits;
};

} // namespace ReaderTest
