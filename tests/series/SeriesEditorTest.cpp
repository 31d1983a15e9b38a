// The owner's series editor, its add-and-sort screen and its track against the test server.
#include "SeriesHarness.h"

#include "core/Localization.h"
#include "series/GroupTableViewController.h"
#include "series/KXComicGroupEditViewController.h"
#include "series/KXComicPathController.h"
#include "series/KXSeriesNotifications.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSMessage.h"
#include "support/ListGestures.h"
#include "ui/Button.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "uikit/FixedImageCell.h"

#include <QLabel>

namespace {
// The owner, who signs in for every editor test, and the series the editor opens.
constexpr qint64 kEditorOwner = 1001;
constexpr qint64 kEditorSeries = 9700;
} // namespace

class SeriesEditorTest : public SeriesTest {
  protected:
    // Pushes a new editor for the series without waiting for any answer.
    KXComicGroupEditViewController* openEditor() {
        auto* editor = new KXComicGroupEditViewController();
        editor->initWithGroupId(kEditorSeries);
        push(editor);
        return editor;
    }
    // The editor once its record and first page are in.
    KXComicGroupEditViewController* openLoadedEditor(qsizetype pagesBefore = 0) {
        // pagesBefore counts group_comics answers already received from earlier editors, so the
        // wait is for this editor's first page. EXPECT is used rather than ASSERT because gtest's
        // ASSERT macros need a function returning void.
        KXComicGroupEditViewController* editor = openEditor();
        EXPECT_TRUE(waitForAnswers("group_info", 1));
        EXPECT_TRUE(waitForInfo(editor));
        EXPECT_TRUE(waitForAnswers("group_comics", pagesBefore + 1));
        return editor;
    }
    // The editor's comic table, inside its body view.
    TableView* list(KXComicGroupEditViewController* editor) {
        return editor->groupView()->bodyView()->groupTableView()->tableView();
    }
};

TEST_F(SeriesEditorTest, TheContributeButtonFollowsTheStatusAndSendsOnlyWhenNotContributed) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {11, 12});
    // Each case gives the server status and featured time to seed, the publish button's expected
    // title, whether a tap sends a contribution, and whether the approval alert shows. Statuses 0
    // and 1 contribute; 2 and 3 show publishing and recommending. Status 4 with a featured time
    // shows that time's month and day plus the alert; without one it shows recommending. Status 7
    // keeps the contribute title, but a tap sends nothing.
    const struct {
        int status;
        QString featured;
        QString title;
        bool sends;
        bool approvalAlert;
    } cases[] = {
        {0, {}, KXLocalizedString("Contribute"), true, false},
        {1, {}, KXLocalizedString("Contribute"), true, false},
        {2, {}, KXLocalizedString("Publishing"), false, false},
        {3, {}, KXLocalizedString("Recommending"), false, false},
        {4, "2026-05-20 10:00:00", KXLocalizedString("%@ Show").replace("%@", "05-20"), false, true},
        {4, {}, KXLocalizedString("Recommending"), false, false},
        {7, {}, KXLocalizedString("Contribute"), false, false},
    };
    // Running counts of group_info and group_comics answers; each case opens a new editor and the
    // answers add up over the loop.
    qsizetype infos = 0;
    qsizetype pages = 0;
    for (const auto& c : cases) {
        QJsonObject fields{{"status", c.status}};
        // An empty featured value becomes JSON null, so cases without a time clear it on the
        // server.
        fields.insert("featured_time", c.featured.isEmpty() ? QJsonValue() : QJsonValue(c.featured));
        server.state().update("series", kEditorSeries, fields);
        // Cleared and observed afresh each round, and unobserved at its end, so each count belongs
        // to this case alone.
        posted.clear();
        observe(KXSeriesNotification::UpdateGroup);
        // Submissions before this case, to check whether the tap added one.
        const qsizetype submitted = requests("submit_group").size();
        KXComicGroupEditViewController* editor = openEditor();
        ASSERT_TRUE(waitForAnswers("group_info", ++infos));
        ASSERT_TRUE(waitForAnswers("group_comics", ++pages));
        Button* publish = editor->groupView()->footerView()->rightButton();
        EXPECT_EQ(publish->currentTitle(), c.title) << c.status;

        ASSERT_TRUE(tap(editor->groupView(), QStringLiteral("publishButton")));
        // A send moves the editor to status 2 and the Publishing title at once and posts one
        // UpdateGroup. The server row is then set back to this case's status.
        if (c.sends) {
            ASSERT_TRUE(waitForAnswers("submit_group", submitted + 1)) << c.status;
            EXPECT_EQ(requests("submit_group").last().queryValue("group_id"), QString::number(kEditorSeries));
            EXPECT_EQ(requests("submit_group").last().queryValue("version"), "1");
            EXPECT_EQ(publish->currentTitle(), KXLocalizedString("Publishing"));
            EXPECT_EQ(editor->groupInfo()->status.value_or(0), 2);
            EXPECT_EQ(posted.count(KXSeriesNotification::UpdateGroup), 1);
            server.state().update("series", kEditorSeries, {{"status", c.status}});
        } else {
            // With no request expected, a short settle gives a stray one time to show up.
            TestSupport::settle(100);
            EXPECT_EQ(requests("submit_group").size(), submitted) << c.status;
        }
        if (c.approvalAlert) {
            ASSERT_NE(alert(), nullptr);
            EXPECT_EQ(alert()->alertTitle(), KXLocalizedString("SerialApprove"));
            alert()->tapAction(0);
            AnimationClock::finishAll();
        } else {
            EXPECT_EQ(alert(), nullptr) << c.status;
        }
        NotificationCenter::defaultCenter().removeObserver(&observer);
        // The editor is popped so the next case opens a fresh one.
        navigation->popViewController(false);
        AnimationClock::finishAll();
    }
}

TEST_F(SeriesEditorTest, RemovingTwoChosenComicsSendsOneRequestAndReloadsFromPageOne) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {11, 12, 13, 14, 15});
    observe(KXSeriesNotification::DeleteFromGroup);
    KXComicGroupEditViewController* editor = openLoadedEditor();
    ASSERT_EQ(editor->comics().size(), 5); // 15, 14, 13, 12, 11
    // Before the removal, the local store has comic 12 in this series.
    ASSERT_TRUE(KXComic::fetchComicBy(12, context));
    EXPECT_EQ(KXComic::fetchComicBy(12, context)->group_idValue(), kEditorSeries);

    KXComicGroupBodyView* body = editor->groupView()->bodyView();
    // The first tap enters choosing mode and makes the button read Cancel; once rows are chosen it
    // reads Delete.
    ASSERT_TRUE(tap(editor->groupView(), QStringLiteral("deleteButton")));
    EXPECT_EQ(body->deleteButton()->currentTitle(), KXLocalizedString("Cancel"));
    list(editor)->tapRow(IndexPath{0, 3}); // comic 12
    list(editor)->tapRow(IndexPath{0, 0}); // comic 15
    EXPECT_EQ(body->deleteButton()->currentTitle(), KXLocalizedString("Delete"));
    ASSERT_TRUE(tap(editor->groupView(), QStringLiteral("deleteButton")));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), KXLocalizedString("Delete the comic?"));
    const qsizetype pages = requests("group_comics").size();
    ASSERT_TRUE(tapAlertAction(KXLocalizedString("Delete")));

    ASSERT_TRUE(waitForAnswers("comic_to_group", 1));
    ASSERT_EQ(requests("comic_to_group").size(), 1);
    using Form = QList<QPair<QString, QString>>;
    // Both chosen comics go in one request, in the order they were tapped, with group 0 taking
    // them out of the series.
    EXPECT_EQ(requests("comic_to_group").first().form, (Form{{"group_id", "0"}, {"ids", "12,15"}}));
    // The list then reloads from page 1 and shows 5 − 2 = 3 comics.
    ASSERT_TRUE(waitForAnswers("group_comics", pages + 1));
    EXPECT_EQ(requests("group_comics").last().queryValue("page"), "1");
    EXPECT_EQ(posted.count(KXSeriesNotification::DeleteFromGroup), 1);
    EXPECT_EQ(editor->comics().size(), 3);
    // The local store drops comic 12's series and resets comic 15's index to 0.
    EXPECT_EQ(KXComic::fetchComicBy(12, context)->group_idValue(), 0);
    EXPECT_EQ(KXComic::fetchComicBy(15, context)->group_indexValue(), 0);
    EXPECT_FALSE(body->groupTableView()->isEditing()); // the choice is over
    EXPECT_TRUE(body->groupTableView()->selectedRows().isEmpty());
}

TEST_F(SeriesEditorTest, TheEmptyRowCanNeitherBeOpenedNorChosen) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {});
    KXComicGroupEditViewController* editor = openLoadedEditor();
    // An empty series still shows one placeholder row.
    ASSERT_EQ(list(editor)->numberOfRowsInSection(0), 1);
    list(editor)->tapRow(IndexPath{0, 0});
    AnimationClock::finishAll();
    EXPECT_EQ(alert(), nullptr); // no row sheet

    ASSERT_TRUE(tap(editor->groupView(), QStringLiteral("deleteButton")));
    // In choosing mode the placeholder cannot be chosen, so the button stays Cancel.
    list(editor)->tapRow(IndexPath{0, 0});
    EXPECT_TRUE(editor->groupView()->bodyView()->groupTableView()->selectedRows().isEmpty());
    EXPECT_EQ(editor->groupView()->bodyView()->deleteButton()->currentTitle(), KXLocalizedString("Cancel"));
    // A stale choice handed over anyway removes nothing.
    editor->deleteComicAtIndexes({"0", "5", "x"});
    TestSupport::settle(100);
    EXPECT_TRUE(requests("comic_to_group").isEmpty());
}

TEST_F(SeriesEditorTest, ARowSheetAndItsDeleteAlertActOnTheComicTheyWereRaisedFor) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {11, 12});
    KXComicGroupEditViewController* editor = openLoadedEditor();
    ASSERT_EQ(editor->comics().size(), 2); // 12, 11
    // A new episode comes first once the list is read again: every row moves down by one.
    QJsonArray members{11, 12};
    // Adds comic id to the series on the server and reloads. Lists run newest first, so each new
    // comic becomes row 0 and pushes the others down.
    const auto addEpisodeAndReload = [&](qint64 id) {
        addComic(id, kEditorOwner, kEditorSeries);
        members.append(id);
        server.state().update("series", kEditorSeries, {{"comic_ids", members}});
        const qsizetype pages = requests("group_comics").size();
        editor->reloadComicList();
        ASSERT_TRUE(waitForAnswers("group_comics", pages + 1));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->comics().size() == members.size(); }));
    };
    // Before any reload, row 1 holds comic 11. The tap point subtracts the scroll offset to land
    // in the table's visible coordinates.
    const QRectF row = list(editor)->rectForRowAtIndexPath(IndexPath{0, 1}); // comic 11
    UiDriver::tapAt(list(editor), (row.center() - list(editor)->contentOffset()).toPoint());
    AnimationClock::finishAll();
    ASSERT_NE(alert(), nullptr);
    addEpisodeAndReload(13); // under the sheet
    ASSERT_TRUE(tapAlertAction(KXLocalizedString("Delete")));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), KXLocalizedString("Delete the comic?"));
    addEpisodeAndReload(14); // under the alert
    ASSERT_TRUE(tapAlertAction(KXLocalizedString("Delete")));
    ASSERT_TRUE(waitForAnswers("comic_to_group", 1));
    using Form = QList<QPair<QString, QString>>;
    // The request names comic 11, the comic the sheet was raised for, although after two reloads
    // row 1 holds comic 13.
    EXPECT_EQ(requests("comic_to_group").first().form, (Form{{"group_id", "0"}, {"ids", "11"}}));
}

TEST_F(SeriesEditorTest, ARowSheetOpensTheReaderOrTheComicEditor) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {11, 12});
    KXComicGroupEditViewController* editor = openLoadedEditor();
    list(editor)->tapRow(IndexPath{0, 1}); // comic 11
    AnimationClock::finishAll();
    ASSERT_NE(alert(), nullptr);
    // A row tap raises an action sheet, not an alert.
    EXPECT_EQ(alert()->preferredStyle(), AlertController::Style::ActionSheet);
    const qint64 views = editor->groupInfo()->views.value_or(0);
    // Views opens the reader on comic 11 and raises the series' views by one locally.
    ASSERT_TRUE(tapAlertAction(KXLocalizedString("Views")));
    auto* reader = qobject_cast<SeriesReceiverScreen*>(top());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->comic, 11);
    EXPECT_EQ(editor->groupInfo()->views.value_or(0), views + 1);
    navigation->popViewController(false);
    AnimationClock::finishAll();

    list(editor)->tapRow(IndexPath{0, 0}); // comic 12
    AnimationClock::finishAll();
    // Edit pushes the draw screen for comic 12; the wait allows the push to arrive after the tap
    // returns.
    ASSERT_TRUE(tapAlertAction(KXLocalizedString("Edit")));
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return qobject_cast<SeriesReceiverScreen*>(top()) != nullptr; }));
    auto* draw = qobject_cast<SeriesReceiverScreen*>(top());
    EXPECT_EQ(draw->objectName(), KXScreenIds::kDrawViewController);
    EXPECT_EQ(draw->storedComic, 12);
}

TEST_F(SeriesEditorTest, ANewComicOfTheSeriesWaitsForTheImportAndTellsTheEditorWhenPublished) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {11});
    KXComicGroupEditViewController* editor = openLoadedEditor();
    // While an import is marked as running, creating a comic only shows a toast and pushes
    // nothing.
    Settings::setImportState(true);
    editor->createComicToGroup();
    EXPECT_TRUE(recorder->toasts().contains(
        KXLocalizedString("Packages are still being downloaded, please wait ...")));
    EXPECT_EQ(top(), editor);
    Settings::setImportState(false);
    // Once the import is over, the draw screen opens to create straight into this series, with the
    // editor as its edit delegate.
    editor->createComicToGroup();
    auto* draw = qobject_cast<SeriesReceiverScreen*>(top());
    ASSERT_NE(draw, nullptr);
    EXPECT_TRUE(draw->createDirectly);
    EXPECT_EQ(draw->groupId, kEditorSeries);
    EXPECT_EQ(draw->editDelegate, editor);
}

TEST_F(SeriesEditorTest, SortingWithoutAMoveSendsTheWholeListAsShown) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {21, 22, 23, 24});
    observe(KXSeriesNotification::SortGroupComicList);
    KXComicGroupEditViewController* editor = openLoadedEditor();
    editor->didTapSortButton();
    auto* sort = qobject_cast<GroupTableViewController*>(top());
    ASSERT_NE(sort, nullptr);
    // The sort screen loads the owner's comics in this series: up to 100 from offset 0.
    ASSERT_TRUE(waitForAnswers("user_comics", 1));
    const RecordedRequest load = requests("user_comics").first();
    EXPECT_EQ(load.queryValue("group_id"), QString::number(kEditorSeries));
    EXPECT_EQ(load.queryValue("offset"), "0");
    EXPECT_EQ(load.queryValue("pagesize"), "100");
    EXPECT_EQ(load.queryValue("user_id"), QString::number(kEditorOwner));
    ASSERT_EQ(sort->comicIdSortArray(), (QList<qint64>{24, 23, 22, 21}));

    const qsizetype pages = requests("group_comics").size();
    // Done without a move still sends the whole order as shown.
    sort->onRightBarBtn();
    ASSERT_TRUE(waitForAnswers("group_comic_sort", 1));
    const RecordedRequest sent = requests("group_comic_sort").first();
    using Form = QList<QPair<QString, QString>>;
    // start is the number of comics, 4, and order is DESC.
    EXPECT_EQ(sent.form,
              (Form{{"ids", "24,23,22,21"}, {"start", "4"}, {"group_id", "9700"}, {"order", "DESC"}}));
    // The server keeps the series oldest first, the reverse of the ids sent.
    EXPECT_EQ(server.state().row("series", kEditorSeries)->value("comic_ids").toArray(),
              (QJsonArray{21, 22, 23, 24}));
    EXPECT_EQ(posted.count(KXSeriesNotification::SortGroupComicList), 1);
    EXPECT_EQ(top(), editor);                               // the sort screen went back
    ASSERT_TRUE(waitForAnswers("group_comics", pages + 1)); // and the editor reloads
    EXPECT_EQ(requests("group_comics").last().queryValue("page"), "1");
}

TEST_F(SeriesEditorTest, ADraggedRowMovesItsComicAndItsIdTogether) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {21, 22, 23, 24});
    KXComicGroupEditViewController* editor = openLoadedEditor();
    editor->didTapSortButton();
    auto* sort = qobject_cast<GroupTableViewController*>(top());
    ASSERT_NE(sort, nullptr);
    ASSERT_TRUE(waitForAnswers("user_comics", 1));
    // From 24, 23, 22, 21, row 3 (comic 21) moves to row 0, and the comic list moves with the id
    // list.
    sort->moveRow(3, 0); // the first episode to the top
    ASSERT_EQ(sort->comicIdSortArray(), (QList<qint64>{21, 24, 23, 22}));
    ASSERT_EQ(sort->comics().first()->comic_idValue(), 21);
    // There is no row 9 among four rows, so nothing moves.
    sort->moveRow(0, 9); // out of range: nothing
    EXPECT_EQ(sort->comicIdSortArray(), (QList<qint64>{21, 24, 23, 22}));
    sort->onRightBarBtn();
    ASSERT_TRUE(waitForAnswers("group_comic_sort", 1));
    // The top row is the newest episode now.
    EXPECT_EQ(server.state().row("series", kEditorSeries)->value("comic_ids").toArray(),
              (QJsonArray{22, 23, 24, 21}));
}

TEST_F(SeriesEditorTest, DraggingARowByItsMarkSortsTheSeriesAndTheServerGetsTheNewOrder) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {21, 22, 23, 24});
    KXComicGroupEditViewController* editor = openLoadedEditor();
    editor->didTapSortButton();
    auto* sort = qobject_cast<GroupTableViewController*>(top());
    ASSERT_NE(sort, nullptr);
    ASSERT_TRUE(waitForAnswers("user_comics", 1));
    AnimationClock::finishAll();
    ASSERT_EQ(sort->comicIdSortArray(), (QList<qint64>{24, 23, 22, 21}));
    TableView* table = sort->tableView();
    // The "≡" of the last row (the first episode), and the middle of the top row.
    auto* last = qobject_cast<FixedImageCell*>(table->cellForRowAtIndexPath(IndexPath{0, 3}));
    ASSERT_NE(last, nullptr);
    QLabel* mark = last->groupTag();
    ASSERT_EQ(mark->text(), QStringLiteral("≡"));
    ASSERT_TRUE(mark->isVisible());
    // The press starts in the middle of the mark's drawn text, not the middle of its label.
    const int markWidth = mark->fontMetrics().horizontalAdvance(mark->text());
    const QPoint from = mark->mapTo(window.get(), QPoint(markWidth / 2, mark->height() / 2));
    const QRectF top = table->rectForRowAtIndexPath(IndexPath{0, 0});
    // A quarter row above the top row's centre, in window coordinates, so the drop lands before
    // row 0.
    const QPoint to = table->mapTo(window.get(), (top.center() - table->contentOffset()).toPoint()) -
                      QPoint(0, int(top.height() / 4));
    UiDriver::drag(window.get(), from, to, 300, 12, 0);
    AnimationClock::finishAll();
    ASSERT_EQ(sort->comicIdSortArray(), (QList<qint64>{21, 24, 23, 22}));
    // The cell at row 0 shows the title of the comic now first, so the cells follow the reordered
    // data.
    EXPECT_EQ(
        qobject_cast<FixedImageCell*>(table->cellForRowAtIndexPath(IndexPath{0, 0}))->titleLabel()->text(),
        sort->comics().first()->title());
    // A press on the right end of a row, where nothing is drawn, drags nothing.
    const QRectF second = table->rectForRowAtIndexPath(IndexPath{0, 1});
    // 20 px in from the table's right edge, on row 1.
    const QPoint rightEnd = table->mapTo(
        window.get(), QPoint(table->width() - 20, int(second.center().y() - table->contentOffset().y())));
    UiDriver::drag(window.get(), rightEnd, to, 300, 12, 0);
    AnimationClock::finishAll();
    EXPECT_EQ(sort->comicIdSortArray(), (QList<qint64>{21, 24, 23, 22}));

    ASSERT_TRUE(tap(window.get(), QStringLiteral("doneButton")));
    ASSERT_TRUE(waitForAnswers("group_comic_sort", 1));
    EXPECT_EQ(requests("group_comic_sort").first().formValue("ids"), "21,24,23,22");
    // The dragged order 21, 24, 23, 22 is stored reversed.
    EXPECT_EQ(server.state().row("series", kEditorSeries)->value("comic_ids").toArray(),
              (QJsonArray{22, 23, 24, 21}));
}

TEST_F(SeriesEditorTest, ARowHeldAtTheBottomOfALongSeriesScrollsTheListAndGoesPastWhatWasShown) {
    signIn(kEditorOwner);
    QList<qint64> episodes;
    for (qint64 id = 31; id <= 50; ++id)
        episodes << id;
    addSeries(kEditorSeries, kEditorOwner, episodes);
    KXComicGroupEditViewController* editor = openLoadedEditor();
    editor->didTapSortButton();
    auto* sort = qobject_cast<GroupTableViewController*>(top());
    ASSERT_NE(sort, nullptr);
    ASSERT_TRUE(waitForAnswers("user_comics", 1));
    AnimationClock::finishAll();
    QList<qint64> order = sort->comicIdSortArray();
    ASSERT_EQ(order.size(), 20);
    TableView* table = sort->tableView();
    // The content is over 400 px taller than the table, so reaching the end needs scrolling.
    ASSERT_GT(table->contentSize().height(), table->height() + 400);
    // The "≡" of the top row (the newest episode), held at the bottom of the list until it has scrolled.
    auto* first = qobject_cast<FixedImageCell*>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(first, nullptr);
    QLabel* mark = first->groupTag();
    const int markWidth = mark->fontMetrics().horizontalAdvance(mark->text());
    const QPoint from = mark->mapTo(window.get(), QPoint(markWidth / 2, mark->height() / 2));
    // Same x as the mark, 4 px above the table's bottom edge, in window coordinates.
    const QPoint bottom(from.x(), table->mapTo(window.get(), QPoint(0, table->height() - 4)).y());
    {
        // The pointer stays held for the rest of this block.
        UiDriver::HeldPointer pointer(window.get(), from);
        pointer.moveTo(bottom, 8);
        // Ten seconds of the animation clock pass in 16 ms steps while the pointer rests at the
        // bottom, and the list must have scrolled.
        for (int ms = 0; ms < 10000; ms += 16)
            AnimationClock::advance(16);
        EXPECT_GT(table->contentOffset().y(), 0);
    }
    AnimationClock::finishAll();
    // The newest episode, dragged from the top, ends at the very bottom, past the rows visible
    // when the drag began.
    order.move(0, order.size() - 1);
    ASSERT_EQ(sort->comicIdSortArray(), order);

    ASSERT_TRUE(tap(window.get(), QStringLiteral("doneButton")));
    ASSERT_TRUE(waitForAnswers("group_comic_sort", 1));
    QStringList sent;
    for (qint64 id : order)
        sent << QString::number(id);
    EXPECT_EQ(requests("group_comic_sort").first().formValue("ids"), sent.join(QLatin1Char(',')));
}

TEST_F(SeriesEditorTest, AddingTickedComicsSendsThemInTickOrder) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {21});
    // Three comics in no series (group 0).
    for (qint64 id : {31, 32, 33})
        addComic(id, kEditorOwner, 0);
    observe(KXSeriesNotification::AddToGroup);
    KXComicGroupEditViewController* editor = openLoadedEditor();
    editor->addComicsToGroup();
    auto* add = qobject_cast<GroupTableViewController*>(top());
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(waitForAnswers("user_comics", 1));
    // The add screen asks only for comics with group 0.
    EXPECT_EQ(requests("user_comics").first().queryValue("group_id"), "0");
    QStringList shown;
    for (const auto& comic : add->comics())
        shown << QString::number(comic->comic_idValue());
    for (const char* id : {"31", "32", "33"})
        ASSERT_TRUE(shown.contains(id)) << shown.join(",").toStdString();
    for (const auto& comic : add->comics())
        EXPECT_EQ(comic->group_idValue(), 0); // only comics in no series
    EXPECT_FALSE(shown.contains("21"));
    // Maps a comic id to its row by its place in the shown list.
    const auto rowOf = [&shown](qint64 id) { return IndexPath{0, int(shown.indexOf(QString::number(id)))}; };
    add->tableView()->tapRow(rowOf(33));
    add->tableView()->tapRow(rowOf(32));
    add->tableView()->tapRow(rowOf(31));
    // Tapping 32 again unticks it; the ticks left keep their tick order, 33 then 31.
    add->tableView()->tapRow(rowOf(32)); // unticked again
    EXPECT_EQ(add->selectedArray(), (QStringList{"33", "31"}));
    const qsizetype pages = requests("group_comics").size();
    add->onRightBarBtn();
    ASSERT_TRUE(waitForAnswers("comic_to_group", 1));
    using Form = QList<QPair<QString, QString>>;
    // The series id and the ticked ids in tick order. The editor then reloads to 1 + 2 = 3 comics.
    EXPECT_EQ(requests("comic_to_group").first().form, (Form{{"group_id", "9700"}, {"ids", "33,31"}}));
    EXPECT_EQ(posted.count(KXSeriesNotification::AddToGroup), 1);
    ASSERT_TRUE(waitForAnswers("group_comics", pages + 1));
    EXPECT_EQ(editor->comics().size(), 3);

    // Done with nothing ticked goes back without a request.
    editor->addComicsToGroup();
    auto* again = qobject_cast<GroupTableViewController*>(top());
    ASSERT_NE(again, nullptr);
    // With nothing ticked, done only goes back.
    again->onRightBarBtn();
    AnimationClock::finishAll();
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(requests("comic_to_group").size(), 1);
}

TEST_F(SeriesEditorTest, TheTrackShowsTheSeriesChangesAndEndsItsControlsOnAFailure) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {21});
    // A track entry of kind 9, which has no icon of its own.
    server.state().insert("group_track", QJsonObject{{"group_id", kEditorSeries},
                                                     {"title", "odd"},
                                                     {"content", "kind 9"},
                                                     {"created", "2016-01-31 23:30:00"},
                                                     {"sp_type", 9}});
    KXComicGroupEditViewController* editor = openLoadedEditor();
    // Publishing first adds a contribution entry to the track.
    editor->didTapPublishButton();
    ASSERT_TRUE(waitForAnswers("submit_group", 1));

    editor->didTapTrackGroupButton();
    auto* track = qobject_cast<KXComicPathController*>(top());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->title(), QStringLiteral("作品轨迹"));
    ASSERT_TRUE(waitForAnswers("group_track", 1));
    // The track pages by 20, so two entries make a short page and the track is complete.
    EXPECT_EQ(requests("group_track").first().queryValue("pagesize"), "20");
    ASSERT_EQ(track->data().size(), 2); // the contribution, newest first, then the older entry
    EXPECT_EQ(track->data().first()->sp_type.value_or(0), 2);
    EXPECT_TRUE(track->isAll());
    EXPECT_TRUE(track->lineView()->isVisibleTo(track->view()));
    auto* odd = qobject_cast<KXComicPathCell*>(track->tableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->iconName(), "home_icon"); // an unknown kind gets the default icon
    // The day and hour labels are built from the entry's created time.
    EXPECT_EQ(odd->dayTimeLabel()->text(), QStringLiteral("01月31"));
    EXPECT_EQ(odd->hourLabel()->text(), QStringLiteral("23:30"));

    // The track's answers are replaced by an error.
    server.setOverride("Comic", "group_track", TestReply::error("error_888", "track down"));
    // A refresh is left running, to check that the failure stops it.
    track->refreshControl()->beginRefreshing();
    track->loadMessages(true);
    ASSERT_TRUE(waitForAnswers("group_track", 2));
    // After the failure the refresh has stopped, the load-more control is not left loading, both
    // rows stay, and the server's message is shown as a toast.
    EXPECT_FALSE(track->refreshControl()->isRefreshing());
    EXPECT_NE(track->loadMoreControl()->state(), LoadMoreControl::State::Loading);
    EXPECT_EQ(track->data().size(), 2); // kept
    EXPECT_TRUE(recorder->toasts().contains("track down"));
}

TEST_F(SeriesEditorTest, AFailedTrackRefreshLeavesTheNextPullOnThePageAfterTheRows) {
    signIn(kEditorOwner);
    addSeries(kEditorSeries, kEditorOwner, {21});
    // 45 entries: pages of 20 give 20, then 40, then 45.
    for (int i = 0; i < 45; ++i)
        server.state().insert("group_track", QJsonObject{{"group_id", kEditorSeries},
                                                         {"title", QStringLiteral("entry %1").arg(i)},
                                                         {"content", "added"},
                                                         {"created", "2016-01-31 23:30:00"},
                                                         {"sp_type", 1}});
    KXComicGroupEditViewController* editor = openLoadedEditor();
    editor->didTapTrackGroupButton();
    auto* track = qobject_cast<KXComicPathController*>(top());
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(waitForAnswers("group_track", 1));
    ASSERT_EQ(track->data().size(), 20);
    // Scrolling to the end loads page 2, making 40 rows.
    TestSupport::scrollToEnd(track->tableView());
    ASSERT_TRUE(waitForAnswers("group_track", 2));
    ASSERT_EQ(track->data().size(), 40);

    // Only the next answer fails.
    server.setOverride("Comic", "group_track", TestReply::error("error_888", "track down"), 1);
    // The failed refresh of page 1 keeps the 40 rows.
    TestSupport::pullDown(track->tableView());
    ASSERT_TRUE(waitForAnswers("group_track", 3));
    EXPECT_EQ(requests("group_track").last().queryValue("page"), "1");
    EXPECT_FALSE(track->refreshControl()->isRefreshing());
    EXPECT_EQ(track->data().size(), 40);

    // The next pull asks for page 3, and every entry shows once.
    TestSupport::scrollToEnd(track->tableView());
    ASSERT_TRUE(waitForAnswers("group_track", 4));
    // 40 rows in pages of 20 put the next page at 40 / 20 + 1 = 3.
    EXPECT_EQ(requests("group_track").last().queryValue("page"), "3");
    QSet<QString> titles;
    for (const auto& entry : track->data())
        titles.insert(entry->title.value_or(QString()));
    // 40 + 5 = 45 rows, each with a distinct title.
    EXPECT_EQ(titles.size(), 45);
    EXPECT_EQ(track->data().size(), 45);
}
