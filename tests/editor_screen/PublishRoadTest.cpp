// Publishing from the editor to the success screen and sharing from there, against the test server
// with the recording share client: the document upload, comic_edit with auto 1, the success screen,
// one comic_share per completed share and none for a cancelled or failed one, and Done back home.
#include "EditorSessionFixture.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "publish_form/KXComicInfoEditTableController.h"
#include "services/AppServices.h"
#include "social/KXShareManager.h"
#include "store/JSComic.h"
#include "support/FakeShareClient.h"
#include "ui/UiDriver.h"
#include "uikit/KXComicGroupEditViewUpdateDelegate.h"
#include "works/KXCompletionViewController.h"
#include "works/KXWorksScreens.h"

#include <QLineEdit>

using namespace EditorSessionTest;

class PublishRoad : public EditorSession {
  protected:
    void SetUp() override {
        EditorSession::SetUp();
        // The real success screen over the fixture's stand-in.
        KXWorksScreens::registerScreens();
        shareClient = std::make_shared<FakeShareClient>();
        shareClient->installed = {SharePlatform::WechatSession};
        AppServices::setShareClient(shareClient);
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        KXUtil::setShareComicURLBuilder([](qint64 id, const QString&, bool) {
            return QUrl(QStringLiteral("http://share.test/?c=%1").arg(id));
        });
    }
    void TearDown() override {
        KXUtil::setShareComicURLBuilder(nullptr);
        KXShareManager::setComicSync(nullptr);
        AppServices::setShareClient(nullptr);
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
        EditorSession::TearDown();
    }
    int shareReports() const { return int(server.requestsFor("Comic", "comic_share").size()); }

    std::shared_ptr<FakeShareClient> shareClient;
};

TEST_F(PublishRoad, APublishedComicReachesTheSuccessScreenAndOnlyCompletedSharesAreReported) {
    DrawViewController* editor = open();
    addProp(editor, "props/cup.png", 11);
    const auto draft = editor->getComicModel();
    UiRecorder recorder;
    tapNode(editor, editor->scene()->drawTopBar()->tickButton()); // "Finish"
    ASSERT_TRUE(runUntil(editor, [&] {
        return qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController()) != nullptr;
    }));
    auto* form = qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController());
    form->textField()->setText("Sunday");
    form->onPublish();

    KXCompletionViewController* success = nullptr;
    ASSERT_TRUE(runUntil(editor, [&] {
        success = qobject_cast<KXCompletionViewController*>(navigation->topViewController());
        return success != nullptr;
    }));
    // The document went up under its own name and the comic was published with it.
    const auto edit = server.lastRequest("Comic", "comic_edit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->formValue("auto"), "1");
    const QString document = QFileInfo(draft->data_json()).fileName();
    EXPECT_TRUE(server.userFile(QStringLiteral("app/comics/jsons/") + document).has_value());
    ASSERT_GT(draft->comic_idValue(), 0);
    ASSERT_TRUE(success->comic());
    EXPECT_EQ(success->comic()->comicId(), draft->comic_idValue());
    EXPECT_EQ(success->comic()->title.value_or(""), "Sunday");
    EXPECT_FALSE(success->interactivePopGestureRecognizerEnable());
    const int editsBefore = int(server.requestsFor("Comic", "comic_edit").size());

    // A completed share to WeChat: the panel's button, the client, one report.
    ASSERT_TRUE(UiDriver::tap(success->view(), QStringLiteral("share_22")));
    ASSERT_TRUE(runUntil(editor, [&] { return shareReports() == 1; }));
    ASSERT_EQ(shareClient->shares.size(), 1);
    EXPECT_EQ(shareClient->shares.first().platform, SharePlatform::WechatSession);
    EXPECT_EQ(shareClient->shares.first().content.title, "Sunday");
    EXPECT_EQ(shareClient->shares.first().content.url,
              QUrl(QStringLiteral("http://share.test/?c=%1").arg(draft->comic_idValue())));
    EXPECT_EQ(server.lastRequest("Comic", "comic_share")->formValue("comic_id"),
              QString::number(draft->comic_idValue()));
    // A comic just published is not sent again before its share.
    EXPECT_EQ(int(server.requestsFor("Comic", "comic_edit").size()), editsBefore);

    // A cancelled share and a failed one report nothing; the failure is told half a second later.
    struct Case {
        const char* name;
        int code;
        bool failureToast;
    };
    const Case cases[] = {{"cancelled", ShareClient::Cancelled, false}, {"failed", 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype shares = shareClient->shares.size();
        const qsizetype toasts = recorder.toasts().count(KXLocalizedString("Share failed."));
        shareClient->shareError = KXError(ShareClient::kErrorDomain, c.code, "no");
        ASSERT_TRUE(UiDriver::tap(success->view(), QStringLiteral("share_23")));
        ASSERT_TRUE(runUntil(editor, [&] { return shareClient->shares.size() == shares + 1; }));
        TestSupport::settle(100);
        AnimationClock::advance(600);
        EXPECT_EQ(recorder.toasts().count(KXLocalizedString("Share failed.")),
                  toasts + (c.failureToast ? 1 : 0));
        EXPECT_EQ(shareReports(), 1);
    }

    // Done leaves the editor, the form and this screen together.
    success->onDone();
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return navigation->topViewController() == home; }));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(PublishRoad, DoneReturnsBelowTheScreenTheEditorWasOpenedForOrDismissesAPresentedEditor) {
    // An editor opened for a screen that asked to be left with it: Done returns below that screen.
    auto* topic = new HandoffProbe(QStringLiteral("Topic"));
    navigation->pushViewController(topic, false);
    auto* editor = new DrawViewController;
    editor->setCreateDirectly(true);
    editor->setExitViewController(topic);
    navigation->pushViewController(editor, false);
    auto* success = new KXCompletionViewController;
    navigation->pushViewController(success, false);
    AnimationClock::finishAll();
    success->onDone();
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return navigation->topViewController() == home; }));

    // An editor presented in its own navigation: Done dismisses it.
    auto* presentedEditor = new DrawViewController;
    presentedEditor->setCreateDirectly(true);
    auto* own = new NavigationController(presentedEditor);
    home->presentViewController(own, false);
    AnimationClock::finishAll();
    auto* second = new KXCompletionViewController;
    own->pushViewController(second, false);
    AnimationClock::finishAll();
    second->onDone();
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return home->presentedViewController() == nullptr; }));
}

namespace {
class SeriesReloadRecorder : public QObject, public KXComicGroupEditViewUpdateDelegate {
  public:
    void reloadComicList() override { ++reloads; }
    int reloads = 0;
};
} // namespace

TEST_F(PublishRoad, TheSeriesEditorThatOpenedTheEditorReloadsItsComicsOncePublished) {
    DrawViewController* editor = open();
    SeriesReloadRecorder series;
    editor->setGroupEditDelegate(&series);
    addProp(editor, "props/cup.png", 11);
    tapNode(editor, editor->scene()->drawTopBar()->tickButton());
    ASSERT_TRUE(runUntil(editor, [&] {
        return qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController()) != nullptr;
    }));
    EXPECT_EQ(series.reloads, 0);
    auto* form = qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController());
    form->textField()->setText("Series day");
    form->onPublish();
    ASSERT_TRUE(runUntil(editor, [&] {
        return qobject_cast<KXCompletionViewController*>(navigation->topViewController()) != nullptr;
    }));
    EXPECT_EQ(series.reloads, 1);
}
