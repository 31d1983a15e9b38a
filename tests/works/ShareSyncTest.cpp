// The sync in front of comic shares against the test server: a comic the server already has is not
// sent again; a new or changed one has its document uploaded and comic_edit sent (the helper's keys,
// "auto" 0) before the share, which then carries the new comic's link; the stored draft keeps the
// server's id and token, so a second share makes no second server comic. Failures share nothing.
#include "materials/MaterialsServer.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "services/AppServices.h"
#include "social/KXShareManager.h"
#include "store/JSComic.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "support/FakeShareClient.h"
#include "ui/UiRecorder.h"
#include "works/KXSyncModelHelper.h"

#include <QJsonObject>

namespace {

class ShareSync : public MaterialsTest::ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl());
        shareClient = std::make_shared<FakeShareClient>();
        AppServices::setShareClient(shareClient);
        KXUtil::setShareComicURLBuilder([](qint64 id, const QString&, bool) {
            return QUrl(QStringLiteral("http://share.test/?c=%1").arg(id));
        });
        KXSyncModelHelper::installAsShareSync();
    }
    void TearDown() override {
        KXShareManager::setComicSync(nullptr);
        KXUtil::setShareComicURLBuilder(nullptr);
        AppServices::setShareClient(nullptr);
        ServerFixture::TearDown();
    }
    // A draft only on this device, its document written to the comic folder.
    std::shared_ptr<KXComic> localDraft(const QString& file) {
        TestSupport::writeFile(QDir(Settings::getComicJsonsDirectory()).filePath(file), R"({"blocks":[]})");
        const auto context = KXCoreDataController::mainContext();
        auto comic = context->insertNewObject<KXComic>(KXComic::entityName());
        comic->setTitle(QString());
        comic->setData_json(QStringLiteral("app/comics/jsons/") + file);
        comic->setState(0);
        comic->setMode(1);
        comic->setLast_updated(QDateTime::currentDateTimeUtc());
        EXPECT_TRUE(context->save());
        return comic;
    }
    // Shares the comic to WeChat through the manager; true when the share reached the client.
    bool share(const std::shared_ptr<JSComic>& comic, bool needUpdate,
               std::optional<KXError>* syncError = nullptr) {
        const qsizetype before = shareClient->shares.size();
        bool synced = false;
        manager.shareComic(comic, needUpdate, "T", QImage(), QUrl(), "Title", "fallback", 2, 22, nullptr,
                           [&](std::optional<KXError> error, std::shared_ptr<JSComic>) {
                               synced = true;
                               if (syncError)
                                   *syncError = error;
                           },
                           {});
        EXPECT_TRUE(TestSupport::waitUntil([&] { return synced; }));
        TestSupport::settle(50);
        return shareClient->shares.size() > before;
    }
    int edits() const { return int(server.requestsFor("Comic", "comic_edit").size()); }

    std::shared_ptr<FakeShareClient> shareClient;
    KXShareManager manager;
};

} // namespace

TEST_F(ShareSync, ANewComicIsSentOnceAndSharedWithItsNewLink) {
    const auto draft = localDraft("json_new.json");
    const qint64 localBefore = Settings::getOnlyInLocalDraftCount();
    ASSERT_TRUE(share(draft->toJS(), false));

    const auto edit = server.lastRequest("Comic", "comic_edit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->formValue("id"), "0");
    EXPECT_EQ(edit->formValue("auto"), "0");
    EXPECT_EQ(edit->formValue("title"), KXLocalizedString("Untitled"));
    EXPECT_EQ(edit->formValue("category"), "manga");
    EXPECT_EQ(server.userFile("app/comics/jsons/json_new.json"), QByteArray(R"({"blocks":[]})"));
    // The stored draft now names the server's comic, and the share its link.
    ASSERT_GT(draft->comic_idValue(), 0);
    EXPECT_FALSE(draft->comic_token().isEmpty());
    EXPECT_EQ(draft->modeValue(), 0);
    EXPECT_EQ(Settings::getOnlyInLocalDraftCount(), qMax<qint64>(localBefore - 1, 0));
    EXPECT_EQ(shareClient->shares.last().content.url,
              QUrl(QStringLiteral("http://share.test/?c=%1").arg(draft->comic_idValue())));

    // The next share of the unchanged comic sends nothing; a changed one is sent with its id.
    ASSERT_TRUE(share(draft->toJS(), false));
    EXPECT_EQ(edits(), 1);
    ASSERT_TRUE(share(draft->toJS(), true));
    EXPECT_EQ(edits(), 2);
    EXPECT_EQ(server.lastRequest("Comic", "comic_edit")->formValue("id"),
              QString::number(draft->comic_idValue()));
}

TEST_F(ShareSync, AFailedSyncSharesNothing) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<JSComic>()> comic;
        std::function<void()> prepare;
        int editsSent;
    };
    const Case cases[] = {
        {"no document on the device",
         [&] {
             auto comic = std::make_shared<JSComic>();
             comic->data_json = "app/comics/jsons/missing.json";
             return comic;
         },
         [] {}, 0},
        {"the server refuses the comic", [&] { return localDraft("json_refused.json")->toJS(); },
         [&] { server.setOverride("Comic", "comic_edit", TestReply::error("comic_not_found", "refused")); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const int before = edits();
        std::optional<KXError> error;
        EXPECT_FALSE(share(c.comic(), false, &error));
        EXPECT_TRUE(error.has_value());
        EXPECT_EQ(edits() - before, c.editsSent);
    }
    EXPECT_TRUE(shareClient->shares.isEmpty());
}

TEST_F(ShareSync, AStoredComicIsPublishedUnlessItIsADraft) {
    const auto draft = localDraft("json_state.json");
    for (qint64 state : {0, 1}) {
        SCOPED_TRACE(state);
        draft->setStateValue(state);
        bool done = false;
        KXSyncModelHelper::syncComic(draft, true,
                                     [&](std::optional<KXError> error, std::shared_ptr<JSComic> comic) {
                                         EXPECT_FALSE(error);
                                         EXPECT_TRUE(comic && comic->comicId() > 0);
                                         done = true;
                                     });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
        EXPECT_EQ(server.lastRequest("Comic", "comic_edit")->formValue("auto"), state ? "1" : "0");
    }
}
