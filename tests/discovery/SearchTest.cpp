// Search: what a keyword sends, paging and its end, nothing found, blank text, a late reply to an older
// keyword, the user segment, the hot keywords and the taps.
#include "DiscoveryServer.h"

#include "core/KXLog.h"
#include "discovery/KXSearchResultsController.h"
#include "ui/Button.h"
#include "ui/LayoutAudit.h"
#include "ui/SearchBar.h"
#include "ui/UiDriver.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXLeftImageViewCell.h"

#include <QLabel>
#include <QLineEdit>

using namespace DiscoveryTest;

namespace {

// Fixture for the search screen. It seeds comics through the server state, openSearch waits for
// the hot keywords before returning, and type submits text as the return key would.
class Search : public Fixture {
  protected:
    // Published comics of user 1002 titled "<word> <n>".
    void seedComics(const QString& word, int count) {
        // Each comic is authored by user 1002 and has likes equal to its index, so a search for
        // the word finds every one of them.
        for (int i = 0; i < count; ++i)
            server.state().insert("comics",
                                  QJsonObject{{"title", QStringLiteral("%1 %2").arg(word).arg(i)},
                                              {"author_id", 1002},
                                              {"state", 1},
                                              {"likes", i},
                                              {"title_image", "app/comics/titles/c5001_9f2e41.jpg"}});
    }
    KXSearchResultsController* openSearch() {
        auto* search = new KXSearchResultsController;
        show(search);
        // EXPECT is used rather than ASSERT because googletest's ASSERT macros only work in
        // functions returning void. A missing keyword list is reported, and the search is still
        // returned.
        EXPECT_TRUE(waitFor([&] { return !search->hotKeywords().isEmpty(); }));
        return search;
    }
    void type(KXSearchResultsController* search, const QString& text) {
        // returnPressed is emitted as the return key would emit it, and that is what submits the
        // text.
        search->searchBar()->setText(text);
        emit search->searchBar()->textField()->returnPressed();
    }
};

} // namespace

TEST_F(Search, AKeywordIsSentCleanedAndPagedUntilAShortPageWhichEndsOnce) {
    seedComics("kite", 25);
    auto* search = openSearch();
    QStringList logLines;
    // The sink collects log lines only while the keyword is typed. It is removed straight after,
    // because it captures logLines by reference.
    const int sink = KXLogging::addSink([&logLines](const QString& line) { logLines.append(line); });
    type(search, "  kite  dog ");
    KXLogging::removeSink(sink);
    // The cleaned keyword goes to the app's log, not past it.
    EXPECT_TRUE(logLines.contains("keyWords kite,dog")) << logLines.join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return search->comicResults().size() == 20; }));
    // Leading, trailing and repeated spaces are dropped and the words are joined by commas, so "
    // kite  dog " becomes "kite,dog".
    EXPECT_EQ(sentParameters("Comic", "comic_search_new"),
              "catecory=all&page=1&size=20&list=comic&keyword=kite,dog");
    EXPECT_FALSE(search->isAll());
    // The 25 comics give a full first page of 20 and a second page of 5. The short page marks the
    // end, and the two later loads raise one "That's all." toast and send no request.
    search->loadNextPage();
    ASSERT_TRUE(waitFor([&] { return search->comicResults().size() == 25; }));
    EXPECT_EQ(server.lastRequest("Comic", "comic_search_new")->formValue("page"), "2");
    EXPECT_TRUE(search->isAll());
    const int sent = requestCount("Comic", "comic_search_new");
    search->loadNextPage();
    search->loadNextPage();
    EXPECT_EQ(recorder.toasts().count("That's all."), 1);
    EXPECT_EQ(requestCount("Comic", "comic_search_new"), sent);

    // Rows show the comic and its author; a tap opens the only reader.
    auto* cell = dynamic_cast<FixedImageCell*>(search->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), search->comicResults().first()->title.value_or("?"));
    EXPECT_EQ(cell->subtitileLabel()->text(), "Momo Draws");
    search->tableView()->tapRow(IndexPath{0, 1});
    EXPECT_EQ(top()->property("comic_id").toLongLong(), search->comicResults().at(1)->comic_id.value_or(-1));
    EXPECT_EQ(readersOnStack(), 1);
}

TEST_F(Search, NothingFoundSaysSoThenTheEndOnceAndBlankTextSendsNothing) {
    QJsonArray keywords;
    // One keyword in the reply is empty and must be dropped from the hot keywords, leaving four.
    for (const char* word : {"猫咪", "吸血鬼", "", "露营", "cat"})
        keywords.append(QJsonObject{{"id", 1}, {"keyword", word}});
    server.setOverride("App", "keyword_list", TestReply::ok(keywords));
    auto* search = openSearch();
    EXPECT_EQ(search->hotKeywords(), QStringList({"猫咪", "吸血鬼", "露营", "cat"})); // none without text
    // Neither whitespace-only text nor empty text sends a search.
    type(search, " \n  ");
    type(search, "");
    EXPECT_EQ(requestCount("Comic", "comic_search_new"), 0);

    type(search, "zzzz");
    ASSERT_TRUE(waitFor([&] { return recorder.toasts().contains("We got nothing."); }));
    EXPECT_TRUE(search->comicResults().isEmpty());
    // The hot keywords stay on show, numbered, the first three in the brand colour.
    ASSERT_EQ(search->tableView()->numberOfRowsInSection(0), search->hotKeywords().size());
    auto* third = dynamic_cast<KXSamleUseCell*>(search->tableView()->cellForRowAtIndexPath(IndexPath{0, 2}));
    ASSERT_NE(third, nullptr);
    // Rows are numbered from 1, so row 2 reads "3.". The first three rows use KXSamleUseCell in
    // colour 0xfc6970, and the fourth uses another cell type.
    EXPECT_EQ(third->textLabel()->text(), QStringLiteral("3.") + search->hotKeywords().at(2));
    EXPECT_EQ(third->textLabel()->palette().color(QPalette::WindowText), QColor(0xfc, 0x69, 0x70));
    TableViewCell* fourth = search->tableView()->cellForRowAtIndexPath(IndexPath{0, 3});
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(dynamic_cast<KXSamleUseCell*>(fourth), nullptr);
    EXPECT_EQ(fourth->textLabel()->text(), QStringLiteral("4.") + search->hotKeywords().at(3));

    // With nothing found the end is reached at once, so the two loads raise a single toast.
    search->loadNextPage();
    search->loadNextPage();
    EXPECT_EQ(recorder.toasts().count("That's all."), 1);

    // A hot keyword searches itself, with paging open again.
    const QString keyword = search->hotKeywords().first();
    // Tapping a hot keyword makes it both the bar's text and the keyword, reopens paging and sends
    // a search for it.
    search->tableView()->tapRow(IndexPath{0, 0});
    EXPECT_EQ(search->keyWord(), keyword);
    EXPECT_EQ(search->searchBar()->text(), keyword);
    EXPECT_FALSE(search->isAll());
    ASSERT_TRUE(waitFor(
        [&] { return server.lastRequest("Comic", "comic_search_new")->formValue("keyword") == keyword; }));
}

TEST_F(Search, ALateReplyToAnOlderKeywordShowsNothing) {
    seedComics("cat", 3);
    seedComics("dog", 2);
    auto* search = openSearch();
    // The override holds its reply, one "stale" comic and no users, back for 400 ms. The search
    // for cat goes out first and the one for dog right after; only dog's 2 seeded comics may
    // remain.
    server.setOverride("Comic", "comic_search_new",
                       TestReply::ok(QJsonObject{{"comic_list", QJsonArray{QJsonObject{{"comic_id", 1},
                                                                                       {"title", "stale"}}}},
                                                 {"user_list", QJsonArray{}}})
                           .delayed(400),
                       1);
    type(search, "cat");
    type(search, "dog");
    ASSERT_TRUE(waitFor([&] { return search->comicResults().size() == 2; }));
    // The late reply arrives and the app is done with it.
    ASSERT_TRUE(
        waitFor([&] { return server.requestsFor("Comic", "comic_search_new").first().replyStatus != 0; }));
    // Waits until the first recorded search, the one for cat, has a reply status and every request
    // is done. Only then does it check that just the dog comics remain and that no "We got
    // nothing." toast appeared.
    ASSERT_TRUE(TestSupport::waitForRequestsDone(server));
    ASSERT_EQ(search->comicResults().size(), 2);
    for (const auto& comic : search->comicResults())
        EXPECT_TRUE(comic->title.value_or("").startsWith("dog"));
    EXPECT_FALSE(recorder.toasts().contains("We got nothing."));
}

TEST_F(Search, TheUserSegmentSearchesUsersOnceAndOpensTheirPages) {
    auto* search = openSearch();
    type(search, "Momo");
    ASSERT_TRUE(waitFor([&] { return !search->comicResults().isEmpty(); }));
    // One search fills both lists, so switching to segment 1 sends nothing.
    ASSERT_EQ(search->userResults().size(), 1); // the users came along with the comics
    EXPECT_TRUE(search->isAll());
    search->selectSegment(1);
    EXPECT_EQ(requestCount("Comic", "comic_search_new"), 1); // both lists are there
    auto* cell =
        dynamic_cast<KXLeftImageViewCell*>(search->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), "Momo Draws");
    EXPECT_TRUE(cell->subtitleLabel()->text().startsWith("product :"));
    // Tapping the user row opens user 1002's page.
    search->tableView()->tapRow(IndexPath{0, 0});
    EXPECT_EQ(top()->property("userId").toLongLong(), 1002);
    navigation->popViewController(false);

    // A user search leaves the comic paging alone; cancel brings the recommended users back.
    type(search, "Momo");
    ASSERT_TRUE(waitFor(
        [&] { return server.lastRequest("Comic", "comic_search_new")->formValue("list") == "user"; }));
    ASSERT_TRUE(waitFor([&] { return search->userResults().size() == 1; }));
    EXPECT_FALSE(search->isAll());
    EXPECT_EQ(server.lastRequest("Comic", "comic_search_new")->formValue("page"), "1");
    // Cancel clears the user results while segment 1 stays selected, and the table then fills
    // again.
    emit search->searchBar()->cancelButton()->clicked();
    EXPECT_TRUE(search->userResults().isEmpty());
    EXPECT_EQ(search->selectedSegment(), 1);
    ASSERT_TRUE(waitFor([&] { return search->tableView()->numberOfRowsInSection(0) > 0; }));
}

// Cancel shows while the search is in use, as the phone's search controller has it: until then the
// hint has the bar's width and shows whole ("Please input wo…"); Cancel empties the field and goes.
TEST_F(Search, TheHintShowsWholeAndCancelShowsWhileSearching) {
    auto* search = openSearch();
    SearchBar* bar = search->searchBar();
    // Keeps only the layout findings on the hint text, so findings elsewhere on screen do not fail
    // this test.
    const auto hintFindings = [&] {
        QList<LayoutAudit::Finding> found;
        for (const LayoutAudit::Finding& f : LayoutAudit::audit(window.get()))
            if (f.text.contains(QStringLiteral("Please input")))
                found << f;
        return found;
    };
    EXPECT_FALSE(bar->cancelButton()->isVisible());
    EXPECT_TRUE(hintFindings().isEmpty()) << LayoutAudit::describe(hintFindings()).toStdString();

    // Taps the field's centre, mapped to window coordinates, to start editing as a finger would.
    UiDriver::tapAt(window.get(), bar->textField()->mapTo(window.get(), bar->textField()->rect().center()));
    EXPECT_TRUE(bar->isEditing());
    EXPECT_TRUE(bar->cancelButton()->isVisible());
    bar->setText(QStringLiteral("cat"));
    // Tapping Cancel empties the text, ends editing and hides the button again.
    UiDriver::tapAt(window.get(),
                    bar->cancelButton()->mapTo(window.get(), bar->cancelButton()->rect().center()));
    EXPECT_FALSE(bar->cancelButton()->isVisible());
    EXPECT_TRUE(bar->text().isEmpty());
    EXPECT_FALSE(bar->isEditing());
}
