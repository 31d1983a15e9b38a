// KXUtil's storage side: the folder tree, the reader application swapped in whole, and the
// imports from the app resources and from downloads.
#include "materials/MaterialsFixture.h"

#include "core/Bundle.h"
#include "shell/KXUtilStorage.h"
#include "store/KXCategory.h"
#include "store/KXPackage.h"
#include "support/TestFetch.h"
#include "support/TestHome.h"
#include "web/CommandServer.h"

using namespace MaterialsTest;

namespace {

// Tests of KXUtilStorage on top of the materials Fixture, whose context, row, rows, writeFile and
// log counters they use; each import test runs the asynchronous import and blocks until its
// completion arrives.
class ShellImports : public Fixture {
  protected:
    // Runs once for the whole suite, so every test talks to the same server; initialize answers
    // with an error on failure.
    static void SetUpTestSuite() {
        // The reader's server on a free port, so the tests never take the app's own port.
        ASSERT_FALSE(
            CommandServer::sharedInstance()->initialize(Settings::getDocumentDirectory(), 0).has_value());
    }
    // Bundle's resources path is global, and useResources changes it, so it is put back before the
    // base fixture tears down.
    void TearDown() override {
        Bundle::setResourcesPath(savedResources);
        Fixture::TearDown();
    }
    // Runs an import and waits for its completion; the progress values it reported.
    std::optional<KXError> importAndWait(const std::function<void(const KXUtilStorage::Completion&)>& start) {
        // The outer optional stays empty until the completion runs; the inner one is the error it
        // reported, empty on success.
        std::optional<std::optional<KXError>> finished;
        start([&finished](std::optional<KXError> error) { finished = error; });
        EXPECT_TRUE(TestSupport::waitUntil([&finished]() { return finished.has_value(); }, 30000));
        // Pending events are run once more after the completion so that work queued alongside it
        // is handled before the test looks at the store or the files.
        QCoreApplication::processEvents();
        // An import that never completed within the 30 seconds comes back as an error with code
        // -1, so a test expecting success still fails.
        return finished.value_or(KXError("test", -1, "no completion"));
    }
    // App resources of the test's own making, beside the generated ones.
    QString useResources() {
        // Assigning a new folder deletes any folder made earlier in the same test, along with
        // everything written to it.
        resources = std::make_unique<QTemporaryDir>();
        Bundle::setResourcesPath(resources->path());
        return resources->path();
    }
    // What the reader's server answers for the path; "<error>" for a failure, "<no answer>" when none came.
    QByteArray served(const QString& path) {
        // fetch yields nothing when no answer came at all; an answer that carries a network error
        // is told apart from one with a body.
        const auto answer = TestSupport::fetch(QUrl(CommandServer::sharedInstance()->localURL() + path));
        if (!answer)
            return "<no answer>";
        return answer->error == QNetworkReply::NoError ? answer->body : QByteArray("<error>");
    }
    QString documents(const QString& relative) const {
        return QDir(Settings::getDocumentDirectory()).filePath(relative);
    }

    // Taken when the fixture is built, before any useResources call, so TearDown always restores
    // the path the test started with.
    QString savedResources = Bundle::resourcesPath();
    std::unique_ptr<QTemporaryDir> resources;
    ProgressLog progress;
};

// A reader archive with the given files.
bool writeReader(const QString& zipPath, const QList<QPair<QString, QByteArray>>& files) {
    // The files are laid out in a temporary folder and zipped from there; the first file that
    // cannot be written stops it with false.
    QTemporaryDir folder;
    for (const auto& [name, data] : files)
        if (!writeFile(folder.filePath(name), data))
            return false;
    return !ZipArchive::create(folder.path(), zipPath).has_value();
}

TEST_F(ShellImports, TheReaderApplicationIsSwappedInWhole) {
    const QString res = useResources();
    ASSERT_TRUE(writeReader(res + "/mobile.zip", {{"index.html", "first"}, {"old.js", "var old;"}}));
    EXPECT_TRUE(KXUtilStorage::prepareMobileH5());
    EXPECT_EQ(readFile(documents("mobile/index.html")), QByteArray("first"));
    EXPECT_EQ(served("mobile/index.html"), QByteArray("first"));

    // The second archive drops old.js and adds a subfolder, so the checks below tell a whole swap
    // apart from unpacking over the old files.
    ASSERT_TRUE(writeReader(res + "/mobile.zip", {{"index.html", "second"}, {"js/app.js", "var app;"}}));
    EXPECT_TRUE(KXUtilStorage::prepareMobileH5());
    EXPECT_EQ(readFile(documents("mobile/index.html")), QByteArray("second"));
    EXPECT_EQ(readFile(documents("mobile/js/app.js")), QByteArray("var app;"));
    EXPECT_FALSE(QFileInfo::exists(documents("mobile/old.js"))); // nothing of the old application stays
    EXPECT_EQ(served("mobile/index.html"), QByteArray("second"));

    // An archive that cannot be unpacked leaves the running application as it was.
    ASSERT_TRUE(writeRawZip(res + "/mobile.zip", {{"index.html", "evil"}, {"../outside.html", "evil"}}));
    EXPECT_FALSE(KXUtilStorage::prepareMobileH5());
    EXPECT_EQ(readFile(documents("mobile/index.html")), QByteArray("second"));
    EXPECT_FALSE(QFileInfo::exists(documents("outside.html")));
    // With no archive at all preparing fails too, and the server keeps serving the second
    // application.
    QFile::remove(res + "/mobile.zip");
    EXPECT_FALSE(KXUtilStorage::prepareMobileH5());
    EXPECT_EQ(served("mobile/index.html"), QByteArray("second"));

    // No unpacking folder is left beside the served one.
    const QStringList leftovers =
        QDir(Settings::getDocumentDirectory()).entryList({".mobile-*"}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(", ").toStdString();
}

TEST_F(ShellImports, TheFolderTreeIsMadeOnceAndThenFoundInPlace) {
    // A fresh Documents: only a file where the theme folder would go.
    for (const QString& entry :
         QDir(Settings::getDocumentDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(documents(entry)).removeRecursively();
    QDir(Settings::getResourcesCacheDirectory()).removeRecursively();
    ASSERT_TRUE(writeFile(Settings::getThemeDirectory(), "not a folder"));
    // Cleared first so the check at the end shows that initDirectories sets the flag itself.
    Settings::setDoNotBackupStatus(false);

    EXPECT_TRUE(KXUtilStorage::initDirectories());
    for (const QString& folder :
         {Settings::getDocumentCacheDirectory(), documents("cache/app/comics/bgs"),
          Settings::getTempDirectory(), Settings::getFontsDirectory(), Settings::getUserBGDirectory(),
          Settings::getComicJsonsDirectory(), Settings::getCharacterTitlesDirectory(),
          Settings::getCharacterJsonsDirectory(), Settings::getBookmarkDirectory(),
          Settings::getTitlesDirectory(), Settings::getResourcesDirectory(),
          Settings::getResourcesCacheDirectory(), Settings::getUserDirectory(),
          Settings::getMobileDirectory()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // initDirectories leaves the plain file in place rather than replacing it with a folder.
    EXPECT_TRUE(QFileInfo(Settings::getThemeDirectory()).isFile()); // a file of that name counts as there
    EXPECT_EQ(linesContaining("KXUtil Theme dir exist already"), 1);
    EXPECT_EQ(linesContaining("KXUtil resources cache dir created"), 1);
    EXPECT_TRUE(Settings::getDoNotBackupStatus());

    // Counted after the first run, so an unchanged count shows the second run created nothing and
    // found every folder in place.
    const int createdBefore = linesContaining("dir created");
    EXPECT_TRUE(KXUtilStorage::initDirectories());
    EXPECT_EQ(linesContaining("dir created"), createdBefore);
    EXPECT_EQ(linesContaining("KXUtil resources cache dir exist already"), 1);
    EXPECT_EQ(linesContaining("KXUtil jsons dir exist already"), 4); // the four folders that share the lines
    QFile::remove(Settings::getThemeDirectory());
}

TEST_F(ShellImports, APackageFromTheAppResourcesReportsEveryStepAndLandsInTheStore) {
    const auto error = importAndWait([this](const KXUtilStorage::Completion& done) {
        KXUtilStorage::importResources("diy_patch_01", "zip", true, context, progress.block(), std::nullopt,
                                       done);
    });
    EXPECT_FALSE(error.has_value());
    const QList<qint32> values = progress.taken();
    // Nine fixed opening values plus at least two more, the last of them 90.
    ASSERT_GE(values.size(), 11);
    EXPECT_EQ(values.mid(0, 9), (QList<qint32>{50, 50, 51, 52, 53, 54, 55, 59, 60}));
    EXPECT_EQ(values.last(), 90);
    // Progress never moves backwards, from the first reported value to the last.
    EXPECT_TRUE(std::is_sorted(values.cbegin(), values.cend()));
    auto package = row<KXPackage>(9006);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->reses().size(), 5);
    EXPECT_TRUE(QFileInfo(QDir(Settings::getResourcesDirectory()).filePath("diy/diy_patch_01/features_1.png"))
                    .isFile());
    EXPECT_TRUE(stagingLeftovers().isEmpty());
}

// The archive is copied into the temp folder under the name the import asks for, since fromBundle
// false looks there rather than among the app resources.
TEST_F(ShellImports, ADownloadedPackageCarriesItsRelatedItem) {
    ASSERT_TRUE(QFile::copy(Bundle::pathForResource("diy_heads_01", "zip"),
                            QDir(Settings::getTempDirectory()).filePath("pkg_42.zip")));
    const QVariantMap item{
        {"name", "Shop heads"}, {"item_id", 42}, {"package_id", 0}, {"hide", 0}, {"downloaded", 1}};
    const auto error = importAndWait([this, &item](const KXUtilStorage::Completion& done) {
        KXUtilStorage::importResources("pkg_42", "zip", false, context, progress.block(), item, done);
    });
    EXPECT_FALSE(error.has_value());
    auto package = row<KXPackage>(9005);
    ASSERT_TRUE(package);
    // The name comes from the item passed in rather than from the archive's own package table.
    EXPECT_EQ(package->name(), "Shop heads");
    EXPECT_EQ(package->item_idValue(), 42);
    EXPECT_EQ(package->downloadedValue(), 1);
}

TEST_F(ShellImports, FailedImportsReportTheFailureAndNeverTheEnd) {
    ASSERT_TRUE(writeRawZip(QDir(Settings::getTempDirectory()).filePath("evil.zip"),
                            {{"app/jsons/package.json", R"([{"db_id": "5", "name": "Evil"}])"},
                             {"app/resources/a.png", "link", true}}));
    // Every case must fail: the prepared archive from downloads, a name absent from both places,
    // and names carrying a path separator.
    struct Case {
        QString name;
        bool fromBundle;
    };
    for (const Case& c : QList<Case>{
             {"evil", false}, {"absent", true}, {"absent", false}, {"../evil", false}, {"sub/evil", false}}) {
        ProgressLog values;
        const auto error = importAndWait([&c, &values, this](const KXUtilStorage::Completion& done) {
            KXUtilStorage::importResources(c.name, "zip", c.fromBundle, context, values.block(), std::nullopt,
                                           done);
        });
        EXPECT_TRUE(error.has_value()) << c.name.toStdString();
        // 90 is the value a successful import ends with, so a failure must never report it.
        EXPECT_FALSE(values.taken().contains(90)) << c.name.toStdString();
    }
    // No failed case may leave a package row or a file under the resources folder.
    EXPECT_TRUE(rows<KXPackage>().isEmpty());
    EXPECT_TRUE(QDir(Settings::getResourcesDirectory()).isEmpty());
}

TEST_F(ShellImports, AListImportReportsOneValuePerPackage) {
    const auto error = importAndWait([this](const KXUtilStorage::Completion& done) {
        KXUtilStorage::importResourcesArray({"diy_male_01", "diy_female_01", "diy_heads_01"}, 0, context,
                                            progress.block(), done);
    });
    EXPECT_FALSE(error.has_value());
    // One value per package, in steps of a third, ending at 100.
    EXPECT_EQ(progress.taken(), (QList<qint32>{33, 66, 100}));
    EXPECT_EQ(rows<KXPackage>().size(), 3);

    // An index at the end (or an empty list) does nothing at all.
    ProgressLog none;
    bool called = false;
    // A start index equal to the list's length, and an empty list, must never call the completion.
    KXUtilStorage::importResourcesArray({"diy_male_01"}, 1, context, none.block(),
                                        [&called](std::optional<KXError>) { called = true; });
    KXUtilStorage::importResourcesArray({}, 0, context, none.block(),
                                        [&called](std::optional<KXError>) { called = true; });
    // The archive queue is drained and events are run so that any completion queued by the calls
    // above would have fired before called is checked.
    KXResArchive::waitForQueue();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_TRUE(none.taken().isEmpty());
}

TEST_F(ShellImports, TheCategoryListIsImportedAndUpdatedByItsIds) {
    const QJsonArray list =
        QJsonDocument::fromJson(readFile(Bundle::pathForResource("category", "json"))).array();
    ASSERT_FALSE(list.isEmpty());
    // The count returned is the number of entries imported, here the whole list.
    EXPECT_EQ(KXUtilStorage::importCategoryList(context), list.size());
    EXPECT_EQ(rowsOnDisk<KXCategory>(), list.size());
    auto characters = row<KXCategory>(91);
    ASSERT_TRUE(characters);
    EXPECT_EQ(characters->name(), "characters");
    characters->setName("renamed");
    ASSERT_TRUE(context->save());

    // Importing again updates the rows with the same ids in place: the count stays the same, and
    // the already loaded object shows the name from the list again.
    EXPECT_EQ(KXUtilStorage::importCategoryList(context), list.size());
    EXPECT_EQ(rows<KXCategory>().size(), list.size()); // no duplicates
    EXPECT_EQ(characters->name(), "characters");

    // A list that is missing or is not a list imports nothing.
    const QString res = useResources();
    EXPECT_EQ(KXUtilStorage::importCategoryList(context), 0);
    // A JSON object that is not an array imports nothing and leaves the rows already there
    // untouched.
    ASSERT_TRUE(writeFile(res + "/category.json", R"({"db_id": "1"})"));
    EXPECT_EQ(KXUtilStorage::importCategoryList(context), 0);
    EXPECT_EQ(rows<KXCategory>().size(), list.size());
}

TEST_F(ShellImports, SmallFileOperations) {
    QTemporaryDir folder;
    const QString empty = folder.filePath("empty.png");
    const QString full = folder.filePath("full.png");
    ASSERT_TRUE(writeFile(empty, ""));
    ASSERT_TRUE(writeFile(full, "data"));
    // A zero-length file is deleted; a file with data and a folder are left alone.
    KXUtilStorage::checkProblemFile(empty);
    KXUtilStorage::checkProblemFile(full);
    KXUtilStorage::checkProblemFile(folder.path());
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_TRUE(QFileInfo::exists(full));
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());

    KXError error;
    // Copying onto a path that already exists fails and fills the error with a nonzero code.
    EXPECT_FALSE(KXUtilStorage::copyFrom(full, full, &error)); // the destination exists
    EXPECT_NE(error.code, 0);
    EXPECT_FALSE(KXUtilStorage::copyFrom(folder.filePath("missing"), folder.filePath("copy"), &error));
    EXPECT_TRUE(KXUtilStorage::copyFrom(full, folder.filePath("copy.png"), &error));
    EXPECT_EQ(readFile(folder.filePath("copy.png")), QByteArray("data"));
}

} // namespace
