// The works list's Published page against published replies that carry a series list, an empty one, or
// none: only a series list replaces the listed series.
#include "WorksScreensFixture.h"

#include "support/ServerReplies.h"
#include "works/KXWorksStore.h"

#include <QJsonArray>

using namespace WorksTest;

// Each case sends one published reply with an empty comic list and checks the series count on the
// controller and in the store, and the table's sections, against the counts taken after the first
// load.
TEST_F(WorksScreens, ThePublishedPageKeepsItsSeriesUnlessAReplyCarriesASeriesList) {
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    ASSERT_TRUE(works);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 2 && !works->groups().isEmpty(); }));
    ASSERT_TRUE(TestSupport::waitForReplies(server, "Comic", "user_comics", 2));
    // The series count from the first load is what the cases without a real series list expect to
    // stay.
    const qsizetype series = works->groups().size();
    const int sections = works->publishedTable()->numberOfSections();

    struct Case {
        const char* name;
        QJsonObject data;
        qsizetype listed;
    };
    const Case cases[] = {
        {"no series list", {{"comic_list", QJsonArray()}}, series},
        {"a series list that is no list", {{"comic_list", QJsonArray()}, {"group_list", "none"}}, series},
        {"an empty series list", {{"comic_list", QJsonArray()}, {"group_list", QJsonArray()}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = count("user_comics");
        // The forced reply has an empty comic list, so only its series list, or the lack of one,
        // can change what is listed.
        server.setOverride("Comic", "user_comics", TestReply::ok(c.data), 1);
        works->loadUserPublishedComicList(true);
        // Waiting for one reply past the count taken before makes the checks run after this case's
        // reply, not an earlier one.
        ASSERT_TRUE(TestSupport::waitForReplies(server, "Comic", "user_comics", before + 1));
        EXPECT_EQ(works->groups().size(), c.listed);
        EXPECT_EQ(KXWorksStore::series().size(), c.listed);
        // The table keeps its section count while any series is listed and loses one when none is;
        // for example, 3 sections become 2.
        EXPECT_EQ(works->publishedTable()->numberOfSections(), c.listed > 0 ? sections : sections - 1);
    }
}
