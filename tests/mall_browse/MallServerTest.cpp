// The test server's mall as the app's client meets it: a "user_id" naming anyone but the session's user
// is refused, and a signed-out session gets no home.
#include "MallServer.h"

#include "api/KXAPI.h"

using namespace MallTest;

TEST_F(Fixture, TheMallServesOnlyTheSessionsUser) {
    std::optional<KXError> home, good, page;
    int done = 0;
    KXAPI::getMallHomeListWithParameter({{"user_id", "1002"}}, {"user_id"}, [&](auto, auto, auto e) {
        home = e;
        ++done;
    });
    KXAPI::getMallDetailItemWithParameter({{"user_id", 1002}, {"item_id", 402}}, [&](auto, auto e) {
        good = e;
        ++done;
    });
    KXAPI::getMallClassifyItemsWithParameter(
        {{"can_buy", 0}, {"page_id", 1}, {"type_id", "3"}, {"user_id", 1002}}, [&](auto, auto e) {
            page = e;
            ++done;
        });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done == 3; }));
    EXPECT_TRUE(home.has_value());
    EXPECT_TRUE(good.has_value());
    EXPECT_TRUE(page.has_value());

    Settings::setInstallToken(server.signIn(0));
    std::optional<KXError> signedOut;
    bool answered = false;
    KXAPI::getMallHomeListWithParameter({}, {}, [&](auto, auto, auto e) {
        signedOut = e;
        answered = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered; }));
    EXPECT_TRUE(signedOut.has_value());
}
