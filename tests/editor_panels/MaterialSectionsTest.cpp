// The material sections and the recent-picks store: server packages loaded once with their
// picture rule, failures and reloads, the effect table, character pictures, and the recent lists.
#include "PanelsFixture.h"

#include "editor_panels/KXMaterialSections.h"
#include "store/JSCloudPackage.h"

#include <QJsonArray>

using namespace PanelsTest;

namespace {

// Sets only the fields the sections read. The title image path embeds the id, so "p202" can be
// checked later.
std::shared_ptr<JSCloudPackage> sectionsTestPackage(qint64 id, qint64 category, qint64 spType = 0) {
    auto package = std::make_shared<JSCloudPackage>();
    package->package_id = id;
    package->category_id = category;
    package->sp_type = spType;
    package->name = QStringLiteral("pack %1").arg(id);
    package->title_image = QStringLiteral("app/packages/titles/p%1.png").arg(id);
    return package;
}

// Package picks are told apart by the res_id and db_id inside "entity".
QVariantMap recentPackagePick(int resId, int dbId, const QString& thumb = QStringLiteral("t.png")) {
    return QVariantMap{{"thumb", thumb}, {"entity", QVariantMap{{"res_id", resId}, {"db_id", dbId}}}};
}

// Effect picks are told apart by particle, not by type.
QVariantMap recentEffectPick(const QString& particle, const QString& type) {
    return QVariantMap{
        {"thumb_path", "dongtu-x"}, {"data", "KXDrawAssetImage"}, {"type", type}, {"particle", particle}};
}

} // namespace

class MaterialSections : public PanelsFixture {};

TEST_F(MaterialSections, CloudSectionLoadsItsItemsOnceAndPicturesFollowTheThumbnailRule) {
    // sp_type 1 makes the section's info "DIALOG", where sp_type 0 in category 1 gives "BG".
    auto section = std::make_shared<KXCloudResData>(sectionsTestPackage(202, 3, 1));
    EXPECT_EQ(section->resInfo(), "DIALOG");
    // The title image resolves under the public files base.
    EXPECT_EQ(section->resourcesImage(), server.publicFilesBase() + "app/packages/titles/p202.png");
    int calls = 0;
    // Starts out holding an error, so finding it empty later shows the callback ran and reported
    // success.
    std::optional<KXError> result{KXError()};
    // Returns true only when it starts a request. The callback receives nullopt on success and an
    // error on failure.
    ASSERT_TRUE(section->loadDataFromServerWithCompletion([&](std::optional<KXError> error) {
        ++calls;
        result = error;
    }));
    EXPECT_EQ(section->status(), KXResourceData::Loading);
    // A second request while the first runs starts nothing and is never called back.
    bool secondCalled = false;
    EXPECT_FALSE(section->loadDataFromServerWithCompletion([&](auto) { secondCalled = true; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return calls > 0; }));
    // Lets any callback queued after the first one run before the calls are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(secondCalled);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(section->status(), KXResourceData::Idle);
    // Only one request reached the server despite the two calls.
    EXPECT_EQ(server.requestsFor("CloudPackage", "package_info_static").size(), 1);
    ASSERT_GT(section->resourcesCount(), 0);
    // A thumbnail without @2x gets the suffix that scales it to at most 150x150. res_2020 comes
    // from the test server's package reply.
    EXPECT_EQ(section->resourceImageAtIndex(0),
              server.publicFilesBase() + "app/packages/thumbs/res_2020.png?imageView2/2/w/150/h/150");
    // Loaded sections never load again.
    EXPECT_FALSE(section->loadDataFromServerWithCompletion([](auto) {}));
    // An index one past the end gives an empty string rather than failing.
    EXPECT_TRUE(section->resourceImageAtIndex(section->resourcesCount()).isEmpty());
}

TEST_F(MaterialSections, RetinaThumbnailGetsNoScalingSuffix) {
    auto package = sectionsTestPackage(7, 1);
    auto res = std::make_shared<JSCloudRes>();
    // An @2x thumbnail is used as it is, with no scaling suffix.
    res->thumbnail = QStringLiteral("app/thumbs/sea@2x.png");
    package->res_list = QList<std::shared_ptr<JSCloudRes>>{res};
    // Items placed in res_list can be read without any load.
    KXCloudResData section(package);
    EXPECT_EQ(section.resourceImageAtIndex(0), server.publicFilesBase() + "app/thumbs/sea@2x.png");
    EXPECT_EQ(section.packageID(), 7);
    EXPECT_EQ(section.resInfo(), "BG");
}

TEST_F(MaterialSections, FailedLoadWaitsForReload) {
    // Makes the package request answer HTTP 500.
    server.setOverride("CloudPackage", "package_info_static", TestReply::raw(500, "down"));
    auto section = std::make_shared<KXCloudResData>(sectionsTestPackage(202, 4));
    std::optional<KXError> result;
    bool done = false;
    ASSERT_TRUE(section->loadDataFromServerWithCompletion([&](std::optional<KXError> error) {
        result = error;
        done = true;
    }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    EXPECT_TRUE(result.has_value());
    EXPECT_EQ(section->status(), KXResourceData::Failed);
    EXPECT_EQ(section->resourcesCount(), 0);
    // After a failure, further load calls return false and start nothing.
    EXPECT_FALSE(section->loadDataFromServerWithCompletion([](auto) {}));
    server.clearOverrides();
    // shouldReload lets the next call fetch again, which succeeds now that the overrides are
    // cleared.
    section->shouldReload();
    done = false;
    ASSERT_TRUE(section->loadDataFromServerWithCompletion([&](auto) { done = true; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    EXPECT_GT(section->resourcesCount(), 0);
}

TEST_F(MaterialSections, EffectTableHas27EntriesAndNeverLoads) {
    KXSPEffectData effects;
    // The effect table is built in, so its 27 entries exist without loading.
    ASSERT_EQ(effects.resourcesCount(), 27);
    const auto& entries = effects.spData();
    EXPECT_EQ(entries.at(0).value("particle"), "rain");
    EXPECT_EQ(entries.at(3).value("particle"), "fireball");
    EXPECT_EQ(entries.at(19).value("type"), "ball");
    EXPECT_EQ(entries.at(22).value("type"), "drop"); // the 23rd falls, unlike the three before it
    for (const QVariantMap& entry : entries) {
        EXPECT_TRUE(entry.value("thumb_path").toString().startsWith("dongtu-"));
        EXPECT_EQ(entry.value("data"), "KXDrawAssetImage");
    }
    // Index 26, the last one, gives its thumbnail name unchanged.
    EXPECT_EQ(effects.resourceImageAtIndex(26), "dongtu-0301xs");
    // This section never requests, and the callback is never called.
    EXPECT_FALSE(effects.loadDataFromServerWithCompletion([](auto) { FAIL(); }));
}

TEST_F(MaterialSections, CharacterPictureIsTheLocalFileWhilePresentElseTheCloud) {
    const QJsonObject character{
        {"db_id", 5}, {"title_thumb", "c5.png"}, {"json_data", "app/characters/c5.json"}};
    const QString local = QDir(Settings::getCharacterTitlesDirectory()).filePath("c5.png");
    TestSupport::writeFile(local, pngBytes(QSize(8, 8), Qt::red));
    // While the local title file exists, its full path is returned.
    EXPECT_EQ(KXCharacterData::getCharacterThumb(character), local);
    QFile::remove(local);
    // Once the file is removed, the same object maps to the user files base plus title_thumb, so
    // the disk is checked on each call.
    EXPECT_EQ(KXCharacterData::getCharacterThumb(character), server.userFilesBase() + "c5.png");
    EXPECT_EQ(KXCharacterData::getCharacterJsonData(character), "app/characters/c5.json");
    // An object with no title_thumb gives an empty path, not a bare base address.
    EXPECT_TRUE(KXCharacterData::getCharacterThumb(QJsonObject{}).isEmpty());
    // A name climbing out of the folder is never taken from the disk.
    EXPECT_EQ(KXSPCharacterData::getCharacterThumb("../x.png"), server.userFilesBase() + "../x.png");
}

TEST_F(MaterialSections, CharacterSectionsLoadTheUsersCharacters) {
    auto classic = std::make_shared<KXCharacterData>();
    auto beauty = std::make_shared<KXSPCharacterData>();
    int done = 0;
    // Both character kinds load independently, and each reports success once.
    ASSERT_TRUE(classic->loadDataFromServerWithCompletion([&](auto error) {
        EXPECT_FALSE(error.has_value());
        ++done;
    }));
    ASSERT_TRUE(beauty->loadDataFromServerWithCompletion([&](auto error) {
        EXPECT_FALSE(error.has_value());
        ++done;
    }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done == 2; }));
    EXPECT_EQ(classic->status(), KXResourceData::Idle);
    EXPECT_EQ(beauty->status(), KXResourceData::Idle);
    EXPECT_EQ(classic->resourcesTitle(), KXLocalizedString("Cute Characters"));
    EXPECT_EQ(beauty->resourcesImage(), "C_SPCharacter");
}

class RecentPicks : public PanelsFixture {};

TEST_F(RecentPicks, EleventhPickEvictsTheOldest) {
    // Saves eleven picks into the PROP list, with ids 1 to 11 in order.
    for (int i = 1; i <= 11; ++i)
        KXRecentData::saveRecentData(recentPackagePick(i, i), "PROP");
    const QVariantList list = KXRecentData::getRecentDataForInfo("PROP");
    // The list keeps 10 picks, newest first: 11 at the front and 2 at the back, with 1 evicted.
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(KXRecentData::getRecentDataEntity(list.first().toMap()).value("res_id").toInt(), 11);
    EXPECT_EQ(KXRecentData::getRecentDataEntity(list.last().toMap()).value("res_id").toInt(), 2);
}

TEST_F(RecentPicks, DuplicatesKeepTheirPlace) {
    struct Case {
        const char* name;
        QString info;
        QList<QVariantMap> picks;
        int expected;
    };
    // Package picks match only when res_id and db_id both agree, so a new db_id counts as new.
    // Effects match on particle, and characters on db_id whatever their thumbnail.
    const QList<Case> cases{
        {"same package item twice",
         "BG",
         {recentPackagePick(1, 10), recentPackagePick(2, 20), recentPackagePick(1, 10)},
         2},
        {"same res id, other atom", "BG", {recentPackagePick(1, 10), recentPackagePick(1, 11)}, 2},
        {"same effect twice",
         "EFFECT",
         {recentEffectPick("rain", "rain"), recentEffectPick("rain", "rain")},
         1},
        {"same type, other particle",
         "EFFECT",
         {recentEffectPick("dongtu-0701dg", "drop"), recentEffectPick("dongtu-0702dg", "drop")},
         2},
        {"same character twice",
         "DIYCHAR",
         {QVariantMap{{"db_id", 7}, {"title_thumb", "a.png"}},
          QVariantMap{{"db_id", 7}, {"title_thumb", "b.png"}}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one preferences store, so each case starts from an emptied list.
        Preferences::standard().remove(KXRecentData::assembleSaveKey(c.info));
        for (const QVariantMap& pick : c.picks)
            KXRecentData::saveRecentData(pick, c.info);
        const QVariantList list = KXRecentData::getRecentDataForInfo(c.info);
        EXPECT_EQ(list.size(), c.expected);
        // The first pick is still at the back: a repeat does not move it to the front.
        EXPECT_EQ(KXRecentData::getRecentDataEntity(list.last().toMap()),
                  KXRecentData::assembleSaveDataWith(c.picks.first(), c.info).value("entity").toMap());
    }
}

TEST_F(RecentPicks, CharactersShareTheCharListAndShowNewestFirst) {
    KXRecentData::saveRecentData(QVariantMap{{"db_id", 3}, {"title_thumb", "c3.png"}}, "DIYCHAR");
    KXRecentData::saveRecentData(recentPackagePick(40, 41, "app/x.png"), "CHAR");
    // DIYCHAR picks are stored under the CHAR key, so both kinds share one list.
    EXPECT_EQ(KXRecentData::assembleSaveKey("DIYCHAR"), "Recent_CHAR");
    auto section = std::make_shared<KXRecentData>("CHAR");
    ASSERT_EQ(section->resourcesCount(), 2);
    const QVariantList list = section->recentData();
    // Newest first: the CHAR pick, saved second, is at index 0, and each entry keeps its own info.
    EXPECT_EQ(KXRecentData::getRecentDataInfo(list.at(0).toMap()), "CHAR");
    EXPECT_EQ(KXRecentData::getRecentDataInfo(list.at(1).toMap()), "DIYCHAR");
    // A package thumbnail resolves under the resources folder, while a DIY character thumbnail
    // resolves under the user files base.
    EXPECT_EQ(section->resourceImageAtIndex(0),
              QDir(Settings::getResourcesDirectory()).filePath("app/x.png"));
    EXPECT_EQ(section->resourceImageAtIndex(1), server.userFilesBase() + "c3.png");
    // A pick saved while the section exists shows at once.
    KXRecentData::saveRecentData(recentPackagePick(50, 51), "CHAR");
    // The section reads the stored list live, so a later save raises its count without a reload.
    EXPECT_EQ(section->resourcesCount(), 3);
}

TEST_F(RecentPicks, ThumbnailRule) {
    struct Case {
        QString thumb;
        QString info;
        QString expected;
    };
    const QString resources = Settings::getResourcesDirectory();
    // http and https addresses pass through unchanged whatever the info. A relative BG path is
    // placed under the resources folder, and an effect's asset name stays as it is.
    const QList<Case> cases{
        {"http://cdn/x.png", "BG", "http://cdn/x.png"},
        {"https://cdn/x.png", "DIYCHAR", "https://cdn/x.png"},
        {"bg/sea.png", "BG", QDir(resources).filePath("bg/sea.png")},
        {"dongtu-0201xs", "EFFECT", "dongtu-0201xs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KXRecentData::getRecentDataThumb(QVariantMap{{"thumb", c.thumb}, {"info", c.info}}),
                  c.expected)
            << c.thumb.toStdString();
}

TEST_F(RecentPicks, SignOutClearsEveryList) {
    // Registers the recent lists in this key order, and clearDefaults then empties them.
    KXRecentData::installLinks();
    EXPECT_EQ(KXRecentData::keysForRecentData(),
              QStringList({"Recent_CHAR", "Recent_BG", "Recent_FG", "Recent_EFFECT", "Recent_PROP",
                           "Recent_FREETEXT", "Recent_DIALOG"}));
    KXRecentData::saveRecentData(recentPackagePick(1, 1), "FG");
    KXRecentData::saveRecentData(recentEffectPick("snow", "snow"), "EFFECT");
    Settings::clearDefaults();
    // Sections built afterwards read both lists as empty.
    EXPECT_EQ(KXRecentData(QStringLiteral("FG")).resourcesCount(), 0);
    EXPECT_EQ(KXRecentData(QStringLiteral("EFFECT")).resourcesCount(), 0);
}
