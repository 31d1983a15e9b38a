// Package archives on their road into the library: the built-in merge over the generated
// archives, images that are already there, and hostile or missing archives that must leave the
// store and the folders as they were.
#include "MaterialsFixture.h"

#include "core/Bundle.h"
#include "core/Dispatch.h"
#include "materials/KXResLoadingView.h"
#include "materials/KXResManager.h"
#include "store/KXCategory.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "support/TestHome.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QWidget>

using namespace MaterialsTest;

namespace {

// Fixture for importing archives: each test gets an empty library and store, and imports can run
// on the real import queue.
class ArchiveImport : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        // Fails at once when the generated archives are missing. It names the path Bundle looked
        // in, so a missing build step is plain to see.
        ASSERT_FALSE(Bundle::pathForResource("diy_male_01", "zip").isEmpty())
            << "the generated resources are missing: " << Bundle::resourcesPath().toStdString();
    }
    // Imports one archive as a download would (no related item), waiting on the import queue.
    std::optional<KXError> importNow(const QString& archive, ProgressLog& progress) {
        std::optional<KXError> result;
        bool done = false;
        // The store handle is copied into the job, while result, done and progress are captured by
        // reference. Those references stay valid only because this method waits for the queue
        // before returning.
        const auto store = coordinator;
        KXResArchive::enqueue([&result, &done, archive, store, &progress]() {
            result = KXResArchive::importArchive(archive, store, KXResArchive::Plan{}, progress.block(),
                                                 std::nullopt);
            done = true;
        });
        // The test expects done to be set once waitForQueue returns, so no polling loop is needed.
        KXResArchive::waitForQueue();
        EXPECT_TRUE(done);
        // Let the main context take in what the worker saved.
        QCoreApplication::processEvents();
        return result;
    }
    QString library(const QString& relative) const {
        // Resolves a relative path inside the resources directory, the library the imports copy
        // pictures into.
        return QDir(Settings::getResourcesDirectory()).filePath(relative);
    }
};

// Builds the progress expected from the five-package merge. Package k reports 5, 5, 6, 7, 8, 9,
// 10, 15, 20 offset by 20k, so for k = 2 that is 45, 45, 46, 47, 48, 49, 50, 55, 60: 45 values in
// all.
QList<qint32> expectedMergeProgress() {
    QList<qint32> values;
    for (int k = 0; k < 5; ++k)
        for (int v : {5, 5, 6, 7, 8, 9, 10, 15, 20})
            values.append(20 * k + v);
    return values;
}

TEST_F(ArchiveImport, MergesTheFiveBuiltInPackagesInOrderWithTheirProgress) {
    ProgressLog progress;
    std::optional<std::optional<KXError>> finished;
    KXResManager::sharedInstance()->mergePackages(
        progress.block(), [&finished](std::optional<KXError> error) { finished = error; });
    // The real merge can take a while, so the wait allows up to 30000 ms.
    ASSERT_TRUE(TestSupport::waitUntil([&finished]() { return finished.has_value(); }, 30000));
    // The outer optional says the completion ran. An empty inner one means the merge succeeded.
    EXPECT_FALSE(finished->has_value());
    EXPECT_EQ(progress.taken(), expectedMergeProgress());

    // The rows reached the main context, one package per archive, each with its resources.
    QStringList names;
    // The five built-in packages are ids 9001 to 9005. Their names, collected in this order, are
    // compared below.
    for (quint64 id = 9001; id <= 9005; ++id) {
        auto package = row<KXPackage>(id);
        ASSERT_TRUE(package) << id;
        names.append(package->name());
        EXPECT_FALSE(package->reses().isEmpty()) << id;
        // One atom a part, but the default body faces four ways and the default hands are two.
        for (const auto& res : package->reses()) {
            // Res 4900 expects 4 atoms, res 4901 expects 2, and every other res exactly 1.
            const qsizetype atoms = res->db_idValue() == 4900 ? 4 : res->db_idValue() == 4901 ? 2 : 1;
            EXPECT_EQ(res->resatoms().size(), atoms) << res->db_idValue();
        }
    }
    EXPECT_EQ(names, (QStringList{"Boys", "Girls", "Accessories", "Bodies", "Heads"}));
    EXPECT_FALSE(row<KXPackage>(9006)); // the patch is not a built-in merge package
    // Every atom's image is in the library.
    for (const auto& atom : rows<KXResatom>())
        EXPECT_TRUE(QFileInfo(library(atom->filename())).isFile()) << atom->filename().toStdString();
    // Nothing is left in the temporary folder.
    EXPECT_TRUE(stagingLeftovers().isEmpty()) << stagingLeftovers().join(", ").toStdString();
}

TEST_F(ArchiveImport, AnImageAlreadyInTheLibraryIsNotReplaced) {
    // A file already sits where the patch would write its first sticker, with text no import would
    // produce.
    const QString mine = library("diy/diy_patch_01/stickers_1.png");
    ASSERT_TRUE(writeFile(mine, "my own picture"));
    ProgressLog progress;
    ASSERT_FALSE(importNow(Bundle::pathForResource("diy_patch_01", "zip"), progress).has_value());
    EXPECT_EQ(readFile(mine), QByteArray("my own picture"));
    // The patch's other sticker still lands and loads as a picture, and package 9006 exists. Only
    // the existing file was skipped.
    EXPECT_TRUE(QImage(library("diy/diy_patch_01/stickers_2.png")).width() > 0);
    EXPECT_TRUE(row<KXPackage>(9006));
}

TEST_F(ArchiveImport, TheGenericRoadReportsUnpackTablesImagesAndEnd) {
    const QString archive = Bundle::pathForResource("diy_patch_01", "zip");
    // The entries below app/resources, as the copy step counts them.
    qint64 n = 0;
    for (const ZipEntry& e : ZipArchive::entries(archive)) {
        // Folder entries lose their trailing slash so they pass the same prefix test as files. An
        // entry for "app/resources/" itself becomes "app/resources" and is not counted.
        const QString name = e.isDirectory && e.name.endsWith('/') ? e.name.chopped(1) : e.name;
        n += name.startsWith("app/resources/") ? 1 : 0;
    }
    ASSERT_GT(n, 0);
    // Unpacking and reading the tables report 50 to 60. The n copied entries then report 60 +
    // 30i/n with integer division, so for n = 3 that is 60, 70, 80, and the end reports 90.
    QList<qint32> expected{50, 50, 51, 52, 53, 54, 55, 59, 60};
    for (qint64 i = 0; i < n; ++i)
        expected.append(qint32(60 + (30 * i) / n));
    expected.append(90);
    ProgressLog progress;
    ASSERT_FALSE(importNow(archive, progress).has_value());
    EXPECT_EQ(progress.taken(), expected);
}

TEST_F(ArchiveImport, HostileArchivesAreRefusedWithNothingWrittenAnywhere) {
    // Each archive carries a good package table, so an importer that went ahead would leave a row.
    const QByteArray table = R"([{"db_id": "777", "name": "Evil"}])";
    const QByteArray png = "\x89PNG fake";
    struct Case {
        const char* what;
        QList<RawEntry> entries;
        // Empty when the entry's target lies outside the app's folders and is checked separately
        // below.
        QString outside; // a path the archive aims at, relative to Documents/temp
    };
    // The cases cover a name starting with "..", ".." in the middle of a name, an absolute name, a
    // link entry, and a link to a folder followed by a file written through it.
    const QList<Case> cases{
        {"parent folder", {{"app/jsons/package.json", table}, {"../../escape.png", png}}, "../escape.png"},
        {"parent in the middle",
         {{"app/jsons/package.json", table}, {"app/resources/../../../up.png", png}},
         "../up.png"},
        {"absolute name", {{"app/jsons/package.json", table}, {"/tmp/tessel-absolute-entry.png", png}}, {}},
        {"link", {{"app/jsons/package.json", table}, {"app/resources/link.png", "/etc/passwd", true}}, {}},
        {"link then write through it",
         {{"app/resources/dir", "..", true}, {"app/resources/dir/through.png", png}},
         "through.png"},
    };
    QTemporaryDir archives;
    int index = 0;
    for (const Case& c : cases) {
        const QString path = archives.filePath(QStringLiteral("hostile-%1.zip").arg(++index));
        ASSERT_TRUE(writeRawZip(path, c.entries)) << c.what;
        ProgressLog progress;
        const auto error = importNow(path, progress);
        // Every case must fail with the zip archive's error domain, not a later import error.
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_EQ(error->domain, ZipArchive::kErrorDomain) << c.what;
        // A refusal must come before any progress is reported, so the progress list stays empty.
        EXPECT_TRUE(progress.taken().isEmpty()) << c.what; // neither the unpacked nor the finished value
        EXPECT_TRUE(rows<KXPackage>().isEmpty()) << c.what;
        // Neither the main context nor the store on disk holds a package row, although each
        // archive carried a valid table.
        EXPECT_EQ(rowsOnDisk<KXPackage>(), 0) << c.what;
        EXPECT_TRUE(stagingLeftovers().isEmpty())
            << c.what << ": " << stagingLeftovers().join(", ").toStdString();
        if (!c.outside.isEmpty()) {
            // The aimed-at path is resolved against the temp directory, and nothing may exist
            // there.
            EXPECT_FALSE(QFileInfo::exists(QDir(Settings::getTempDirectory()).filePath(c.outside))) << c.what;
        }
        // The library stays empty after every case, not just the first.
        EXPECT_TRUE(QDir(Settings::getResourcesDirectory()).isEmpty()) << c.what;
    }
    // The absolute entry's target is checked where it points, outside the app's folders.
    EXPECT_FALSE(QFileInfo::exists("/tmp/tessel-absolute-entry.png"));
}

// Every file below the folder with its bytes, and every folder (as an empty value).
QMap<QString, QByteArray> snapshotOf(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative, so two snapshots of the same folder compare equal. Folders map to
        // "<folder>", so even an added empty folder changes the snapshot.
        const QString relative = QDir(folder).relativeFilePath(path);
        files.insert(relative, QFileInfo(path).isDir() ? QByteArray("<folder>") : readFile(path));
    }
    return files;
}

TEST_F(ArchiveImport, AnImageThatCannotGoInLeavesRowsAndLibraryAsTheyWere) {
    struct Case {
        const char* what;
        QByteArray capBytes;                         // the archive's hats/cap.png
        std::function<void(const QString&)> prepare; // the library before the import
        int code;
    };
    const QByteArray png = pngBytes(Qt::red, 4);
    // Each case makes hats/cap.png fail in a different way: a file stands where its folder goes, a
    // folder stands at its own path, or its bytes are not a picture. The first two expect
    // CopyFailed, the last NotAPicture.
    const QList<Case> cases{
        {"a file where the image's folder goes", png,
         [](const QString& lib) {
             ASSERT_TRUE(writeFile(QDir(lib).filePath("hats"), "another package's file"));
         },
         KXResArchive::CopyFailed},
        {"a folder where the image goes", png,
         [](const QString& lib) { ASSERT_TRUE(QDir().mkpath(QDir(lib).filePath("hats/cap.png"))); },
         KXResArchive::CopyFailed},
        {"an image that is not a picture", "\x89PNG but nothing more", [](const QString&) {},
         KXResArchive::NotAPicture},
    };
    QTemporaryDir work;
    int index = 0;
    for (const Case& c : cases) {
        // SCOPED_TRACE labels every failure inside this iteration with the case's name.
        SCOPED_TRACE(c.what);
        // A package whose tables are fine, with a new image before and after the one that fails.
        const QString folder = work.filePath(QStringLiteral("package-%1").arg(++index));
        writeSmallPackage(QDir(folder).filePath("app/jsons"));
        ASSERT_TRUE(writeFile(QDir(folder).filePath("app/resources/boots/one.png"), png));
        ASSERT_TRUE(writeFile(QDir(folder).filePath("app/resources/hats/cap.png"), c.capBytes));
        ASSERT_TRUE(writeFile(QDir(folder).filePath("app/resources/zz/last.png"), png));
        const QString archive = folder + QStringLiteral(".zip");
        // The package folder is zipped into a sibling archive. Creating it must succeed before the
        // import is tried.
        ASSERT_FALSE(ZipArchive::create(folder, archive).has_value());

        const QString lib = Settings::getResourcesDirectory();
        // The library is emptied and rebuilt for each case, so the snapshot holds only what
        // prepare put there.
        QDir(lib).removeRecursively();
        QDir().mkpath(lib);
        c.prepare(lib);
        const auto before = snapshotOf(lib);
        const bool mergedBefore = Settings::getDIYMergeStatus();

        ProgressLog progress;
        const auto error = importNow(archive, progress);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->domain, KXResArchive::kErrorDomain);
        EXPECT_EQ(error->code, c.code);
        // 90 is the value reported at the end, so it must not appear for a failed import.
        EXPECT_FALSE(progress.taken().contains(90));
        EXPECT_TRUE(rows<KXPackage>().isEmpty());
        EXPECT_EQ(rowsOnDisk<KXPackage>(), 0);
        // No package row and no resource row reached the store on disk.
        EXPECT_EQ(rowsOnDisk<KXRes>(), 0);
        // An unchanged snapshot means boots/one.png is gone again and zz/last.png never arrived.
        EXPECT_EQ(snapshotOf(lib), before);
        EXPECT_EQ(Settings::getDIYMergeStatus(), mergedBefore);
        EXPECT_TRUE(stagingLeftovers().isEmpty()) << stagingLeftovers().join(", ").toStdString();
        // The app directory holds only resources afterwards: no staging folder or other entry is
        // left beside it.
        EXPECT_EQ(QDir(Settings::getAppDirectory())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"resources"});
    }
}

TEST_F(ArchiveImport, MergingAFolderOfPicturesCopiesThemAndLeavesTheFolderAsItWas) {
    // Only an archive's own unpacked folder gives up its pictures; a folder handed in keeps them.
    QTemporaryDir source;
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        names.append(QStringLiteral("sub/p%1.png").arg(i));
        // Forty pictures with distinct hues (i × 9), so every file's bytes differ and a swapped
        // copy would show.
        ASSERT_TRUE(writeFile(source.filePath(names.last()), pngBytes(QColor::fromHsv(i * 9, 200, 200))));
    }
    ASSERT_TRUE(writeFile(source.filePath("sub/broken.png"), "not a picture"));
    // One bad picture among many refuses the whole merge: nothing lands.
    auto error = KXResArchive::mergeResources(source.path(), Settings::getResourcesDirectory(), {});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, int(KXResArchive::NotAPicture));
    // Not even p0.png lands, so the refusal leaves the library without any of the forty.
    EXPECT_FALSE(QFileInfo::exists(library("sub/p0.png")));
    QFile::remove(source.filePath("sub/broken.png"));
    ASSERT_FALSE(
        KXResArchive::mergeResources(source.path(), Settings::getResourcesDirectory(), {}).has_value());
    // After the retry every copy matches its source byte for byte, and each source file is still
    // in place.
    for (const QString& name : names) {
        EXPECT_EQ(readFile(library(name)), readFile(source.filePath(name))) << name.toStdString();
        EXPECT_TRUE(QFileInfo(source.filePath(name)).isFile()) << name.toStdString();
    }
}

TEST_F(ArchiveImport, AMergeWhoseImagesCannotGoInIsNotRecorded) {
    // The status starts false so the test can see that the failed merge does not set it.
    Settings::setDIYMergeStatus(false);
    // The first built-in package's image folder is taken by a file.
    const QString blocker = QDir(Settings::getResourcesDirectory()).filePath("diy/diy_male_01");
    // A file sits where the first built-in package's image folder must go.
    ASSERT_TRUE(writeFile(blocker, "in the way"));
    std::optional<std::optional<KXError>> finished;
    KXResManager::sharedInstance()->importDIYDataWithCompletion(
        [&finished](std::optional<KXError> error) { finished = error; });
    ASSERT_TRUE(TestSupport::waitUntil([&finished]() { return finished.has_value(); }, 30000));
    ASSERT_TRUE(finished->has_value());
    EXPECT_FALSE(Settings::getDIYMergeStatus());
    EXPECT_EQ(rowsOnDisk<KXPackage>(), 0);
    EXPECT_EQ(readFile(blocker), QByteArray("in the way"));
    // The library holds only "diy", the folder the blocker sits in. Nothing else from the merge
    // landed.
    EXPECT_EQ(QDir(Settings::getResourcesDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"diy"});
}

TEST_F(ArchiveImport, AMissingOrDamagedArchiveIsAFailureNotAFinish) {
    QTemporaryDir archives;
    const QString damaged = archives.filePath("damaged.zip");
    // A file that exists but is not a usable archive, tried next to a path where no file exists.
    ASSERT_TRUE(writeFile(damaged, "PK\x03\x04 this is not really an archive"));
    for (const QString& archive : {archives.filePath("missing.zip"), damaged}) {
        ProgressLog progress;
        const auto error = importNow(archive, progress);
        EXPECT_TRUE(error.has_value()) << archive.toStdString();
        // Both must fail without reporting the end value, and each must leave nothing in staging.
        EXPECT_FALSE(progress.taken().contains(90)) << archive.toStdString();
        EXPECT_TRUE(stagingLeftovers().isEmpty());
    }
}

TEST_F(ArchiveImport, AMergeThatFailsStopsAndDoesNotReachTheEnd) {
    // Resources where only the first two built-in archives exist.
    QTemporaryDir resources;
    for (const char* name : {"diy_male_01", "diy_female_01"})
        ASSERT_TRUE(
            QFile::copy(Bundle::pathForResource(name, "zip"), resources.filePath(QString(name) + ".zip")));
    // The resources path is restored before any ASSERT can end the test, so later tests find the
    // real archives.
    const QString saved = Bundle::resourcesPath();
    Bundle::setResourcesPath(resources.path());
    ProgressLog progress;
    std::optional<std::optional<KXError>> finished;
    KXResManager::sharedInstance()->mergePackages(
        progress.block(), [&finished](std::optional<KXError> error) { finished = error; });
    const bool done = TestSupport::waitUntil([&finished]() { return finished.has_value(); }, 30000);
    Bundle::setResourcesPath(saved);
    ASSERT_TRUE(done);
    ASSERT_TRUE(finished->has_value());
    const QList<qint32> values = progress.taken();
    // Only the two packages that exist report progress (2 × 9 = 18 values). Nothing follows once
    // the third is missing.
    EXPECT_EQ(values, expectedMergeProgress().mid(0, 18)); // the two packages that exist, then nothing
    // The packages merged before the failure keep their rows, and the third never gets one.
    EXPECT_TRUE(row<KXPackage>(9001) && row<KXPackage>(9002));
    EXPECT_FALSE(row<KXPackage>(9003));
}

TEST_F(ArchiveImport, AnImportOfNoNamesDoesNothing) {
    ProgressLog progress;
    // Both calls return false and report no progress. The second, given one archive name, still
    // creates no package.
    EXPECT_FALSE(
        KXResManager::sharedInstance()->importResourcesArray({}, 0, 0.0, progress.block(), coordinator));
    EXPECT_FALSE(KXResManager::sharedInstance()->importResourcesArray({"diy_male_01"}, 1, 0.0,
                                                                      progress.block(), coordinator));
    EXPECT_TRUE(progress.taken().isEmpty());
    EXPECT_TRUE(rows<KXPackage>().isEmpty());
}

TEST(ResLoadingView, TheBarAndLabelFollowTheProgress) {
    KXResLoadingView view;
    // A fresh view's bar starts 20 wide, with label "0" and its gear turning.
    EXPECT_EQ(view.maskWidth(), 20.0);
    EXPECT_EQ(view.percentageText(), "0");
    EXPECT_TRUE(view.isTurning());
    struct Case {
        double progress;
        double width;
        QString label;
    };
    for (const Case& c :
         QList<Case>{{0.5, 130, "50"}, {1.0, 240, "100"}, {1.2, 240, "100"}, {0.0, 20, "0"}}) {
        view.setProgress(c.progress);
        EXPECT_EQ(view.maskWidth(), c.width) << c.progress;
        EXPECT_EQ(view.percentageText(), c.label) << c.progress;
    }
    // After setTotal(100) the span is 100 instead of 220, so 0.5 gives 20 + 100 × 0.5 = 70.
    view.setTotal(100);
    view.setProgress(0.5);
    EXPECT_EQ(view.maskWidth(), 70.0);
}

namespace {
QStringList loadingViewWarnings;
void loadingViewMessages(QtMsgType, const QMessageLogContext&, const QString& message) {
    loadingViewWarnings.append(message);
}
} // namespace

TEST(ResLoadingView, AGrabPaintsTheCoverTheBarAndTheGear) {
    KXResLoadingView view;
    view.resize(375, 667);
    view.setProgress(0.5);
    loadingViewWarnings.clear();
    // The message handler is swapped only around the grab, to collect Qt warnings, then the
    // previous one is restored.
    const QtMessageHandler previous = qInstallMessageHandler(loadingViewMessages);
    const QImage image = view.grab().toImage();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(loadingViewWarnings.isEmpty()) << loadingViewWarnings.join("; ").toStdString();
    // The grab is in device pixels, so its size and every sampled point are scaled by the device
    // pixel ratio.
    ASSERT_EQ(image.size(), QSize(375, 667) * image.devicePixelRatio());
    const double dpr = image.devicePixelRatio();
    const auto at = [&](int x, int y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    // The cover is nearly white; the filled part of the bar and the gear's rim carry the theme red.
    EXPECT_GT(at(5, 5).lightness(), 230);
    const int cx = 375 / 2, cy = 667 / 2;
    // A point near the bar's left end and just below the centre line, a part the bar fills at 0.5
    // progress.
    EXPECT_EQ(at(cx - 110 + 5, cy + 6), QColor(0xfc, 0x69, 0x70));
    EXPECT_EQ(at(cx + 28, cy - 58).red(), 0xfc);
    // A view not laid out yet, or of no size, grabs without complaints.
    KXResLoadingView fresh;
    KXResLoadingView empty;
    empty.resize(0, 0);
    qInstallMessageHandler(loadingViewMessages);
    fresh.grab();
    empty.grab();
    KXResLoadingView shown;
    shown.resize(200, 200);
    shown.show();
    QCoreApplication::processEvents();
    shown.grab();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(loadingViewWarnings.isEmpty()) << loadingViewWarnings.join("; ").toStdString();
}

TEST_F(ArchiveImport, TheMergeBehindTheLoadingViewRecordsItselfAndRemovesTheView) {
    Settings::setDIYMergeStatus(false);
    QWidget window;
    window.resize(375, 667);
    window.show();
    std::optional<std::optional<KXError>> finished;
    QList<QString> labelsSeen;
    KXResManager::sharedInstance()->importDIYDataWithCompletion(
        [&finished](std::optional<KXError> error) { finished = error; });
    // The QPointer clears itself when the view is deleted, which lets the wait below notice its
    // removal.
    QPointer<KXResLoadingView> view = KXResManager::sharedInstance()->loadingView();
    ASSERT_TRUE(view);
    // The view goes onto the key window when there is one, otherwise onto the shown window,
    // covering its whole rectangle.
    EXPECT_EQ(view->parentWidget(),
              Window::keyWindow() ? static_cast<QWidget*>(Window::keyWindow()) : &window);
    EXPECT_EQ(view->geometry(), window.rect());
    ASSERT_TRUE(TestSupport::waitUntil([&finished]() { return finished.has_value(); }, 30000));
    EXPECT_FALSE(finished->has_value());
    EXPECT_TRUE(Settings::getDIYMergeStatus());
    // Once the merge has reported, the view is removed and all five packages are in the main
    // context.
    ASSERT_TRUE(TestSupport::waitUntil([&view]() { return view.isNull(); }));
    EXPECT_EQ(rows<KXPackage>().size(), 5);
    // The status is reset so later tests start with the merge not yet recorded.
    Settings::setDIYMergeStatus(false);
}

} // namespace
