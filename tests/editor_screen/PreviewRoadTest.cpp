// The editor's preview with the real reader (mode "draft") against the test server, opened from the
// publish form's preview row or directly: it shows the
// document as it stands, its close button pops and forgets it, a preview kept under the publish form
// is gone back to rather than stacked twice, its publish button runs the publish road with the form on
// top of it, or, opened from a publish form, publishes what that form holds (which the preview shows),
// and a newer model the preview reports on going back is taken by the draft record.
#include "EditorSessionFixture.h"

#include "core/Localization.h"
#include "publish_form/KXComicInfoEditTableController.h"
#include "reader/H5ViewController.h"
#include "reader/KXReaderScreens.h"
#include "store/JSComic.h"
#include "ui/UiDriver.h"

#include <QLineEdit>

using namespace EditorSessionTest;

namespace {

class PreviewRoad : public EditorSession {
  protected:
    void SetUp() override {
        EditorSession::SetUp();
        KXReaderScreens::registerScreens(); // the real reader over the fixture's stand-in
    }
    H5ViewController* topReader() const {
        return qobject_cast<H5ViewController*>(navigation->topViewController());
    }
    KXComicInfoEditTableController* topForm() const {
        return qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController());
    }
    // The editor's preview, shown.
    H5ViewController* preview(DrawViewController* editor) {
        editor->quickPreview();
        AnimationClock::finishAll();
        return topReader();
    }
};

} // namespace

TEST_F(PreviewRoad, ThePreviewShowsTheDocumentAsItStandsAndItsCloseButtonForgetsIt) {
    DrawViewController* editor = open();
    addProp(editor, "props/cup.png", 11);
    addProp(editor, "props/hat.png", 12);
    const auto draft = editor->getComicModel();

    H5ViewController* reader = preview(editor);
    ASSERT_TRUE(reader);
    EXPECT_EQ(editor->preview(), reader);
    EXPECT_EQ(reader->mode(), "draft");
    EXPECT_TRUE(reader->needUpdateModel()); // the page in edit was changed
    // The record was saved first, and the preview reads the document written for it.
    EXPECT_TRUE(draft->last_updated().isValid());
    ASSERT_TRUE(reader->data());
    const QString document = reader->data()->data_json.value_or("");
    const KXComicDocumentFile::Opened opened = KXComicDocumentFile::open(document);
    ASSERT_EQ(opened.status, KXComicDocumentFile::Opened::Status::Opened);
    ASSERT_EQ(opened.document.blocks.size(), 1);
    EXPECT_EQ(opened.document.blocks.first().entities.size(), 2);
    // A draft's preview offers publishing.
    EXPECT_TRUE(UiDriver::findButton(window.get(), QStringLiteral("readerPublish")));

    reader->handleClosePreviewButtonClicked();
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return navigation->topViewController() == editor; }));
    EXPECT_EQ(editor->preview(), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 2);

    // Nothing changed since: the next preview says so.
    H5ViewController* second = preview(editor);
    ASSERT_TRUE(second);
    EXPECT_EQ(editor->preview(), second);
}

TEST_F(PreviewRoad, APreviewKeptUnderThePublishFormIsGoneBackToAndItsPublishButtonPublishes) {
    DrawViewController* editor = open();
    addProp(editor, "props/cup.png", 11);
    const auto draft = editor->getComicModel();
    H5ViewController* reader = preview(editor);
    ASSERT_TRUE(reader);
    const std::shared_ptr<JSComic> shown = reader->data();

    // Publish: the form on top of the preview.
    ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("readerPublish")));
    AnimationClock::finishAll();
    ASSERT_TRUE(runUntil(editor, [&] { return topForm() != nullptr; }));
    EXPECT_TRUE(topForm()->readyToPublish());
    EXPECT_EQ(navigation->viewControllers().size(), 4);

    // The form's preview row goes back to the kept preview, as it was.
    addProp(editor, "props/hat.png", 12);
    topForm()->previewComic();
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return navigation->topViewController() == reader; }));
    EXPECT_EQ(navigation->viewControllers().size(), 3);
    EXPECT_EQ(reader->data(), shown);

    // Publish again, this time through.
    ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("readerPublish")));
    AnimationClock::finishAll();
    ASSERT_TRUE(runUntil(editor, [&] { return topForm() != nullptr; }));
    topForm()->textField()->setText("From the preview");
    topForm()->onPublish();
    ASSERT_TRUE(runUntil(editor, [&] {
        auto* top = navigation->topViewController();
        return top && top->storyboardIdentifier() == KXScreenIds::kCompletionViewController;
    }));
    EXPECT_EQ(editor->preview(), nullptr); // the form's answer forgot it
    const auto edit = server.lastRequest("Comic", "comic_edit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->formValue("auto"), "1");
    EXPECT_EQ(edit->formValue("title"), "From the preview");
    EXPECT_EQ(draft->stateValue(), 1);
    EXPECT_GT(draft->comic_idValue(), 0);
}

TEST_F(PreviewRoad, ANewerModelThePreviewReportsOnGoingBackIsTakenByTheDraft) {
    DrawViewController* editor = open();
    addProp(editor, "props/cup.png", 11);
    const auto draft = editor->getComicModel();
    H5ViewController* reader = preview(editor);
    ASSERT_TRUE(reader);
    ASSERT_EQ(draft->modeValue(), 1);
    // The preview's model went up in a share and came back with the server's id and token.
    reader->data()->comic_id = 7777;
    reader->data()->comic_token = QStringLiteral("tok-7777");
    reader->data()->title = QStringLiteral("Shared title");
    // Once the editor has forgotten its preview, the preview goes back by itself and reports its model.
    editor->clearPreview();
    reader->handleClosePreviewButtonClicked();
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return navigation->topViewController() == editor; }));
    EXPECT_EQ(draft->comic_idValue(), 7777);
    EXPECT_EQ(draft->comic_token(), "tok-7777");
    EXPECT_EQ(draft->title(), "Shared title");
    EXPECT_EQ(draft->modeValue(), 0); // no longer a draft of this device alone
}

TEST_F(PreviewRoad, TheFormsPreviewRowShowsThePreviewWhosePublishButtonPublishesWhatTheFormHolds) {
    DrawViewController* editor = open();
    addProp(editor, "props/cup.png", 11);
    tapNode(editor, editor->scene()->drawTopBar()->tickButton()); // "Finish"
    ASSERT_TRUE(runUntil(editor, [&] { return topForm() != nullptr; }));
    KXComicInfoEditTableController* first = topForm();
    first->textField()->setText("Cat days");
    QWidget* row = UiDriver::findWidget(window.get(), QStringLiteral("previewRow"));
    ASSERT_TRUE(row);
    UiDriver::tapAt(row, row->rect().center());
    AnimationClock::finishAll();
    H5ViewController* reader = topReader();
    ASSERT_TRUE(reader);
    EXPECT_EQ(editor->preview(), reader);
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{home, editor, first, reader}));

    // Publish goes back to that form and publishes it, never a second form over the preview.
    ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("readerPublish")));
    AnimationClock::finishAll();
    ASSERT_TRUE(runUntil(editor, [&] {
        auto* top = navigation->topViewController();
        EXPECT_TRUE(!topForm() || topForm() == first) << "a second form";
        return top && top->storyboardIdentifier() == KXScreenIds::kCompletionViewController;
    }));
    const auto edit = server.lastRequest("Comic", "comic_edit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->formValue("title"), "Cat days");
    EXPECT_EQ(edit->formValue("auto"), "1");
}

TEST_F(PreviewRoad, ThePreviewShowsWhatTheFormHoldsWhichTheDraftTakesOnlyWhenPublished) {
    DrawViewController* editor = open();
    addProp(editor, "props/cup.png", 11);
    const auto draft = editor->getComicModel();
    tapNode(editor, editor->scene()->drawTopBar()->tickButton());
    ASSERT_TRUE(runUntil(editor, [&] { return topForm() != nullptr; }));
    KXComicInfoEditTableController* first = topForm();
    const auto tapCentre = [&](QWidget* widget) {
        ASSERT_TRUE(widget);
        UiDriver::tapAt(window.get(), widget->mapTo(window.get(), widget->rect().center()));
        AnimationClock::finishAll();
    };
    first->textField()->setText("Cat days");
    tapCentre(UiDriver::findWidget(window.get(), QStringLiteral("tagsRow")));
    ASSERT_TRUE(first->tagsPopupView());
    for (const char* tag : {"category:game", "category:love", "category:original"})
        tapCentre(
            first->tagsPopupView()->tagButtons().value(int(KXTagsPopupView::defaultTags().indexOf(tag))));
    tapCentre(UiDriver::findWidget(window.get(), QStringLiteral("tagsClose")));
    tapCentre(UiDriver::findWidget(window.get(), QStringLiteral("previewRow")));
    H5ViewController* reader = topReader();
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->data());
    EXPECT_EQ(reader->data()->title.value_or(""), "Cat days");
    EXPECT_EQ(reader->data()->tags.value_or(""), "category:game,category:love");
    // Nothing is confirmed yet: the draft keeps its own.
    EXPECT_EQ(draft->title(), KXLocalizedString("My masterpiece"));
    EXPECT_EQ(draft->tags(), "");

    // Closed unpublished, the preview leaves the form as it was.
    reader->handleClosePreviewButtonClicked();
    AnimationClock::finishAll();
    ASSERT_TRUE(runUntil(editor, [&] { return topForm() == first; }));
    EXPECT_EQ(first->textField()->text(), "Cat days");

    // Backing out to the editor and starting again with the tick: the form opens from the draft.
    navigation->popToViewController(editor, false);
    AnimationClock::finishAll();
    tapNode(editor, editor->scene()->drawTopBar()->tickButton());
    ASSERT_TRUE(runUntil(editor, [&] { return topForm() != nullptr; }));
    EXPECT_EQ(topForm()->textField()->text(), KXLocalizedString("My masterpiece"));
    EXPECT_EQ(topForm()->selectedTags(), QStringList{"category:original"});
}
