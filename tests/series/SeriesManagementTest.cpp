// The owner's management page: the store's series order and its repair, removals, the swipe row (its Edit
// opens the row's comic once the built-in packages are merged), renaming and a new cover.
#include "SeriesHarness.h"

#include "core/Localization.h"
#include "series/KXMyGroupLayout.h"
#include "series/KXMyGroupViewController.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesNotifications.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/UiDriver.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {
// One owner and one series are shared by every test here: storeSeries, storedRow and openPage all
// refer to series 9900 of owner 1001.
constexpr qint64 kManagedOwner = 1001;
constexpr qint64 kManagedSeries = 9900;
} // namespace

// The fixture puts the series on the fake server and in the local store, opens the management page
// for it and reads comics' stored numbers back.
class SeriesManagementTest : public SeriesTest {
  protected:
    // The series on the server and in the store, its comics stored with the given numbers.
    void storeSeries(const QList<qint64>& serverOrder, const QList<QPair<qint64, qint64>>& stored) {
        // The server learns the series with serverOrder as its order; the store then gets the
        // group record and one comic row per stored pair.
        addSeries(kManagedSeries, kManagedOwner, serverOrder);
        KXGroup::creatGroupWithID(kManagedSeries, QStringLiteral("Series %1").arg(kManagedSeries), context);
        QJsonArray rows;
        for (const auto& [id, index] : stored) {
            // Ids missing from serverOrder are registered as comics of the series by themselves,
            // so the store can hold a comic the server's order leaves out, such as 74 in the first
            // test.
            if (!serverOrder.contains(id))
                addComic(id, kManagedOwner, kManagedSeries);
            rows.append(storedRow(id, index));
        }
        // All stored rows are written in one call after the loop.
        KXComic::updateWithData(rows, context);
    }
    // A comic of the series as the store keeps it, with its number in the series.
    static QJsonObject storedRow(qint64 id, qint64 index) {
        // Every field is sent as a string, ids and numbers included; state "1" matches the state=1
        // the page asks for when it loads from the server. The data_json path comes from the id:
        // 71 gives app/comics/jsons/c71.json.
        return QJsonObject{{"comic_id", QString::number(id)},
                           {"title", QStringLiteral("Comic %1").arg(id)},
                           {"group_id", QString::number(kManagedSeries)},
                           {"group_index", QString::number(index)},
                           {"state", "1"},
                           {"data_json", QStringLiteral("app/comics/jsons/c%1.json").arg(id)}};
    }
    // The group id is set before push, so the page already knows its series when it is shown.
    KXMyGroupViewController* openPage() {
        auto* page = new KXMyGroupViewController();
        page->setGroupID(QString::number(kManagedSeries));
        push(page);
        return page;
    }
    // Reads each comic's stored number; an id with no stored comic gives -1, so the comparison
    // still runs instead of dereferencing null.
    QList<qint64> numbers(const QList<qint64>& ids) {
        QList<qint64> out;
        for (qint64 id : ids)
            out << (KXComic::fetchComicBy(id, context)
                        ? KXComic::fetchComicBy(id, context)->group_indexValue()
                        : -1);
        return out;
    }
    using Form = QList<QPair<QString, QString>>;
};

// All four comics are stored with number 0, but the server's order lists only 71, 72 and 73. The
// page asks for the series order once; 71 to 73 are numbered 1 to 3 in that order, and 74 gets 4
// after them.
TEST_F(SeriesManagementTest, UnnumberedComicsAreNumberedByTheServersOrderOnce) {
    signIn(kManagedOwner);
    storeSeries({71, 72, 73}, {{71, 0}, {72, 0}, {73, 0}, {74, 0}}); // 74 is not in the server's order
    KXMyGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("group_sort_list", 1));
    EXPECT_EQ(numbers({71, 72, 73, 74}), (QList<qint64>{1, 2, 3, 4}));
    // Settling and finishing animations gives a second repair round time to start, which would
    // show up as a second request.
    TestSupport::settle(150);
    AnimationClock::finishAll();
    EXPECT_EQ(requests("group_sort_list").size(), 1); // the repair stops
    EXPECT_FALSE(ProgressHUD::shared()->isVisible()); // and its indicator is gone
    ASSERT_EQ(page->comics().size(), 4);
    // Rows are shown by descending number, so 74, numbered 4, comes first.
    EXPECT_EQ(page->comics().first()->comic_idValue(), 74); // highest number first
    // Section 0 holds the title row (IndexPath{0,0} is a KXSerialTitleTableCell elsewhere);
    // section 1 holds the comics.
    EXPECT_EQ(page->tableView()->numberOfSections(), 2);
}

// No comic is stored, so opening the page has to load the series with a user_comics request.
TEST_F(SeriesManagementTest, AnEmptyStoreLoadsTheSeriesFromTheServer) {
    signIn(kManagedOwner);
    addSeries(kManagedSeries, kManagedOwner, {71, 72});
    KXGroup::creatGroupWithID(kManagedSeries, QStringLiteral("Series"), context);
    KXMyGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("user_comics", 1));
    const RecordedRequest load = requests("user_comics").first();
    const QList<QPair<QString, QString>> expected{{"group_id", "9900"}, {"offset", "0"}, {"page", "1"},
                                                  {"pagesize", "100"},  {"state", "1"},  {"user_id", "1001"}};
    // Past the first three pairs, the query must match exactly, in this order: the remaining keys
    // stand in alphabetical order and carry the owner's id and a page size of 100.
    EXPECT_EQ(load.query.mid(3), expected); // after m, c and a
    ASSERT_EQ(page->comics().size(), 2);
    // The loaded comics are numbered 1 and 2, in the server's order.
    EXPECT_EQ(numbers({71, 72}), (QList<qint64>{1, 2}));
    EXPECT_TRUE(page->isAll());
}

// Only the server knows the series: no group record is stored, so the table has no sections at
// all.
TEST_F(SeriesManagementTest, ASeriesMissingFromTheStoreShowsNothing) {
    signIn(kManagedOwner);
    addSeries(kManagedSeries, kManagedOwner, {71});
    KXMyGroupViewController* page = openPage();
    EXPECT_EQ(page->tableView()->numberOfSections(), 0);
}

TEST_F(SeriesManagementTest, AFailedRemovalThenAGoodOneSendsOnlyTheNewChoice) {
    signIn(kManagedOwner);
    storeSeries({71, 72, 73}, {{71, 1}, {72, 2}, {73, 3}});
    observe(KXSeriesNotification::DeleteFromGroup);
    KXMyGroupViewController* page = openPage();
    ASSERT_EQ(page->comics().size(), 3); // 73, 72, 71

    // The first onSelected enters select mode, and the button offers Cancel.
    page->onSelected();
    EXPECT_EQ(page->selectButton()->currentTitle(), KXLocalizedString("Cancel"));
    // Comic rows are in descending number, so row 0 is 73 and row 2 is 71.
    page->tableView()->tapRow(IndexPath{1, 0}); // 73
    // Once a row is chosen the same button reads Delete, and the next onSelected sends the
    // removal.
    EXPECT_EQ(page->selectButton()->currentTitle(), KXLocalizedString("Delete"));
    // The count 1 makes only the next comic_to_group answer an error; the second removal is
    // answered normally.
    server.setOverride("Comic", "comic_to_group", TestReply::error("error_888", "refused"), 1);
    page->onSelected();
    ASSERT_TRUE(waitForAnswers("comic_to_group", 1));
    EXPECT_TRUE(recorder->toasts().contains("refused"));
    // After the refusal the list is unchanged and the selection is cleared, so the later request
    // carries 71 alone, not 73 and 71.
    EXPECT_EQ(page->comics().size(), 3);
    EXPECT_TRUE(page->selectedRows().isEmpty()); // the failed choice is gone

    page->tableView()->tapRow(IndexPath{1, 2}); // 71
    page->onSelected();
    ASSERT_TRUE(waitForAnswers("comic_to_group", 2));
    // A removal is sent as a move of the chosen ids to group 0.
    EXPECT_EQ(requests("comic_to_group").last().form, (Form{{"group_id", "0"}, {"ids", "71"}}));
    // A successful removal is followed by a group_sort_list request, and its answer renumbers what
    // is left.
    ASSERT_TRUE(waitForAnswers("group_sort_list", 1));
    EXPECT_EQ(posted.count(KXSeriesNotification::DeleteFromGroup), 1);
    ASSERT_EQ(page->comics().size(), 2);
    EXPECT_FALSE(page->isEditingMode());
    // The removed comic stays in the store with group id 0 rather than being deleted.
    EXPECT_EQ(KXComic::fetchComicBy(71, context)->group_idValue(), 0);
    EXPECT_EQ(numbers({72, 73}), (QList<qint64>{1, 2})); // renumbered by the server's order
}

TEST_F(SeriesManagementTest, ASwipedRowShowsDeleteWhichRemovesWithoutAsking) {
    signIn(kManagedOwner);
    storeSeries({71, 72}, {{71, 1}, {72, 2}});
    KXMyGroupViewController* page = openPage();
    // Row 1 of section 1 is the second comic by descending number, 71.
    auto* cell = qobject_cast<KXComicCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath{1, 1})); // 71
    ASSERT_NE(cell, nullptr);
    const double total = cell->buttonTotalWidth();
    // The total width is both buttons, Edit and Delete, each kButtonWidth wide.
    EXPECT_DOUBLE_EQ(total, 2 * KXComicCell::kButtonWidth);
    const struct {
        double drag;
        bool open;
    } drags[] = {{-20, false}, {-40, true}, {-400, true}};
    for (const auto& d : drags) {
        // Each drag starts from a closed row, so no case depends on the one before.
        cell->closeCellWithAnimated(false);
        cell->panBegan();
        cell->panChanged(d.drag);
        cell->panEnded();
        EXPECT_EQ(cell->isOpen(), d.open) << d.drag;
    }
    // After the longest drag the slide offset is held at the buttons' total width, not at 400.
    EXPECT_DOUBLE_EQ(cell->rightConstant(), total);
    // buttonOne is Delete: the tap sends the removal at once, and no alert appears.
    ASSERT_TRUE(tap(cell, QStringLiteral("buttonOne")));
    ASSERT_TRUE(waitForAnswers("comic_to_group", 1));
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(requests("comic_to_group").first().form, (Form{{"group_id", "0"}, {"ids", "71"}}));
}

// The row's content watches every event its slide gets; only mouse events are read as mouse events
// (a paint, a resize or a hover is let through as it is).
TEST_F(SeriesManagementTest, ASlideDraggedThroughTheWindowOpensItsButtons) {
    signIn(kManagedOwner);
    storeSeries({71, 72}, {{71, 1}, {72, 2}});
    KXMyGroupViewController* page = openPage();
    auto* cell = qobject_cast<KXComicCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath{1, 1})); // 71
    ASSERT_NE(cell, nullptr);
    QWidget* slide = cell->myContentView();
    // A hover, a resize and a repaint reach the slide first; they must pass through without
    // disturbing the drag that follows.
    QEvent hover(QEvent::HoverEnter);
    QCoreApplication::sendEvent(slide, &hover);
    slide->resize(slide->width() - 1, slide->height());
    slide->repaint();
    const QPoint from(slide->width() - 20, slide->height() / 2);
    // The drag starts 20 points inside the right edge and moves left by the buttons' width plus
    // 10, past the point where the row snaps open.
    UiDriver::drag(slide, from, from - QPoint(int(cell->buttonTotalWidth()) + 10, 0));
    // Finishing the snap animation before checking makes isOpen and the final offset settled
    // values.
    AnimationClock::finishAll();
    EXPECT_TRUE(cell->isOpen());
    EXPECT_DOUBLE_EQ(cell->rightConstant(), cell->buttonTotalWidth());
}

TEST_F(SeriesManagementTest, ARowsEditButtonOpensItsComicThoughTheListIsReadAgainDuringTheMerge) {
    signIn(kManagedOwner);
    storeSeries({71, 72}, {{71, 1}, {72, 2}});
    KXMyGroupViewController* page = openPage();
    // Animations are finished so the row sits at rest before it is opened.
    AnimationClock::finishAll();
    auto* cell = qobject_cast<KXComicCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath{1, 1})); // 71
    ASSERT_NE(cell, nullptr);
    // Opening the row shows buttonTwo, its Edit button.
    cell->openCell();
    QWidget* edit = UiDriver::findWidget(cell, QStringLiteral("buttonTwo"));
    ASSERT_NE(edit, nullptr);
    // With the merge status false, the Edit tap first has to merge the built-in packages.
    Settings::setDIYMergeStatus(false);
    // The tap goes through the window at the button's centre, so ordinary hit testing chooses the
    // receiver.
    UiDriver::tapAt(window.get(), edit->mapTo(window.get(), edit->rect().center()));

    // A newer episode is stored while the built-in packages merge: every row moves down by one.
    KXComic::updateWithData(QJsonArray{storedRow(73, 3)}, context);
    // Reading the store again puts 73 in row 0, so row 1, where 71 was tapped, now holds 72.
    page->fetchComicDataLocal(false);
    ASSERT_EQ(page->comics().at(1)->comic_idValue(), 72);
    // Polls for up to 30000 ms, finishing animations on each try, until the receiving screen is on
    // top.
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] {
            AnimationClock::finishAll();
            return qobject_cast<SeriesReceiverScreen*>(top()) != nullptr;
        },
        30000));
    // The finished merge sets the status back to true.
    EXPECT_TRUE(Settings::getDIYMergeStatus());
    auto* draw = qobject_cast<SeriesReceiverScreen*>(top());
    EXPECT_EQ(draw->objectName(), KXScreenIds::kDrawViewController);
    // The opened screen carries 71, the tapped comic, not 72, which row 1 holds by now.
    EXPECT_EQ(draw->storedComic, 71);
}

TEST_F(SeriesManagementTest, RenamingSendsTheCleanedNameAndKeepsItOnlyWhenAccepted) {
    signIn(kManagedOwner);
    storeSeries({71}, {{71, 1}});
    observe(KXSeriesNotification::UpdateGroup);
    KXMyGroupViewController* page = openPage();

    // Each call opens the rename alert, types into its only text field and taps OK.
    const auto rename = [this, page](const QString& typed) {
        page->updateGroupName();
        AnimationClock::finishAll();
        ASSERT_NE(alert(), nullptr);
        ASSERT_EQ(alert()->textFields().size(), 1);
        alert()->textFields().first()->setText(typed);
        ASSERT_TRUE(tapAlertAction(KXLocalizedString("OK")));
    };
    // Whitespace alone cleans to nothing: a toast asks for text and no group_edit request is sent.
    rename("   ");
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Type something please.")));
    EXPECT_TRUE(requests("group_edit").isEmpty());

    server.setOverride("Comic", "group_edit", TestReply::error("error_888", "not now"), 1);
    // The name is trimmed and its double quote becomes two single quotes, so " a\"b " goes out as
    // a''b.
    rename(" a\"b ");
    ASSERT_TRUE(waitForAnswers("group_edit", 1));
    EXPECT_EQ(requests("group_edit").first().formValue("name"), "a''b");
    // While the edit is refused, the page keeps the old name.
    EXPECT_EQ(page->group()->name(), QStringLiteral("Series %1").arg(kManagedSeries));

    rename("a\"b");
    ASSERT_TRUE(waitForAnswers("group_edit", 2));
    // Only an accepted edit changes the page's group, its title and the stored group, and
    // UpdateGroup is posted once.
    EXPECT_EQ(page->group()->name(), "a''b");
    EXPECT_EQ(page->title(), "a''b");
    EXPECT_EQ(KXGroup::getGroupById(kManagedSeries, context)->name(), "a''b");
    EXPECT_EQ(posted.count(KXSeriesNotification::UpdateGroup), 1);
}

TEST_F(SeriesManagementTest, ANewCoverIsKeptOnlyOnceTheSeriesTookIt) {
    signIn(kManagedOwner);
    storeSeries({71}, {{71, 1}});
    // A known old cover lets the test see that a refused edit leaves it in place.
    KXGroup::getGroupById(kManagedSeries, context)->setTitle_image("app/users/groupTitleImage/old.jpg");
    observe(KXSeriesNotification::UpdateGroup);
    KXMyGroupViewController* page = openPage();
    // 1600 by 1000 is the 8:5 shape the cover rules accept.
    QImage crop(1600, 1000, QImage::Format_RGB32);
    crop.fill(Qt::blue);

    server.setOverride("Comic", "group_edit", TestReply::error("error_888", "edit refused"), 1);
    // The file reaches the server's user files before group_edit is sent; here only the edit is
    // refused.
    page->uploadCover(KXSeriesCoverPicker::coverJpeg(crop), "groupTitleImage_a.jpg");
    ASSERT_TRUE(waitForAnswers("group_edit", 1));
    EXPECT_TRUE(server.userFile("app/users/groupTitleImage/groupTitleImage_a.jpg").has_value());
    // After the refusal the old cover stays, only the error's text is toasted and nothing is
    // posted.
    EXPECT_EQ(page->group()->title_image(), "app/users/groupTitleImage/old.jpg");
    EXPECT_FALSE(recorder->toasts().contains(KXLocalizedString("Upload successfull!")));
    EXPECT_TRUE(recorder->toasts().contains("edit refused"));
    EXPECT_TRUE(posted.isEmpty());

    page->uploadCover(KXSeriesCoverPicker::coverJpeg(crop), "groupTitleImage_b.jpg");
    ASSERT_TRUE(waitForAnswers("group_edit", 2));
    // The edit names the upload by its full path under app/users/groupTitleImage/.
    EXPECT_EQ(requests("group_edit").last().formValue("title_image"),
              "app/users/groupTitleImage/groupTitleImage_b.jpg");
    EXPECT_EQ(page->group()->title_image(), "app/users/groupTitleImage/groupTitleImage_b.jpg");
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Upload successfull!")));
    EXPECT_EQ(posted.count(KXSeriesNotification::UpdateGroup), 1);
}

TEST_F(SeriesManagementTest, ContributingTurnsTheButtonToItsContributedLook) {
    signIn(kManagedOwner);
    storeSeries({71}, {{71, 1}});
    KXMyGroupViewController* page = openPage();
    // Row 0 of section 0 is the title row, which holds the contribute button.
    auto* row =
        qobject_cast<KXSerialTitleTableCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->contributeBtn()->isEnabled());
    page->onContribute();
    ASSERT_TRUE(waitForAnswers("submit_group", 1));
    using Query = QList<QPair<QString, QString>>;
    EXPECT_EQ(requests("submit_group").first().query.mid(3), (Query{{"group_id", "9900"}})); // no version key
    // Once accepted the group's status is 2, which the rules give the Publishing look and no
    // action.
    EXPECT_EQ(page->group()->statusValue(), 2);
    // The title row is read from the table again, and the cell returned now shows the contributed
    // look.
    row = qobject_cast<KXSerialTitleTableCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->contributeBtn()->isEnabled());
    EXPECT_TRUE(row->comicStatus()->isVisibleTo(row));
}

TEST_F(SeriesManagementTest, SortAndSelectOutliveTheBarsTheTableLetsGo) {
    signIn(kManagedOwner);
    storeSeries({71, 72}, {{71, 1}, {72, 2}});
    KXMyGroupViewController* page = openPage();
    TableView* table = page->tableView();
    // A QPointer goes null when its widget is deleted, so isNull below shows whether the buttons
    // went with a released bar.
    QPointer<Button> sort = page->sortButton();
    QPointer<Button> select = page->selectButton();
    ASSERT_NE(table->headerViewForSection(1), nullptr);
    // Both buttons sit in section 1's header bar.
    EXPECT_EQ(select->parentWidget(), table->headerViewForSection(1));

    // Too short to reach the bar: the table lets the bar go and deletes it later.
    const QSize full = table->size();
    // At half the title row's height the table cannot reach section 1, so it has no header for it.
    table->resize(full.width(), KXMyGroupLayout::kTitleRowHeight / 2);
    EXPECT_EQ(table->headerViewForSection(1), nullptr);
    // Settling lets the deferred deletion of the released bar run; the buttons must outlive it.
    TestSupport::settle(20);
    ASSERT_FALSE(sort.isNull());
    ASSERT_FALSE(select.isNull());
    page->onSelected(); // retitles the button
    EXPECT_EQ(select->currentTitle(), KXLocalizedString("Cancel"));

    // At full size a new header is made, the same select button is placed in it and it shows
    // again.
    table->resize(full);
    ASSERT_NE(table->headerViewForSection(1), nullptr);
    EXPECT_EQ(select->parentWidget(), table->headerViewForSection(1));
    EXPECT_TRUE(select->isVisibleTo(table));
}
