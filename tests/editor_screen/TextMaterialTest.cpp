// Words on a page from the TEXT tab, against the test server's demo catalogue: a bubble of a bought
// package (the cat bubbles, the free plain bubbles) and a free-size text box land on the page at a
// tap, the caption box of the function bar takes the line the user types, and the saved document
// holds the element with that text. Bubbles and text boxes are listed each under their own segment.
#include "EditorSessionFixture.h"

#include "document/KXElementObjects.h"
#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXDrawDialog.h"
#include "editor/KXDrawSettingsPopup.h"
#include "editor/KXDrawTopBar.h"
#include "editor_panels/KXMaterialActionPanel.h"
#include "editor_screen/KXDrawScene.h"

#include <QApplication>
#include <QPlainTextEdit>

using namespace EditorSessionTest;

namespace {

class TextMaterial : public EditorSession {
  protected:
    void SetUp() override {
        EditorSession::SetUp();
        KXLinks::server().qiniuPubilc = [this]() { return server.publicFilesBase(); };
        for (const char* kind : {"DIALOG", "FREETEXT"})
            Preferences::standard().remove(QStringLiteral("Recent_%1").arg(QLatin1String(kind)));
        QDir(Settings::getResourcesCacheDirectory()).removeRecursively();
    }
    void own(qint64 packageId) {
        server.state().insert("purchases",
                              QJsonObject{{"user_id", kUser}, {"kind", "cloud"}, {"package_id", packageId}});
    }
    // The TEXT tab, then a segment; waits for its sections.
    std::shared_ptr<KXMaterialDataSource> openText(DrawViewController* editor, const QString& kind) {
        tapTab(editor, 4);
        tapSegment(editor, kind);
        const auto source = sourceOf(editor, kind);
        EXPECT_TRUE(runUntil(editor, [&] { return source->prepareDataComplete(); }));
        return source;
    }
    static QList<qint64> packagesOf(const std::shared_ptr<KXMaterialDataSource>& source) {
        QList<qint64> ids;
        for (const auto& section : source->resourceArr())
            if (const auto cloud = std::dynamic_pointer_cast<KXCloudResData>(section))
                ids.append(cloud->packageID());
        return ids;
    }
    static QList<KXDrawDialogPtr> bubbles(const KXDrawBlockCanvasPtr& canvas) {
        QList<KXDrawDialogPtr> out;
        for (const auto& entity : canvas->allDrawEntities())
            if (auto dialog = std::dynamic_pointer_cast<KXDrawDialog>(entity))
                out.append(dialog);
        return out;
    }
};

TEST_F(TextMaterial, ABubbleOrTextBoxOfABoughtPackageTakesTheTypedLineIntoTheSavedDocument) {
    struct Case {
        const char* name;
        qint64 package;
        const char* kind;
        bool freeSize;
        const char* line;
    };
    const QList<Case> cases{
        {"the cat bubbles (30 coins)", 202, "DIALOG", false, "喵～早上好！"},
        {"the free plain bubbles", 207, "DIALOG", false, "Wait for me!"},
        {"the free text boxes", 208, "FREETEXT", true, "第二天早上"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own(c.package);
        DrawViewController* editor = open();
        const auto draft = editor->getComicModel();
        ASSERT_TRUE(draft);
        const auto canvas = wizard(editor)->getBlockCanvas();
        const auto source = openText(editor, QLatin1String(c.kind));
        const int section = sectionOfPackage(source, c.package);
        ASSERT_GT(section, 0) << "the package is listed";
        KXMaterialSelectPanel* panel = panelOf(editor);
        tapStrip(panel, section);
        ASSERT_TRUE(
            runUntil(editor, [&] { return source->resourceArr().at(section)->resourcesCount() > 0; }));
        tapCell(panel, 0);
        ASSERT_TRUE(runUntil(editor, [&] { return bubbles(canvas).size() == 1; }));
        const KXDrawDialogPtr bubble = bubbles(canvas).first();
        EXPECT_EQ(bubble->isFreeSize(), c.freeSize);
        EXPECT_EQ(bubble->getText(), KXLocalizedString("KAMEHAMEHA!"));
        runFor(editor, 400); // the fade-in

        // A tap on the bubble offers the caption box with its text; the user's line replaces it.
        panel->hide();
        tapOnScene(editor, bubble);
        KXMaterialActionPanel* functions = wizard(editor)->actionPanel();
        ASSERT_TRUE(functions && functions->isShown());
        QPlainTextEdit* caption = functions->textView();
        ASSERT_TRUE(caption->isVisible());
        EXPECT_EQ(caption->toPlainText(), KXLocalizedString("KAMEHAMEHA!"));
        tapWidget(caption);
        ASSERT_EQ(QApplication::focusWidget(), caption);
        ASSERT_TRUE(UiDriver::typeKeys(QString::fromUtf8(c.line)));
        EXPECT_EQ(bubble->getText(), QString::fromUtf8(c.line));

        // Save and quit: the document keeps the element with its line.
        tapOnScene(editor, editor->scene()->drawTopBar()->settingsButton());
        ASSERT_TRUE(runUntil(editor, [&] { return popupShown(editor); }));
        tapOnScene(editor, editor->scene()->drawPopup()->closeButton());
        ASSERT_TRUE(runUntil(editor, [&] { return navigation->topViewController() == home; }));
        const KXComicDocument saved = documentOf(draft);
        ASSERT_EQ(saved.blocks.size(), 1);
        QList<KXDialogObject> dialogs;
        for (const KXElementObject& element : saved.blocks.first().entities)
            if (const auto* dialog = std::get_if<KXDialogObject>(&element))
                dialogs.append(*dialog);
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs.first().text, QString::fromUtf8(c.line));
        EXPECT_EQ(dialogs.first().isFreeSize(), c.freeSize);
    }
}

TEST_F(TextMaterial, BubblesAndTextBoxesAreListedEachUnderTheirOwnSegment) {
    for (const qint64 package : {202, 207, 208})
        own(package);
    DrawViewController* editor = open();
    EXPECT_EQ(packagesOf(openText(editor, "DIALOG")), (QList<qint64>{202, 207}));
    EXPECT_EQ(packagesOf(openText(editor, "FREETEXT")), (QList<qint64>{208}));
}

} // namespace
