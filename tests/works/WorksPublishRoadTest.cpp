// Publishing a draft from its preview in the works list, against the test server with the real
// reader: the preview in mode "draft", its publish button, the second publish form (its opening
// tags, its title check), comic_edit with the publish flag and the row moving to the Published page;
// a refused update leaves the draft where it was; the form's share request goes to the preview.
#include "WorksScreensFixture.h"

#include "core/AppConfig.h"
#include "foundation/KXUtil.h"
#include "publish_form/KXComicInfoEditController.h"
#include "reader/H5ViewController.h"
#include "reader/KXReaderScreens.h"

#include <QDir>

using namespace WorksTest;

namespace {

class WorksPublishRoad : public WorksScreens {
  protected:
    void SetUp() override {
        WorksScreens::SetUp();
        AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl());
        KXReaderScreens::registerScreens(); // the real reader over the fixture's stand-in
    }

    // A draft only on this device with its document, listed on the Draft page.
    std::shared_ptr<KXComic> draftWithDocument(const QString& title, const QString& tags) {
        const QString file = QStringLiteral("json_road_%1.json").arg(++documents);
        TestSupport::writeFile(QDir(Settings::getComicJsonsDirectory()).filePath(file), "{\"blocks\": []}");
        auto draft = storedDraft(0, title, true);
        draft->setTags(tags);
        draft->setData_json(QStringLiteral("app/comics/jsons/") + file);
        EXPECT_TRUE(KXCoreDataController::mainContext()->save());
        return draft;
    }

    // Opens the draft's preview from its row: the sync of a draft the server never saw, then the reader.
    H5ViewController* previewOf(WorksViewController* works, const std::shared_ptr<KXComic>& draft) {
        const int row = int(works->draftComics().indexOf(draft));
        EXPECT_GE(row, 0);
        works->didSelectRowAtIndexPath(works->draftTable(), IndexPath{0, row});
        EXPECT_TRUE(answer("Preview"));
        H5ViewController* reader = nullptr;
        EXPECT_TRUE(waitFor([&] {
            reader = qobject_cast<H5ViewController*>(navigation->topViewController());
            return reader != nullptr;
        }));
        AnimationClock::finishAll();
        EXPECT_TRUE(!reader || reader->hidesBottomBarWhenPushed());
        return reader;
    }

    KXComicInfoEditController* form() const {
        return qobject_cast<KXComicInfoEditController*>(navigation->topViewController());
    }

    int documents = 0;
};

} // namespace

TEST_F(WorksPublishRoad, ADraftIsPublishedFromItsPreviewWithTheTitleAndTagsOfTheSecondForm) {
    struct Case {
        const char* name;
        const char* storedTags;
        const char* shownTags; // the form's tag line
        const char* sentTags;
    };
    const Case cases[] = {
        {"a category and a custom tag", "category:game,my own", "#Games", "category:game"},
        {"only a custom tag", "my own", "", "category:manga"},
    };
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto draft = draftWithDocument(QStringLiteral("Draft %1").arg(documents + 1), c.storedTags);
        works->fetchDraftDataLocal(false);
        H5ViewController* reader = previewOf(works, draft);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->mode(), "draft");
        EXPECT_EQ(works->preview(), reader);
        EXPECT_FALSE(reader->needUpdateModel());
        ASSERT_TRUE(reader->data());
        EXPECT_EQ(reader->data()->data_json.value_or(""), draft->data_json());
        const qint64 comicId = draft->comic_id().toLongLong();
        ASSERT_GT(comicId, 0); // the sync in front of the preview gave it its server id

        // The preview's publish button: the second form on top of the preview.
        ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("readerPublish")));
        AnimationClock::finishAll();
        KXComicInfoEditController* edit = form();
        ASSERT_TRUE(edit);
        EXPECT_EQ(navigation->viewControllers().size(), 3);
        EXPECT_EQ(edit->textField()->text(), draft->title());
        EXPECT_EQ(edit->tagsLabel()->text(), c.shownTags);
        EXPECT_EQ(edit->sharePanel(), nullptr); // the works list does not ask for sharing

        // A blank title is refused: nothing is sent and the form stays.
        const int editsBefore = count("comic_edit");
        edit->textField()->setText("  \t ");
        ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("comicInfoEditPublish")));
        EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("Please enter a valid title!")));
        EXPECT_EQ(form(), edit);

        edit->textField()->setText(" Night \"Walk\" ");
        ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("comicInfoEditPublish")));
        ASSERT_TRUE(waitFor([&] { return count("comic_edit") == editsBefore + 1; }));
        // The form leaves with the preview: back to the list.
        AnimationClock::finishAll();
        ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == works; }));
        EXPECT_EQ(navigation->viewControllers().size(), 1);

        const auto sent = server.lastRequest("Comic", "comic_edit");
        EXPECT_EQ(sent->formValue("id"), QString::number(comicId));
        EXPECT_EQ(sent->formValue("auto"), "1");
        EXPECT_EQ(sent->formValue("title"), "Night ''Walk''");
        EXPECT_EQ(sent->formValue("tags"), c.sentTags);
        ASSERT_TRUE(waitFor([&] { return draft->stateValue() == 1; }));
        EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("Your manga has been published!")));
        EXPECT_EQ(draft->title(), "Night ''Walk''");
        EXPECT_FALSE(works->draftComics().contains(draft));
        EXPECT_TRUE(works->publishedComics().contains(draft));
        const auto row = server.state().row("comics", comicId);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("state").toInteger(), 1);
    }
}

TEST_F(WorksPublishRoad, ARefusedPublishLeavesTheDraftAndTheCloseButtonPopsThePreview) {
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    const auto draft = draftWithDocument(QStringLiteral("Kept"), QStringLiteral("category:love"));
    works->fetchDraftDataLocal(false);
    H5ViewController* reader = previewOf(works, draft);
    ASSERT_TRUE(reader);

    server.setOverride("Comic", "comic_edit", TestReply::error("content_not_found", "gone"));
    ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("readerPublish")));
    AnimationClock::finishAll();
    ASSERT_TRUE(form());
    ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("comicInfoEditPublish")));
    ASSERT_TRUE(waitFor([&] {
        return recorder.toasts().contains(KXLocalizedString("There is an error, please try again later."));
    }));
    EXPECT_EQ(draft->stateValue(), 0);
    EXPECT_TRUE(works->draftComics().contains(draft));
    EXPECT_FALSE(recorder.toasts().contains(KXLocalizedString("Your manga has been published!")));
    server.clearOverrides();

    // A second preview; its close button pops it.
    AnimationClock::finishAll();
    reader = previewOf(works, draft);
    ASSERT_TRUE(reader);
    reader->handleClosePreviewButtonClicked();
    AnimationClock::finishAll();
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == works; }));
}

TEST_F(WorksPublishRoad, TheFormsShareRequestSharesTheComicThePreviewShows) {
    auto shareClient = std::make_shared<FakeShareClient>();
    shareClient->installed = {SharePlatform::WechatSession};
    AppServices::setShareClient(shareClient);
    KXUtil::setShareComicURLBuilder([](qint64 id, const QString&, bool) {
        return QUrl(QStringLiteral("http://share.test/?c=%1").arg(id));
    });
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    const auto draft = draftWithDocument(QStringLiteral("Shared"), QStringLiteral("category:love"));
    works->fetchDraftDataLocal(false);
    ASSERT_TRUE(previewOf(works, draft));

    works->comicInfoEditNeedShareWithType(22);
    ASSERT_TRUE(waitFor([&] { return shareClient->shares.size() == 1; }));
    EXPECT_EQ(shareClient->shares.first().platform, SharePlatform::WechatSession);
    EXPECT_EQ(shareClient->shares.first().content.url,
              QUrl(QStringLiteral("http://share.test/?c=%1").arg(draft->comic_id().toLongLong())));
    ASSERT_TRUE(waitFor([&] { return count("comic_share") == 1; }));
    KXUtil::setShareComicURLBuilder(nullptr);
    AppServices::setShareClient(nullptr);
}
