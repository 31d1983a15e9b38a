// Characters and props picked from the panels onto a page, against the test server's demo data: a
// beauty character's selection outline and knobs lie around the drawn character, and a prop placed
// over a character stacks alike in the editor, in the page's thumbnail (the overview) and in the
// written page, whose list order is what the reader stacks by.
#include "EditorSessionFixture.h"

#include "document/KXElementObjects.h"
#include "editor/KXCharacterEntity.h"
#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXDrawSpriteButton.h"
#include "scene/SceneView.h"

using namespace EditorSessionTest;

namespace {

class PageElements : public EditorSession {
  protected:
    void SetUp() override {
        EditorSession::SetUp();
        KXLinks::server().qiniuPubilc = [this]() { return server.publicFilesBase(); };
        for (const char* kind : {"CHAR", "DIYCHAR", "PROP"})
            Preferences::standard().remove(QStringLiteral("Recent_%1").arg(QLatin1String(kind)));
        QDir(Settings::getResourcesCacheDirectory()).removeRecursively();
        QDir(Settings::getCharacterJsonsDirectory()).removeRecursively();
    }
    // A character of a section of the CHAR tab (1: beauty, 2: the user's own), on the page with
    // its pictures.
    std::shared_ptr<KXCharacterEntity> placeCharacter(DrawViewController* editor, int section) {
        const auto canvas = wizard(editor)->getBlockCanvas();
        const qsizetype before = canvas->allDrawEntities().size();
        tapTab(editor, 1);
        const auto source = sourceOf(editor, "CHAR");
        EXPECT_TRUE(runUntil(editor, [&] { return source->prepareDataComplete(); }));
        tapStrip(panelOf(editor), section);
        EXPECT_TRUE(
            runUntil(editor, [&] { return source->resourceArr().at(section)->resourcesCount() > 0; }));
        tapCell(panelOf(editor), 0);
        std::shared_ptr<KXCharacterEntity> character;
        EXPECT_TRUE(runUntil(editor, [&] {
            if (canvas->allDrawEntities().size() == before + 1)
                character = std::dynamic_pointer_cast<KXCharacterEntity>(canvas->allDrawEntities().last());
            return character && !character->isPictureMissing();
        }));
        panelOf(editor)->hide();
        return character;
    }
    // The first sticker of the summer stickers, which user 1001 owns.
    KXDrawEntityPtr placeProp(DrawViewController* editor) {
        const auto canvas = wizard(editor)->getBlockCanvas();
        const qsizetype before = canvas->allDrawEntities().size();
        tapTab(editor, 2);
        const auto source = sourceOf(editor, "PROP");
        EXPECT_TRUE(runUntil(editor, [&] { return source->prepareDataComplete(); }));
        const int section = sectionOfPackage(source, 201);
        EXPECT_GT(section, 0);
        tapStrip(panelOf(editor), section);
        EXPECT_TRUE(
            runUntil(editor, [&] { return source->resourceArr().at(section)->resourcesCount() > 0; }));
        tapCell(panelOf(editor), 0);
        EXPECT_TRUE(runUntil(editor, [&] { return canvas->allDrawEntities().size() == before + 1; }));
        const KXDrawEntityPtr prop = canvas->allDrawEntities().last();
        EXPECT_TRUE(runUntil(editor, [&] { return !prop->isPictureMissing() && prop->alpha() == 1; }));
        panelOf(editor)->hide();
        return prop;
    }
    // The element's frame in the page canvas's coordinates.
    static QRectF frameOf(const SceneNodePtr& node, const KXDrawBlockCanvasPtr& canvas) {
        const QRectF frame = node->calculateAccumulatedFrame();
        const QPointF a = canvas->convertPointFromNode(frame.topLeft(), node->parent());
        const QPointF b = canvas->convertPointFromNode(frame.bottomRight(), node->parent());
        return QRectF(a, b).normalized();
    }
    // Colours as close as drawing on two scales allows.
    static bool near(QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <
               40;
    }
    static QColor centreOf(const QImage& image) {
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
};

TEST_F(PageElements, TheOutlineAndKnobsOfABeautyCharacterLieAroundIt) {
    DrawViewController* editor = open();
    const auto canvas = wizard(editor)->getBlockCanvas();
    const auto character = placeCharacter(editor, 1);
    ASSERT_TRUE(character);
    ASSERT_TRUE(character->isSPDIY());
    runFor(editor, 400); // the fade-in
    tapOnScene(editor, character);
    ASSERT_EQ(canvas->currentDrawEntity(), character);
    const ShapeNodePtr outline = character->selectedOutline();
    ASSERT_TRUE(outline && outline->parent());

    // The drawn parts, and the outline with its knobs, in the character's own coordinates.
    const QRectF parts = character->contentHolder()->calculateAccumulatedFrame();
    const QRectF around = outline->frame();
    ASSERT_FALSE(parts.isEmpty());
    EXPECT_LT(QLineF(parts.center(), around.center()).length(), 3.0);
    EXPECT_TRUE(around.adjusted(-2, -2, 2, 2).contains(parts)) << "parts outside the outline";
    EXPECT_GT(parts.width() * parts.height(), 0.5 * around.width() * around.height()) << "parts fill it";
    for (const auto& knob : {character->scaleKnob(), character->directionKnob(), character->deleteKnob(),
                             character->duplicateKnob()}) {
        ASSERT_TRUE(knob && knob->parent());
        const QPointF at = knob->position();
        EXPECT_LT(std::min(std::abs(std::abs(at.x()) - around.width() / 2),
                           std::abs(std::abs(at.y()) - around.height() / 2)),
                  around.width() / 4)
            << "a knob at a corner of the outline";
        EXPECT_LT(std::abs(at.x()), around.width()) << "a knob beside the character";
    }
}

TEST_F(PageElements, APropOverACharacterStacksAlikeInTheEditorTheThumbnailAndTheWrittenPage) {
    DrawViewController* editor = open();
    const auto canvas = wizard(editor)->getBlockCanvas();
    const auto character = placeCharacter(editor, 2);
    ASSERT_TRUE(character);
    ASSERT_FALSE(character->isSPDIY());
    const KXDrawEntityPtr prop = placeProp(editor);
    ASSERT_TRUE(prop);
    const QRectF propFrame = frameOf(prop, canvas);
    ASSERT_TRUE(frameOf(character, canvas).contains(propFrame.center())) << "they overlap";
    // What the prop's own picture shows in its middle.
    const QImage sticker(QDir(Settings::getResourcesCacheDirectory()).filePath("atom_2010.png"));
    ASSERT_FALSE(sticker.isNull());
    const QColor propColour = centreOf(sticker);

    // The prop came last: on top on the screen and in the page's thumbnail, last in the page.
    SceneView* view = editor->skView();
    const auto onScreen = [&](const SceneNodePtr& node) {
        const QRectF frame = node->calculateAccumulatedFrame();
        const QPoint at =
            view->convertPointFromScene(node->parent()->convertPointToRoot(frame.center())).toPoint();
        return view->grab().toImage().pixelColor(at * view->devicePixelRatio());
    };
    EXPECT_TRUE(near(onScreen(prop), propColour)) << onScreen(prop).name().toStdString();
    // Both stand at the middle of the page, as the thumbnail shows it.
    const QImage thumbnail = canvas->renderThumbnail();
    const auto kinds = [&] {
        QStringList list;
        for (const QJsonValue& element : canvas->getEntitiesData())
            list.append(element.toObject().value("type").toString());
        return list;
    };
    EXPECT_EQ(kinds(), (QStringList{"character", "entity"}));
    EXPECT_TRUE(near(centreOf(thumbnail), propColour)) << centreOf(thumbnail).name().toStdString();

    // Selecting the character (a tap on the part of it farthest from the prop) brings it to the
    // front: the written page lists it last, as the reader stacks it.
    std::shared_ptr<KXPartEntity> far;
    for (const auto& part : character->parts())
        if (!far || QLineF(frameOf(part, canvas).center(), propFrame.center()).length() >
                        QLineF(frameOf(far, canvas).center(), propFrame.center()).length())
            far = part;
    ASSERT_TRUE(far);
    ASSERT_FALSE(propFrame.contains(frameOf(far, canvas).center()));
    tapOnScene(editor, far);
    ASSERT_EQ(canvas->currentDrawEntity(), character);
    EXPECT_FALSE(near(onScreen(prop), propColour));
    EXPECT_EQ(kinds(), (QStringList{"entity", "character"}));
}

} // namespace
