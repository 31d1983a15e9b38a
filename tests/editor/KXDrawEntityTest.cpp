// Elements, bubbles, groups and characters on their own (page 320 points wide, F = 0.5): outline and
// knobs, the scale rules, mirroring, drags kept on the page, and their document forms.
#include "CanvasFixture.h"

#include "document/KXPageUnits.h"
#include "editor/KXCharacterEntity.h"
#include "scene/SceneAction.h"

#include <cmath>

using namespace CanvasTest;

namespace {

class Elements : public CanvasFixture {
  protected:
    // The page size given to each element is the canvas's default page, 320 × 200 points.
    const QSizeF page{320, 200};
};

// Half the diagonal of an element's frame in points: picture pixels times 0.5, plus 8 points of
// outline margin on each axis. For 100 × 50 it is hypot(29, 16.5) ≈ 33.37.
double halfDiagonal(double w, double h) {
    return std::hypot((0.5 * w + 8) / 2, (0.5 * h + 8) / 2);
}

} // namespace

TEST_F(Elements, OutlineAndSpinnerOfAPlainElement) {
    addLocalPicture("props/a.png", {100, 50}, Qt::red);
    const auto e = KXDrawEntity::initWithData(propRecord("props/a.png", 100, 50, 1), page);
    EXPECT_FALSE(e->isPictureMissing());
    // The initial outline size stays in picture pixels; the 0.5 scale turns it into points.
    EXPECT_EQ(e->initialOutlineSize(), QSizeF(100, 50));
    EXPECT_DOUBLE_EQ(e->getScale(), 0.5);
    e->setIsSelected(true);
    const QRectF outline = e->selectedOutline()->path().boundingRect();
    // The outline is the picture's 50 × 25 points plus 8 on each axis.
    EXPECT_EQ(outline.size(), QSizeF(58, 33));
    // The spinner sits 2 points inside the outline's corner at (29, −16.5).
    EXPECT_NEAR(e->scaleKnob()->position().x(), 27, 1e-5);
    EXPECT_NEAR(e->scaleKnob()->position().y(), -14.5, 1e-5);
    EXPECT_FALSE(e->deleteKnob()->parent()); // plain elements have only the spinner
    // The spinner's current turn is read so the next update's step can be measured.
    const double turn = e->scaleKnob()->zRotation();
    e->update();
    EXPECT_NEAR(e->scaleKnob()->zRotation(), turn + 0.1, 1e-12); // it spins while selected
    e->setIsSelected(false);
    EXPECT_FALSE(e->scaleKnob()->parent());
    EXPECT_FALSE(e->selectedOutline()->parent());
}

TEST_F(Elements, ScaleLimitsOfTheSpinnerAndThePinch) {
    const auto e = KXDrawEntity::initWithData(propRecord("props/a.png", 100, 50, 1), page);
    const double d0 = halfDiagonal(100, 50);
    // Each case names a knob or pinch action and the actual scale it should produce.
    struct Case {
        const char* name;
        std::function<void()> act;
        double scale;
    };
    // The finger's distance from the centre is held between 25 and 400 points: at 10 points the
    // scale is 25 / d0, and a pinch ratio of ±100 hits 400 / d0 or 25 / d0.
    const Case cases[] = {
        {"spinner near the centre",
         [&] {
             e->scaleKnob()->setLastTouchPoint({10, 0});
             e->onBRScaleMove();
         },
         25 / d0},
        {"spinner at twice the corner",
         [&] {
             e->scaleKnob()->setLastTouchPoint({2 * d0, 0});
             e->onBRScaleMove();
         },
         2},
        {"pinch far out", [&] { e->handlePinchRatio(100); }, 400 / d0},
        {"pinch far in", [&] { e->handlePinchRatio(-100); }, 25 / d0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the changes before each case keeps the cases independent of one another's
        // scale.
        e->resetChanges();
        c.act();
        EXPECT_NEAR(e->getActualScale(), c.scale, 1e-6);
    }
}

TEST_F(Elements, MirroringSurvivesScalingAndFlipsBack) {
    const auto e = KXDrawEntity::initWithData(propRecord("props/a.png", 100, 50, 1), page);
    e->flip();
    EXPECT_EQ(e->flipState(), -1);
    e->setScale(2);
    // Mirroring lives on the inner content holder's x scale, so scaling the element to 2 leaves it
    // at −1.
    EXPECT_DOUBLE_EQ(e->contentHolder()->xScale(), -1);
    e->flip();
    EXPECT_EQ(e->flipState(), 1);
    EXPECT_DOUBLE_EQ(e->contentHolder()->xScale(), 1);
}

TEST_F(Elements, DocumentFormRoundTripsPlacementAndStoresWholeDegrees) {
    addLocalPicture("props/a.png", {100, 50}, Qt::red);
    const auto e = KXDrawEntity::initWithData(propRecord("props/a.png", 100, 50, 1), page);
    e->setPosition(123.5, -77.25);
    e->setScale(1.25);
    e->setRotation(0.5);
    e->flip();
    e->setZPosition(207);
    e->setColorize(KXDocumentColor(1, 0, 0));
    const QJsonObject object = e->toJSONData();
    const QJsonObject properties = object.value("properties").toObject();
    const QJsonObject origin = object.value("origin").toObject();
    EXPECT_EQ(object.value("type").toString(), "entity");
    // 0.5 radians is 28.6°. It is stored with its sign reversed and cut to whole degrees, as −28.
    EXPECT_EQ(properties.value("rotation").toInt(), -28);
    EXPECT_EQ(properties.value("flipped").toInt(), -1);
    EXPECT_EQ(properties.value("colormatrix_r").toDouble(), 1);
    EXPECT_EQ(origin.value("z").toInt(), 207);
    // The stored origin x is the point position over 0.5, minus 50 (half the picture's 100
    // pixels): 247 − 50 = 197.
    EXPECT_FLOAT_EQ(float(origin.value("x").toDouble()), float(123.5 / 0.5 - 50));

    const auto back = KXDrawEntity::fromJSONData(object, page);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position(), e->position());
    // Read back, the rotation is the stored 28 whole degrees, 0.4887 radians, not the original
    // 0.5.
    EXPECT_NEAR(back->getRotation(), 0.4887, 1e-4);
    EXPECT_NEAR(back->getActualScale(), 1.25, 1e-6);
    EXPECT_EQ(back->flipState(), -1);
    // Writing the restored element again gives exactly the same record.
    EXPECT_EQ(back->toJSONData(), object);

    // A record of another type yields no element.
    EXPECT_FALSE(KXDrawEntity::fromJSONData(QJsonObject{{"type", "dialog"}}, page));
}

TEST_F(Elements, AMissingPictureShowsAPlaceholderUntilItArrives) {
    const auto e = KXDrawEntity::initWithData(propRecord("props/late.png", 100, 50, 1), page);
    EXPECT_TRUE(e->isPictureMissing());
    // A missing picture is shown as a named placeholder box in the content holder.
    const SceneNodePtr box = e->contentHolder()->childNodeWithName(KXDrawEntity::kPlaceholderName);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->frame().size(), QSizeF(101, 51)); // the picture's size and the stroke
    e->reloadPicture();
    // Reloading before the file exists leaves the placeholder in place.
    EXPECT_TRUE(e->isPictureMissing());
    addLocalPicture("props/late.png", {100, 50}, Qt::red);
    e->reloadPicture();
    // Once the file exists, a reload replaces the placeholder with a sprite of the picture's size.
    EXPECT_FALSE(e->isPictureMissing());
    EXPECT_FALSE(e->contentHolder()->childNodeWithName(KXDrawEntity::kPlaceholderName));
    EXPECT_EQ(e->sprite()->size(), QSizeF(100, 50));
}

TEST_F(Elements, FreeSizeTextBoxesGrowWithTheirTextAndNeverShrinkBelowTheMinimum) {
    const auto box = KXDrawDialog::initWithData(
        bubbleRecord("bubbles/free.png", "adjustable|bounds[0,0,100,40]|semi", 5), page);
    // An "adjustable" bubble is a free-size text box: scalable, with its picture sprite hidden
    // behind its own background.
    ASSERT_TRUE(box->isFreeSize());
    EXPECT_TRUE(box->isScaleEnabled());
    EXPECT_TRUE(box->sprite()->isHidden());
    ASSERT_TRUE(box->dialogBG());
    const QRectF bg = box->dialogBG()->path().boundingRect();
    EXPECT_GE(bg.width(), 92);
    EXPECT_GE(bg.height(), 37);
    // With "semi" the background is white at alpha 204, about 0.8 opacity, with a black stroke 1.5
    // points wide.
    EXPECT_EQ(box->dialogBG()->fillColor(), QColor(255, 255, 255, 204));
    EXPECT_EQ(box->dialogBG()->strokeColor(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(box->dialogBG()->lineWidth(), 1.5);

    box->setSizeByBR({0, 0}); // dragged inwards
    // Dragging the corner inwards stops the text area's width at 90.
    EXPECT_DOUBLE_EQ(box->dialogRect().width(), 90);
    EXPECT_GE(box->dialogRect().height(), 35);
    const double oneLine = box->dialogRect().height();
    box->setText("A much longer text that has to wrap over several lines in a narrow box");
    // Longer text adds wrapped lines, so the box grows taller.
    EXPECT_GT(box->dialogRect().height(), oneLine);

    box->flip(); // a free-size box never mirrors
    EXPECT_EQ(box->flipState(), 1);
    const QJsonObject object = box->toJSONData();
    // Only free-size boxes are written with a version and showdialog 0.
    EXPECT_EQ(object.value("version").toString(), "1_iOS");
    EXPECT_EQ(object.value("showdialog").toInt(), 0);
}

TEST_F(Elements, PinnedCaptionsSitAtTheirEdgeAndDoNotMove) {
    struct Case {
        const char* edge;
        QPointF position;
    };
    // A 200 × 120 picture shows 100 × 60 points: half sizes 50 and 30.
    const Case cases[] = {{"left", {50, -100}},
                          {"right", {270, -100}},
                          {"top", {160, -30}},
                          {"bottom", {160, -170}},
                          {"buttom", {160, -170}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        const auto caption = KXDrawDialog::initWithData(
            bubbleRecord("bubbles/cap.png", QString("locked|bounds[10,10,180,100]|") + c.edge, 6), page);
        EXPECT_TRUE(caption->isLocked());
        // A locked caption cannot be moved.
        EXPECT_FALSE(caption->isMoveEnabled());
        EXPECT_EQ(caption->position(), c.position);
        // Pinned captions show their picture at half opacity.
        EXPECT_DOUBLE_EQ(caption->sprite()->alpha(), 0.5);
    }
    // Mirrored, a caption at the left edge goes to the right one.
    const auto left = KXDrawDialog::initWithData(
        bubbleRecord("bubbles/cap.png", "locked|bounds[10,10,180,100]|left", 6), page);
    left->flip();
    // Mirrored, the caption moves from the left edge to the right, at x = 320 − 50.
    EXPECT_EQ(left->position(), QPointF(270, -100));
}

TEST_F(Elements, OrdinaryBubblesMirrorTheirTextAreaAndWriteWrappedText) {
    const auto bubble = KXDrawDialog::initWithData(
        bubbleRecord("bubbles/b.png", "normal|bounds[20,20,100,80]|left", 7), page);
    EXPECT_FALSE(bubble->isFreeSize());
    EXPECT_FALSE(bubble->isScaleEnabled()); // "left" means nothing for an ordinary bubble
    EXPECT_TRUE(bubble->isMoveEnabled());
    // Text area centre: (20 + 50) × 0.5 − 50 = −15 across, −((20 + 40) × 0.5 − 30) = 0 down.
    EXPECT_EQ(bubble->dialogText()->position(), QPointF(-15, 0));
    bubble->flip();
    // Mirroring the bubble mirrors its text area's centre across the middle.
    EXPECT_EQ(bubble->dialogText()->position(), QPointF(15, 0));

    // Wrapped at a width that takes one word a line, the text is written with the break made
    // explicit; a break already there is not doubled.
    bubble->setText("Hello wonderful");
    // A paragraph width of five font sizes fits one word per line.
    bubble->dialogText()->setParagraphWidth(bubble->dialogText()->fontSize() * 5);
    const QString written = bubble->toJSONData().value("text").toString();
    EXPECT_EQ(written.count('\n'), 1);
    EXPECT_EQ(written.simplified(), "Hello wonderful");
    bubble->setText("Hello\nwonderful");
    // A break already in the text is kept as it is and not doubled.
    EXPECT_EQ(bubble->toJSONData().value("text").toString(), "Hello\nwonderful");
    bubble->setFontColor(Qt::red);
    // The font colour is written as a hex string.
    EXPECT_EQ(bubble->toJSONData().value("properties").toObject().value("color").toString(), "#ff0000");
    // Ordinary bubbles are written without a version.
    EXPECT_FALSE(bubble->toJSONData().contains("version"));
}

TEST_F(Elements, GroupFrameIsTheUnionOfThePictures) {
    const auto a = KXDrawEntity::initWithData(propRecord("props/a.png", 184, 40, 1), page); // 92 points
    const auto b = KXDrawEntity::initWithData(propRecord("props/b.png", 284, 40, 2), page); // 142 points
    a->setPosition(60, -50);                                                                // 14 … 106
    b->setPosition(135, -90);                                                               // 64 … 206
    a->setIsSelected(true); // an outline does not widen the frame
    const QRectF frame = KXDrawGroup::calculateEntitiesFrame({a, b});
    // Across, a covers 14 to 106 and b 64 to 206, so the union is 192 wide, centred at 110. Down,
    // a covers −60 to −40 and b −100 to −80, so it is 60 tall, centred at −70. The frame's x and y
    // are its centre.
    EXPECT_DOUBLE_EQ(frame.width(), 192);
    EXPECT_DOUBLE_EQ(frame.x(), 110);
    EXPECT_DOUBLE_EQ(frame.height(), 60);
    EXPECT_DOUBLE_EQ(frame.y(), -70);
    // An empty list of elements gives the frame (−1000, −1000, 0, 0).
    EXPECT_EQ(KXDrawGroup::calculateEntitiesFrame({}), QRectF(-1000, -1000, 0, 0));

    // Only plain elements join: a bubble among them is not written as a member.
    const auto bubble =
        KXDrawDialog::initWithData(bubbleRecord("bubbles/b.png", "normal|bounds[20,20,100,80]", 7), page);
    const auto group = KXDrawGroup::initWithChildren({a, bubble, b}, page);
    const QJsonArray children = group->toJSONData().value("children").toArray();
    // Of the three elements given, only the two plain ones are written as members.
    ASSERT_EQ(children.size(), 2);
    for (const QJsonValue& child : children)
        EXPECT_EQ(child.toObject().value("type").toString(), "entity");

    // Mirroring the group swaps its members' sides.
    const QPointF before = group->convertPointFromNode(QPointF(0, 0), group->members().first().get());
    group->flip();
    const QPointF after = group->convertPointFromNode(QPointF(0, 0), group->members().first().get());
    // The first member's x relative to the group changes sign when the group is flipped.
    EXPECT_DOUBLE_EQ(after.x(), -before.x());

    // The spinner scales the holder itself: 10 points from the centre gives 25 ÷ d0.
    group->scaleKnob()->setLastTouchPoint({10, 0});
    group->onBRScaleMove();
    // The group's half diagonal uses its 192 × 60-point frame directly, plus 8: hypot(100, 34).
    EXPECT_NEAR(group->getScale(), 25 / std::hypot((192 + 8) / 2.0, (60 + 8) / 2.0), 1e-9);
}

TEST_F(Elements, CharactersKeepTheirSizeMirrorAndStayOnThePage) {
    const QJsonObject classic{{"properties", QJsonObject{{"width", 512}, {"height", 512}}},
                              {"gender", "female"}};
    const auto c = KXCharacterEntity::initWithData(classic, page);
    EXPECT_FALSE(c->isSPDIY());
    // A classic character's outline size comes from the width and height in its properties.
    EXPECT_EQ(c->initialOutlineSize(), QSizeF(512, 512));
    c->setPosition(100, -100);
    c->flip();
    const QJsonObject object = c->toJSONData();
    EXPECT_EQ(object.value("type").toString(), "character");
    EXPECT_EQ(object.value("properties").toObject().value("flipped").toInt(), -1);
    const auto model = KXCharacterModel::fromJSONData(object);
    ASSERT_TRUE(model);
    // Rebuilt from its model, the character keeps its position and its mirroring.
    const auto back = KXCharacterEntity::fromModel(*model, page);
    EXPECT_EQ(back->flipState(), -1);
    EXPECT_EQ(back->position(), QPointF(100, -100));

    // A beauty character: 125 × 200 whatever its properties say, with its knobs inside the page.
    const QJsonObject beauty{{"spdiy", true}, {"properties", QJsonObject{{"width", 512}, {"height", 512}}}};
    const auto b = KXCharacterEntity::initWithData(beauty, page);
    EXPECT_TRUE(b->isSPDIY());
    // A beauty character's outline is 125 × 200 whatever size its properties give.
    EXPECT_EQ(b->initialOutlineSize(), QSizeF(125, 200));
    b->setPosition(2, -2); // the page's top-left corner
    b->setIsSelected(true);
    // Each of the four knobs stays at least 15 points inside every page edge, even at the corner.
    for (const auto& knob : {b->scaleKnob(), b->deleteKnob(), b->duplicateKnob(), b->directionKnob()}) {
        ASSERT_TRUE(knob->parent());
        const QPointF p = knob->position() + b->position();
        EXPECT_GE(p.x(), 15 - 1e-9);
        EXPECT_LE(p.x(), 320 - 15 + 1e-9);
        EXPECT_LE(p.y(), -15 + 1e-9);
        EXPECT_GE(p.y(), -200 + 15 - 1e-9);
    }
}

TEST_F(Elements, CharacterKnobsAskTheCanvasForTheirFunctions) {
    const QJsonObject beauty{{"spdiy", true}, {"properties", QJsonObject{{"width", 512}, {"height", 512}}}};
    const auto character = canvas->addCharacterEntityFromData(beauty);
    canvas->selectEntity(character);
    // Each knob acts on the press and release pair, asking the canvas for the matching function.
    character->onDuplicateDown();
    character->onDuplicateUp();
    character->onDeleteDown();
    character->onDeleteUp();
    EXPECT_EQ(recorder->calls.mid(recorder->calls.size() - 2),
              (QStringList{"knob:character-duplicate", "knob:character-remove"}));
    // The knob requests name the character they came from.
    EXPECT_EQ(recorder->knobEntity, character);
}

TEST_F(Elements, ABubblePictureThatArrivesLaterKeepsItsLook) {
    const auto caption = KXDrawDialog::initWithData(
        bubbleRecord("bubbles/late-cap.png", "locked|bounds[10,10,180,100]|top", 6), page);
    const auto box = KXDrawDialog::initWithData(
        bubbleRecord("bubbles/late-box.png", "adjustable|bounds[0,0,100,40]|opaque", 5), page);
    ASSERT_TRUE(caption->isPictureMissing());
    ASSERT_TRUE(box->isPictureMissing());
    addLocalPicture("bubbles/late-cap.png", {200, 120}, Qt::white);
    addLocalPicture("bubbles/late-box.png", {200, 120}, Qt::white);
    caption->reloadPicture();
    box->reloadPicture();
    EXPECT_FALSE(caption->isPictureMissing());
    EXPECT_DOUBLE_EQ(caption->sprite()->alpha(), 0.5); // a pinned caption stays half transparent
    // A free-size text box keeps its picture sprite hidden after the picture arrives.
    EXPECT_TRUE(box->sprite()->isHidden());            // a text box draws its own background
    // The arriving picture's sprite takes the box's initial outline size.
    EXPECT_EQ(box->sprite()->size(), box->initialOutlineSize());
}
