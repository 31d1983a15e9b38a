// The works screens in a window against the test server, user 1001 signed in: the Me tab's pages and
// counts, unpublishing and deleting a work; the works list's offsets with drafts only on this device,
// swiping a row to delete or unpublish it; the draft grid's deletion of several drafts at once.
#include "WorksScreensFixture.h"

using namespace WorksTest;

// Seeds 55 works of user 1001, alternating draft and published, to cross the page size of 50.
TEST_F(WorksScreens, TheMeTabPagesTheWorksFiftyAtATimeAndCountsThemInItsSwitch) {
    for (int i = 0; i < 55; ++i)
        serverComic(i % 2, QStringLiteral("2026-12-%1 10:00:00").arg(10 + i % 18, 2, 10, QLatin1Char('0')));
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(me);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value(); }));
    EXPECT_EQ(me->comics()->size(), 50);
    EXPECT_FALSE(me->comicsAll());
    // Page 2 is the next page to ask for, after the first full page of 50.
    EXPECT_EQ(me->comicPage(), 2);
    const RecordedRequest first = *server.lastRequest("Comic", "my_comics");
    EXPECT_EQ(first.queryValue("page"), "1");
    EXPECT_EQ(first.queryValue("pagesize"), "50");
    // Section 1 holds the works; the section header carries the switch.
    EXPECT_EQ(me->collectionView()->numberOfItemsInSection(1), 50);

    // The second page brings the remaining 5 seeded works plus 5003: 50 + 6 = 56, and the list is
    // marked complete.
    me->loadMore();
    ASSERT_TRUE(waitFor([&] { return me->comicsAll(); }));
    EXPECT_EQ(me->comics()->size(), 56); // 55 and the demo's loose published comic 5003
    // Once everything is loaded, loadMore sends nothing: only the toast appears, and my_comics
    // stays at two requests.
    me->loadMore();
    EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("That's all.")));
    EXPECT_EQ(count("my_comics"), 2);

    me->updateComicGroupCount();
    // The count is of the works listed here (the two comics in the demo's series are not).
    ASSERT_TRUE(waitFor([&] { return me->segmentTitles().value(0).contains("(56)"); }))
        << me->segmentTitles().join("|").toStdString();
    // The switch title pads the localized word and count with blanks exactly as shown; the Serial
    // title has no count.
    EXPECT_EQ(me->segmentTitles(), QStringList({QStringLiteral(" %1(56)   ").arg(KXLocalizedString("Works")),
                                                KXLocalizedString("Serial")}));
    // Serial lists the series after the "New Group" tile; switching back starts the works again.
    me->selectSegment(1);
    ASSERT_TRUE(waitFor([&] { return me->groups().has_value(); }));
    // The extra item is the "New Group" tile in front of the series.
    EXPECT_EQ(me->collectionView()->numberOfItemsInSection(1), int(me->groups()->size()) + 1);
    EXPECT_EQ(server.lastRequest("Comic", "my_groups")->queryValue("version"), "1");
    me->selectSegment(0);
    // Going back to Works asks for page 1 again (a third my_comics) and cuts the list back to one
    // page.
    ASSERT_TRUE(waitFor([&] { return count("my_comics") == 3; }));
    ASSERT_TRUE(waitFor([&] { return me->comics()->size() == 50; }));
    EXPECT_FALSE(me->comicsAll());
}

TEST_F(WorksScreens, TheMeTabUnpublishesAWorkToTheDraftsAndDeletesADraftOnTheServerAndHere) {
    // Its timestamp is later than the demo comic's, so it is listed first.
    const qint64 draft = serverComic(0, QStringLiteral("2026-12-30 10:00:00"));
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value(); }));
    // Only the new draft and the loose 5003 are listed; the comics inside the demo's series are
    // not.
    ASSERT_EQ(me->comics()->size(), 2);
    EXPECT_EQ(me->comics()->at(0)->comicId(), draft);
    EXPECT_EQ(me->comics()->at(1)->comicId(), 5003);
    // Stored as the server lists them.
    ASSERT_TRUE(KXComic::fetchComicBy(5003, KXCoreDataController::mainContext()));

    // A long press on a published work asks nothing.
    me->comicLongPress(1);
    // The published work gets no confirmation alert from a long press.
    EXPECT_FALSE(UiDriver::findButton(window.get(), KXLocalizedString("OK")));

    // Section 1, item 1 is 5003. The wait below covers the local model; the lines after it check
    // the server row and the stored record.
    me->unpublishComicWithIndexPath(IndexPath{1, 1});
    ASSERT_TRUE(waitFor([&] { return me->comics()->at(1)->state.value_or(-1) == 0; }));
    EXPECT_EQ(server.lastRequest("Comic", "publish_remove")->formValue("comic_id"), "5003");
    EXPECT_EQ(server.state().row("comics", 5003)->value("state").toInt(), 0);
    EXPECT_EQ(KXComic::fetchComicBy(5003, KXCoreDataController::mainContext())->state().toInt(), 0);

    // Cancel deletes nothing; OK deletes the draft on the server and here.
    me->comicLongPress(0);
    // Cancel sends no comic_del.
    ASSERT_TRUE(answer("Cancel"));
    EXPECT_EQ(count("comic_del"), 0);
    me->comicLongPress(0);
    ASSERT_TRUE(answer("OK"));
    // After OK the list drops to one work, the server row is gone, and the stored record is gone.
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
    // No comic id was ever handed over, so the editor starts a new comic.
    EXPECT_FALSE(editor->property("comic_id").isValid());
}

TEST_F(WorksScreens, TheWorksListLeavesDraftsOnlyOnThisDeviceOutOfTheOffsetAndSwipesRowsAway) {
    // A draft with no server id (0) that only this device holds.
    storedDraft(0, "Only here", true);
    const qint64 known = serverComic(0, QStringLiteral("2026-12-20 10:00:00"));
    // The two server drafts are also stored here, so three drafts are listed.
    storedDraft(known, "Known", false);
    const qint64 other = serverComic(0, QStringLiteral("2026-12-21 10:00:00"));
    storedDraft(other, "Other", false);
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    ASSERT_TRUE(works);
    // Two user_comics requests are sent, one per state, and the series must be in before the
    // tables are checked.
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 2 && !works->groups().isEmpty(); }));
    QString draftOffset, publishedOffset;
    for (const RecordedRequest& r : server.requestsFor("Comic", "user_comics"))
        (r.queryValue("state") == "0" ? draftOffset : publishedOffset) = r.queryValue("offset");
    // The offset counts stored drafts the server already knows: 3 stored − 1 only here = 2.
    EXPECT_EQ(draftOffset, "2"); // three listed, one of them only here
    EXPECT_EQ(publishedOffset, "0");
    EXPECT_EQ(works->countOfOnlyInLocal(), 1);
    // The Published page: the user's series, then the loose published comic.
    TableView* published = works->publishedTable();
    // Section 0 holds the series; section 1 holds the loose published comics.
    ASSERT_TRUE(waitFor([&] { return published->numberOfSections() == 2; }));
    EXPECT_EQ(published->numberOfRowsInSection(1), 1);

    // Swiping the device-only draft away asks, then sends nothing.
    TableView* drafts = works->draftTable();
    // Finds the row of the one device-only draft in the draft list.
    const int onlyHereRow = int(
        works->draftComics().indexOf(*std::find_if(works->draftComics().begin(), works->draftComics().end(),
                                                   [](const auto& c) { return c->onlyInLocal(); })));
    const QRectF row = drafts->rectForRowAtIndexPath(IndexPath{0, onlyHereRow});
    const int y = int(row.center().y());
    // A right-to-left drag across the row's centre reveals its delete button.
    UiDriver::drag(drafts, QPoint(300, y), QPoint(120, y), 100, 5, 0);
    ASSERT_EQ(drafts->deleteConfirmationIndexPath(), (IndexPath{0, onlyHereRow}));
    ASSERT_TRUE(UiDriver::tap(drafts, "deleteConfirmationButton"));
    ASSERT_TRUE(answer("OK"));
    // With no server request, removal is immediate: no wait is needed, and comic_del stays at
    // zero.
    EXPECT_EQ(works->draftComics().size(), 2);
    EXPECT_EQ(works->countOfOnlyInLocal(), 0);
    EXPECT_EQ(count("comic_del"), 0);

    // A known draft goes on the server too.
    drafts->showDeleteConfirmation(IndexPath{0, 0});
    // Read before the delete, since the row disappears afterwards.
    const qint64 first = works->draftComics().at(0)->comic_id().toLongLong();
    ASSERT_TRUE(UiDriver::tap(drafts, "deleteConfirmationButton"));
    ASSERT_TRUE(answer("OK"));
    // The server draft leaves only after comic_del is answered, so this waits.
    ASSERT_TRUE(waitFor([&] { return works->draftComics().size() == 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "comic_del")->formValue("id"), QString::number(first));

    // Unpublishing the loose published comic moves it to the drafts.
    works->selectPage(1);
    // Section 1, row 0 is the loose published 5003.
    ASSERT_TRUE(published->showDeleteConfirmation(IndexPath{1, 0}));
    ASSERT_TRUE(UiDriver::tap(published, "deleteConfirmationButton"));
    ASSERT_TRUE(answer("OK"));
    // Unpublishing appends it at the end of the drafts, after an update on the server.
    ASSERT_TRUE(waitFor([&] { return works->draftComics().size() == 2; }));
    EXPECT_EQ(published->numberOfSections(), 1); // only the series are left
    EXPECT_EQ(works->draftComics().last()->comic_id().toLongLong(), 5003);
    EXPECT_EQ(server.state().row("comics", 5003)->value("state").toInt(), 0);
}

// Two server drafts and one device-only draft are shown in the grid.
TEST_F(WorksScreens, TheDraftGridDeletesSeveralDraftsWithOneRequestAndKeepsNoneOfThem) {
    const qint64 a = serverComic(0, QStringLiteral("2026-12-20 10:00:00"));
    const qint64 b = serverComic(0, QStringLiteral("2026-12-21 10:00:00"));
    storedDraft(0, "Only here", true);
    auto* grid = open<KXDraftCollectionController>(KXWorksScreens::kDraftCollectionController);
    ASSERT_TRUE(grid);
    // Three cells: the two from the server and the device-only one.
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().size() == 3; }));
    const RecordedRequest list = *server.lastRequest("Comic", "user_comics");
    // Offset 0, because the one stored draft is only here: 1 − 1 = 0.
    EXPECT_EQ(list.queryValue("offset"), "0"); // the one stored draft is only here
    EXPECT_EQ(list.queryValue("order"), "DESC");
    EXPECT_EQ(grid->rightBarTitle(), KXLocalizedString("Select"));

    // The first onEdit enters selection mode ("Cancel"). Once items are selected the bar reads
    // "Delete", and the next onEdit deletes them.
    grid->onEdit();
    EXPECT_EQ(grid->rightBarTitle(), KXLocalizedString("Cancel"));
    for (int i = 0; i < 3; ++i)
        grid->collectionView()->tapItem(IndexPath{0, i});
    EXPECT_EQ(grid->rightBarTitle(), KXLocalizedString("Delete"));
    grid->onEdit();
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().isEmpty(); }));
    // A single comic_del carries the server ids comma-joined. The device-only draft has no id and
    // is not among them.
    ASSERT_EQ(count("comic_del"), 1);
    QStringList ids = server.lastRequest("Comic", "comic_del")->formValue("id").split(',');
    // Sorted on both sides, because the order of the ids is not checked.
    ids.sort();
    QStringList expected{QString::number(a), QString::number(b)};
    expected.sort();
    EXPECT_EQ(ids, expected);
    EXPECT_FALSE(grid->editingMode());
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 1); // the empty cell
    // With no drafts left, selection mode ends and the right bar is disabled.
    EXPECT_FALSE(grid->rightBarEnabled());
    EXPECT_FALSE(server.state().row("comics", a).has_value());
}

TEST_F(WorksScreens, TheMeTabSharesAPublishedWorkAndReportsOnlyACompletedShare) {
    auto shareClient = std::make_shared<FakeShareClient>();
    shareClient->installed = {SharePlatform::WechatSession};
    AppServices::setShareClient(shareClient);
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value() && !me->comics()->isEmpty(); }));
    // Position of 5003 in the list. It equals the size when 5003 is absent, which the next assert
    // catches.
    const int row = int(std::find_if(me->comics()->begin(), me->comics()->end(),
                                     [](const auto& c) { return c->comicId() == 5003; }) -
                        me->comics()->begin());
    ASSERT_LT(row, me->comics()->size());

    // A cancelled share reports nothing. A completed share sends one comic_share. The counts are
    // cumulative over the cases.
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
        // Taken before the tap, to wait for exactly one more call to the client.
        const qsizetype shares = shareClient->shares.size();
        // Section 1 holds the works, so the item index is the list row.
        me->didSelectItemAtIndexPath(me->collectionView(), IndexPath{1, row});
        ASSERT_TRUE(answer("Share"));
        // Answering the sheet clears the remembered selection.
        EXPECT_FALSE(me->pendingSelection().has_value());
        AnimationClock::finishAll();
        // The button named "share_22" on the share panel.
        ASSERT_TRUE(UiDriver::tap(window.get(), "share_22"));
        ASSERT_TRUE(waitFor([&] { return shareClient->shares.size() == shares + 1; }));
        ASSERT_TRUE(waitFor([&] { return count("comic_share") == c.reports; }));
        // A short settle, then a second check, so a report sent late would still fail the case.
        TestSupport::settle(100);
        EXPECT_EQ(count("comic_share"), c.reports);
    }
    EXPECT_EQ(server.lastRequest("Comic", "comic_share")->formValue("comic_id"), "5003");
    // A published work is not sent again before its share.
    EXPECT_EQ(count("comic_edit"), 0);
    // The shared text starts with the work's nickname. A missing nickname is replaced by "?".
    EXPECT_TRUE(
        shareClient->shares.last().content.text.startsWith(me->comics()->at(row)->nickname.value_or("?")));
    AppServices::setShareClient(nullptr);
}

TEST_F(WorksScreens, TheWorksListSharesAPublishedRowAndSyncsANewDraftBeforeItsPreview) {
    // Preview of a device-only draft uploads its document first, so uploads go to the test server.
    AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl());
    auto shareClient = std::make_shared<FakeShareClient>();
    shareClient->installed = {SharePlatform::WechatSession};
    AppServices::setShareClient(shareClient);
    TestSupport::writeFile(QDir(Settings::getComicJsonsDirectory()).filePath("json_preview.json"), "{}");
    // Empty title, to check the title sent for an untitled draft.
    const auto onlyHere = storedDraft(0, "", true);
    onlyHere->setData_json("app/comics/jsons/json_preview.json");
    ASSERT_TRUE(KXCoreDataController::mainContext()->save());
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 2 && !works->groups().isEmpty(); }));
    // Row of 5003 among the published comics. It is used as the row in section 1 below.
    const int publishedRow =
        int(std::find_if(works->publishedComics().begin(), works->publishedComics().end(),
                         [](const auto& c) { return c->comic_id().toLongLong() == 5003; }) -
            works->publishedComics().begin());
    ASSERT_LT(publishedRow, works->publishedComics().size());

    // A tap opens the sheet; a second tap while it is open does nothing.
    works->didSelectRowAtIndexPath(works->publishedTable(), IndexPath{1, publishedRow});
    // The first tap remembers the row and opens the sheet.
    ASSERT_EQ(works->selectedRow(), (IndexPath{1, publishedRow}));
    works->didSelectRowAtIndexPath(works->draftTable(), IndexPath{0, 0});
    // A tap while the sheet is open changes nothing.
    EXPECT_EQ(works->selectedRow(), (IndexPath{1, publishedRow}));
    ASSERT_TRUE(answer("Share"));
    // Answering the sheet clears the remembered row.
    EXPECT_FALSE(works->selectedRow().has_value());
    AnimationClock::finishAll();
    ASSERT_TRUE(UiDriver::tap(window.get(), "share_23"));
    ASSERT_TRUE(waitFor([&] { return count("comic_share") == 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "comic_share")->formValue("comic_id"), "5003");
    ASSERT_EQ(shareClient->shares.size(), 1);
    EXPECT_EQ(count("comic_edit"), 0); // a published comic is shared as it is

    // A cancelled share from the same panel reports nothing.
    shareClient->shareError = KXError(ShareClient::kErrorDomain, ShareClient::Cancelled, "c");
    // Same row and panel with the client set to fail as cancelled.
    works->didSelectRowAtIndexPath(works->publishedTable(), IndexPath{1, publishedRow});
    ASSERT_TRUE(answer("Share"));
    AnimationClock::finishAll();
    ASSERT_TRUE(UiDriver::tap(window.get(), "share_23"));
    ASSERT_TRUE(waitFor([&] { return shareClient->shares.size() == 2; }));
    // The client was called twice, but comic_share stays at 1: a cancelled share is not reported.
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
    // Id 0 asks for a new comic; auto 0 saves without publishing. A draft with no tags sends
    // "category:manga", and an empty title becomes the localized "Untitled".
    EXPECT_EQ(edit->formValue("id"), "0");
    EXPECT_EQ(edit->formValue("auto"), "0");
    EXPECT_EQ(edit->formValue("tags"), "category:manga");
    EXPECT_EQ(edit->formValue("title"), KXLocalizedString("Untitled"));
    EXPECT_TRUE(server.userFile("app/comics/jsons/json_preview.json").has_value());
    auto* reader = dynamic_cast<WorksDestination*>(navigation->topViewController());
    // The comic_edit reply gives the draft its server id, which is handed to the reader together
    // with mode "draft".
    EXPECT_GT(onlyHere->comic_id().toLongLong(), 0);
    EXPECT_EQ(reader->property("comic_id").toLongLong(), onlyHere->comic_id().toLongLong());
    EXPECT_EQ(reader->property("mode").toString(), "draft");
    EXPECT_FALSE(onlyHere->onlyInLocal());
    // The draft is no longer device-only, so the count drops by one.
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
    // Sends a press, advances the manual clock 900 ms, then sends a release, making a long press.
    // An ASSERT failure inside ends only the lambda.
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
    // Read before the deletion, to match the id sent afterwards.
    const qint64 pressed = grid->draftComics().at(1)->comic_id().toLongLong();

    // In the selection mode a long press asks nothing.
    grid->onEdit();
    // In selection mode the press selects; no confirmation appears.
    pressItem(1);
    AnimationClock::finishAll();
    EXPECT_FALSE(UiDriver::findButton(window.get(), KXLocalizedString("OK")));
    // Leaves selection mode before the long presses below.
    grid->onEdit();

    pressItem(1);
    ASSERT_TRUE(answer("Cancel"));
    EXPECT_EQ(count("comic_del"), 0);
    pressItem(1);
    ASSERT_TRUE(answer("OK"));
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().size() == 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "comic_del")->formValue("id"), QString::number(pressed));
    // The draft left is the one not pressed.
    EXPECT_EQ(grid->draftComics().first()->comic_id().toLongLong(), pressed == a ? b : a);
    EXPECT_EQ(grid->selectedCount(), 0);

    // A pull reads the first page again.
    const int lists = count("user_comics");
    // A downward drag from the top of the grid triggers its pull-to-refresh.
    UiDriver::drag(grid->collectionView(), QPoint(180, 50), QPoint(180, 250), 100, 5, 300);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == lists + 1; }));
    // A refresh restarts from offset 0.
    EXPECT_EQ(server.lastRequest("Comic", "user_comics")->queryValue("offset"), "0");
    ASSERT_TRUE(waitFor([&] { return !grid->refreshControl()->isRefreshing(); }));
}

TEST_F(WorksScreens, TheMeTabBadgeShowsTheUnreadTotalAndAsksTheServerOnceItAnswers) {
    // Clears the unread counters of categories 1 to 7 on this device, before and after the test.
    const auto zeroCounters = [] {
        for (int category = 1; category <= 7; ++category)
            KXMessageManager::unreadNumberZeroWithCloudType(category);
    };
    zeroCounters();
    // Builds a notification_page reply with a count for type 1 and for type 2.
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
    // With the counters at zero, the badge is empty.
    EXPECT_EQ(me->mailBarButtonItem()->badgeValue(), "");

    // The next appearance asks again and shows the server's total.
    server.setOverride("Notification", "notification_page", counts(90, 9));
    // No answer has been taken yet, so this appearance asks again. The total is 90 + 9 = 99, shown
    // as is.
    me->updateBadge();
    ASSERT_TRUE(waitFor([&] { return me->mailBarButtonItem()->badgeValue() == "99"; }));
    EXPECT_EQ(asked(), 2);

    // Once answered, appearances show the stored total without asking; 100 shows as "99+".
    server.setOverride("Notification", "notification_page", counts(90, 10));
    // A fetch with an empty completion, as another screen would start it. It brings 90 + 10 = 100.
    KXMessageManager::getUnreadNumberFromServerWithCompletion({}); // another screen's fetch
    ASSERT_TRUE(waitFor([&] { return asked() == 3; }));
    ASSERT_TRUE(waitFor([&] { return KXMessageManager::getTotalMessageUnreadNumber() == 100; }));
    me->updateBadge();
    // A total of 100 is shown as "99+" from the stored value. After the settle, asked() is still
    // 3.
    EXPECT_EQ(me->mailBarButtonItem()->badgeValue(), "99+");
    TestSupport::settle(50);
    EXPECT_EQ(asked(), 3);
    server.clearOverrides();
    zeroCounters();
}

TEST_F(WorksScreens, PullingTheMeTabOrTheWorksListReadsTheFirstPageAgain) {
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value(); }));
    // Pulls the Works page, then the Serial page, each once.
    for (const char* action : {"my_comics", "my_groups"}) {
        SCOPED_TRACE(action);
        // Serial must be selected and loaded before its pull asks for my_groups.
        if (QLatin1String(action) == QLatin1String("my_groups")) {
            me->selectSegment(1);
            ASSERT_TRUE(waitFor([&] { return me->groups().has_value(); }));
        }
        const int before = count(action);
        // A downward drag from near the top starts the pull-to-refresh.
        UiDriver::drag(me->collectionView(), QPoint(180, 50), QPoint(180, 300), 100, 5, 300);
        ASSERT_TRUE(waitFor([&] { return count(action) == before + 1; }));
        // A pull always asks for page 1.
        EXPECT_EQ(server.lastRequest("Comic", action)->queryValue("page"), "1");
        ASSERT_TRUE(waitFor([&] { return !me->refreshControl()->isRefreshing(); }));
    }

    // A device-only draft, so the pulled offset below shows that such drafts are not counted.
    storedDraft(0, "Only here", true);
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    // Both first replies taken (a pull while one is under way is dropped).
    ASSERT_TRUE(waitFor([&] { return works->draftAllLoaded() && works->publishedAllLoaded(); }));
    ASSERT_EQ(count("user_comics"), 2);
    // Pulls only the draft table, which sends a third user_comics.
    UiDriver::drag(works->draftTable(), QPoint(180, 50), QPoint(180, 300), 100, 5, 300);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 3; }));
    const RecordedRequest pulled = *server.lastRequest("Comic", "user_comics");
    EXPECT_EQ(pulled.queryValue("state"), "0");
    // The only stored draft is device-only, so the offset is 0.
    EXPECT_EQ(pulled.queryValue("offset"), "0");
    ASSERT_TRUE(waitFor([&] { return !works->draftRefreshControl()->isRefreshing(); }));
}

TEST_F(WorksScreens, TheEditorWaitsForTheBuiltInPackagesToBeMergedBehindTheCover) {
    // With the merge status cleared, starting the editor first merges the built-in packages.
    Settings::setDIYMergeStatus(false);
    server.state().removeWhere("comics",
                               [](const QJsonObject& r) { return r.value("author_id").toInteger() == 1001; });
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value(); }));
    ASSERT_TRUE(UiDriver::tap(window.get(), "drawBtn"));
    // Covered while the packages merge; a second tap starts nothing more.
    EXPECT_TRUE(me->packageMerge().isMerging());
    // A loading cover named "resLoadingView" is shown over the window.
    EXPECT_TRUE(window->findChild<QWidget*>("resLoadingView"));
    // The editor is not pushed while the merge runs.
    EXPECT_FALSE(dynamic_cast<WorksDestination*>(navigation->topViewController()));
    me->gotoCreatComic();
    // Waits up to 30000 ms for the merge to end.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !me->packageMerge().isMerging(); }, 30000));
    EXPECT_TRUE(Settings::getDIYMergeStatus());
    // Once the merge ends, the editor is pushed with createDirectly set.
    auto* editor = dynamic_cast<WorksDestination*>(navigation->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->property("createDirectly").toBool());
    // Runs the posted deletions before the check, so a cover released with deleteLater no longer
    // counts as a child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->findChild<QWidget*>("resLoadingView"));
}
