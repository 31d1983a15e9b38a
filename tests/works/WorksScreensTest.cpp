// The works screens in a window against the test server, user 1001 signed in: the Me tab's pages and
// counts, unpublishing and deleting a work; the works list's offsets with drafts only on this device,
// swiping a row to delete or unpublish it; the draft grid's deletion of several drafts at once.
#include "WorksScreensFixture.h"

using namespace WorksTest;

TEST_F(WorksScreens, TheMeTabPagesTheWorksFiftyAtATimeAndCountsThemInItsSwitch) {
    for (int i = 0; i < 55; ++i)
        serverComic(i % 2, QStringLiteral("2026-12-%1 10:00:00").arg(10 + i % 18, 2, 10, QLatin1Char('0')));
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(me);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value(); }));
    EXPECT_EQ(me->comics()->size(), 50);
    EXPECT_FALSE(me->comicsAll());
    EXPECT_EQ(me->comicPage(), 2);
    const RecordedRequest first = *server.lastRequest("Comic", "my_comics");
    EXPECT_EQ(first.queryValue("page"), "1");
    EXPECT_EQ(first.queryValue("pagesize"), "50");
    // Section 1 holds the works; the section header carries the switch.
    EXPECT_EQ(me->collectionView()->numberOfItemsInSection(1), 50);

    me->loadMore();
    ASSERT_TRUE(waitFor([&] { return me->comicsAll(); }));
    EXPECT_EQ(me->comics()->size(), 56); // 55 and the demo's loose published comic 5003
    me->loadMore();
    EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("That's all.")));
    EXPECT_EQ(count("my_comics"), 2);

    me->updateComicGroupCount();
    // The count is of the works listed here (the two comics in the demo's series are not).
    ASSERT_TRUE(waitFor([&] { return me->segmentTitles().value(0).contains("(56)"); }))
        << me->segmentTitles().join("|").toStdString();
    EXPECT_EQ(me->segmentTitles(), QStringList({QStringLiteral(" %1(56)   ").arg(KXLocalizedString("Works")),
                                                KXLocalizedString("Serial")}));
    // Serial lists the series after the "New Group" tile; switching back starts the works again.
    me->selectSegment(1);
    ASSERT_TRUE(waitFor([&] { return me->groups().has_value(); }));
    EXPECT_EQ(me->collectionView()->numberOfItemsInSection(1), int(me->groups()->size()) + 1);
    EXPECT_EQ(server.lastRequest("Comic", "my_groups")->queryValue("version"), "1");
    me->selectSegment(0);
    ASSERT_TRUE(waitFor([&] { return count("my_comics") == 3; }));
    ASSERT_TRUE(waitFor([&] { return me->comics()->size() == 50; }));
    EXPECT_FALSE(me->comicsAll());
}

TEST_F(WorksScreens, TheMeTabUnpublishesAWorkToTheDraftsAndDeletesADraftOnTheServerAndHere) {
    const qint64 draft = serverComic(0, QStringLiteral("2026-12-30 10:00:00"));
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value(); }));
    ASSERT_EQ(me->comics()->size(), 2);
    EXPECT_EQ(me->comics()->at(0)->comicId(), draft);
    EXPECT_EQ(me->comics()->at(1)->comicId(), 5003);
    // Stored as the server lists them.
    ASSERT_TRUE(KXComic::fetchComicBy(5003, KXCoreDataController::mainContext()));

    // A long press on a published work asks nothing.
    me->comicLongPress(1);
    EXPECT_FALSE(UiDriver::findButton(window.get(), KXLocalizedString("OK")));

    me->unpublishComicWithIndexPath(IndexPath{1, 1});
    ASSERT_TRUE(waitFor([&] { return me->comics()->at(1)->state.value_or(-1) == 0; }));
    EXPECT_EQ(server.lastRequest("Comic", "publish_remove")->formValue("comic_id"), "5003");
    EXPECT_EQ(server.state().row("comics", 5003)->value("state").toInt(), 0);
    EXPECT_EQ(KXComic::fetchComicBy(5003, KXCoreDataController::mainContext())->state().toInt(), 0);

    // Cancel deletes nothing; OK deletes the draft on the server and here.
    me->comicLongPress(0);
    ASSERT_TRUE(answer("Cancel"));
    EXPECT_EQ(count("comic_del"), 0);
    me->comicLongPress(0);
    ASSERT_TRUE(answer("OK"));
    ASSERT_TRUE(waitFor([&] { return me->comics()->size() == 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "comic_del")->formValue("id"), QString::number(draft));
    EXPECT_FALSE(server.state().row("comics", draft).has_value());
    EXPECT_FALSE(KXComic::fetchComicBy(draft, KXCoreDataController::mainContext()));
}

TEST_F(WorksScreens, GoCreateStartsANewComicInTheEditor) {
    server.state().removeWhere("comics",
                               [](const QJsonObject& r) { return r.value("author_id").toInteger() == 1001; });
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value(); }));
    ASSERT_TRUE(me->comics()->isEmpty());
    EXPECT_EQ(me->collectionView()->numberOfItemsInSection(1), 1); // the empty-works cell
    ASSERT_TRUE(UiDriver::tap(window.get(), "drawBtn"));
    auto* editor = dynamic_cast<WorksDestination*>(navigation->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->property("createDirectly").toBool());
    EXPECT_FALSE(editor->property("comic_id").isValid());
}

TEST_F(WorksScreens, TheWorksListLeavesDraftsOnlyOnThisDeviceOutOfTheOffsetAndSwipesRowsAway) {
    storedDraft(0, "Only here", true);
    const qint64 known = serverComic(0, QStringLiteral("2026-12-20 10:00:00"));
    storedDraft(known, "Known", false);
    const qint64 other = serverComic(0, QStringLiteral("2026-12-21 10:00:00"));
    storedDraft(other, "Other", false);
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    ASSERT_TRUE(works);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 2 && !works->groups().isEmpty(); }));
    QString draftOffset, publishedOffset;
    for (const RecordedRequest& r : server.requestsFor("Comic", "user_comics"))
        (r.queryValue("state") == "0" ? draftOffset : publishedOffset) = r.queryValue("offset");
    EXPECT_EQ(draftOffset, "2"); // three listed, one of them only here
    EXPECT_EQ(publishedOffset, "0");
    EXPECT_EQ(works->countOfOnlyInLocal(), 1);
    // The Published page: the user's series, then the loose published comic.
    TableView* published = works->publishedTable();
    ASSERT_TRUE(waitFor([&] { return published->numberOfSections() == 2; }));
    EXPECT_EQ(published->numberOfRowsInSection(1), 1);

    // Swiping the device-only draft away asks, then sends nothing.
    TableView* drafts = works->draftTable();
    const int onlyHereRow = int(
        works->draftComics().indexOf(*std::find_if(works->draftComics().begin(), works->draftComics().end(),
                                                   [](const auto& c) { return c->onlyInLocal(); })));
    const QRectF row = drafts->rectForRowAtIndexPath(IndexPath{0, onlyHereRow});
    const int y = int(row.center().y());
    UiDriver::drag(drafts, QPoint(300, y), QPoint(120, y), 100, 5, 0);
    ASSERT_EQ(drafts->deleteConfirmationIndexPath(), (IndexPath{0, onlyHereRow}));
    ASSERT_TRUE(UiDriver::tap(drafts, "deleteConfirmationButton"));
    ASSERT_TRUE(answer("OK"));
    EXPECT_EQ(works->draftComics().size(), 2);
    EXPECT_EQ(works->countOfOnlyInLocal(), 0);
    EXPECT_EQ(count("comic_del"), 0);

    // A known draft goes on the server too.
    drafts->showDeleteConfirmation(IndexPath{0, 0});
    const qint64 first = works->draftComics().at(0)->comic_id().toLongLong();
    ASSERT_TRUE(UiDriver::tap(drafts, "deleteConfirmationButton"));
    ASSERT_TRUE(answer("OK"));
    ASSERT_TRUE(waitFor([&] { return works->draftComics().size() == 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "comic_del")->formValue("id"), QString::number(first));

    // Unpublishing the loose published comic moves it to the drafts.
    works->selectPage(1);
    ASSERT_TRUE(published->showDeleteConfirmation(IndexPath{1, 0}));
    ASSERT_TRUE(UiDriver::tap(published, "deleteConfirmationButton"));
    ASSERT_TRUE(answer("OK"));
    ASSERT_TRUE(waitFor([&] { return works->draftComics().size() == 2; }));
    EXPECT_EQ(published->numberOfSections(), 1); // only the series are left
    EXPECT_EQ(works->draftComics().last()->comic_id().toLongLong(), 5003);
    EXPECT_EQ(server.state().row("comics", 5003)->value("state").toInt(), 0);
}

TEST_F(WorksScreens, TheDraftGridDeletesSeveralDraftsWithOneRequestAndKeepsNoneOfThem) {
    const qint64 a = serverComic(0, QStringLiteral("2026-12-20 10:00:00"));
    const qint64 b = serverComic(0, QStringLiteral("2026-12-21 10:00:00"));
    storedDraft(0, "Only here", true);
    auto* grid = open<KXDraftCollectionController>(KXWorksScreens::kDraftCollectionController);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().size() == 3; }));
    const RecordedRequest list = *server.lastRequest("Comic", "user_comics");
    EXPECT_EQ(list.queryValue("offset"), "0"); // the one stored draft is only here
    EXPECT_EQ(list.queryValue("order"), "DESC");
    EXPECT_EQ(grid->rightBarTitle(), KXLocalizedString("Select"));

    grid->onEdit();
    EXPECT_EQ(grid->rightBarTitle(), KXLocalizedString("Cancel"));
    for (int i = 0; i < 3; ++i)
        grid->collectionView()->tapItem(IndexPath{0, i});
    EXPECT_EQ(grid->rightBarTitle(), KXLocalizedString("Delete"));
    grid->onEdit();
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().isEmpty(); }));
    ASSERT_EQ(count("comic_del"), 1);
    QStringList ids = server.lastRequest("Comic", "comic_del")->formValue("id").split(',');
    ids.sort();
    QStringList expected{QString::number(a), QString::number(b)};
    expected.sort();
    EXPECT_EQ(ids, expected);
    EXPECT_FALSE(grid->editingMode());
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 1); // the empty cell
    EXPECT_FALSE(grid->rightBarEnabled());
    EXPECT_FALSE(server.state().row("comics", a).has_value());
}

TEST_F(WorksScreens, TheMeTabSharesAPublishedWorkAndReportsOnlyACompletedShare) {
    auto shareClient = std::make_shared<FakeShareClient>();
    shareClient->installed = {SharePlatform::WechatSession};
    AppServices::setShareClient(shareClient);
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value() && !me->comics()->isEmpty(); }));
    const int row = int(std::find_if(me->comics()->begin(), me->comics()->end(),
                                     [](const auto& c) { return c->comicId() == 5003; }) -
                        me->comics()->begin());
    ASSERT_LT(row, me->comics()->size());

    struct Case {
        const char* name;
        std::optional<KXError> clientAnswer;
        int reports;
    };
    const Case cases[] = {
        {"cancelled", KXError(ShareClient::kErrorDomain, ShareClient::Cancelled, "c"), 0},
        {"completed", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shareClient->shareError = c.clientAnswer;
        const qsizetype shares = shareClient->shares.size();
        me->didSelectItemAtIndexPath(me->collectionView(), IndexPath{1, row});
        ASSERT_TRUE(answer("Share"));
        EXPECT_FALSE(me->pendingSelection().has_value());
        AnimationClock::finishAll();
        ASSERT_TRUE(UiDriver::tap(window.get(), "share_22"));
        ASSERT_TRUE(waitFor([&] { return shareClient->shares.size() == shares + 1; }));
        ASSERT_TRUE(waitFor([&] { return count("comic_share") == c.reports; }));
        TestSupport::settle(100);
        EXPECT_EQ(count("comic_share"), c.reports);
    }
    EXPECT_EQ(server.lastRequest("Comic", "comic_share")->formValue("comic_id"), "5003");
    // A published work is not sent again before its share.
    EXPECT_EQ(count("comic_edit"), 0);
    EXPECT_TRUE(
        shareClient->shares.last().content.text.startsWith(me->comics()->at(row)->nickname.value_or("?")));
    AppServices::setShareClient(nullptr);
}

TEST_F(WorksScreens, TheWorksListSharesAPublishedRowAndSyncsANewDraftBeforeItsPreview) {
    AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl());
    auto shareClient = std::make_shared<FakeShareClient>();
    shareClient->installed = {SharePlatform::WechatSession};
    AppServices::setShareClient(shareClient);
    TestSupport::writeFile(QDir(Settings::getComicJsonsDirectory()).filePath("json_preview.json"), "{}");
    const auto onlyHere = storedDraft(0, "", true);
    onlyHere->setData_json("app/comics/jsons/json_preview.json");
    ASSERT_TRUE(KXCoreDataController::mainContext()->save());
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 2 && !works->groups().isEmpty(); }));
    const int publishedRow =
        int(std::find_if(works->publishedComics().begin(), works->publishedComics().end(),
                         [](const auto& c) { return c->comic_id().toLongLong() == 5003; }) -
            works->publishedComics().begin());
    ASSERT_LT(publishedRow, works->publishedComics().size());

    // A tap opens the sheet; a second tap while it is open does nothing.
    works->didSelectRowAtIndexPath(works->publishedTable(), IndexPath{1, publishedRow});
    ASSERT_EQ(works->selectedRow(), (IndexPath{1, publishedRow}));
    works->didSelectRowAtIndexPath(works->draftTable(), IndexPath{0, 0});
    EXPECT_EQ(works->selectedRow(), (IndexPath{1, publishedRow}));
    ASSERT_TRUE(answer("Share"));
    EXPECT_FALSE(works->selectedRow().has_value());
    AnimationClock::finishAll();
    ASSERT_TRUE(UiDriver::tap(window.get(), "share_23"));
    ASSERT_TRUE(waitFor([&] { return count("comic_share") == 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "comic_share")->formValue("comic_id"), "5003");
    ASSERT_EQ(shareClient->shares.size(), 1);
    EXPECT_EQ(count("comic_edit"), 0); // a published comic is shared as it is

    // A cancelled share from the same panel reports nothing.
    shareClient->shareError = KXError(ShareClient::kErrorDomain, ShareClient::Cancelled, "c");
    works->didSelectRowAtIndexPath(works->publishedTable(), IndexPath{1, publishedRow});
    ASSERT_TRUE(answer("Share"));
    AnimationClock::finishAll();
    ASSERT_TRUE(UiDriver::tap(window.get(), "share_23"));
    ASSERT_TRUE(waitFor([&] { return shareClient->shares.size() == 2; }));
    TestSupport::settle(100);
    EXPECT_EQ(count("comic_share"), 1);

    // "Preview" of a draft the server never saw: upload, comic_edit without publishing, then the reader.
    const qint64 localBefore = works->countOfOnlyInLocal();
    const int draftRow = int(works->draftComics().indexOf(onlyHere));
    ASSERT_GE(draftRow, 0);
    works->didSelectRowAtIndexPath(works->draftTable(), IndexPath{0, draftRow});
    ASSERT_TRUE(answer("Preview"));
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<WorksDestination*>(navigation->topViewController()); }));
    const auto edit = server.lastRequest("Comic", "comic_edit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->formValue("id"), "0");
    EXPECT_EQ(edit->formValue("auto"), "0");
    EXPECT_EQ(edit->formValue("tags"), "category:manga");
    EXPECT_EQ(edit->formValue("title"), KXLocalizedString("Untitled"));
    EXPECT_TRUE(server.userFile("app/comics/jsons/json_preview.json").has_value());
    auto* reader = dynamic_cast<WorksDestination*>(navigation->topViewController());
    EXPECT_GT(onlyHere->comic_id().toLongLong(), 0);
    EXPECT_EQ(reader->property("comic_id").toLongLong(), onlyHere->comic_id().toLongLong());
    EXPECT_EQ(reader->property("mode").toString(), "draft");
    EXPECT_FALSE(onlyHere->onlyInLocal());
    EXPECT_EQ(works->countOfOnlyInLocal(), localBefore - 1);
    AppServices::setShareClient(nullptr);
}

TEST_F(WorksScreens, TheDraftGridDeletesALongPressedDraftAloneAndRefreshesWhenPulled) {
    const qint64 a = serverComic(0, QStringLiteral("2026-12-20 10:00:00"));
    const qint64 b = serverComic(0, QStringLiteral("2026-12-21 10:00:00"));
    auto* grid = open<KXDraftCollectionController>(KXWorksScreens::kDraftCollectionController);
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().size() == 2; }));
    // Two drafts are less than a page: no load-more footer.
    EXPECT_TRUE(grid->loadMoreControl()->isHidden());
    const auto pressItem = [&](int item) {
        QWidget* cell = grid->collectionView()->cellForItemAtIndexPath(IndexPath{0, item});
        ASSERT_TRUE(cell);
        const QPointF centre(cell->width() / 2.0, cell->height() / 2.0);
        QMouseEvent down(QEvent::MouseButtonPress, centre, cell->mapToGlobal(centre), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &down);
        AnimationClock::advance(900);
        QMouseEvent up(QEvent::MouseButtonRelease, centre, cell->mapToGlobal(centre), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &up);
    };
    const qint64 pressed = grid->draftComics().at(1)->comic_id().toLongLong();

    // In the selection mode a long press asks nothing.
    grid->onEdit();
    pressItem(1);
    AnimationClock::finishAll();
    EXPECT_FALSE(UiDriver::findButton(window.get(), KXLocalizedString("OK")));
    grid->onEdit();

    pressItem(1);
    ASSERT_TRUE(answer("Cancel"));
    EXPECT_EQ(count("comic_del"), 0);
    pressItem(1);
    ASSERT_TRUE(answer("OK"));
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().size() == 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "comic_del")->formValue("id"), QString::number(pressed));
    EXPECT_EQ(grid->draftComics().first()->comic_id().toLongLong(), pressed == a ? b : a);
    EXPECT_EQ(grid->selectedCount(), 0);

    // A pull reads the first page again.
    const int lists = count("user_comics");
    UiDriver::drag(grid->collectionView(), QPoint(180, 50), QPoint(180, 250), 100, 5, 300);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == lists + 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "user_comics")->queryValue("offset"), "0");
    ASSERT_TRUE(waitFor([&] { return !grid->refreshControl()->isRefreshing(); }));
}

TEST_F(WorksScreens, TheMeTabBadgeShowsTheUnreadTotalAndAsksTheServerOnceItAnswers) {
    const auto zeroCounters = [] {
        for (int category = 1; category <= 7; ++category)
            KXMessageManager::unreadNumberZeroWithCloudType(category);
    };
    zeroCounters();
    const auto counts = [](int comments, int likes) {
        return TestReply::ok(
            QJsonObject{{"notification_status", QJsonArray{QJsonObject{{"type", 1}, {"count", comments}},
                                                           QJsonObject{{"type", 2}, {"count", likes}}}}});
    };
    const auto asked = [&] { return int(server.requestsFor("Notification", "notification_page").size()); };
    // Refused first: the badge keeps the counters of this device, and the next appearance asks again.
    server.setOverride("Notification", "notification_page", TestReply::error("error", "down"), 1);
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(me->mailBarButtonItem());
    ASSERT_TRUE(waitFor([&] { return asked() == 1; }));
    // The server records its refusal a moment before the screen takes it.
    ASSERT_TRUE(waitFor([&] { return !me->hasUpdatedUnreadNumber(); }));
    EXPECT_EQ(me->mailBarButtonItem()->badgeValue(), "");

    // The next appearance asks again and shows the server's total.
    server.setOverride("Notification", "notification_page", counts(90, 9));
    me->updateBadge();
    ASSERT_TRUE(waitFor([&] { return me->mailBarButtonItem()->badgeValue() == "99"; }));
    EXPECT_EQ(asked(), 2);

    // Once answered, appearances show the stored total without asking; 100 shows as "99+".
    server.setOverride("Notification", "notification_page", counts(90, 10));
    KXMessageManager::getUnreadNumberFromServerWithCompletion({}); // another screen's fetch
    ASSERT_TRUE(waitFor([&] { return asked() == 3; }));
    ASSERT_TRUE(waitFor([&] { return KXMessageManager::getTotalMessageUnreadNumber() == 100; }));
    me->updateBadge();
    EXPECT_EQ(me->mailBarButtonItem()->badgeValue(), "99+");
    TestSupport::settle(50);
    EXPECT_EQ(asked(), 3);
    server.clearOverrides();
    zeroCounters();
}

TEST_F(WorksScreens, PullingTheMeTabOrTheWorksListReadsTheFirstPageAgain) {
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value(); }));
    for (const char* action : {"my_comics", "my_groups"}) {
        SCOPED_TRACE(action);
        if (QLatin1String(action) == QLatin1String("my_groups")) {
            me->selectSegment(1);
            ASSERT_TRUE(waitFor([&] { return me->groups().has_value(); }));
        }
        const int before = count(action);
        UiDriver::drag(me->collectionView(), QPoint(180, 50), QPoint(180, 300), 100, 5, 300);
        ASSERT_TRUE(waitFor([&] { return count(action) == before + 1; }));
        EXPECT_EQ(server.lastRequest("Comic", action)->queryValue("page"), "1");
        ASSERT_TRUE(waitFor([&] { return !me->refreshControl()->isRefreshing(); }));
    }

    storedDraft(0, "Only here", true);
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    // Both first replies taken (a pull while one is under way is dropped).
    ASSERT_TRUE(waitFor([&] { return works->draftAllLoaded() && works->publishedAllLoaded(); }));
    ASSERT_EQ(count("user_comics"), 2);
    UiDriver::drag(works->draftTable(), QPoint(180, 50), QPoint(180, 300), 100, 5, 300);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 3; }));
    const RecordedRequest pulled = *server.lastRequest("Comic", "user_comics");
    EXPECT_EQ(pulled.queryValue("state"), "0");
    EXPECT_EQ(pulled.queryValue("offset"), "0");
    ASSERT_TRUE(waitFor([&] { return !works->draftRefreshControl()->isRefreshing(); }));
}

TEST_F(WorksScreens, TheEditorWaitsForTheBuiltInPackagesToBeMergedBehindTheCover) {
    Settings::setDIYMergeStatus(false);
    server.state().removeWhere("comics",
                               [](const QJsonObject& r) { return r.value("author_id").toInteger() == 1001; });
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value(); }));
    ASSERT_TRUE(UiDriver::tap(window.get(), "drawBtn"));
    // Covered while the packages merge; a second tap starts nothing more.
    EXPECT_TRUE(me->packageMerge().isMerging());
    EXPECT_TRUE(window->findChild<QWidget*>("resLoadingView"));
    EXPECT_FALSE(dynamic_cast<WorksDestination*>(navigation->topViewController()));
    me->gotoCreatComic();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !me->packageMerge().isMerging(); }, 30000));
    EXPECT_TRUE(Settings::getDIYMergeStatus());
    auto* editor = dynamic_cast<WorksDestination*>(navigation->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->property("createDirectly").toBool());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->findChild<QWidget*>("resLoadingView"));
}

TEST_F(WorksScreens, TheMeTabCountersShowEveryCountAndCaptionWhole) {
    JSUserProfile profile;
    profile.coins = 320;
    profile.gems = 12;
    profile.follows_count = 2;
    profile.fans_count = 2;
    profile.favorite_count = 123456;
    KXMyInfoCollectionCell cell;
    cell.configureCellWithEntity(profile);
    cell.resize(375, 70);
    cell.show();
    const auto holdsText = [](const QLabel* label) {
        const QSize text = QFontMetrics(label->font()).size(0, label->text());
        return label->width() >= text.width() && label->height() >= text.height() &&
               QRect(QPoint(), label->parentWidget()->size()).contains(label->geometry());
    };
    const QStringList counts{"320", "12", "2", "2", "123456"};
    for (int i = 0; i < KXMyInfoCollectionCell::kCounters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell.countLabel(i)->text(), counts.at(i));
        EXPECT_FALSE(cell.captionLabel(i)->text().isEmpty());
        EXPECT_TRUE(holdsText(cell.countLabel(i)));
        EXPECT_TRUE(holdsText(cell.captionLabel(i)));
        EXPECT_FALSE(cell.countLabel(i)->geometry().intersects(cell.captionLabel(i)->geometry()));
    }
    // Each button lies over its own counter.
    EXPECT_TRUE(cell.followBtn()->geometry().contains(cell.countLabel(2)->geometry().center()));
    EXPECT_TRUE(cell.followerBtn()->geometry().contains(cell.captionLabel(3)->geometry().center()));
    EXPECT_TRUE(cell.favoriteBtn()->geometry().contains(cell.countLabel(4)->geometry().center()));
}

TEST_F(WorksScreens, TheMeTabUnreadBadgeLeavesTheMessagesTextReadable) {
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(me->mailBarButtonItem());
    auto* button = qobject_cast<Button*>(me->mailBarButtonItem()->customView());
    ASSERT_TRUE(button);
    for (const QString& value : {QStringLiteral("8"), QStringLiteral("99+")}) {
        SCOPED_TRACE(value.toStdString());
        me->mailBarButtonItem()->setBadgeValue(value, false);
        const QRect badge = me->mailBarButtonItem()->badge()->geometry();
        const QRect text = button->titleLabel()->geometry();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(badge.intersects(text));
        // Drawn inside the button, so it must fit there to be seen whole.
        EXPECT_LE(badge.right(), button->width() - 1);
    }
}

TEST_F(WorksScreens, TheWorksListCreatesRenamesAndCoversASeriesKeepingOnlyWhatTheServerTook) {
    serverComic(1, QStringLiteral("2026-12-20 10:00:00"));
    AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl()); // the covers go here
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kGroupTableViewController,
                                       [] { return new GroupTableViewController; });
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    ASSERT_TRUE(works);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 2 && !works->publishedComics().isEmpty(); }));
    const qsizetype seriesBefore = works->groups().size();
    const auto alert = [&] { return qobject_cast<AlertController*>(window->topmostViewController()); };
    const auto typeName = [&](const QString& typed) {
        AnimationClock::finishAll();
        AlertController* shown = alert();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->textFields().size(), 1);
        shown->textFields().first()->setText(typed);
        ASSERT_TRUE(answer("OK"));
    };

    // The button makes series on the Published page only.
    EXPECT_FALSE(works->addGroupButton()->isEnabled());
    works->selectPage(1);
    ASSERT_TRUE(works->addGroupButton()->isEnabled());

    // Creating: blanks are refused; a name goes with its quotes replaced and the add screen opens.
    works->onAdd();
    typeName(QStringLiteral(" \t "));
    EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("Type something please.")));
    EXPECT_EQ(count("group_add"), 0);
    works->onAdd();
    typeName(QStringLiteral(" My \"Best\" "));
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() != works; }));
    EXPECT_EQ(server.lastRequest("Comic", "group_add")->formValue("name"), "My ''Best''");
    auto* add = qobject_cast<GroupTableViewController*>(navigation->topViewController());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->comics(), works->publishedComics()); // the loose published comics
    EXPECT_FALSE(add->comics().isEmpty());
    navigation->popViewController(false);
    AnimationClock::finishAll();
    ASSERT_EQ(works->groups().size(), seriesBefore + 1);
    const auto created = std::find_if(works->groups().begin(), works->groups().end(),
                                      [](const auto& g) { return g->name() == "My ''Best''"; });
    ASSERT_NE(created, works->groups().end());
    const std::shared_ptr<KXGroup> series = *created;
    const int row = int(works->groups().indexOf(series));
    const qint64 seriesId = series->group_id().toLongLong();
    EXPECT_EQ(server.state().row("series", seriesId)->value("name").toString(), "My ''Best''");

    // Renaming: a refused edit keeps the old name; an accepted one shows on the row.
    server.setOverride("Comic", "group_edit", TestReply::error("error_888", "not now"), 1);
    works->groupLongPress(row);
    typeName(QStringLiteral("Other"));
    ASSERT_TRUE(waitFor([&] { return count("group_edit") == 1; }));
    ASSERT_TRUE(waitFor([&] { return recorder.toasts().contains(QStringLiteral("not now")); }));
    EXPECT_EQ(series->name(), "My ''Best''");
    works->groupLongPress(row);
    typeName(QStringLiteral("Renamed"));
    ASSERT_TRUE(waitFor([&] { return series->name() == "Renamed"; }));
    EXPECT_EQ(server.lastRequest("Comic", "group_edit")->formValue("id"), QString::number(seriesId));
    EXPECT_EQ(server.state().row("series", seriesId)->value("name").toString(), "Renamed");
    auto* cell =
        dynamic_cast<FixedImageCell*>(works->publishedTable()->cellForRowAtIndexPath(IndexPath{0, row}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), "Renamed");

    // A cover: success is said, and the series notified, only once the series took the upload.
    int updates = 0;
    NotificationCenter::defaultCenter().addObserver(works, KXSeriesNotification::UpdateGroup,
                                                    [&](const Notification&) { ++updates; });
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    cell->fixedImageView()->findChild<Button*>(QStringLiteral("groupTitleImageButton"))->click();
    AnimationClock::finishAll();
    ASSERT_TRUE(answer("Cancel")); // the source sheet opens, cancelling it changes nothing
    server.setOverride("Comic", "group_edit", TestReply::error("error_888", "no cover"), 1);
    works->saveCover(picture, KXSeriesCoverPicker::coverJpeg(picture), KXSeriesCoverPicker::coverFileName());
    ASSERT_TRUE(waitFor([&] { return recorder.toasts().contains(QStringLiteral("no cover")); }))
        << recorder.toasts().join("|").toStdString();
    EXPECT_FALSE(recorder.toasts().contains(KXLocalizedString("Upload successfull!")));
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(series->title_image().isEmpty());
    works->saveCover(picture, KXSeriesCoverPicker::coverJpeg(picture), KXSeriesCoverPicker::coverFileName());
    ASSERT_TRUE(
        waitFor([&] { return recorder.toasts().contains(KXLocalizedString("Upload successfull!")); }));
    EXPECT_EQ(updates, 1);
    const QString key = series->title_image();
    EXPECT_TRUE(key.startsWith("app/users/groupTitleImage/groupTitleImage_")) << key.toStdString();
    EXPECT_EQ(server.state().row("series", seriesId)->value("title_image").toString(), key);
    EXPECT_EQ(cell->fixedImageView()->image().size(), QSize(144, 144));
    NotificationCenter::defaultCenter().removeObserver(works);
}

TEST_F(WorksScreens, ADraftListedFromTheServerOpensOnlyOnceItsDocumentIsFetched) {
    const QString dataJson = QStringLiteral("app/comics/jsons/server_draft.json");
    const qint64 id = server.state().insert("comics", QJsonObject{{"author_id", 1001},
                                                                  {"title", "From the server"},
                                                                  {"state", 0},
                                                                  {"group_id", 0},
                                                                  {"data_json", dataJson},
                                                                  {"last_updated", "2026-12-30 10:00:00"}});
    const QString local = QDir(Settings::getComicJsonsDirectory()).filePath("server_draft.json");
    QFile::remove(local);
    auto* grid = open<KXDraftCollectionController>(KXWorksScreens::kDraftCollectionController);
    int item = -1;
    ASSERT_TRUE(waitFor([&] {
        for (int i = 0; i < grid->draftComics().size(); ++i)
            if (grid->draftComics().at(i)->comic_id().toLongLong() == id)
                item = i;
        return item >= 0;
    }));
    const auto record = grid->draftComics().at(item);

    // Not on the server yet: the busy toast, no editor, and the draft can be tapped again.
    grid->didSelectItemAtIndexPath(grid->collectionView(), IndexPath{0, item});
    ASSERT_TRUE(waitFor([&] {
        return recorder.toasts().contains(
            KXLocalizedString("Resources are busy or you might be offline, please try again later!"));
    }));
    AnimationClock::finishAll();
    EXPECT_EQ(navigation->topViewController(), grid);
    EXPECT_FALSE(QFileInfo::exists(local));

    const QByteArray document = R"({"blocks":[]})";
    ASSERT_TRUE(server.putUserFile(dataJson, document));
    grid->didSelectItemAtIndexPath(grid->collectionView(), IndexPath{0, item});
    grid->didSelectItemAtIndexPath(grid->collectionView(), IndexPath{0, item}); // a quick second tap
    WorksDestination* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        AnimationClock::finishAll();
        editor = dynamic_cast<WorksDestination*>(navigation->topViewController());
        return editor != nullptr;
    }));
    EXPECT_EQ(editor->record, record);
    EXPECT_EQ(navigation->viewControllers().size(), 2); // opened once
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), document);
}

TEST_F(WorksScreens, TheMeTabTakesASeriesStatusPushIntoItsListAndTheStoredSeries) {
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    me->selectSegment(1);
    ASSERT_TRUE(waitFor([&] { return me->groups().has_value() && !me->groups()->isEmpty(); }));
    const auto listed = me->groups()->first();
    const qint64 groupId = listed->group_id.value_or(0);
    const auto context = KXCoreDataController::mainContext();
    ASSERT_TRUE(KXGroup::getGroupById(groupId, context));
    struct Case {
        const char* name;
        QVariant object;
        qint64 before;
        qint64 expected;
    };
    const Case cases[] = {
        {"recommended", QVariantMap{{"group_id", groupId}, {"status", 1}}, 1, 3},
        {"id as text, any other status", QVariantMap{{"group_id", QString::number(groupId)}, {"status", 2}},
         3, 1},
        {"another series", QVariantMap{{"group_id", groupId + 1000}, {"status", 1}}, 4, 4},
        {"not a dictionary", QVariant(QStringLiteral("group_id")), 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listed->status = c.before;
        KXGroup::getGroupById(groupId, context)->setStatus(c.before);
        NotificationCenter::defaultCenter().post(KXMessageNotification::UpdateGroupStatus, c.object);
        EXPECT_EQ(listed->status.value_or(-1), c.expected);
        EXPECT_EQ(KXGroup::getGroupById(groupId, context)->status(), c.expected);
    }
}
