// The mall's server actions leave their replies' data out of the log (it holds addresses and phone
// numbers): a home, a good, a type's page and an order read back log their lines, none with a data line.
#include "MallServer.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "store/JSOrder.h"

using namespace MallTest;

TEST_F(Fixture, TheMallActionsLogNoLineOfTheirRepliesData) {
    QStringList lines;
    const int sink = KXLogging::addSink([&lines](const QString& line) { lines.append(line); });
    int done = 0;
    KXAPI::getMallHomeListWithParameter({{"user_id", "1001"}}, {"user_id"},
                                        [&](auto, auto, auto) { ++done; });
    KXAPI::getMallDetailItemWithParameter({{"user_id", 1001}, {"item_id", 402}}, [&](auto, auto) { ++done; });
    KXAPI::getMallRelativeItemsWithParameter({{"item_id", 402}, {"type_id", 1}}, [&](auto, auto) { ++done; });
    KXAPI::getMallClassifyItemsWithParameter(
        {{"can_buy", 0}, {"page_id", 1}, {"type_id", "3"}, {"user_id", 1001}}, [&](auto, auto) { ++done; });
    KXAPI::getMallExchangeRecordWithParameter({{"user_id", 1001}, {"page_id", 1}},
                                              [&](auto, auto) { ++done; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done == 5; }));
    KXLogging::removeSink(sink);

    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("getMallHomeListWithParameter")); // the road's own lines stay
    EXPECT_FALSE(all.contains("() data:")) << all.toStdString();
    EXPECT_FALSE(all.contains("13800000001"));
}
