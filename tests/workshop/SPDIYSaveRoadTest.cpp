// The beauty builder's save road against the test server (add, then update with the old thumbnail
// removed only once the server took it; the limit of ten), and the small rules of the beauty side:
// names cut by grapheme, the count text of the list, the sex numbers, the part bar's tab table.
#include "WorkshopServer.h"

#include "document/KXCharacterSex.h"
#include "store/JSCharacter.h"
#include "workshop/KXSPDIYCharactersViewController.h"
#include "workshop/KXSPDIYResBarView.h"
#include "workshop/KXSPDIYSaveRoad.h"

#include <QImage>
#include <QJsonDocument>

namespace {

// Fixture over the test server that gives each test a fixed beauty document, a 512 by 512
// screenshot, a save helper and a reader of the server's beauty rows for user 1001.
class SPDIYSaveRoadTest : public WorkshopTest::ServerFixture {
  protected:
    QJsonObject document() const {
        return QJsonObject{{"gender", "male"}, {"spdiy", true}, {"direction", 3}};
    }
    QImage shot() const {
        QImage image(512, 512, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }
    // Runs one save and waits for its callback. The error is written only when a pointer is
    // passed, and a timeout leaves the outcome at Failed.
    KXSPDIYSaveRoad::Outcome save(KXSPDIYSaveRoad& road, const QString& name, qint64 gender,
                                  std::optional<KXError>* error = nullptr) {
        int calls = 0;
        KXSPDIYSaveRoad::Outcome outcome = KXSPDIYSaveRoad::Outcome::Failed;
        road.save(document(), shot(), name, gender,
                  [&](KXSPDIYSaveRoad::Outcome o, std::optional<KXError> e) {
                      ++calls;
                      outcome = o;
                      if (error)
                          *error = e;
                  });
        EXPECT_TRUE(waitFor([&calls] { return calls > 0; }));
        return outcome;
    }
    // These checks read the server's state rather than local rows, filtered to user 1001.
    QList<QJsonObject> beautyRows() const {
        return server.state().find(
            "beauty_characters", [](const QJsonObject& r) { return r.value("user_id").toInteger() == 1001; });
    }
};

// The first save sends character_id 0 and adds a row. The road then holds the server's id, and
// later saves send that id, which updates the same row.
TEST_F(SPDIYSaveRoadTest, ASaveAddsTheCharacterAndTheNextOneUpdatesIt) {
    KXSPDIYSaveRoad road;
    ASSERT_EQ(save(road, QStringLiteral("阿美"), 1), KXSPDIYSaveRoad::Outcome::Saved);
    EXPECT_EQ(bodyKeys("Spdiy", "character_edit"),
              (QStringList{"character_id", "name", "sex", "json_data", "title_thumb"}));
    EXPECT_EQ(server.lastRequest("Spdiy", "character_edit")->formValue("character_id"), QStringLiteral("0"));
    EXPECT_EQ(server.lastRequest("Spdiy", "character_edit")->formValue("sex"), QStringLiteral("1"));
    // A successful save leaves the road with a character that carries the id the server gave.
    ASSERT_TRUE(road.character() && road.character()->character_id);
    const qint64 id = *road.character()->character_id;
    const QString firstThumb = road.thumbKey();
    EXPECT_TRUE(road.jsonKey().startsWith(QStringLiteral("app/characters/jsons/character_1001_")));
    EXPECT_TRUE(firstThumb.startsWith(QStringLiteral("app/characters/titles/character_1001_")));
    EXPECT_TRUE(firstThumb.endsWith(QStringLiteral(".png")));
    const auto thumb = server.userFile(firstThumb);
    ASSERT_TRUE(thumb);
    EXPECT_TRUE(thumb->startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage::fromData(*thumb).size(), QSize(512, 512));
    EXPECT_EQ(QJsonDocument::fromJson(*server.userFile(road.jsonKey())).object(), document());
    // The user already had two rows, and this save adds the third.
    EXPECT_EQ(beautyRows().size(), 3);

    // A refused update keeps the old thumbnail in the cloud.
    server.setOverride("Spdiy", "character_edit", TestReply::error("error_900", "busy"), 1);
    std::optional<KXError> error;
    EXPECT_EQ(save(road, QStringLiteral("阿美"), 1, &error), KXSPDIYSaveRoad::Outcome::Failed);
    ASSERT_TRUE(error);
    // This gives any delete time to arrive; the first thumbnail must still be in the cloud.
    TestSupport::settle(100);
    EXPECT_TRUE(server.userFile(firstThumb));

    // The new name updates the same row, so the count stays at three.
    ASSERT_EQ(save(road, QStringLiteral("阿美二"), 1), KXSPDIYSaveRoad::Outcome::Saved);
    EXPECT_EQ(server.lastRequest("Spdiy", "character_edit")->formValue("character_id"), QString::number(id));
    EXPECT_EQ(beautyRows().size(), 3);
    EXPECT_EQ(server.state().row("beauty_characters", id)->value("name").toString(),
              QStringLiteral("阿美二"));
    // The thumbnail of the failed save was never registered; the first one goes once the update is in.
    EXPECT_TRUE(waitFor([this, firstThumb] { return !server.userFile(firstThumb); }));
}

// Eight fresh roads bring user 1001 from two rows to ten, and the eleventh save is refused with
// the count left at ten.
TEST_F(SPDIYSaveRoadTest, TheServerKeepsAtMostTenBeautyCharacters) {
    for (int i = 0; i < 8; ++i) {
        KXSPDIYSaveRoad road;
        ASSERT_EQ(save(road, QStringLiteral("b%1").arg(i), 0), KXSPDIYSaveRoad::Outcome::Saved) << i;
    }
    KXSPDIYSaveRoad road;
    EXPECT_EQ(save(road, QStringLiteral("eleventh"), 0), KXSPDIYSaveRoad::Outcome::Failed);
    EXPECT_EQ(beautyRows().size(), 10);
    // Never accepted, so the next save adds again rather than updating an id the server never gave.
    ASSERT_TRUE(road.character());
    // With no id, the road still holds its character for the next attempt.
    EXPECT_FALSE(road.character()->character_id);
}

// Names are trimmed and cut after ten graphemes, and cut reports whether anything was dropped. A
// grapheme of several code points counts as one, so nine letters plus the family make exactly ten.
TEST(SPDIYNameTest, NamesAreTrimmedAndCutByGraphemeToTen) {
    const QString family = QStringLiteral("👨‍👩‍👧"); // one grapheme of several code points
    const QString accented = QStringLiteral("e\u0301");          // e and a combining accent
    struct Case {
        QString typed;
        QString expected;
        bool cut;
    };
    const QList<Case> cases{
        {QStringLiteral("  Anna \n"), QStringLiteral("Anna"), false},
        {QStringLiteral("abcdefghijkl"), QStringLiteral("abcdefghij"), true},
        {QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij"), false},
        {QStringLiteral("123456789") + family, QStringLiteral("123456789") + family, false},
        {QStringLiteral("123456789") + family + QStringLiteral("x"), QStringLiteral("123456789") + family,
         true},
        {accented.repeated(11), accented.repeated(10), true},
        {QStringLiteral(" \t "), QString(), false},
    };
    for (const Case& c : cases) {
        bool cut = false;
        EXPECT_EQ(KXSPDIYSaveRoad::cleanedName(c.typed, &cut), c.expected) << c.typed.toStdString();
        EXPECT_EQ(cut, c.cut) << c.typed.toStdString();
    }
}

// countsFrom takes the total from after the slash and the current count from the listed rows, not
// from the text. For example, "10/10" with nine listed gives 10 and 9.
TEST(SPDIYCountTest, TheCountTextGivesTheLimit) {
    using Counts = KXSPDIYCharactersViewController::Counts;
    struct Case {
        const char* text;
        qsizetype listed;
        Counts previous;
        Counts expected;
    };
    // A total that is zero or does not parse falls back to 10. Text without a slash keeps the
    // previous counts, so "7" keeps {10, 3} and the empty text keeps the default {0, 0}.
    const QList<Case> cases{
        {"3/10", 3, {}, {10, 3}},   {"10/10", 10, {}, {10, 10}}, {"10/10", 9, {}, {10, 9}},
        {"0/0", 2, {}, {10, 2}},    {"a/b", 4, {}, {10, 4}},     {"5/20", 5, {}, {20, 5}},
        {"7", 7, {10, 3}, {10, 3}}, {"", 0, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Counts counts =
            KXSPDIYCharactersViewController::countsFrom(QString::fromLatin1(c.text), c.listed, c.previous);
        EXPECT_EQ(counts.total, c.expected.total) << c.text;
        EXPECT_EQ(counts.current, c.expected.current) << c.text;
    }
}

// Four numbering schemes map to one letter per sex, and each scheme maps back to the same letter.
TEST(CharacterSexTest, OneTableForClassicBeautyAndTheShop) {
    struct Case {
        const char* letter;
        int classic;  // classic actions: 1 female
        int beauty;   // beauty actions: 1 man
        int shop;     // the shop's opener: 2 man, 1 lady
        int shopList; // the shop's lists: 1 man, 0 lady
    };
    for (const Case& c : {Case{"m", 0, 1, 2, 1}, Case{"f", 1, 0, 1, 0}}) {
        const QString letter = QString::fromLatin1(c.letter);
        EXPECT_EQ(KXCharacterSex::classicServerSex(letter), c.classic) << c.letter;
        EXPECT_EQ(KXCharacterSex::beautyGender(letter), c.beauty) << c.letter;
        EXPECT_EQ(KXCharacterSex::beautyShopSex(c.beauty), c.shop) << c.letter;
        EXPECT_EQ(KXCharacterSex::beautyShopServerSex(c.shop), c.shopList) << c.letter;
        EXPECT_EQ(KXCharacterSex::letterOfBeautyGender(c.beauty), letter) << c.letter;
        EXPECT_EQ(KXCharacterSex::letterOfClassicSex(c.classic), letter) << c.letter;
    }
    // Saved beauty characters with any sex other than 1 are ladies; the shop lists all for others.
    EXPECT_EQ(KXCharacterSex::beautyGenderOfSex(2), 0);
    EXPECT_EQ(KXCharacterSex::beautyShopServerSex(0), 2);
    // A classic sex other than 0 or 1 has no letter, while an empty letter defaults to "f".
    EXPECT_EQ(KXCharacterSex::letterOfClassicSex(2), QString());
    EXPECT_EQ(KXCharacterSex::letterOf(QString()), QStringLiteral("f"));
}

// Tabs 0 to 4 map to categories 4, 1, 3, 2 and 4, and any tab outside that range maps to 4. At
// width 80, the tab row is 92 high and the strip row is 70.
TEST(SPDIYResBarTest, TabsMapToCategoriesAndRowsFollowTheWidth) {
    const QList<QPair<int, qint64>> tabs{{0, 4}, {1, 1}, {2, 3}, {3, 2}, {4, 4}, {-1, 4}, {7, 4}};
    for (const auto& [tab, category] : tabs)
        EXPECT_EQ(KXSPDIYResBarView::categoryForTab(tab), category) << tab;
    EXPECT_EQ(KXSPDIYResBarView::titleForTab(5), QString());
    EXPECT_EQ(KXSPDIYResBarView::tabRowHeight(80), 92);
    EXPECT_EQ(KXSPDIYResBarView::stripRowHeight(80), 70);
    KXSPDIYResBarView bar;
    EXPECT_EQ(bar.selectedCategoryIndex(), 4);
    bar.setSelectedCategoryIndex(2);
    // The setter takes a tab and the getter returns that tab's category: tab 2 reads as 3, and the
    // default reads as 4, like tab 0.
    EXPECT_EQ(bar.selectedCategoryIndex(), 3);
}

} // namespace
