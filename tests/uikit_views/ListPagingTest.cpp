// The page counting every list shares: the counter moves only with the reply to its own request,
// superseded replies are dropped, one request at a time, and the end is told once.
#include "uikit/KXListPaging.h"

#include <gtest/gtest.h>

namespace {

using Request = KXListPaging::Request;
using End = KXListPaging::EndAction;

// Two full pages on screen: the next pull asks for page 3.
KXListPaging twoPagesLoaded() {
    KXListPaging paging(10);
    const auto first = paging.startRefresh();
    EXPECT_TRUE(first && paging.take(*first));
    paging.arrived(*first, 10);
    const auto second = paging.startNext();
    EXPECT_TRUE(second && paging.take(*second));
    paging.arrived(*second, 10);
    return paging;
}

TEST(ListPaging, ARefreshThatFailsOrIsDroppedLeavesTheNextPullOnThePageAfterTheRows) {
    {
        SCOPED_TRACE("failed");
        KXListPaging paging = twoPagesLoaded();
        const auto refresh = paging.startRefresh();
        ASSERT_TRUE(refresh);
        EXPECT_EQ(refresh->page, 1);
        EXPECT_TRUE(refresh->refresh);
        EXPECT_EQ(paging.nextPage(), 3);    // asking for page 1 moves nothing
        EXPECT_TRUE(paging.take(*refresh)); // the failure: taken, nothing more
        const auto next = paging.startNext();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->page, 3);
        EXPECT_FALSE(next->refresh);
    }
    {
        SCOPED_TRACE("superseded by a new subject");
        KXListPaging paging = twoPagesLoaded();
        const auto refresh = paging.startRefresh();
        paging.reset();
        EXPECT_FALSE(paging.take(*refresh));
        EXPECT_EQ(paging.nextPage(), 1);
        EXPECT_FALSE(paging.hasArrived());
    }
    {
        SCOPED_TRACE("succeeded");
        KXListPaging paging = twoPagesLoaded();
        const auto refresh = paging.startRefresh();
        ASSERT_TRUE(paging.take(*refresh));
        paging.arrived(*refresh, 10);
        EXPECT_EQ(paging.startNext()->page, 2);
    }
}

TEST(ListPaging, SupersededRepliesAreDropped) {
    KXListPaging paging = twoPagesLoaded();
    const auto next = paging.startNext();
    ASSERT_TRUE(next);
    const auto refresh = paging.startRefresh();
    ASSERT_TRUE(refresh);
    EXPECT_TRUE(paging.isRefreshing());
    EXPECT_FALSE(paging.isCurrent(*next));
    // The old next page lands first: dropped, and the refresh is still awaited.
    EXPECT_FALSE(paging.take(*next));
    EXPECT_TRUE(paging.isCurrent(*refresh));
    ASSERT_TRUE(paging.take(*refresh));
    paging.arrived(*refresh, 10);
    EXPECT_FALSE(paging.take(*refresh)); // one reply per request
    EXPECT_EQ(paging.nextPage(), 2);
    // A request given up (the screen asks something else) is dropped the same way; nothing moves.
    const auto given = paging.startNext();
    paging.cancel();
    EXPECT_FALSE(paging.isLoading());
    EXPECT_FALSE(paging.take(*given));
    EXPECT_EQ(paging.nextPage(), 2);
}

TEST(ListPaging, OneRequestAtATime) {
    KXListPaging paging = twoPagesLoaded();
    const auto next = paging.startNext();
    ASSERT_TRUE(next);
    EXPECT_FALSE(paging.startNext()); // the page after it is not known yet
    EXPECT_TRUE(paging.isLoading());
    EXPECT_FALSE(paging.isRefreshing());
    const auto earlier = paging.startRefresh();
    ASSERT_TRUE(earlier);
    // A second refresh is asked anew: the first one's reply may predate what the user refreshes for.
    const auto refresh = paging.startRefresh();
    ASSERT_TRUE(refresh);
    EXPECT_FALSE(paging.startNext());
    EXPECT_FALSE(paging.take(*earlier));
    ASSERT_TRUE(paging.take(*refresh));
    EXPECT_FALSE(paging.isLoading());
    EXPECT_TRUE(paging.startNext());
}

TEST(ListPaging, TheCounterMovesByTheListsRuleAndTheEndIsToldOnce) {
    KXListPaging paging(10);
    EXPECT_EQ(paging.reachEnd(), End::LoadNext);
    // A list that moves only past full pages: a short first page keeps page 1 and ends the list.
    const auto first = paging.startRefresh();
    ASSERT_TRUE(paging.take(*first));
    paging.arrived(*first, true, false);
    EXPECT_EQ(paging.nextPage(), 1);
    EXPECT_TRUE(paging.isAll());
    EXPECT_EQ(paging.reachEnd(), End::ShowEnd);
    EXPECT_EQ(paging.reachEnd(), End::Nothing);
    // A full page (after a refresh) opens the list again; a short next page ends it once more.
    const auto again = paging.startRefresh();
    ASSERT_TRUE(paging.take(*again));
    paging.arrived(*again, 10);
    EXPECT_FALSE(paging.isAll());
    EXPECT_EQ(paging.reachEnd(), End::LoadNext);
    const auto next = paging.startNext();
    ASSERT_TRUE(paging.take(*next));
    paging.arrived(*next, 3);
    EXPECT_EQ(paging.nextPage(), 3);
    EXPECT_EQ(paging.reachEnd(), End::ShowEnd);
    // A list that pages from 0 counts from there.
    KXListPaging fromZero(20, 0);
    EXPECT_EQ(fromZero.startRefresh()->page, 0);
}

} // namespace
