// The comic document as a whole: the golden three-page document read and written back, every page
// and background form, hostile paths, and the comic-wide fields taken from the draft record.
#include "DocumentFixtures.h"

#include "document/KXComicDocument.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

using DocumentFixtures::entityObject;

template <class T> int countOf(const KXComicPage& page) {
    int n = 0;
    for (const KXElementObject& e : page.entities)
        n += std::holds_alternative<T>(e) ? 1 : 0;
    return n;
}

TEST(ComicDocumentGolden, ReadsEveryKindAndWritesItBackUnchanged) {
    const QByteArray bytes = DocumentFixtures::goldenBytes("three_pages.json");
    const auto document = KXComicDocument::fromJson(bytes);
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->blocks.size(), 3);

    const KXComicPage& first = document->blocks.at(0);
    EXPECT_EQ(first.background.kind, KXPageBackground::Kind::Photo);
    EXPECT_FALSE(first.vertical);
    ASSERT_EQ(first.entities.size(), 3);
    EXPECT_TRUE(std::holds_alternative<KXEntityObject>(first.entities.at(0)));
    EXPECT_EQ(countOf<KXDialogObject>(first), 2);
    const auto& sheet = std::get<KXEntityObject>(first.entities.at(0));
    EXPECT_TRUE(sheet.playsAnimation());
    EXPECT_EQ(sheet.naturalSize(), QSizeF(64, 64)); // one cell of a 4 × 2 sheet
    ASSERT_TRUE(sheet.placement.tint.has_value());
    EXPECT_EQ(*sheet.placement.tint, KXDocumentColor(1, 0.5, 0));
    const auto& oldBubble = std::get<KXDialogObject>(first.entities.at(1));
    EXPECT_TRUE(oldBubble.version().isEmpty());
    EXPECT_FALSE(oldBubble.pageUnits);
    const auto& textBox = std::get<KXDialogObject>(first.entities.at(2));
    EXPECT_TRUE(textBox.isFreeSize());
    EXPECT_EQ(textBox.version(), QStringLiteral("1_iOS"));
    EXPECT_EQ(textBox.textColor, KXDocumentColor(1, 0, 0));

    const KXComicPage& second = document->blocks.at(1);
    EXPECT_TRUE(second.vertical);
    EXPECT_EQ(second.background.kind, KXPageBackground::Kind::Library);
    ASSERT_TRUE(second.foreground.has_value());
    ASSERT_TRUE(second.specialEffect.has_value());
    EXPECT_EQ(second.specialEffect->name, QStringLiteral("snow"));
    ASSERT_EQ(countOf<KXGroupObject>(second), 1);
    EXPECT_EQ(std::get<KXGroupObject>(second.entities.at(0)).children.size(), 2);
    const auto& classic = std::get<KXCharacterModel>(second.entities.at(1));
    EXPECT_FALSE(classic.isSPDIY);
    EXPECT_EQ(classic.entities.keys(), QStringList({"bodies", "hairs_front"}));
    EXPECT_EQ(classic.originalEntities.keys(), QStringList({"hairs_front"}));

    const KXComicPage& third = document->blocks.at(2);
    EXPECT_EQ(third.background.kind, KXPageBackground::Kind::Colour);
    EXPECT_EQ(third.background.colour, KXDocumentColor(0.25, 0.5, 1));
    const auto& beauty = std::get<KXCharacterModel>(third.entities.at(0));
    EXPECT_TRUE(beauty.isSPDIY);
    EXPECT_EQ(beauty.direction, 3);
    EXPECT_EQ(beauty.placement.flipped, -1); // the stored mirror, not mirrored again
    EXPECT_EQ(second.materialResIds(), QList<qint64>({1101, 2401}));

    // Structurally the same object, and the same bytes when written again.
    EXPECT_EQ(document->toJson(), QJsonDocument::fromJson(bytes).object());
    const QByteArray written = document->serialize();
    const auto again = KXComicDocument::fromJson(written);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->serialize(), written);
}

// Element objects whose paths would leave the material folders are not read; the rest of the page
// is.
TEST(ComicDocumentPaths, HostilePathsAreRefusedAndTheRestOfThePageStays) {
    const QList<QJsonValue> hostile{"../secret.png", "/etc/passwd",   "props/../../x.png",
                                    "props//x.png",  ".hidden/x.png", "props/.x.png",
                                    "props\\x.png",  "C:/x.png",      "http://evil/x.png",
                                    "props/x\n.png", QJsonValue(12),  QString(2000, 'a')};
    for (const QJsonValue& path : hostile) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact).toStdString());
        QJsonObject entity = entityObject("props/ok.png");
        entity.insert("fullpath", path);
        EXPECT_FALSE(KXElementObjects::read(entity).has_value());
        QJsonObject dialog = entity;
        dialog.insert("type", "dialog");
        EXPECT_FALSE(KXElementObjects::read(dialog).has_value());

        const QJsonObject pageObject{
            {"type", "strip"},
            {"block_filename", path},
            {"bg", QJsonObject{{"code", "c"}, {"data", ""}, {"db_id", 1}, {"res_id", 1}, {"fullpath", path}}},
            {"effect",
             QJsonObject{{"code", "c"}, {"data", ""}, {"db_id", 1}, {"res_id", 1}, {"fullpath", path}}},
            {"special_effect", QJsonObject{{"type", "rain"}, {"particle", path}}},
            {"entities",
             QJsonArray{entity, entityObject("props/kept.png"),
                        QJsonObject{{"type", "group"},
                                    {"children", QJsonArray{entity, entityObject("props/member.png")}}},
                        QJsonObject{{"type", "group"}, {"children", QJsonArray{entity}}}}},
        };
        const KXComicPage page = KXComicPage::fromJson(pageObject);
        EXPECT_FALSE(page.blockFilename.has_value());
        EXPECT_FALSE(page.foreground.has_value());
        EXPECT_EQ(page.background.kind, KXPageBackground::Kind::Colour);
        EXPECT_EQ(page.background.colour, KXDocumentColor::white());
        ASSERT_EQ(page.entities.size(), 2); // the plain element and the group with its safe member
        const auto& group = std::get<KXGroupObject>(page.entities.at(1));
        ASSERT_EQ(group.children.size(), 1);
        EXPECT_EQ(group.children.at(0).record.value("filename").toString(),
                  QStringLiteral("props/member.png"));
    }
}

TEST(ComicDocumentPaths, PhotoBackgroundsAreFetchedByNameUnderTheConfiguredBase) {
    const QString name = "bg_0123456789abcdef0123456789abcdef.jpg";
    const QString base = "http://127.0.0.1:9999/files/";
    struct Case {
        const char* fullpath;
        bool accepted;
    };
    const QList<Case> cases{
        {"http://127.0.0.1:8090/files/app/comics/bgs/bg_0123456789abcdef0123456789abcdef.jpg", true},
        {"https://elsewhere.example/steal/bg_0123456789abcdef0123456789abcdef.jpg", true},
        {"http://h/app/comics/bgs/bg_0123456789ABCDEF0123456789abcdef.jpg", false},
        {"http://h/app/comics/bgs/bg_0123.jpg", false},
        {"http://h/app/comics/bgs/../../bg_0123456789abcdef0123456789abcdef.jpg/..", false},
        {"http://h/app/comics/bgs/photo.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullpath);
        const KXPageBackground bg = KXPageBackground::fromJson(
            QJsonObject{{"is_camera", true}, {"fullpath", c.fullpath}, {"colormatrix_r", 0.5}});
        if (c.accepted) {
            ASSERT_EQ(bg.kind, KXPageBackground::Kind::Photo);
            EXPECT_EQ(bg.photoURL(base), base + "app/comics/bgs/" + name);
        } else {
            EXPECT_EQ(bg.kind, KXPageBackground::Kind::Colour);
            EXPECT_EQ(bg.colour, KXDocumentColor::white());
            EXPECT_TRUE(bg.photoURL(base).isEmpty());
        }
    }
    const KXPageBackground made = KXPageBackground::photo(name, base, 4);
    EXPECT_EQ(made.photoFullpath, base + "app/comics/bgs/" + name);
    const QJsonObject written = made.toJson(400);
    EXPECT_EQ(written.value("id").toString(), QStringLiteral("block4bg"));
    EXPECT_EQ(written.value("path").toString(), QStringLiteral("app/comics/bgs"));
    EXPECT_TRUE(written.value("is_camera").toBool());
}

TEST(ComicDocumentPages, BackgroundFormsAreReadInTheirOrder) {
    struct Case {
        const char* name;
        QJsonObject object;
        KXPageBackground::Kind kind;
        KXDocumentColor colour;
    };
    const QJsonObject library{
        {"code", "c"}, {"data", ""}, {"db_id", 5}, {"res_id", 6}, {"fullpath", "bg/a.jpg"}};
    QJsonObject libraryWithColour = library;
    libraryWithColour.insert("colormatrix_r", 0.5);
    const QList<Case> cases{
        {"a library picture", library, KXPageBackground::Kind::Library, KXDocumentColor::white()},
        {"a library picture wins over a colour", libraryWithColour, KXPageBackground::Kind::Library,
         KXDocumentColor::white()},
        {"a colour", QJsonObject{{"colormatrix_r", 0.5}, {"colormatrix_g", 0.25}, {"colormatrix_b", 0}},
         KXPageBackground::Kind::Colour, KXDocumentColor(0.5, 0.25, 0)},
        {"white as the older writer stored it (255 ÷ 254) is held as 1",
         QJsonObject{{"colormatrix_r", 1.0039370059967041},
                     {"colormatrix_g", 1.0039370059967041},
                     {"colormatrix_b", 1.0039370059967041}},
         KXPageBackground::Kind::Colour, KXDocumentColor::white()},
        {"components below 0 are held as 0",
         QJsonObject{{"colormatrix_r", -0.5}, {"colormatrix_g", 2}, {"colormatrix_b", "0.5"}},
         KXPageBackground::Kind::Colour, KXDocumentColor(0, 1, 0.5)},
        {"a library picture missing a key, no colour: white",
         QJsonObject{{"code", "c"}, {"fullpath", "bg/a.jpg"}}, KXPageBackground::Kind::Colour,
         KXDocumentColor::white()},
        {"nothing at all: white", QJsonObject{}, KXPageBackground::Kind::Colour, KXDocumentColor::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KXPageBackground bg = KXPageBackground::fromJson(c.object);
        EXPECT_EQ(bg.kind, c.kind);
        if (c.kind == KXPageBackground::Kind::Colour)
            EXPECT_EQ(bg.colour, c.colour);
        // Whatever was read writes the same object again.
        EXPECT_EQ(KXPageBackground::fromJson(bg.toJson(400)).toJson(400), bg.toJson(400));
    }
}

TEST(ComicDocumentPages, HeightSpecialEffectAndOtherPageKinds) {
    const QList<QPair<QJsonValue, bool>> heights{{800, true},  {"800", true},         {400, false},
                                                 {801, false}, {QJsonValue(), false}, {799.5, false}};
    for (const auto& [height, vertical] : heights) {
        QJsonObject object{{"bg", QJsonObject{}}};
        if (!height.isNull())
            object.insert("block_height", height);
        const KXComicPage page = KXComicPage::fromJson(object);
        EXPECT_EQ(page.vertical, vertical);
        EXPECT_EQ(page.toJson().value("block_height").toInt(), vertical ? 800 : 400);
    }

    const KXComicPage withEffect = KXComicPage::fromJson(
        QJsonObject{{"special_effect", QJsonObject{{"type", "fire"}, {"particle", "fireball.png"}}}});
    ASSERT_TRUE(withEffect.specialEffect.has_value());
    EXPECT_EQ(withEffect.specialEffect->name, QStringLiteral("fireball"));
    EXPECT_EQ(withEffect.toJson().value("special_effect").toObject().value("particle").toString(),
              QStringLiteral("fireball.png"));
    EXPECT_FALSE(withEffect.toJson().contains("effect"));

    // A page kind the editor does not draw is kept whole; only its number follows the list.
    const QJsonObject textPage{
        {"type", "text"}, {"order", 3}, {"text", "Chapter 2"}, {"style", QJsonObject{{"a", 1}}}};
    KXComicDocument document;
    document.blocks = {KXComicPage::fromJson(textPage), KXComicDocument::newPage(9)};
    document.renumber();
    const QJsonArray blocks = document.toJson().value("blocks").toArray();
    QJsonObject expected = textPage;
    expected.insert("order", 0);
    EXPECT_EQ(blocks.at(0).toObject(), expected);
    EXPECT_EQ(blocks.at(1).toObject().value("order").toInt(), 1);
}

TEST(ComicDocumentPages, UnknownElementsAreSkippedAndOrderIsKept) {
    const QJsonObject page{
        {"entities", QJsonArray{entityObject("a.png"), QJsonObject{{"type", "sound"}}, 42,
                                QJsonObject{{"type", "character"}}, entityObject("b.png")}},
    };
    const KXComicPage read = KXComicPage::fromJson(page);
    ASSERT_EQ(read.entities.size(), 3);
    EXPECT_EQ(std::get<KXEntityObject>(read.entities.at(0)).record.value("filename").toString(),
              QStringLiteral("a.png"));
    EXPECT_TRUE(std::holds_alternative<KXCharacterModel>(read.entities.at(1)));
    EXPECT_EQ(std::get<KXEntityObject>(read.entities.at(2)).record.value("filename").toString(),
              QStringLiteral("b.png"));
}

TEST(ComicDocumentFields, ADocumentThatIsNotAnObjectIsRefused) {
    for (const QByteArray& bytes :
         {QByteArray("[1, 2]"), QByteArray("{\"blocks\": [}"), QByteArray(""), QByteArray("null")}) {
        QString error;
        EXPECT_FALSE(KXComicDocument::fromJson(bytes, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    const auto odd =
        KXComicDocument::fromJson(R"({"blocks": [1, {"bg": {}}], "title": 7, "font_size": "x"})");
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->blocks.size(), 1);
    EXPECT_TRUE(odd->title.isEmpty());
    EXPECT_EQ(odd->fontSize, QJsonValue(16));
}

class ComicDocumentRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        ASSERT_TRUE(coordinator->addStore(dir.filePath("KXModel.sqlite"), {}, &error));
        context = coordinator->mainContext();
        record = KXComic::insertInManagedObjectContext(context);
        ASSERT_TRUE(record);
    }
    QTemporaryDir dir;
    StoreCoordinatorPtr coordinator;
    ManagedObjectContextPtr context;
    std::shared_ptr<KXComic> record;
};

TEST_F(ComicDocumentRecord, ANewComicsFirstSaveTakesItsFieldsFromTheRecord) {
    KXComicDocument document = KXComicDocument::newComic();
    ASSERT_EQ(document.blocks.size(), 1);
    const QDateTime now = QDateTime::fromString("2026-12-24 18:30:05", "yyyy-MM-dd HH:mm:ss");
    record->setFont_face("standard");
    record->setAuthor_idValue(1001);
    document.bgColor = "#ffffff";
    document.fillFromRecord(*record, QString(), now);
    const QJsonObject top = document.toJson();
    EXPECT_EQ(top.value("intro").toString(), QStringLiteral("This comic is about ..."));
    EXPECT_EQ(top.value("font_size").toInt(), 16);
    EXPECT_EQ(top.value("block_count").toInt(), 1);
    EXPECT_EQ(record->block_countValue(), 1);
    EXPECT_EQ(top.value("db_id").toInt(), 0);
    EXPECT_EQ(top.value("id").toInt(), 0);
    EXPECT_EQ(top.value("author_id").toInt(), 1001);
    EXPECT_EQ(top.value("author").toString(), QStringLiteral("Secret"));
    EXPECT_EQ(record->nickname(), QStringLiteral("Secret"));
    EXPECT_EQ(top.value("from").toString(), QStringLiteral("Outerspace"));
    EXPECT_EQ(top.value("created").toString(), QStringLiteral("2026-12-24 18:30:05"));
    EXPECT_EQ(top.value("last_updated").toString(), QStringLiteral("2026-12-24 18:30:05"));
    EXPECT_EQ(top.value("device").toString(), QStringLiteral("ios"));
    EXPECT_EQ(top.value("bg_color").toString(), QStringLiteral("#ffffff"));
    EXPECT_EQ(top.value("font").toString(), QStringLiteral("standard"));

    // The server's id, the author and the record's title and colour win once the record has them.
    record->setComic_idValue(5010);
    record->setNickname("小明");
    record->setTitle("Title from the record");
    document.title = "Title from the document";
    document.bgColor.clear();
    record->setBg_color("#fc6970");
    document.fillFromRecord(*record, "Shanghai", now);
    const QJsonObject again = document.toJson();
    EXPECT_EQ(again.value("db_id").toInt(), 5010);
    EXPECT_EQ(again.value("id").toInt(), 5010);
    EXPECT_EQ(again.value("author").toString(), QStringLiteral("小明"));
    EXPECT_EQ(again.value("from").toString(), QStringLiteral("Shanghai"));
    EXPECT_EQ(again.value("title").toString(), QStringLiteral("Title from the record"));
    EXPECT_EQ(again.value("bg_color").toString(), QStringLiteral("#fc6970"));
}

} // namespace
