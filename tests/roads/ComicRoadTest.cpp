// Roads of making a comic: a user builds two pages from free and owned material (a free background,
// their own character, a free bubble and a free text box with typed lines, a prop), saves and quits,
// and reopens the draft from the Me tab with every element in place and the lines in the preview; a
// user who starts a comic and goes straight back is asked nothing and left with no empty draft.
#include "EditorRoads.h"

#include "core/Localization.h"
#include "document/KXComicDocumentFile.h"
#include "document/KXElementObjects.h"
#include "editor/KXCharacterEntity.h"
#include "editor/KXDrawDialog.h"
#include "editor/KXDrawSettingsPopup.h"
#include "editor/KXDrawTopBar.h"
#include "editor_panels/KXMaterialActionPanel.h"
#include "foundation/Settings.h"
#include "reader/H5ViewController.h"
#include "shell/HomeTabController.h"
#include "store/JSComic.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/StoreCoordinator.h"
#include "ui/TabBar.h"
#include "works/KXMyViewController.h"
#include "works/KXWorksStore.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace EditorRoads;

namespace {

const QString kBubbleLine = QString::fromUtf8("喵？今天吃什么");
const QString kCaption = QString::fromUtf8("第二天早上");

// What a page of a document holds, by kind.
struct PageKinds {
    int characters = 0, entities = 0;
    QStringList lines;
    QStringList freeLines;
};
PageKinds kindsOf(const KXComicPage& page) {
    PageKinds kinds;
    for (const KXElementObject& element : page.entities) {
        if (std::holds_alternative<KXCharacterModel>(element))
            ++kinds.characters;
        else if (std::holds_alternative<KXEntityObject>(element))
            ++kinds.entities;
        else if (const auto* dialog = std::get_if<KXDialogObject>(&element))
            (dialog->isFreeSize() ? kinds.freeLines : kinds.lines).append(dialog->text);
    }
    return kinds;
}

// The newest bubble or text box on the page.
KXDrawDialogPtr lastBubble(DrawViewController* editor) {
    KXDrawDialogPtr found;
    for (const auto& entity : canvasOf(editor)->allDrawEntities())
        if (auto dialog = std::dynamic_pointer_cast<KXDrawDialog>(entity))
            found = dialog;
    return found;
}

// A tap on a bubble on the page, then its caption typed into the function bar's text box.
bool writeLine(RoadApp& app, DrawViewController* editor, const KXDrawDialogPtr& bubble, const QString& line,
               QString* why) {
    if (!app.tapNode(bubble.get()))
        return *why = app.lastFailure(), false;
    app.settle(400);
    KXMaterialActionPanel* functions = editor->scene()->drawWizard()->actionPanel();
    if (!functions || !functions->isShown())
        return *why = QStringLiteral("no function bar for the bubble"), false;
    if (!app.tap(functions->textView()))
        return *why = app.lastFailure(), false;
    if (!app.type(line))
        return *why = app.lastFailure(), false;
    // Done with the line: the function bar goes down through its dismiss button.
    if (!app.tap(UiDriver::findWidget(functions, QStringLiteral("panelDismissButton"))))
        return *why = app.lastFailure(), false;
    app.settle(300);
    return !functions->isShown() ||
           (*why = QStringLiteral("the function bar stayed: ") + app.screenshot(QStringLiteral("comic-bar")),
            false);
}

TEST(ComicRoad, ANewComicLeftUntouchedClosesAtOnceAndLeavesNoDraft) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    const qint64 localDrafts = Settings::getOnlyInLocalDraftCount();
    const qsizetype drafts = KXWorksStore::drafts().size();
    QPointer<DrawViewController> editor = createComic(app);
    ASSERT_TRUE(editor) << app.screenshot(QStringLiteral("untouched-no-editor")).toStdString();
    const auto draft = editor->getComicModel();
    ASSERT_TRUE(draft);
    // Back at once (as soon as the button has slid in): no question, "Nothing changed!", and the new
    // comic is given up.
    ASSERT_TRUE(app.waitUntil([&] {
        return app.tapNode(editor->scene()->drawTopBar()->settingsButton().get());
    })) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return !editor; }, 5000))
        << app.screenshot(QStringLiteral("untouched-editor-stays")).toStdString();
    EXPECT_EQ(app.toast(), KXLocalizedString("Nothing changed!"));
    EXPECT_TRUE(draft->isDeleted());
    EXPECT_EQ(KXWorksStore::drafts().size(), drafts);
    EXPECT_EQ(Settings::getOnlyInLocalDraftCount(), localDrafts);

    // Nor does it come back with the next start, which reads the store's file afresh.
    const auto nextStart =
        KXCoreDataController::sharedInstance().persistentStoreCoordinator()->newContext(ContextKind::Main);
    EXPECT_EQ(
        nextStart->count(FetchRequest(KXComic::entityName(), Predicate::equal(QStringLiteral("state"), 0))),
        drafts);
}

TEST(ComicRoad, TwoPagesOfFreeAndOwnMaterialAreSavedAndReopenedFromTheMeTabAsTheyWere) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    QPointer<DrawViewController> editor = createComic(app);
    ASSERT_TRUE(editor) << app.screenshot(QStringLiteral("comic-no-editor")).toStdString();
    const auto canvas = canvasOf(editor);
    QString why;

    // A free background from the shop, bought for nothing.
    const qint64 coins =
        RoadApp::server().state().row("users", RoadApp::kDemoUser)->value("coins").toInteger();
    ASSERT_TRUE(takeFromShop(app, QString::fromUtf8("背景"), QStringLiteral("Free Sunny Skies"), &why))
        << why.toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return canvas->bgImage().endsWith(QLatin1String("atom_2060.png")); }))
        << app.screenshot(QStringLiteral("comic-background")).toStdString();
    EXPECT_EQ(RoadApp::server().state().row("users", RoadApp::kDemoUser)->value("coins").toInteger(), coins);

    // The user's own character, from the character tab.
    ASSERT_TRUE(tapToolTab(app, editor, 1))
        << app.lastFailure().toStdString() << app.screenshot(QStringLiteral("comic-char-tab")).toStdString();
    ASSERT_TRUE(pickFromPanel(app, editor, QStringLiteral("CHAR"), 0, 2, 0, &why)) << why.toStdString();
    ASSERT_TRUE(app.waitUntil([&] {
        for (const auto& entity : canvas->allDrawEntities())
            if (auto character = std::dynamic_pointer_cast<KXCharacterEntity>(entity))
                return !character->isPictureMissing();
        return false;
    })) << app.screenshot(QStringLiteral("comic-character")).toStdString();
    ASSERT_TRUE(closePanel(app, editor)) << app.lastFailure().toStdString();

    // A free bubble and a free text box, each with its line typed in.
    for (const auto& [package, line] : {std::pair{QStringLiteral("Free Bubbles"), kBubbleLine},
                                        std::pair{QStringLiteral("Free Text Boxes"), kCaption}}) {
        SCOPED_TRACE(package.toStdString());
        const qsizetype before = canvas->allDrawEntities().size();
        ASSERT_TRUE(takeFromShop(app, QString::fromUtf8("对话"), package, &why)) << why.toStdString();
        ASSERT_TRUE(app.waitUntil([&] { return canvas->allDrawEntities().size() == before + 1; }))
            << app.screenshot(QStringLiteral("comic-bubble")).toStdString();
        const KXDrawDialogPtr bubble = lastBubble(editor);
        ASSERT_TRUE(bubble);
        app.settle(400); // its fade-in
        ASSERT_TRUE(writeLine(app, editor, bubble, line, &why)) << why.toStdString();
        EXPECT_EQ(bubble->getText(), line);
        if (line == kBubbleLine) {
            // The bubble goes up beside the character's head, out of the way of what comes next.
            const QPoint from = pointOf(app, editor, bubble);
            app.dragPoints(from, from + QPoint(80, -40));
            app.settle(300);
        }
    }

    // A prop of the sticker package the user owns.
    ASSERT_TRUE(tapToolTab(app, editor, 2))
        << app.lastFailure().toStdString() << app.screenshot(QStringLiteral("comic-prop-tab")).toStdString();
    const qsizetype withoutProp = canvas->allDrawEntities().size();
    ASSERT_TRUE(pickFromPanel(app, editor, QStringLiteral("PROP"), 201, 0, 0, &why)) << why.toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return canvas->allDrawEntities().size() == withoutProp + 1; }));
    ASSERT_TRUE(closePanel(app, editor)) << app.lastFailure().toStdString();

    // A second page.
    ASSERT_TRUE(app.tap(editor->layoutHelper()->addPageBtn())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), QStringLiteral("newBlockButton"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return editor->scene()->drawWizard()->currentBlockIndex() == 1; }));
    ASSERT_TRUE(
        app.waitUntil([&] { return !editor->layoutHelper()->popupView()->isVisible(); })); // faded out
    const auto draft = editor->getComicModel();
    ASSERT_TRUE(draft);

    // Save and quit through the scene's back button and its popup.
    ASSERT_TRUE(app.tapNode(editor->scene()->drawTopBar()->settingsButton().get()))
        << app.lastFailure().toStdString();
    app.settle(400);
    const auto popup = editor->scene()->drawPopup();
    ASSERT_TRUE(app.waitUntil([&] { return !popup->isHidden() && popup->closeButton()->alpha() == 1; }))
        << app.screenshot(QStringLiteral("comic-no-popup")).toStdString();
    ASSERT_TRUE(app.tapNode(popup->closeButton().get())) << app.lastFailure().toStdString();
    app.settle(400);
    ASSERT_TRUE(app.waitUntil([&] { return !editor; }, 30000))
        << app.screenshot(QStringLiteral("comic-not-saved")).toStdString();
    const KXComicDocument saved = KXComicDocumentFile::open(draft->data_json()).document;
    ASSERT_EQ(saved.blocks.size(), 2);
    const PageKinds first = kindsOf(saved.blocks.first());
    EXPECT_EQ(first.characters, 1);
    EXPECT_EQ(first.entities, 1);
    EXPECT_EQ(first.lines, QStringList{kBubbleLine});
    EXPECT_EQ(first.freeLines, QStringList{kCaption});

    // The Me tab lists the draft; a tap reopens it over the whole screen, as it was.
    ASSERT_TRUE(app.tapText(QStringLiteral("Me"))) << app.lastFailure().toStdString();
    auto* me = app.waitForScreen<KXMyViewController>();
    ASSERT_TRUE(me);
    int row = -1;
    ASSERT_TRUE(app.waitUntil([&] {
        if (me->comics())
            for (int i = 0; i < me->comics()->size(); ++i)
                if (me->comics()->at(i)->comicId() == draft->comic_idValue())
                    row = i;
        return row >= 0;
    })) << "the draft is not listed";
    CollectionViewCell* cell = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        cell = me->collectionView()->cellForItemAtIndexPath(IndexPath{1, row});
        if (cell && app.isOnScreen(cell))
            return true;
        const QPoint middle =
            me->collectionView()->mapTo(app.window(), me->collectionView()->rect().center());
        app.dragPoints(middle, middle - QPoint(0, 150));
        return false;
    })) << app.screenshot(QStringLiteral("comic-me-tab")).toStdString();
    ASSERT_TRUE(app.tap(cell)) << app.lastFailure().toStdString();
    QPointer<DrawViewController> reopened = app.waitForScreen<DrawViewController>(20000);
    ASSERT_TRUE(reopened) << app.screenshot(QStringLiteral("comic-not-reopened")).toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.isOnScreen(toolTab(reopened, 0)); }))
        << app.screenshot(QStringLiteral("comic-reopened")).toStdString();
    auto* tabs = qobject_cast<HomeTabController*>(app.window()->rootViewController());
    ASSERT_TRUE(tabs);
    EXPECT_FALSE(app.isOnScreen(tabs->tabBar()->buttonAt(0))); // its middle lies under the create button
    // It opens where the user left, on the second page; the overview leads back to the first.
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), QStringLiteral("editorOverviewButton"))))
        << app.lastFailure().toStdString();
    QWidget* firstPage = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        firstPage = UiDriver::findWidget(app.window(), QStringLiteral("page0"));
        return firstPage && app.isOnScreen(firstPage);
    })) << app.screenshot(QStringLiteral("comic-overview")).toStdString();
    ASSERT_TRUE(app.tap(firstPage)) << app.lastFailure().toStdString();
    QWidget* edit = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        edit = UiDriver::findWidget(app.window(), QStringLiteral("overviewToolEdit"));
        return edit && app.isOnScreen(edit);
    }));
    ASSERT_TRUE(app.tap(edit)) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return reopened->scene()->drawWizard()->currentBlockIndex() == 0; }));
    const auto page = canvasOf(reopened);
    ASSERT_TRUE(app.waitUntil([&] {
        const PageKinds shown = kindsOf(page->toPage());
        return shown.characters == 1 && shown.entities == 1 && shown.lines.size() == 1 &&
               shown.freeLines.size() == 1;
    })) << app.screenshot(QStringLiteral("comic-first-page")).toStdString();
    const PageKinds shown = kindsOf(page->toPage());
    EXPECT_EQ(shown.lines, QStringList{kBubbleLine});
    EXPECT_EQ(shown.freeLines, QStringList{kCaption});
    EXPECT_TRUE(page->bgImage().endsWith(QLatin1String("atom_2060.png")));

    // The preview draws both lines.
    ASSERT_TRUE(app.tapNode(reopened->scene()->drawTopBar()->tickButton().get()))
        << app.lastFailure().toStdString();
    app.settle(400);
    ASSERT_TRUE(app.waitUntil([&] { return app.findText(KXLocalizedString("Comic Preview")); }))
        << app.screenshot(QStringLiteral("comic-no-form")).toStdString();
    ASSERT_TRUE(app.tapText(KXLocalizedString("Comic Preview"))) << app.lastFailure().toStdString();
    H5ViewController* reader = app.waitForReader();
    ASSERT_TRUE(reader) << app.lastFailure().toStdString();
    QStringList lines;
    ASSERT_TRUE(app.waitUntil([&] {
        lines = app.readerTexts(reader, QStringLiteral(".bubble-text"));
        return lines.contains(kBubbleLine) && lines.contains(kCaption);
    })) << lines.join(QStringLiteral(" | ")).toStdString();
    // Each whole in its box.
    EXPECT_EQ(app.readerCutTexts(reader, QStringLiteral(".bubble-text")), QStringList())
        << app.screenshot(QStringLiteral("comic-preview")).toStdString();
}

} // namespace
