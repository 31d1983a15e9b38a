// The server-driven skin against the in-process test server: the record from User/get_theme, the
// pictures from its user file store, the folders under Documents/theme.
#include "shell/KXThemeHelper.h"

#include "api/KXServerManager.h"
#include "core/AppConfig.h"
#include "core/AppPaths.h"
#include "core/KXLog.h"
#include "core/Preferences.h"
#include "foundation/JSTheme.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "store/JSUserProfile.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>
#include <ostream>

// Defined at global scope, where QString lives, so gtest finds it by argument lookup and prints
// QStrings in failure messages as quoted text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A solid 40x20 picture encoded as PNG in memory; the server stores these bytes as theme pictures,
// and the 40x20 size is what the half-size check (20x10) relies on.
QByteArray pngOf(const QColor& color, const QSize& size = QSize(40, 20)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every file and folder under the home, relative to it.
QSet<QString> treeOf(const QString& root) {
    QSet<QString> entries;
    // Hidden and system entries are included so that any stray file written anywhere under the
    // home shows up in the comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.insert(QDir(root).relativeFilePath(it.next()));
    return entries;
}

class ThemeHelperTest : public ::testing::Test {
  protected:
    // Points the overseas API base (chosen by country code US) and the file store base at the test
    // server, signs in profile 1001, empties the theme folder and clears the stored last theme.
    // Many failure paths only log, so the log sink installed last is how tests learn that an
    // asynchronous step has finished.
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        KXServerManager::sharedInstance().setConfigData(
            {{QStringLiteral("qiniu_server"), server.userFilesBase()}});
        profile = std::make_shared<JSUserProfile>();
        profile->user_id = 1001;
        // The lambda reads the profile member on each call, so a test could swap the profile
        // later.
        KXLinks::account().currentProfile = [this] { return profile; };
        QDir(Settings::getThemeDirectory()).removeRecursively();
        QDir().mkpath(Settings::getThemeDirectory());
        Preferences::standard().remove(QStringLiteral("KeyLastUsingTheme"));
        // Clears the skin cached for the run; without it a skin built in an earlier test would be
        // returned (see the run-skin test).
        KXThemeHelper::resetRunState();
        sink = KXLogging::addSink([this](const QString& line) { lines.append(line); });
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        // Undoes SetUp in reverse, after the pending requests are drained.
        KXLogging::removeSink(sink);
        KXThemeHelper::resetRunState();
        Preferences::standard().remove(QStringLiteral("KeyLastUsingTheme"));
        QDir(Settings::getThemeDirectory()).removeRecursively();
        KXServerManager::sharedInstance().setConfigData({});
        KXLinks::reset();
        AppConfig::clearOverrides();
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
        server.stop();
    }

    // A record for the theme with the given image paths (every other image left empty), and the
    // pictures stored on the server under those paths.
    QJsonObject record(const QString& themeId, const QMap<QString, QColor>& images) {
        QJsonObject data{{"t_id", themeId},
                         {"t_name", "Winter"},
                         {"check_color", "#123456"},
                         {"uncheck_color", "#abcdef"}};
        // Every downloadable image starts empty, so only the names given in images carry a path;
        // the empty ones are what later reads back as kImageEmpty.
        for (const QString& name : JSTheme::getDownloadImagePropertyNames())
            data.insert(name, "");
        for (auto it = images.begin(); it != images.end(); ++it) {
            // E.g. theme "21", key "home_img" gives "app/themes/21/home_img.png"; the same string
            // goes into the record and into the file store, so the download of the record's path
            // finds the picture.
            const QString path = QStringLiteral("app/themes/%1/%2.png").arg(themeId, it.key());
            data.insert(it.key(), path);
            // A non-fatal check, because a fatal ASSERT cannot be used in a function that returns
            // a value.
            EXPECT_TRUE(server.putUserFile(path, pngOf(it.value())));
        }
        return data;
    }
    void serveRecord(const QJsonObject& data) {
        // Replaces the get_theme reply until clearOverrides is called.
        server.setOverride("User", "get_theme", TestReply::ok(data));
    }

    // A theme fully on disk, fetched the ordinary way.
    void installTheme(const QString& themeId, const QMap<QString, QColor>& images) {
        serveRecord(record(themeId, images));
        KXThemeHelper::downloadTheme(themeId);
        // A theme counts as valid only once its record and every non-empty picture are on disk.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return KXThemeHelper::isValidThemeId(themeId); }));
        // Clearing the overrides, requests and log lines here means a test's own checks see only
        // what happened after the install.
        server.clearOverrides();
        server.clearRequests();
        lines.clear();
    }

    int linesContaining(const QString& text) const {
        int count = 0;
        for (const QString& line : lines)
            count += line.contains(text) ? 1 : 0;
        return count;
    }
    QStringList requestedThemeIds() const {
        QStringList ids;
        // One id per recorded get_theme request, in recording order, duplicates kept.
        for (const RecordedRequest& request : server.requestsFor("User", "get_theme"))
            ids.append(request.formValue("theme_id"));
        return ids;
    }
    QStringList fileRequests() const {
        QStringList paths;
        for (const RecordedRequest& request : server.requests())
            if (request.path.startsWith(QLatin1String("/files/")))
                paths.append(request.path.mid(7));
        return paths;
    }
    // A get_theme of its own whose completion is awaited: requests started before it are out.
    void barrier() {
        // The error override stays in place afterwards, and the id "barrier" appears among the
        // requested ids, so callers remove it.
        server.setOverride("User", "get_theme", TestReply::error("error_900", "no such theme"));
        // Counting failures first keeps failures logged before the barrier from satisfying the
        // wait.
        const int before = linesContaining("Get Theme Failed");
        KXThemeHelper::downloadTheme(QStringLiteral("barrier"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return linesContaining("Get Theme Failed") > before; }));
    }

    TestServer server;
    std::shared_ptr<JSUserProfile> profile;
    QStringList lines;
    // The handle returned by addSink, needed to remove the sink in TearDown.
    int sink = 0;
};

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// ---- the sync reply ----

struct SyncCase {
    const char* name;
    QStringList onDisk; // complete themes before the reply
    QString lastStored; // "KeyLastUsingTheme" before ("" = absent)
    // Ids arrive as ints, doubles or strings, so the cases also check that each form names the
    // same theme.
    QVariantMap reply;
    QString current;       // current id after the reply
    QStringList requested; // get_theme ids, in any order
    QStringList removed;   // theme folders gone afterwards
    QStringList kept;      // theme folders still there
};

void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}

class SyncReply : public ThemeHelperTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(SyncReply, PicksTheThemeAndFetchesWhatIsMissing) {
    const SyncCase& c = GetParam();
    for (const QString& id : c.onDisk)
        installTheme(id, {{"home_img", kRed}});
    if (!c.lastStored.isEmpty())
        Settings::setLastUsingTheme(c.lastStored);
    // Whatever is fetched gets a record that cannot be stored, so nothing new lands on disk.
    server.setOverride("User", "get_theme", TestReply::error("error_900", "later"));

    KXThemeHelper::updateThemeWithServerParameters(c.reply);

    EXPECT_EQ(KXThemeHelper::currentUsingThemeId(), c.current);
    // The chosen id must also be the one persisted as the last theme.
    EXPECT_EQ(Settings::getLastUsingTheme(), c.current);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return linesContaining("Get Theme Failed") == c.requested.size(); }));
    barrier();
    QStringList asked = requestedThemeIds();
    asked.removeAll(QStringLiteral("barrier"));
    QStringList expected = c.requested;
    // Both lists are sorted because the order of the fetches is not fixed.
    asked.sort();
    expected.sort();
    EXPECT_EQ(asked, expected);
    for (const QString& id : c.removed)
        EXPECT_FALSE(QFileInfo::exists(KXThemeHelper::getPathWithThemeId(id))) << id.toStdString();
    for (const QString& id : c.kept)
        EXPECT_TRUE(KXThemeHelper::isValidThemeId(id)) << id.toStdString();
}

// The cases expect that a default reply of 0 removes the previous last theme, that the same
// missing id named twice is requested twice, that 12 and 12.0 both name the complete theme "12",
// that a missing next theme is fetched ahead while the current one stays, that an incomplete named
// theme falls back to "0", and that a reply without themes keeps the last one.
INSTANTIATE_TEST_SUITE_P(
    ThemeHelper, SyncReply,
    ::testing::Values(SyncCase{"default_named_previous_removed",
                               {"7"},
                               "7",
                               {{"this_theme", 0}, {"next_theme", 0}},
                               "0",
                               {},
                               {"7"},
                               {}},
                      SyncCase{"same_missing_theme_requested_twice",
                               {},
                               "",
                               {{"this_theme", "9"}, {"next_theme", "9"}},
                               "0",
                               {"9", "9"},
                               {},
                               {}},
                      SyncCase{"complete_theme_used_at_once",
                               {"12"},
                               "0",
                               {{"this_theme", 12}, {"next_theme", 12.0}},
                               "12",
                               {},
                               {},
                               {"12"}},
                      SyncCase{"next_theme_fetched_in_advance",
                               {"4"},
                               "4",
                               {{"this_theme", "4"}, {"next_theme", "5"}},
                               "4",
                               {"5"},
                               {},
                               {"4"}},
                      SyncCase{"last_theme_removed_when_another_is_named",
                               {"4", "6"},
                               "4",
                               {{"this_theme", "6"}, {"next_theme", "6"}},
                               "6",
                               {},
                               {"4"},
                               {"6"}},
                      SyncCase{"incomplete_named_theme_falls_back_to_default",
                               {"3"},
                               "3",
                               {{"this_theme", "8"}, {"next_theme", "3"}},
                               "0",
                               {"8", "3"},
                               {"3"},
                               {}},
                      SyncCase{"reply_without_themes_keeps_the_last", {"3"}, "3", {}, "3", {}, {}, {"3"}},
                      // Numbers beyond 64 bits name no theme: "1e+300" is no id.
                      SyncCase{"numbers_beyond_64_bits_keep_the_last",
                               {"3"},
                               "3",
                               {{"this_theme", 1e300}, {"next_theme", -1e300}},
                               "3",
                               {},
                               {},
                               {"3"}}),
    [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

TEST_F(ThemeHelperTest, LastUsingThemeIdReadsZeroWhenNothingIsStored) {
    // Nothing is stored yet, and an empty stored string also reads as "0".
    EXPECT_EQ(KXThemeHelper::lastUsingThemeId(), QStringLiteral("0"));
    Settings::setLastUsingTheme(QString());
    EXPECT_EQ(KXThemeHelper::lastUsingThemeId(), QStringLiteral("0"));
    KXThemeHelper::setLastUsingThemeId(QStringLiteral("15"));
    EXPECT_EQ(KXThemeHelper::lastUsingThemeId(), QStringLiteral("15"));
}

// ---- storing and completing a theme ----

TEST_F(ThemeHelperTest, FetchedThemeIsStoredCleanAndItsPicturesAsDownloaded) {
    installTheme(QStringLiteral("21"), {{"home_img", kRed}, {"type_img", kBlue}});

    const auto stored = KXThemeHelper::unarchiveThemeWithId(QStringLiteral("21"));
    ASSERT_TRUE(stored);
    // The optional fields are read back from the stored Config record.
    EXPECT_EQ(stored->t_name.value_or(QString()), QStringLiteral("Winter"));
    EXPECT_EQ(stored->check_color.value_or(QString()), QStringLiteral("#123456"));
    EXPECT_EQ(stored->home_img.value_or(QString()), QStringLiteral("app/themes/21/home_img.png"));
    // Images that were empty in the record are stored as kImageEmpty, not as an empty string.
    EXPECT_EQ(stored->me_notice.value_or(QString()), KXThemeHelper::kImageEmpty);
    EXPECT_EQ(stored->bg_img.value_or(QString()), KXThemeHelper::kImageEmpty);

    const QString folder = KXThemeHelper::getPathWithThemeId(QStringLiteral("21"));
    QFile file(folder + "/home_img");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds exactly the bytes served, so the picture is stored as downloaded, without
    // re-encoding.
    EXPECT_EQ(file.readAll(), *server.userFile("app/themes/21/home_img.png"));
    QStringList files = QDir(folder).entryList(QDir::Files);
    files.sort();
    // The folder holds Config plus one file per non-empty picture, named after its property
    // without an extension.
    EXPECT_EQ(files, (QStringList{"Config", "home_img", "type_img"}));
}

TEST_F(ThemeHelperTest, EmptyImageIsNotFetchedAndShowsTheDefaultPicture) {
    installTheme(QStringLiteral("22"), {{"home_img", kRed}, {"me_title_img", kBlue}});
    // Empty images are never counted as needing a download, so a theme with some empty images is
    // still complete.
    EXPECT_TRUE(KXThemeHelper::getNeedDownloadImagesWithThemeId(QStringLiteral("22")).isEmpty());
    Settings::setLastUsingTheme(QStringLiteral("22"));
    KXThemeHelper::updateThemeWithServerParameters({{"this_theme", "22"}, {"next_theme", "22"}});

    const JSLocalTheme& theme = KXThemeHelper::currentUsingTheme();
    EXPECT_EQ(theme.t_id, QStringLiteral("22"));
    EXPECT_EQ(theme.uncheck_color, QStringLiteral("#abcdef"));
    // The downloaded pictures at half size, the empty one from the default theme.
    ASSERT_FALSE(theme.home_img.isNull());
    // The 40x20 download appears at half size, 20x10, and (10, 5) is its centre.
    EXPECT_EQ(theme.home_img.size(), QSize(20, 10));
    EXPECT_EQ(theme.home_img.pixelColor(10, 5), kRed);
    EXPECT_EQ(theme.me_title_img.pixelColor(10, 5), kBlue);
    // An empty image is filled from the default theme instead of being left null.
    EXPECT_EQ(theme.me_notice, KXThemeHelper::getDefaultLocalTheme().me_notice);
    EXPECT_NE(theme.me_notice, theme.home_img);
}

TEST_F(ThemeHelperTest, OneMissingImageFetchesOnlyThatImage) {
    installTheme(QStringLiteral("23"), {{"home_img", kRed}, {"type_img", kBlue}, {"bg_img", kRed}});
    const QString folder = KXThemeHelper::getPathWithThemeId(QStringLiteral("23"));
    ASSERT_TRUE(QFile::remove(folder + "/type_img"));

    EXPECT_FALSE(KXThemeHelper::isValidThemeId(QStringLiteral("23")));
    // Only the missing name is listed, mapped to its path from the stored record.
    EXPECT_EQ(KXThemeHelper::getNeedDownloadImagesWithThemeId(QStringLiteral("23")),
              (QVariantMap{{"type_img", "app/themes/23/type_img.png"}}));

    KXThemeHelper::downLoadImagesWithThemeId(QStringLiteral("23"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return KXThemeHelper::isValidThemeId(QStringLiteral("23")); }));
    EXPECT_EQ(fileRequests(), QStringList{"app/themes/23/type_img.png"});
    // The record is already on disk, so no get_theme request is made.
    EXPECT_TRUE(requestedThemeIds().isEmpty());
    EXPECT_EQ(linesContaining("downloadImage Success, imageName : type_img"), 1);
}

// With no Config on disk, fetching the images first requests the record, sent with the current
// profile's user id.
TEST_F(ThemeHelperTest, WithoutRecordFetchingImagesFetchesTheRecordFirst) {
    serveRecord(record(QStringLiteral("24"), {{"home_img", kRed}}));
    KXThemeHelper::downLoadImagesWithThemeId(QStringLiteral("24"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return KXThemeHelper::isValidThemeId(QStringLiteral("24")); }));
    EXPECT_EQ(requestedThemeIds(), QStringList{"24"});
    const RecordedRequest request = *server.lastRequest("User", "get_theme");
    EXPECT_EQ(request.formValue("user_id"), QStringLiteral("1001"));
}

TEST_F(ThemeHelperTest, NumericThemeIdInTheRecordNamesTheSameFolder) {
    QJsonObject data = record(QStringLiteral("28"), {{"home_img", kRed}});
    // A numeric t_id must still be stored as the string "28", so it names the same folder as the
    // requested id.
    data.insert("t_id", 28);
    serveRecord(data);
    KXThemeHelper::updateThemeWithServerParameters({{"this_theme", 28}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return KXThemeHelper::isValidThemeId(QStringLiteral("28")); }));
    EXPECT_EQ(requestedThemeIds(), QStringList{"28"});
    EXPECT_EQ(KXThemeHelper::unarchiveThemeWithId(QStringLiteral("28"))->t_id.value_or(QString()),
              QStringLiteral("28"));
}

struct BadPicture {
    const char* name;
    TestReply reply;
};

class BadPictureReply : public ThemeHelperTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictureReply, LeavesTheThemeIncompleteAndWritesNothing) {
    serveRecord(record(QStringLiteral("25"), {{"home_img", kRed}}));
    // Only that picture's path gets the bad reply; the record itself is served normally.
    server.setPathOverride("/files/app/themes/25/home_img.png", GetParam().reply);
    KXThemeHelper::downloadTheme(QStringLiteral("25"));
    // Each bad reply is expected to log exactly one download failure and one image error.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return linesContaining("downloadImage Failed") == 1; }));
    EXPECT_EQ(linesContaining("KXThemeHelper Download Image error"), 1);
    EXPECT_FALSE(KXThemeHelper::isValidThemeId(QStringLiteral("25")));
    EXPECT_FALSE(QFileInfo::exists(KXThemeHelper::getPathWithThemeId(QStringLiteral("25")) + "/home_img"));
    // An incomplete theme is never shown.
    KXThemeHelper::updateThemeWithServerParameters({{"this_theme", "25"}});
    // The default theme "0" is shown instead.
    EXPECT_EQ(KXThemeHelper::currentUsingTheme().t_id, QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    ThemeHelper, BadPictureReply,
    ::testing::Values(BadPicture{"missing", TestReply::raw(404, "not found")},
                      BadPicture{"not_a_picture", TestReply::raw(200, "<html>oops</html>")},
                      BadPicture{"server_error", TestReply::raw(500, "")}),
    [](const ::testing::TestParamInfo<BadPicture>& info) { return std::string(info.param.name); });

TEST_F(ThemeHelperTest, FailedRecordFetchChangesNothing) {
    server.setOverride("User", "get_theme", TestReply::raw(500, "down"));
    KXThemeHelper::downloadTheme(QStringLiteral("26"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return linesContaining("Get Theme Failed") == 1; }));
    // A failed record fetch creates no folder and downloads no pictures.
    EXPECT_FALSE(QFileInfo::exists(KXThemeHelper::getPathWithThemeId(QStringLiteral("26"))));
    EXPECT_TRUE(fileRequests().isEmpty());
}

// ---- hostile ids ----

class HostileThemeId : public ThemeHelperTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileThemeId, IsRefusedAndNothingIsWrittenOutsideTheThemeFolder) {
    const QString hostile = QString::fromUtf8(GetParam());
    const QString home = AppPaths::home();
    // A snapshot of the whole home, compared at the end to show nothing was written anywhere.
    const QSet<QString> before = treeOf(home);

    EXPECT_FALSE(KXThemeHelper::isAcceptableThemeId(hostile));
    // Refused ids map to an empty path, which callers must treat as no folder.
    EXPECT_TRUE(KXThemeHelper::getPathWithThemeId(hostile).isEmpty());
    EXPECT_FALSE(KXThemeHelper::isValidThemeId(hostile));

    // Named by the sync reply: never requested, never stored as the last theme.
    KXThemeHelper::updateThemeWithServerParameters({{"this_theme", hostile}, {"next_theme", hostile}});
    EXPECT_EQ(KXThemeHelper::currentUsingThemeId(), QStringLiteral("0"));
    EXPECT_EQ(KXThemeHelper::lastUsingThemeId(), QStringLiteral("0"));

    // Named by the record the server sends for an ordinary id: refused before anything is written.
    QJsonObject data = record(QStringLiteral("27"), {{"home_img", kRed}});
    data.insert("t_id", hostile);
    serveRecord(data);
    KXThemeHelper::downloadTheme(QStringLiteral("27"));
    // The hostile t_id in the record is expected to log one archive failure.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return linesContaining("theme archive Failed") == 1; }));
    barrier();

    QStringList asked = requestedThemeIds();
    asked.removeAll(QStringLiteral("barrier"));
    EXPECT_EQ(asked, QStringList{"27"});
    EXPECT_TRUE(fileRequests().isEmpty());
    // Both the home tree and the theme folder are unchanged, which shows nothing was written after
    // the refusal.
    EXPECT_EQ(treeOf(home), before);
    EXPECT_TRUE(QDir(Settings::getThemeDirectory()).isEmpty());
}

// The cases cover parent and current folder names, path separators of both kinds, an absolute
// path, the empty string, a space, percent-encoded dots, a trailing newline, non-ASCII letters and
// a 65-character id (six runs of 10 plus 5).
INSTANTIATE_TEST_SUITE_P(
    ThemeHelper, HostileThemeId,
    ::testing::Values("../evil", "..", ".", "a/b", "/tmp/abs", "", "t 1", "..\\x", "%2e%2e", "theme\n", "Ünï",
                      "x123456789x123456789x123456789x123456789x123456789x123456789xxxxx"));

TEST_F(ThemeHelperTest, StoredLastThemeThatLeavesItsFolderIsNeverDeleted) {
    const QString library = AppPaths::home() + "/Library";
    QDir().mkpath(library);
    QFile marker(library + "/keep.me");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // A stored last theme that climbs out of the theme folder; switching themes normally removes
    // the last theme's folder, and here the marker under Library must survive.
    Settings::setLastUsingTheme(QStringLiteral("../../Library"));
    server.setOverride("User", "get_theme", TestReply::error("error_900", "later"));

    KXThemeHelper::updateThemeWithServerParameters({{"this_theme", "3"}});

    EXPECT_TRUE(QFileInfo::exists(library + "/keep.me"));
    // Theme "3" cannot be fetched, so the current theme falls back to "0".
    EXPECT_EQ(KXThemeHelper::currentUsingThemeId(), QStringLiteral("0"));
    QFile::remove(library + "/keep.me");
}

TEST_F(ThemeHelperTest, LongestAcceptedIdIsSixtyFourCharacters) {
    EXPECT_TRUE(KXThemeHelper::isAcceptableThemeId(QString(64, QLatin1Char('a'))));
    // 64 characters are accepted and 65 refused; letters, digits, underscores and hyphens are all
    // accepted.
    EXPECT_FALSE(KXThemeHelper::isAcceptableThemeId(QString(65, QLatin1Char('a'))));
    EXPECT_TRUE(KXThemeHelper::isAcceptableThemeId(QStringLiteral("Winter_2024-b")));
}

// ---- the skin of a run ----

TEST_F(ThemeHelperTest, SkinOfARunIsBuiltOnceAndFallsBackToTheLastCompleteTheme) {
    installTheme(QStringLiteral("31"), {{"home_img", kRed}});
    Settings::setLastUsingTheme(QStringLiteral("31"));
    // The server names a theme that is not complete yet; its fetch fails.
    server.setOverride("User", "get_theme", TestReply::error("error_900", "later"));
    // Theme 32 fails to download, so the current theme stays at the complete theme 31.
    KXThemeHelper::updateThemeWithServerParameters({{"this_theme", "31"}, {"next_theme", "32"}});
    ASSERT_EQ(KXThemeHelper::currentUsingThemeId(), QStringLiteral("31"));

    // The first call builds the skin of the run from the current theme.
    const JSLocalTheme& first = KXThemeHelper::currentUsingTheme();
    EXPECT_EQ(first.t_id, QStringLiteral("31"));
    EXPECT_EQ(first.home_img.pixelColor(1, 1), kRed);

    // A later reply switches theme; this run keeps the skin it started with.
    installTheme(QStringLiteral("33"), {{"home_img", kBlue}});
    KXThemeHelper::updateThemeWithServerParameters({{"this_theme", "33"}});
    EXPECT_EQ(KXThemeHelper::currentUsingThemeId(), QStringLiteral("33"));
    // The current id moves to 33, but the skin already built for the run stays on 31.
    EXPECT_EQ(KXThemeHelper::currentUsingTheme().t_id, QStringLiteral("31"));
    EXPECT_EQ(KXThemeHelper::currentUsingTheme().home_img.pixelColor(1, 1), kRed);

    // The next run shows it.
    KXThemeHelper::resetRunState();
    EXPECT_EQ(KXThemeHelper::currentUsingTheme().t_id, QStringLiteral("33"));
    EXPECT_EQ(KXThemeHelper::currentUsingTheme().home_img.pixelColor(1, 1), kBlue);
}

TEST_F(ThemeHelperTest, DefaultThemeCarriesTheBuiltInTexts) {
    const JSLocalTheme theme = KXThemeHelper::getLocalThemeModelWithId(QStringLiteral("0"));
    EXPECT_EQ(theme.t_id, QStringLiteral("0"));
    EXPECT_EQ(theme.check_color, QStringLiteral("#e851aa"));
    EXPECT_EQ(theme.uncheck_color, QStringLiteral("#ffffff"));
    EXPECT_TRUE(KXThemeHelper::isValidThemeId(QStringLiteral("0")));
    // The built-in theme "0" is always valid, while an empty id is not.
    EXPECT_FALSE(KXThemeHelper::isValidThemeId(QString()));
}

// ---- scaling ----

TEST(ThemeImageScaling, FitsTheImageCentredAlongTheRoomyAxis) {
    QImage wide(100, 50, QImage::Format_ARGB32);
    wide.fill(kRed);
    // A 100x50 image fitted into 40x40 scales by min(0.4, 0.8) = 0.4 to a 40x20 band centred on
    // rows 10 to 29, so rows 2 and 37 stay transparent and column 0 of row 15 is red.
    const QImage fitted = KXThemeHelper::imageByScalingImage(wide, QSize(40, 40));
    ASSERT_EQ(fitted.size(), QSize(40, 40));
    EXPECT_EQ(fitted.pixelColor(20, 20), kRed);
    EXPECT_EQ(fitted.pixelColor(20, 2).alpha(), 0);  // above the band
    EXPECT_EQ(fitted.pixelColor(20, 37).alpha(), 0); // below it
    EXPECT_EQ(fitted.pixelColor(0, 15), kRed);       // the band spans the width

    // When the target size equals the source size, every pixel stays the same.
    const QImage same = KXThemeHelper::imageByScalingImage(wide, QSize(100, 50));
    EXPECT_EQ(same.pixelColor(0, 0), kRed);
    EXPECT_EQ(same.pixelColor(99, 49), kRed);

    // A null source or a zero-sized target gives a null image.
    EXPECT_TRUE(KXThemeHelper::imageByScalingImage(QImage(), QSize(10, 10)).isNull());
    EXPECT_TRUE(KXThemeHelper::imageByScalingImage(wide, QSize(0, 10)).isNull());
}

} // namespace
