// The editor end to end against the test server: make, autosave, save, reopen, delete, leave
// without saving, the page limit, reorder in the overview and publish through the form.
#include "EditorSessionFixture.h"

#include "core/Localization.h"
#include "editor_panels/KXDrawOverviewPanel.h"
#include "publish_form/KXComicInfoEditTableController.h"
#include "ui/CollectionView.h"
#include "uikit/KXScreenHandoff.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

using namespace EditorSessionTest;

namespace {

// A null image when the server has no file under `key`, so a size comparison fails instead of
// dereferencing an empty optional.
QImage decodedUpload(const TestServer& server, const QString& key) {
    const std::optional<QByteArray> bytes = server.userFile(key);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

// An empty array when the file cannot be opened; a caller tells "missing" from "read" by checking
// for empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The fixture plus a three-page comic and a way out through the save-and-quit popup.
class EditorFlow : public EditorSession {
  protected:
    // A new comic of three pages, a prop on each; the first two pages were closed (stored, shot
    // and uploaded) when the next was added.
    DrawViewController* makeThreePages() {
        DrawViewController* editor = open();
        const auto w = wizard(editor);
        // EXPECT, not ASSERT: gtest's ASSERT macros return from the function, which only works in
        // one returning void.
        EXPECT_TRUE(editor->getComicModel());
        addProp(editor, "props/cup.png", 11);
        EXPECT_TRUE(w->addNewBlock(-1));
        addProp(editor, "props/hat.png", 12);
        EXPECT_TRUE(w->addNewBlock(-1));
        addProp(editor, "props/star.png", 13);
        return editor;
    }
    // The top bar's back button, then a choice in the popup; waits until the editor has left.
    void leaveThroughPopup(DrawViewController* editor, bool save) {
        QPointer<DrawViewController> alive(editor);
        tapNode(editor, editor->scene()->drawTopBar()->settingsButton());
        ASSERT_TRUE(runUntil(editor, [&] { return popupShown(editor); }));
        const auto popup = editor->scene()->drawPopup();
        EXPECT_TRUE(popup->quitButton()->isEnabled()); // a page is in edit
        // The close button saves before leaving; the quit button leaves without saving.
        tapNode(editor, save ? popup->closeButton() : popup->quitButton());
        // Done only when the home screen is back on top, that is, once the editor has been popped.
        ASSERT_TRUE(runUntil(editor, [&] { return navigation->topViewController() == home; }));
    }
    void saveAndLeave(DrawViewController* editor) { leaveThroughPopup(editor, true); }
};

TEST_F(EditorFlow, ANewComicIsAutosavedSavedWithItsThumbnailsAndReopenedAsItWas) {
    DrawViewController* editor = makeThreePages();
    const auto draft = editor->getComicModel();
    ASSERT_TRUE(draft);
    // Mode 1 for a comic made here and not yet on the server; after the save it is 0.
    EXPECT_EQ(draft->modeValue(), 1);
    EXPECT_EQ(draft->font_face(), "standard");
    const auto w = wizard(editor);

    // 300 updates write the document; the counter starts again.
    QFile::remove(jsonFile(draft->data_json()));
    // One autosave period of ticks makes the scene write the document and start its counter again
    // at 0.
    for (int i = 0; i < KXDrawScene::kAutosavePeriod; ++i)
        editor->scene()->tick(1.0 / 30);
    EXPECT_TRUE(editor->scene()->autoSaved());
    EXPECT_EQ(editor->scene()->counter(), 0);
    ASSERT_TRUE(QFileInfo(jsonFile(draft->data_json())).isFile());
    EXPECT_EQ(documentOf(draft).blocks.size(), 3);

    // Earlier requests are cleared, so `lastRequest` below finds the comic_edit that this save
    // sent.
    server.clearRequests();
    saveAndLeave(editor);

    const KXComicDocument saved = documentOf(draft);
    ASSERT_EQ(saved.blocks.size(), 3);
    // The document and one 640 × 400 thumbnail per page are in cloud storage.
    EXPECT_TRUE(server.userFile(draft->data_json()).has_value());
    QStringList thumbnails;
    for (const KXComicPage& page : saved.blocks) {
        ASSERT_TRUE(page.blockFilename.has_value());
        const QImage uploaded = decodedUpload(server, *page.blockFilename);
        EXPECT_EQ(uploaded.size(), QSize(640, 400)) << page.blockFilename->toStdString();
        thumbnails << *page.blockFilename;
    }
    // `removeDuplicates` returns how many entries it dropped; 0 means each page has a thumbnail of
    // its own.
    EXPECT_EQ(thumbnails.removeDuplicates(), 0);
    // The comic's title image is the first page's thumbnail.
    EXPECT_EQ(draft->title_image(), thumbnails.first());
    // comic_edit with its fields in order, without topic and series.
    const auto edit = server.lastRequest("Comic", "comic_edit");
    ASSERT_TRUE(edit.has_value());
    QStringList keys;
    // The form's field names, in the order they were sent.
    for (const auto& field : edit->form)
        keys << field.first;
    EXPECT_EQ(keys, (QStringList{"id", "title", "font_face", "data_json", "title_image", "allow_edit", "auto",
                                 "tags", "category", "block_count", "version"}));
    // Id "0": the comic had no server id before this save.
    EXPECT_EQ(edit->formValue("id"), "0");
    EXPECT_EQ(edit->formValue("auto"), "0");
    EXPECT_EQ(edit->formValue("title"), KXLocalizedString("Untitled"));
    EXPECT_EQ(edit->formValue("tags"), "category:original");
    EXPECT_EQ(edit->formValue("block_count"), "3");
    // The record took the server's id and token and is no longer local only.
    EXPECT_GT(draft->comic_idValue(), 0);
    EXPECT_FALSE(draft->comic_token().isEmpty());
    EXPECT_EQ(draft->modeValue(), 0);

    // Reopening the draft shows the same pages.
    DrawViewController* again = open(draft);
    // The reopened editor loads asynchronously, so the checks wait until a page is in edit.
    ASSERT_TRUE(runUntil(again, [&] { return wizard(again)->isBlockInEdit(); }));
    const auto reopened = wizard(again);
    // The reopened comic is in edit at index 2, its third and last page.
    EXPECT_EQ(reopened->currentBlockIndex(), 2);
    const KXComicDocument shown = reopened->toJSONData();
    ASSERT_EQ(shown.blocks.size(), saved.blocks.size());
    for (qsizetype i = 0; i < saved.blocks.size(); ++i)
        EXPECT_EQ(shown.blocks[i].toJson(), saved.blocks[i].toJson()) << "page " << i;
    EXPECT_FALSE(reopened->currentBlockModified());
}

TEST_F(EditorFlow, DeletingAPageRemovesItsThumbnailOnlyWhenNoPageUsesIt) {
    DrawViewController* editor = makeThreePages();
    const auto w = wizard(editor);
    const auto draft = editor->getComicModel();
    w->showOverview();
    ASSERT_TRUE(runUntil(editor, [&] { return w->overviewPanel() && w->overviewPanel()->isOpen(); }));
    KXDrawOverviewPanel* panel = w->overviewPanel();
    ASSERT_EQ(w->blocks().size(), 3);
    // `block_filename` holds each page's thumbnail path, used both in cloud storage and, by file
    // name, in the local titles folder.
    const QString first = w->blocks()[0].value("block_filename").toString();
    const QString second = w->blocks()[1].value("block_filename").toString();
    // The first two pages' thumbnails must be on the server before deletion is tried; the third
    // page is still in edit.
    ASSERT_TRUE(runUntil(editor, [&] { return server.userFile(first) && server.userFile(second); }));

    // A copy shares its source's thumbnail: deleting it keeps the thumbnail.
    panel->selectPage(0);
    // Copying page 0 inserts the copy at index 1 with the same thumbnail path.
    panel->didClickToolButton(KXDrawOverviewPanel::Copy);
    ASSERT_EQ(w->blocks().size(), 4);
    EXPECT_EQ(w->blocks()[1].value("block_filename").toString(), first);
    panel->selectPage(1);
    panel->didClickToolButton(KXDrawOverviewPanel::Delete);
    ASSERT_EQ(w->blocks().size(), 3);
    // This gives a removal that should not happen time to reach the server before the thumbnail is
    // checked.
    TestSupport::settle(300);
    EXPECT_TRUE(server.userFile(first).has_value());
    EXPECT_TRUE(QFileInfo(titleFile(first)).isFile());

    // The second page's own thumbnail goes, in cloud storage and here.
    panel->selectPage(1);
    panel->didClickToolButton(KXDrawOverviewPanel::Delete);
    ASSERT_EQ(w->blocks().size(), 2);
    // The remote removal is asynchronous, so this waits for it; the local file is checked after
    // it.
    EXPECT_TRUE(runUntil(editor, [&] { return !server.userFile(second).has_value(); }));
    EXPECT_FALSE(QFileInfo::exists(titleFile(second)));
    // The title image still names the first page's thumbnail, which was never deleted.
    EXPECT_EQ(draft->title_image(), first);

    // The last page is never deleted, and the grid keeps it.
    panel->selectPage(0);
    // Of two pages, the first delete leaves one; the second is refused.
    panel->didClickToolButton(KXDrawOverviewPanel::Delete);
    panel->selectPage(0);
    panel->didClickToolButton(KXDrawOverviewPanel::Delete);
    EXPECT_EQ(w->blocks().size(), 1);
    // The grid reloads only after its delay, so the clock is moved past it before the items are
    // counted.
    AnimationClock::advance(KXDrawOverviewPanel::kReloadDelayMs + 10);
    EXPECT_EQ(panel->pagesView()->numberOfItemsInSection(0), 1);
}

TEST_F(EditorFlow, TheBackButtonAsksOnlyWhenTheComicChanged) {
    DrawViewController* first = makeThreePages();
    const auto saved = first->getComicModel();
    saveAndLeave(first);
    // A finger drags the first element of the page a little to the right.
    const auto dragFirstElement = [this](DrawViewController* editor) {
        const auto canvas = wizard(editor)->getBlockCanvas();
        ASSERT_FALSE(canvas->allDrawEntities().isEmpty());
        const SceneNodePtr entity = canvas->allDrawEntities().first();
        const QPointF from =
            entity->parent()->convertPointToRoot(entity->calculateAccumulatedFrame().center());
        editor->scene()->beginTouch(1, from);
        for (int step = 1; step <= 4; ++step)
            editor->scene()->moveTouch(1, from + QPointF(10 * step, 0));
        editor->scene()->endTouch(1, from + QPointF(40, 0));
    };
    struct Case {
        const char* name;
        bool reopen;
        std::function<void(DrawViewController*)> change;
        bool asks;
    };
    const QList<Case> cases{
        {"a new comic left as it came", false, {}, false},
        {"a new comic with a prop", false, [this](DrawViewController* e) { addProp(e, "props/cup.png", 31); },
         true},
        {"a new comic with a second page", false,
         [this](DrawViewController* e) { EXPECT_TRUE(wizard(e)->addNewBlock(-1)); }, true},
        {"a draft left as it was", true, {}, false},
        {"a draft with an element moved", true, dragFirstElement, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 localDrafts = Settings::getOnlyInLocalDraftCount();
        // A guarded pointer, since the editor is destroyed once it leaves.
        QPointer<DrawViewController> editor = open(c.reopen ? saved : nullptr);
        ASSERT_TRUE(runUntil(editor, [&] { return wizard(editor)->isBlockInEdit(); }));
        const auto draft = editor->getComicModel();
        ASSERT_TRUE(draft);
        if (c.change)
            c.change(editor);
        tapNode(editor, editor->scene()->drawTopBar()->settingsButton());
        // Only when the editor asks does the test choose "QUIT WITHOUT SAVING"; otherwise the back
        // button alone must take it away.
        if (c.asks) {
            ASSERT_TRUE(runUntil(editor, [&] { return popupShown(editor); }));
            tapNode(editor, editor->scene()->drawPopup()->quitButton());
        }
        // Unasked, the editor goes at once; asked, it goes on "QUIT WITHOUT SAVING".
        ASSERT_TRUE(runUntil(editor, [&] { return navigation->topViewController() == home; }));
        // A comic started here is given up either way (no more device-only drafts than before); a draft
        // opened from the store stays.
        EXPECT_EQ(draft->isDeleted(), !c.reopen);
        EXPECT_EQ(Settings::getOnlyInLocalDraftCount(), localDrafts);
        // What the next start reads from the store's file: the saved draft alone.
        EXPECT_EQ(coordinator->newContext(ContextKind::Main)->count(FetchRequest(KXComic::entityName())), 1);
    }
}

TEST_F(EditorFlow, LeavingWithoutSavingAfterAnAutosaveRestoresTheOriginalDocument) {
    DrawViewController* editor = makeThreePages();
    const auto draft = editor->getComicModel();
    saveAndLeave(editor);
    // The saved document's path and bytes, which leaving without saving must give back unchanged.
    const QString original = draft->data_json();
    const QByteArray originalBytes = fileBytes(jsonFile(original));
    ASSERT_FALSE(originalBytes.isEmpty());

    DrawViewController* again = open(draft);
    ASSERT_TRUE(runUntil(again, [&] { return wizard(again)->isBlockInEdit(); }));
    // Reopening a draft keeps a copy of its document in the temp folder under the same file name.
    const QString baseCopy = QDir(Settings::getTempDirectory()).filePath(QFileInfo(original).fileName());
    EXPECT_TRUE(QFileInfo(baseCopy).isFile());
    // An autosave in the reopened editor writes to a new path and points the draft at it.
    for (int i = 0; i < KXDrawScene::kAutosavePeriod; ++i)
        again->scene()->tick(1.0 / 30);
    ASSERT_TRUE(again->scene()->autoSaved());
    const QString autosaved = draft->data_json();
    ASSERT_NE(autosaved, original);
    ASSERT_TRUE(QFileInfo(jsonFile(autosaved)).isFile());

    // Nothing changed: the back button leaves without saving, and without asking.
    tapNode(again, again->scene()->drawTopBar()->settingsButton());
    ASSERT_TRUE(runUntil(again, [&] { return navigation->topViewController() == home; }));
    // Leaving points the draft back at the original file, removes the autosaved file and the temp
    // copy, and leaves the original bytes untouched.
    EXPECT_EQ(draft->data_json(), original);
    EXPECT_FALSE(QFileInfo::exists(jsonFile(autosaved)));
    EXPECT_FALSE(QFileInfo::exists(baseCopy));
    EXPECT_EQ(fileBytes(jsonFile(original)), originalBytes);
    // A draft opened from the store is kept.
    EXPECT_FALSE(draft->isDeleted());
}

TEST_F(EditorFlow, AComicHoldsTwentyPagesAtMost) {
    // A draft of 19 pages.
    KXComicDocument document = KXComicDocument::newComic();
    document.blocks.clear();
    for (int i = 0; i < 19; ++i)
        document.blocks.append(KXComicDocument::newPage(i));
    const QString name = KXComicDocumentFile::fileName(kUser, 0, KXComicDocumentFile::newUniqueString());
    const auto path = KXComicDocumentFile::write(document, name);
    ASSERT_TRUE(path);
    auto draft = KXComic::insertInManagedObjectContext(context);
    draft->setDefaultData();
    draft->setModeValue(1);
    draft->setData_json(*path);
    ASSERT_TRUE(context->save());

    DrawViewController* editor = open(draft);
    const auto w = wizard(editor);
    ASSERT_TRUE(runUntil(editor, [&] { return w->isBlockInEdit(); }));
    // Toasts are recorded from here on, so only the refusals below are counted.
    UiRecorder recorder;
    EXPECT_TRUE(w->addNewBlock(-1));
    w->toJSONData();
    ASSERT_EQ(w->blocks().size(), 20);
    // At 20 pages, adding, copying and the "index-strip" function are each refused and leave the
    // count at 20.
    EXPECT_FALSE(w->addNewBlock(-1));
    w->copyBlockAtIndex(0, false, {});
    w->onFunctionSelected(QStringLiteral("index-strip"));
    EXPECT_EQ(w->blocks().size(), 20);
    // The expected toast is the localized message with {NUM} filled in as 20.
    const QString limit = KXLocalizedString("Maximum of 30 blocks reached!").replace("{NUM}", "20");
    // Three toasts, one for each refused attempt.
    EXPECT_EQ(recorder.toasts().count(limit), 3);
}

TEST_F(EditorFlow, DraggingPageThreeToTheFrontReordersThePagesAndTheTitleImage) {
    DrawViewController* editor = makeThreePages();
    const auto w = wizard(editor);
    const auto draft = editor->getComicModel();
    ASSERT_TRUE(w->addNewBlock(-1));
    addProp(editor, "props/cup.png", 14);
    w->showOverview();
    ASSERT_TRUE(runUntil(editor, [&] { return w->overviewPanel() && w->overviewPanel()->isOpen(); }));
    ASSERT_EQ(w->blocks().size(), 4);
    QList<QJsonObject> before = w->blocks();
    CollectionView* grid = w->overviewPanel()->pagesView();
    // Moving the clock past the reload delay lets the grid lay out its cells before they are
    // looked up.
    AnimationClock::advance(KXDrawOverviewPanel::kReloadDelayMs + 10);
    // Item 3 is the fourth page, the one added with a cup just above.
    CollectionViewCell* third = grid->cellForItemAtIndexPath(IndexPath::forItem(3, 0));
    CollectionViewCell* first = grid->cellForItemAtIndexPath(IndexPath::forItem(0, 0));
    ASSERT_TRUE(third && first);

    // Long press on page 3, drag it onto page 0, lift.
    const QPoint from = third->geometry().center();
    const QPoint to = first->geometry().center();
    QWidget* target = third->contentView();
    // The press goes to the cell's content view; later events go to whatever widget lies under the
    // point, or to the grid when there is none, with positions mapped through global coordinates.
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QWidget* receiver =
            type == QEvent::MouseButtonPress ? target : QApplication::widgetAt(grid->mapToGlobal(at));
        if (!receiver)
            receiver = grid;
        QMouseEvent event(type, receiver->mapFromGlobal(grid->mapToGlobal(at)), grid->mapToGlobal(at),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(type == QEvent::MouseButtonPress ? target : receiver, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // 600 ms of holding still lifts the cell for dragging.
    AnimationClock::advance(600);
    ASSERT_TRUE(grid->liftedIndexPath().has_value());
    for (int step = 1; step <= 5; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 5, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    ASSERT_FALSE(grid->liftedIndexPath().has_value());

    ASSERT_EQ(w->blocks().size(), 4);
    // Moving the last page to the front gives the order 3, 0, 1, 2 of the old pages.
    EXPECT_EQ(w->blocks()[0].value("block_filename"), before[3].value("block_filename"));
    EXPECT_EQ(w->blocks()[1].value("block_filename"), before[0].value("block_filename"));
    EXPECT_EQ(w->blocks()[3].value("block_filename"), before[2].value("block_filename"));
    // Each page's "order" field is renumbered to match its new position.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->blocks()[i].value("order").toInt(), i);
    // The title image follows the page that is now first.
    EXPECT_EQ(draft->title_image(), before[3].value("block_filename").toString());
    EXPECT_TRUE(w->blocksModified());
    // The document on disk has the new order.
    EXPECT_EQ(documentOf(draft).blocks.first().blockFilename.value_or(""),
              before[3].value("block_filename").toString());
}

TEST_F(EditorFlow, PublishingThroughTheFormSendsTheTitleAndTagsAndShowsTheSuccessScreen) {
    DrawViewController* editor = makeThreePages();
    const auto draft = editor->getComicModel();
    UiRecorder recorder;
    // The tick button opens the publish form in place of the editor.
    tapNode(editor, editor->scene()->drawTopBar()->tickButton()); // "Finish"
    ASSERT_TRUE(runUntil(editor, [&] {
        return qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController()) != nullptr;
    }));
    auto* form = qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController());
    EXPECT_TRUE(form->readyToPublish());
    // A new comic's title defaults to the localized "My masterpiece".
    EXPECT_EQ(draft->title(), KXLocalizedString("My masterpiece"));

    // An empty title is refused.
    form->textField()->setText("   ");
    form->onPublish();
    EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("Please enter a valid title!")));
    EXPECT_FALSE(server.lastRequest("Comic", "comic_edit").has_value());

    // Surrounding spaces are trimmed and each double quote is sent as two single quotes, giving
    // "Cat ''days''".
    form->textField()->setText("  Cat \"days\"  ");
    form->openTagChooser();
    KXTagsPopupView* chooser = form->tagsPopupView();
    ASSERT_TRUE(chooser);
    // "category:original" is already selected, so game and love make three; cos, a fourth, is
    // refused.
    chooser->tapTag(int(KXTagsPopupView::defaultTags().indexOf("category:game")));
    chooser->tapTag(int(KXTagsPopupView::defaultTags().indexOf("category:love")));
    chooser->tapTag(int(KXTagsPopupView::defaultTags().indexOf("category:cos"))); // a fourth: refused
    EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("Already too many tags.")));
    form->onPublish();

    // State 1 marks the comic as published; the success screen comes next.
    ASSERT_TRUE(runUntil(editor, [&] { return draft->stateValue() == 1; }));
    ASSERT_TRUE(runUntil(editor, [&] {
        return navigation->topViewController() && navigation->topViewController()->storyboardIdentifier() ==
                                                      KXScreenIds::kCompletionViewController;
    }));
    const auto edit = server.lastRequest("Comic", "comic_edit");
    ASSERT_TRUE(edit);
    // "auto" is "1" when publishing, against "0" on a plain save.
    EXPECT_EQ(edit->formValue("auto"), "1");
    EXPECT_EQ(edit->formValue("title"), "Cat ''days''");
    EXPECT_EQ(edit->formValue("tags"), "category:original,category:game,category:love");
    EXPECT_EQ(draft->tags(), "category:original,category:game,category:love");
    EXPECT_GT(draft->comic_idValue(), 0);
    EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("Your manga has been published!")));
}

TEST_F(EditorFlow, AComicOpenedOnATopicIsPublishedIntoIt) {
    DrawViewController* editor = makeThreePages();
    // The topic screens hand the topic over as to any screen that takes one; no topic is no number.
    EXPECT_TRUE(KXScreenHandoff::handOff(editor, &KXTopicReceiver::initWithTopicId, qint64(0)));
    EXPECT_FALSE(editor->topicId().has_value());
    EXPECT_TRUE(KXScreenHandoff::handOff(editor, &KXTopicReceiver::initWithTopicId, qint64(31)));
    EXPECT_EQ(editor->topicId(), 31);
    tapNode(editor, editor->scene()->drawTopBar()->tickButton());
    ASSERT_TRUE(runUntil(editor, [&] {
        return qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController()) != nullptr;
    }));
    auto* form = qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController());
    form->textField()->setText("On the topic");
    form->onPublish();
    ASSERT_TRUE(runUntil(editor, [&] { return server.lastRequest("Comic", "comic_edit").has_value(); }));
    // The editor's topic goes to the server as "topic_id" with the publish.
    EXPECT_EQ(server.lastRequest("Comic", "comic_edit")->formValue("topic_id"), "31");
}
