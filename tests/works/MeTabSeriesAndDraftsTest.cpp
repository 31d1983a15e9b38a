// The works screens in a window against the test server, user 1001 signed in: the Me tab's counters
// and unread badge, the works list's series, drafts listed from the server and series status pushes.
#include "WorksScreensFixture.h"

using namespace WorksTest;

// Two counters share the value 2 and the favourites count has six digits, so each label must show
// its own number whole and still fit its cell at a 375 by 70 size.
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
    // True when the label is at least as large as the font's bounding size for its text and lies
    // wholly inside its parent, so clipped or overflowing text fails.
    const auto holdsText = [](const QLabel* label) {
        const QSize text = QFontMetrics(label->font()).size(0, label->text());
        return label->width() >= text.width() && label->height() >= text.height() &&
               QRect(QPoint(), label->parentWidget()->size()).contains(label->geometry());
    };
    // In the order the profile fields are set above: coins, gems, follows, fans, favourites;
    // 123456 must appear in full, not shortened.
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
    // The followers button is checked against counter 3's caption centre rather than its count, so
    // the caption area must also fall under the button.
    EXPECT_TRUE(cell.followerBtn()->geometry().contains(cell.captionLabel(3)->geometry().center()));
    EXPECT_TRUE(cell.favoriteBtn()->geometry().contains(cell.countLabel(4)->geometry().center()));
}

// The mail button's badge must not cover the button's title and must stay inside the button's
// width.
TEST_F(WorksScreens, TheMeTabUnreadBadgeLeavesTheMessagesTextReadable) {
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(me->mailBarButtonItem());
    auto* button = qobject_cast<Button*>(me->mailBarButtonItem()->customView());
    ASSERT_TRUE(button);
    // A one-character badge and the wider three-character "99+" both have to leave the title
    // clear.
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

// Covers creating, renaming and giving a cover to a series, where each refused server call leaves
// the local series unchanged.
TEST_F(WorksScreens, TheWorksListCreatesRenamesAndCoversASeriesKeepingOnlyWhatTheServerTook) {
    serverComic(1, QStringLiteral("2026-12-20 10:00:00"));
    AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl()); // the covers go here
    // Gives the storyboard a factory for the series add screen, so the screen can be built when a
    // new series opens it.
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kGroupTableViewController,
                                       [] { return new GroupTableViewController; });
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    ASSERT_TRUE(works);
    // Waits until two user_comics requests have been counted and the published list is filled, so
    // the series count read next is the settled one.
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 2 && !works->publishedComics().isEmpty(); }));
    const qsizetype seriesBefore = works->groups().size();
    // Null when the topmost controller is not an alert.
    const auto alert = [&] { return qobject_cast<AlertController*>(window->topmostViewController()); };
    // Finishes animations so the alert is fully shown, then types into its single field and taps
    // OK; a failed ASSERT here only returns from this lambda, so the test itself goes on.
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
    // Page 1 is the Published page, the only one where the add button is enabled.
    works->selectPage(1);
    ASSERT_TRUE(works->addGroupButton()->isEnabled());

    // Creating: blanks are refused; a name goes with its quotes replaced and the add screen opens.
    works->onAdd();
    // Spaces and a tab only: the toast appears and no group_add request is sent.
    typeName(QStringLiteral(" \t "));
    EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("Type something please.")));
    EXPECT_EQ(count("group_add"), 0);
    works->onAdd();
    // The outer spaces are trimmed and each double quote becomes two single quotes, so the server
    // receives My ''Best''.
    typeName(QStringLiteral(" My \"Best\" "));
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() != works; }));
    EXPECT_EQ(server.lastRequest("Comic", "group_add")->formValue("name"), "My ''Best''");
    auto* add = qobject_cast<GroupTableViewController*>(navigation->topViewController());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->comics(), works->publishedComics()); // the loose published comics
    EXPECT_FALSE(add->comics().isEmpty());
    // Returning from the add screen without animation lets the works list show the new series
    // straight away.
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
    // Counts UpdateGroup posts. The lambda holds the local counter by reference, which is why the
    // observer is removed at the end of the test.
    NotificationCenter::defaultCenter().addObserver(works, KXSeriesNotification::UpdateGroup,
                                                    [&](const Notification&) { ++updates; });
    // A 1600 by 1000 picture; the cell later shows it at 144 by 144.
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    cell->fixedImageView()->findChild<Button*>(QStringLiteral("groupTitleImageButton"))->click();
    AnimationClock::finishAll();
    ASSERT_TRUE(answer("Cancel")); // the source sheet opens, cancelling it changes nothing
    // Only this first cover save is refused; the second save below gets the normal reply.
    server.setOverride("Comic", "group_edit", TestReply::error("error_888", "no cover"), 1);
    works->saveCover(picture, KXSeriesCoverPicker::coverJpeg(picture), KXSeriesCoverPicker::coverFileName());
    ASSERT_TRUE(waitFor([&] { return recorder.toasts().contains(QStringLiteral("no cover")); }))
        << recorder.toasts().join("|").toStdString();
    EXPECT_FALSE(recorder.toasts().contains(KXLocalizedString("Upload successfull!")));
    EXPECT_EQ(updates, 0);
    // After the refused save the series still has no cover key, no success toast was shown and no
    // update was posted.
    EXPECT_TRUE(series->title_image().isEmpty());
    works->saveCover(picture, KXSeriesCoverPicker::coverJpeg(picture), KXSeriesCoverPicker::coverFileName());
    ASSERT_TRUE(
        waitFor([&] { return recorder.toasts().contains(KXLocalizedString("Upload successfull!")); }));
    EXPECT_EQ(updates, 1);
    const QString key = series->title_image();
    // The key the server stored for the upload, which the series and the server's row must both
    // hold.
    EXPECT_TRUE(key.startsWith("app/users/groupTitleImage/groupTitleImage_")) << key.toStdString();
    EXPECT_EQ(server.state().row("series", seriesId)->value("title_image").toString(), key);
    EXPECT_EQ(cell->fixedImageView()->image().size(), QSize(144, 144));
    NotificationCenter::defaultCenter().removeObserver(works);
}

// The draft row exists on the server before its document is uploaded, so the first tap cannot
// fetch the document.
TEST_F(WorksScreens, ADraftListedFromTheServerOpensOnlyOnceItsDocumentIsFetched) {
    const QString dataJson = QStringLiteral("app/comics/jsons/server_draft.json");
    const qint64 id = server.state().insert("comics", QJsonObject{{"author_id", 1001},
                                                                  {"title", "From the server"},
                                                                  {"state", 0},
                                                                  {"group_id", 0},
                                                                  {"data_json", dataJson},
                                                                  {"last_updated", "2026-12-30 10:00:00"}});
    const QString local = QDir(Settings::getComicJsonsDirectory()).filePath("server_draft.json");
    // With no local copy, opening the draft has to download the document from the server.
    QFile::remove(local);
    auto* grid = open<KXDraftCollectionController>(KXWorksScreens::kDraftCollectionController);
    int item = -1;
    // Finds the draft in the grid by the id the server gave it, since its position in the grid is
    // not fixed.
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
    // The failed fetch wrote no local file.
    EXPECT_FALSE(QFileInfo::exists(local));

    const QByteArray document = R"({"blocks":[]})";
    ASSERT_TRUE(server.putUserFile(dataJson, document));
    grid->didSelectItemAtIndexPath(grid->collectionView(), IndexPath{0, item});
    // The quick second tap must not push a second editor.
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
    // The downloaded bytes are saved unchanged under the local comic folder.
    EXPECT_EQ(file.readAll(), document);
}

// A status push for the listed series changes both the Me tab's list entry and the stored series:
// 1 becomes 3, any other status becomes 1.
TEST_F(WorksScreens, TheMeTabTakesASeriesStatusPushIntoItsListAndTheStoredSeries) {
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    // Segment 1 shows the series list.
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
    // Starting from 4 in the last two cases tells "left alone" apart from a rewrite to 1 or 3.
    const Case cases[] = {
        {"recommended", QVariantMap{{"group_id", groupId}, {"status", 1}}, 1, 3},
        {"id as text, any other status", QVariantMap{{"group_id", QString::number(groupId)}, {"status", 2}},
         3, 1},
        {"another series", QVariantMap{{"group_id", groupId + 1000}, {"status", 1}}, 4, 4},
        {"not a dictionary", QVariant(QStringLiteral("group_id")), 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets both copies before each push so that every case starts from its own before value.
        listed->status = c.before;
        KXGroup::getGroupById(groupId, context)->setStatus(c.before);
        NotificationCenter::defaultCenter().post(KXMessageNotification::UpdateGroupStatus, c.object);
        EXPECT_EQ(listed->status.value_or(-1), c.expected);
        EXPECT_EQ(KXGroup::getGroupById(groupId, context)->status(), c.expected);
    }
}

// Two stored drafts leave the inset around the first cell and the space below the drafts
// uncovered, and these areas must show white.
TEST_F(WorksScreens, TheDraftGridLiesOnWhite) {
    storedDraft(0, "First", true);
    storedDraft(0, "Second", true);
    auto* grid = open<KXDraftCollectionController>(KXWorksScreens::kDraftCollectionController);
    ASSERT_TRUE(waitFor([&] { return grid->draftComics().size() >= 2; }));
    AnimationClock::finishAll();
    CollectionView* view = grid->collectionView();
    QWidget* first = view->cellForItemAtIndexPath(IndexPath{0, 0});
    ASSERT_TRUE(first);
    // The first cell's rectangle in window coordinates, so it can be compared with pixels of the
    // grabbed window image.
    const QRect cell(first->mapTo(window.get(), QPoint()), first->size());
    const QImage shown = window->grab().toImage();
    // The inset beside and above the first draft, and the empty grid below the drafts.
    const QPoint bottom = view->mapTo(window.get(), QPoint(view->width() / 2, view->height() - 5));
    // Samples the window 4 pixels left of the first cell and 4 pixels above it, plus the point
    // below the drafts.
    for (const QPoint& point :
         {QPoint(cell.left() - 4, cell.center().y()), QPoint(cell.center().x(), cell.top() - 4), bottom})
        EXPECT_EQ(shown.pixelColor(point).name(), QStringLiteral("#ffffff")) << point.x() << "," << point.y();
}
