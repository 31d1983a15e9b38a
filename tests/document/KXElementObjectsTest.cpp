// Element objects against the scene: page units, stored rotation, each kind's anchor, bubbles of
// both versions, group sizes with and without the page-unit marker, and ungrouping.
#include "DocumentFixtures.h"

#include "document/KXComicPage.h"
#include "document/KXPageUnits.h"

#include <QJsonArray>
#include <cmath>

namespace {

using DocumentFixtures::entityObject;

constexpr double kPi = 3.14159265358979323846;

// Compares both coordinates; the default tolerance of 1e-3 allows for float storage in placements.
void expectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-3) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(PageUnits, StoredRotationIsWholeDegreesWithInvertedSign) {
    // Radians are turned into degrees, the sign is flipped and the result truncated toward zero:
    // 0.999 rad ≈ 57.24° gives −57 and 0.5 rad ≈ 28.65° gives −28, not −29; −π gives 180 and 2π
    // gives −360, so no wrapping is done.
    const QList<QPair<double, qint64>> cases{{kPi / 2, -90}, {0.999, -57}, {-0.999, 57},   {0.5, -28},
                                             {0, 0},         {-kPi, 180},  {2 * kPi, -360}};
    for (const auto& [radians, degrees] : cases)
        EXPECT_EQ(KXPageUnits::storedRotation(radians), degrees) << radians;
    // Reading back reverses the sign: −28 stored is 28° ≈ 0.48869 rad.
    EXPECT_NEAR(KXPageUnits::rotationFromStored(-28), 0.4887, 1e-4);
    EXPECT_FLOAT_EQ(KXPageUnits::rotationFromStored(-90), static_cast<float>(kPi / 2));
    EXPECT_EQ(KXPageUnits::storedRotation(KXPageUnits::rotationFromStored(-90)), -90);
    // A 320-point screen gives factor 0.5, consistent with the 640-point page at factor 1 used
    // later in this file.
    EXPECT_DOUBLE_EQ(KXPageUnits::unitFactor(320), 0.5);
}

TEST(ElementPlacement, AnElementKeepsItsCentreThroughTheDocument) {
    // 100 × 50 units on a page shown 320 points wide (F = 0.5), centred at scene (100, −60).
    KXEntityObject entity = *KXEntityObject::fromJson(entityObject("props/box.png", 100, 50));
    // The placement holds the top-left corner in page units with y pointing down, derived from the
    // scene centre and half the natural size.
    entity.setCentre(QPointF(100, -60), 0.5);
    EXPECT_FLOAT_EQ(entity.placement.x, 150); // 100 ÷ 0.5 − 50
    EXPECT_FLOAT_EQ(entity.placement.y, 95);  // 60 ÷ 0.5 − 25
    const auto back = KXEntityObject::fromJson(entity.toJson());
    ASSERT_TRUE(back.has_value());
    // Writing to JSON and reading back restores the centre exactly.
    expectNear(back->centre(0.5), QPointF(100, -60), 1e-9);
    // The same document shown on a wider screen puts the element at the same place of the page.
    expectNear(back->centre(1.0), QPointF(200, -120), 1e-9);

    // A quarter turn in radians is stored as −90 whole degrees and reads back as π/2.
    entity.placement.setRotationRadians(kPi / 2);
    EXPECT_EQ(entity.toJson().value("properties").toObject().value("rotation").toInt(), -90);
    EXPECT_FLOAT_EQ(KXEntityObject::fromJson(entity.toJson())->placement.rotationRadians(),
                    static_cast<float>(kPi / 2));
}

TEST(ElementPlacement, TintAndFlipAreWrittenAsTheDocumentHoldsThem) {
    KXEntityObject entity = *KXEntityObject::fromJson(entityObject("props/box.png"));
    QJsonObject properties = entity.toJson().value("properties").toObject();
    // An untinted element writes −1 in each colour-matrix channel, and flipped 1 means not
    // mirrored.
    for (const char* key : {"colormatrix_r", "colormatrix_g", "colormatrix_b"})
        EXPECT_EQ(properties.value(key), QJsonValue(-1));
    EXPECT_EQ(properties.value("flipped"), QJsonValue(1));

    // A red tint writes its channels as 1, 0, 0; flipped −1 marks a mirror image.
    entity.placement.tint = KXDocumentColor(1, 0, 0);
    entity.placement.flipped = -1;
    properties = entity.toJson().value("properties").toObject();
    EXPECT_EQ(properties.value("colormatrix_r"), QJsonValue(1));
    EXPECT_EQ(properties.value("colormatrix_g"), QJsonValue(0));
    EXPECT_EQ(properties.value("flipped"), QJsonValue(-1));

    // The original-part form writes "-1" as text; it reads as no tint as well.
    QJsonObject textual = entityObject("props/box.png");
    QJsonObject p = textual.value("properties").toObject();
    p.insert("colormatrix_r", "-1");
    p.insert("colormatrix_g", "-1");
    p.insert("colormatrix_b", "-1");
    textual.insert("properties", p);
    // All three channels given as the text "-1" must leave the tint empty.
    EXPECT_FALSE(KXEntityObject::fromJson(textual)->placement.tint.has_value());
}

TEST(ElementPlacement, ASpriteSheetKeepsItsSizeWhenReadAndWrittenAgain) {
    // A 64 × 32 frame whose data declares a 4 × 2 sheet of 8 frames.
    QJsonObject object = entityObject("props/sheet.png", 64, 32);
    object.insert("data", "animation[4,2]|");
    object.insert("animation", QJsonObject{{"is_animated", 1}, {"frames", 8}, {"fps", 12}});
    QJsonObject written = object;
    // Three read-write rounds check that the sheet width is not multiplied again on each pass.
    for (int round = 0; round < 3; ++round) {
        const auto entity = KXEntityObject::fromJson(written);
        ASSERT_TRUE(entity.has_value());
        // The record's bound_x holds the full sheet width, 64 × 4 columns = 256, while the natural
        // size stays one frame.
        EXPECT_EQ(entity->record.value("bound_x").toDouble(), 256);
        EXPECT_EQ(entity->naturalSize(), QSizeF(64, 32));
        written = entity->toJson();
        EXPECT_EQ(written.value("properties").toObject().value("width").toDouble(), 64);
        EXPECT_EQ(written.value("animation").toObject().value("is_animated").toInt(), 1);
    }
    // A sheet entry that does not hold two numbers leaves a still picture.
    for (const char* data :
         {"animation[4]|", "animation[a,b]|", "animation[0,2]|", "animation[4,2|", "x|animation[4,2]"}) {
        // Each of these entries is malformed or not first, so the element reads as a still picture
        // of its stated size.
        object.insert("data", data);
        const auto still = KXEntityObject::fromJson(object);
        EXPECT_FALSE(still->playsAnimation()) << data;
        EXPECT_EQ(still->naturalSize(), QSizeF(64, 32)) << data;
    }
}

// A 200 × 120 dialog with the given data string; extra keys replace the fixture's own.
KXDialogObject bubble(const char* data, const QJsonObject& extra = {}) {
    QJsonObject object = entityObject("dialogs/b.png", 200, 120);
    object.insert("type", "dialog");
    object.insert("data", data);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return *KXDialogObject::fromJson(object);
}

TEST(DialogObjects, KindsTextAreasAndTheirWrittenFields) {
    struct Case {
        const char* data;
        bool freeSize;
        bool locked;
        QRectF area;
        const char* adjustable;
        int showDialog;
    };
    // Data is kind|bounds[x,y,w,h]|style. Only adjustable bubbles with a semi or opaque style are
    // free-size and write showdialog 0; an unreadable number reads as 0, no bounds gives the whole
    // 200 × 120 picture, and three numbers give an empty area. The anchoring written is the kind.
    const QList<Case> cases{
        {"adjustable|bounds[0,0,100,40]|semi", true, false, QRectF(0, 0, 100, 40), "semi", 0},
        {"adjustable|bounds[0,0,100,40]|opaque", true, false, QRectF(0, 0, 100, 40), "opaque", 0},
        {"adjustable|bounds[10,20,100,40]", false, false, QRectF(10, 20, 100, 40), "", 1},
        {"locked|bounds[1,2,3,4]|buttom", false, true, QRectF(1, 2, 3, 4), "buttom", 1},
        {"round|bounds[1.5,2,x,4]|left", false, false, QRectF(1.5, 2, 0, 4), "left", 1},
        {"round|nothing", false, false, QRectF(0, 0, 200, 120), "", 1},
        {"round|bounds[1,2,3]", false, false, QRectF(), "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const KXDialogObject dialog = bubble(c.data);
        EXPECT_EQ(dialog.isFreeSize(), c.freeSize);
        EXPECT_EQ(dialog.isLocked(), c.locked);
        EXPECT_EQ(dialog.resourceTextArea(), c.area);
        const QJsonObject written = dialog.toJson();
        EXPECT_EQ(written.value("showdialog").toInt(), c.showDialog);
        EXPECT_EQ(written.value("properties").toObject().value("adjustable").toString(),
                  QString(c.adjustable));
        EXPECT_EQ(written.value("properties").toObject().value("anchoring").toString(),
                  QString(c.data).section('|', 0, 0));
        EXPECT_FALSE(written.value("properties").toObject().contains("colormatrix_r"));
    }
}

TEST(DialogObjects, AdjustableBubblesStoreTheirCentreAndOldOnesReadByTheOlderRule) {
    // Written now: the centre, with the version.
    KXDialogObject adjustable = bubble("adjustable|bounds[0,0,100,40]|semi");
    // An adjustable bubble writes its centre: 160 ÷ 0.5 = 320 and, with y negated, 100 ÷ 0.5 =
    // 200.
    adjustable.setCentre(QPointF(160, -100), 0.5);
    const QJsonObject written = adjustable.toJson();
    EXPECT_EQ(written.value("version").toString(), QStringLiteral("1_iOS"));
    EXPECT_EQ(written.value("origin").toObject().value("x").toDouble(), 320);
    EXPECT_EQ(written.value("origin").toObject().value("y").toDouble(), 200);
    // With the version present the two text-area arguments do not move the centre.
    expectNear(KXDialogObject::fromJson(written)->centre(0.5, 50, 50), QPointF(160, -100), 1e-9);

    // The same object without the version: the anchor moved by the text areas and 8 points.
    QJsonObject old = written;
    old.remove("version");
    const auto oldBubble = KXDialogObject::fromJson(old);
    EXPECT_TRUE(oldBubble->version().isEmpty());
    // x: (x + a ÷ 2F − r ÷ F + w ÷ 2) × F; y: −(y + 8 ÷ F + h ÷ 2) × F
    const QSizeF size = oldBubble->naturalSize();
    // With a = 50, r = 60 and F = 0.5: x = (320 + 50 − 120 + w ÷ 2) × 0.5 and the 8 points become
    // 16 page units.
    expectNear(oldBubble->centre(0.5, 50, 60), QPointF((320 + 50 / 1.0 - 60 / 0.5 + size.width() / 2) * 0.5,
                                                       -(200 + 16 + size.height() / 2) * 0.5));
    EXPECT_FALSE(oldBubble->toJson().contains("version")); // written back as it was read

    // Other kinds anchor at the picture's corner and never carry a version.
    KXDialogObject round = bubble("round|bounds[10,10,100,40]", QJsonObject{{"version", "1_iOS"}});
    round.setCentre(QPointF(160, -100), 0.5);
    EXPECT_FALSE(round.toJson().contains("version"));
    // Corner anchoring: 160 ÷ 0.5 less half the 200-unit width gives 220.
    EXPECT_FLOAT_EQ(round.placement.x, 320 - 100);
    expectNear(round.centre(0.5, 0, 0), QPointF(160, -100));
}

TEST(DialogObjects, TextColourFlipAndFontSize) {
    // A six-digit colour, with or without "#", is written lowercase with "#"; any other form,
    // including a short hex, a colour name or a number, becomes black.
    const QList<QPair<QJsonValue, QString>> colours{{"#ff0000", "#ff0000"},
                                                    {"FFFFFF", "#ffffff"},
                                                    {"#12ab", "#000000"},
                                                    {"red", "#000000"},
                                                    {7, "#000000"}};
    for (const auto& [stored, written] : colours) {
        QJsonObject properties{{"color", stored}};
        const KXDialogObject dialog =
            bubble("round|bounds[0,0,1,1]", QJsonObject{{"properties", properties}});
        EXPECT_EQ(dialog.toJson().value("properties").toObject().value("color").toString(), written);
    }
    const QJsonObject mirrored{{"properties", QJsonObject{{"flipped", -1}}}};
    // The mirror is kept for a round bubble but an adjustable one always writes 1.
    EXPECT_EQ(bubble("round|bounds[0,0,1,1]", mirrored).placement.flipped, -1);
    EXPECT_EQ(bubble("adjustable|bounds[0,0,1,1]|transparent", mirrored).placement.flipped, 1);

    // Font sizes: page units with the marker; points of the writing screen without it.
    const KXDialogObject marked =
        bubble("round|bounds[0,0,1,1]",
               QJsonObject{{"properties", QJsonObject{{"fontsize", 24}, {"units", "page"}}}});
    // With the "page" marker, 24 page units at factor 0.5 are 12 points; without it, the size
    // stays 12 points at any factor.
    EXPECT_DOUBLE_EQ(marked.fontSizeInPoints(0.5), 12);
    const KXDialogObject older =
        bubble("round|bounds[0,0,1,1]", QJsonObject{{"properties", QJsonObject{{"fontsize", 12}}}});
    EXPECT_DOUBLE_EQ(older.fontSizeInPoints(0.5), 12);
    EXPECT_DOUBLE_EQ(older.fontSizeInPoints(1.0), 12);
    // The marker is written back only if it was read.
    EXPECT_FALSE(older.toJson().value("properties").toObject().contains("units"));
    EXPECT_EQ(marked.toJson().value("properties").toObject().value("units").toString(),
              QStringLiteral("page"));
}

// A square entity whose origin is set directly before reading.
KXEntityObject member(double x, double y, double size = 100) {
    QJsonObject object = entityObject("props/m.png", size, size);
    object.insert("origin", QJsonObject{{"x", x}, {"y", y}, {"z", 0}});
    return *KXEntityObject::fromJson(object);
}

TEST(GroupObjects, MembersAreRelativeToTheCentreAndTheSizeIsInPageUnits) {
    // Two members whose centres are at scene (100, −100) and (300, −100) on a 320-point page (F 0.5).
    const double f = 0.5;
    KXEntityObject a = member(0, 0);
    a.setCentre(QPointF(100, -100), f);
    KXEntityObject b = member(0, 0);
    b.setCentre(QPointF(300, -100), f);
    // At factor 0.5 a group of 250 × 50 points is stored as 500 × 100 page units, marked as page
    // units.
    const KXGroupObject group = KXGroupObject::fromMembers({a, b}, QPointF(200, -100), QSizeF(250, 50), f);
    EXPECT_TRUE(group.pageUnits);
    EXPECT_FLOAT_EQ(group.width, 500);
    EXPECT_FLOAT_EQ(group.height, 100);
    // Member origins are offsets from the group centre in page units.
    EXPECT_FLOAT_EQ(group.children.at(0).placement.x, a.placement.x - 400);
    EXPECT_FLOAT_EQ(group.children.at(0).placement.y, a.placement.y - 200);
    expectNear(group.centre(f), QPointF(200, -100));
    // Member a sits 100 points left of the group centre, 200 − 100.
    expectNear(KXGroupObject::memberOffset(group.children.at(0), f), QPointF(-100, 0));

    const QJsonObject written = group.toJson();
    EXPECT_EQ(written.value("properties").toObject().value("units").toString(), QStringLiteral("page"));
    // Groups write no animation block.
    EXPECT_FALSE(written.contains("animation"));
    const auto back = KXGroupObject::fromJson(written);
    ASSERT_TRUE(back.has_value());
    // On a screen twice as wide the group keeps its place and size on the page.
    expectNear(back->centre(1.0), QPointF(400, -200));
    // On a screen of factor 1 the 500 × 100 page units become 500 × 100 points.
    EXPECT_EQ(back->sizeInPoints(1.0), QSizeF(500, 100));

    // A group written without the marker holds points of the screen it was written on.
    QJsonObject older = written;
    QJsonObject properties = older.value("properties").toObject();
    properties.remove("units");
    properties.insert("width", 250);
    properties.insert("height", 50);
    older.insert("properties", properties);
    QJsonObject origin = older.value("origin").toObject();
    origin.insert("x", 200 / f - 125); // cx ÷ F − width ÷ 2, the width in points
    origin.insert("y", 100 / f - 25);
    older.insert("origin", origin);
    const auto oldGroup = KXGroupObject::fromJson(older);
    // Without the marker the size is read as screen points, so it stays 250 × 50 and is not scaled
    // by the factor.
    EXPECT_FALSE(oldGroup->pageUnits);
    EXPECT_EQ(oldGroup->sizeInPoints(f), QSizeF(250, 50));
    expectNear(oldGroup->centre(f), QPointF(200, -100));
    // The marker is not added when writing a group that did not have it.
    EXPECT_FALSE(oldGroup->toJson().value("properties").toObject().contains("units"));
}

TEST(GroupObjects, OnlyPlainElementsAreMembers) {
    QJsonObject dialog = entityObject("dialogs/b.png");
    dialog.insert("type", "dialog");
    // Of entity, dialog, character, group and entity, only the two entities are kept.
    const QJsonObject object{
        {"type", "group"},
        {"children", QJsonArray{entityObject("props/a.png"), dialog, QJsonObject{{"type", "character"}},
                                QJsonObject{{"type", "group"}}, entityObject("props/b.png")}}};
    const auto group = KXGroupObject::fromJson(object);
    ASSERT_TRUE(group.has_value());
    ASSERT_EQ(group->children.size(), 2);
    for (const QJsonValue& child : group->toJson().value("children").toArray())
        EXPECT_EQ(child.toObject().value("type").toString(), QStringLiteral("entity"));
    // A group left with no plain members is not read at all.
    EXPECT_FALSE(KXGroupObject::fromJson(QJsonObject{{"type", "group"}, {"children", QJsonArray{dialog}}})
                     .has_value());
}

TEST(GroupObjects, UngroupingComposesTheGroupsTransformIntoEachMember) {
    const double f = 0.5;
    KXEntityObject left = member(0, 0);
    left.setCentre(QPointF(100, -100), f);
    // The left member carries its own turn of −10 stored degrees and scale 2; the right member is
    // mirrored.
    left.placement.rotation = -10;
    left.placement.scale = 2;
    KXEntityObject right = member(0, 0);
    right.setCentre(QPointF(300, -100), f);
    right.placement.flipped = -1;
    KXGroupObject group = KXGroupObject::fromMembers({left, right}, QPointF(200, -100), QSizeF(250, 50), f);

    struct Case {
        const char* name;
        qint64 rotation; // stored degrees of the group
        float scale;
        qint64 flipped;
        QPointF leftCentre, rightCentre;
        qint64 leftRotation, rightRotation;
        float leftScale;
        qint64 leftFlip, rightFlip;
    };
    // Doubling the scale doubles each ±100 offset from 200, giving 0 and 400, and the member scale
    // 2 becomes 4. A quarter turn adds −90 to each member's rotation (−10 − 90 = −100). A mirror
    // negates offsets and member rotations and multiplies the flips.
    const QList<Case> cases{
        {"as grouped", 0, 1, 1, {100, -100}, {300, -100}, -10, 0, 2, 1, -1},
        {"scaled twice", 0, 2, 1, {0, -100}, {400, -100}, -10, 0, 4, 1, -1},
        // −90 stored is a quarter turn counter-clockwise: the left member goes below the centre.
        {"a quarter turn", -90, 1, 1, {200, -200}, {200, 0}, -100, -90, 2, 1, -1},
        // Mirrored: the members swap sides and their own turn and mirror are mirrored.
        {"mirrored", 0, 1, -1, {300, -100}, {100, -100}, 10, 0, 2, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three group fields are set on every case, so no earlier case carries over into the
        // next.
        group.placement.rotation = c.rotation;
        group.placement.scale = c.scale;
        group.placement.flipped = c.flipped;
        const QList<KXEntityObject> members = group.ungroupedMembers(f);
        ASSERT_EQ(members.size(), 2);
        expectNear(members.at(0).centre(f), c.leftCentre);
        expectNear(members.at(1).centre(f), c.rightCentre);
        EXPECT_EQ(members.at(0).placement.rotation, c.leftRotation);
        EXPECT_EQ(members.at(1).placement.rotation, c.rightRotation);
        EXPECT_FLOAT_EQ(members.at(0).placement.scale, c.leftScale);
        EXPECT_EQ(members.at(0).placement.flipped, c.leftFlip);
        EXPECT_EQ(members.at(1).placement.flipped, c.rightFlip);
    }
}

TEST(CharacterPlacement, TheOriginIsTheCentreLess256UnitsWhateverTheScale) {
    KXCharacterModel character;
    character.placement.scale = 2;
    // The origin is the page centre less 256 on each axis, 320 − 256 = 64 and 200 − 256 = −56,
    // unaffected by scale 2; default_x equals x, and read back at factor 0.5 the centre is (160,
    // −100).
    character.setCentre(QPointF(320, -200), 1.0); // page point (320, 200) on a 640-point page
    const QJsonObject origin = character.toJSONData().value("origin").toObject();
    EXPECT_EQ(origin.value("x").toDouble(), 64);
    EXPECT_EQ(origin.value("y").toDouble(), -56);
    EXPECT_EQ(origin.value("default_x").toDouble(), 64);
    expectNear(KXCharacterModel::fromJSONData(character.toJSONData())->centre(0.5), QPointF(160, -100));
}

} // namespace
