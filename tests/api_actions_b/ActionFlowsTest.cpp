// Flows through several actions against the test server's state: a comic into a series and
// reordered, purchases with and without enough coins, a mall exchange read back, comments and likes.
// The server acts for the session's user only.
#include "ActionsTestBase.h"

#include "api/KXAPINotifications.h"
#include "core/NotificationCenter.h"
#include "store/JSAchievement.h"
#include "store/JSAddress.h"
#include "store/JSComic.h"
#include "store/JSComicComment.h"
#include "store/JSOrder.h"
#include "store/JSOrderBackInfo.h"

#include <QJsonArray>

namespace {

// Adds blocking helpers for series actions on top of ActionsTestBase's server, sign-in and
// waitForOne.
class ActionFlowsTest : public ActionsTestBase {
  protected:
    // Runs one call and waits for its single completion.
    template <class Call> void await(Call call) {
        // The counter lives on await's stack. A completion that captures it by reference must
        // therefore not run after await returns.
        int calls = 0;
        call(calls);
        waitForOne(calls);
    }

    // Returns the comic_id values in the order getGroupMenuList lists them; the key list names
    // group_id as the only signed key.
    QList<qint64> seriesOrder(qint64 groupId) {
        QList<qint64> ids;
        await([&](int& calls) {
            KXAPI::getGroupMenuList({"group_id"}, {{"group_id", groupId}}, [&](QJsonObject data, auto error) {
                ++calls;
                EXPECT_FALSE(error.has_value());
                // QJsonValue::toArray gives an empty array for a missing or non-array "list", so
                // that case yields an empty id list rather than a failure.
                for (const QJsonValue v : data.value("list").toArray())
                    ids << v.toObject().value("comic_id").toInteger();
            });
        });
        return ids;
    }

    // ids is a comma-separated comic list; the result is the action's error, or std::nullopt on
    // success. Group 0 is used later to take a comic out of its series.
    std::optional<KXError> moveComics(qint64 groupId, const QString& ids) {
        std::optional<KXError> result;
        await([&](int& calls) {
            KXAPI::addToGroup({"group_id", "ids"}, {{"group_id", groupId}, {"ids", ids}},
                              [&](auto, auto error) {
                                  ++calls;
                                  result = error;
                              });
        });
        return result;
    }

    // The order is always "DESC". The key list fixes the signing order, because the QVariantMap
    // itself iterates its keys sorted: group_id, ids, order, start.
    std::optional<KXError> sortSeries(qint64 groupId, const QString& ids, int start) {
        std::optional<KXError> result;
        await([&](int& calls) {
            KXAPI::groupComicSortWithParameter(
                {{"ids", ids}, {"start", start}, {"group_id", groupId}, {"order", "DESC"}},
                {"ids", "start", "group_id", "order"}, [&](auto, auto error) {
                    ++calls;
                    result = error;
                });
        });
        return result;
    }
};

// The key list for creating a comic. It includes user_id, yet the test below expects the stored
// author to be the session's user.
const QStringList kComicKeys{"id",   "title", "font_face", "data_json",   "title_image", "allow_edit",
                             "auto", "tags",  "category",  "block_count", "user_id"};

TEST_F(ActionFlowsTest, ACreatedComicJoinsANewSeriesAndIsReordered) {
    signIn(1001);
    std::shared_ptr<JSComic> comic;
    std::shared_ptr<JSAchievement> reward;
    await([&](int& calls) {
        // With id 0 the test expects a new comic: a comic_id, a non-empty comic_token, firsttime 1
        // and a first_publish achievement.
        KXAPI::updateComic(
            [&](auto saved, auto record, auto error) {
                ++calls;
                // ASSERT_FALSE inside the completion returns only from the lambda, after ++calls
                // has already run; comic then stays null and the check after await fails.
                ASSERT_FALSE(error.has_value());
                comic = saved;
                reward = record;
            },
            {{"id", 0},
             {"title", "周末去海边"},
             {"font_face", "standard"},
             {"data_json", "app/comics/jsons/new_1.json"},
             {"title_image", "app/comics/titles/new_1.jpg"},
             {"allow_edit", 0},
             {"auto", 1},
             {"tags", "category:original"},
             {"category", "manga"},
             {"block_count", 4},
             {"user_id", 1002}},
            kComicKeys);
    });
    ASSERT_TRUE(comic && comic->comic_id);
    const qint64 comicId = *comic->comic_id;
    EXPECT_FALSE(comic->comic_token.value_or("").isEmpty());
    EXPECT_EQ(comic->firsttime.value_or(0), 1);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->type.value_or(""), "first_publish");
    // The author is the session's user, whatever "user_id" said.
    EXPECT_EQ(server.state().row("comics", comicId)->value("author_id").toInteger(), 1001);

    qint64 groupId = 0;
    await([&](int& calls) {
        // groupOperation takes the full query text. The new group_id is read from the envelope's
        // data object and stays 0 if data is absent.
        KXAPI::groupOperation(
            "?m=Api&c=Comic&a=group_add", {{"name", "海边系列"}, {"summary", "夏天的故事"}},
            [&](auto envelope, auto, auto error) {
                ++calls;
                ASSERT_FALSE(error.has_value());
                groupId = envelope->data.value_or(QJsonValue()).toObject().value("group_id").toInteger();
            });
    });
    ASSERT_GT(groupId, 0);

    // Added comics become the newest episodes, in the order given; the order lists the first episode first.
    EXPECT_FALSE(moveComics(groupId, QStringLiteral("%1,5003").arg(comicId)).has_value());
    // After the move, both comics are in the series, with the created comic listed before 5003 as
    // given.
    EXPECT_EQ(seriesOrder(groupId), (QList<qint64>{comicId, 5003}));

    // A descending sort names the newest episode first.
    EXPECT_FALSE(sortSeries(groupId, QStringLiteral("%1,5003").arg(comicId), 2).has_value());
    // After the descending sort with start 2, the order read back has 5003 first.
    EXPECT_EQ(seriesOrder(groupId), (QList<qint64>{5003, comicId}));

    QList<qint64> read;
    await([&](int& calls) {
        // getComicsFromGroup is still expected to return the created comic before 5003, even
        // though seriesOrder now lists 5003 first.
        KXAPI::getComicsFromGroup(groupId, 1, 20, false, [&](auto comics, auto error) {
            ++calls;
            EXPECT_FALSE(error.has_value());
            for (const auto& c : comics)
                read << c->comic_id.value_or(0);
        });
    });
    EXPECT_EQ(read, (QList<qint64>{comicId, 5003}));

    // Moving a comic out of its series (group 0) takes it out of the order.
    EXPECT_FALSE(moveComics(0, QString::number(comicId)).has_value());
    // Only 5003 remains in the series order.
    EXPECT_EQ(seriesOrder(groupId), (QList<qint64>{5003}));
}

// Signed in as 1001, the test snapshots series 9002's comic_ids to prove later that none of the
// refused calls changed them.
TEST_F(ActionFlowsTest, AnotherUsersComicsAndSeriesAreRefused) {
    signIn(1001);
    const QJsonArray before = server.state().row("series", 9002)->value("comic_ids").toArray();

    // Each refused call must return an error. ASSERT stops at the first one that succeeds, before
    // the state checks.
    ASSERT_TRUE(moveComics(9001, QStringLiteral("5004")).has_value()); // 1002's comic into my series
    ASSERT_TRUE(moveComics(9002, QStringLiteral("5003")).has_value()); // my comic into 1002's series
    ASSERT_TRUE(sortSeries(9002, QStringLiteral("5004,5005"), 2).has_value());
    std::optional<KXError> renamed;
    await([&](int& calls) {
        KXAPI::groupOperation("?m=Api&c=Comic&a=group_edit", {{"id", 9002}, {"name", "改名"}},
                              [&](auto, auto, auto error) {
                                  ++calls;
                                  renamed = error;
                              });
    });
    ASSERT_TRUE(renamed.has_value());
    std::optional<KXError> edited;
    await([&](int& calls) {
        KXAPI::updateComic(
            [&](auto, auto, auto error) {
                ++calls;
                edited = error;
            },
            {{"id", 5004}, {"title", "抢来的"}}, {"id", "title"});
    });
    ASSERT_TRUE(edited.has_value());
    // The comic edit must fail with code 900 in particular; the other refusals only need some
    // error.
    EXPECT_EQ(edited->code, 900);

    // The series' comic list, the series name, and the comic's title and group must all be
    // unchanged on the server.
    EXPECT_EQ(server.state().row("series", 9002)->value("comic_ids").toArray(), before);
    EXPECT_EQ(server.state().row("series", 9002)->value("name").toString(), "Momo的吸血鬼同桌");
    EXPECT_EQ(server.state().row("comics", 5004)->value("title").toString(), "我的同桌是吸血鬼");
    EXPECT_EQ(server.state().row("comics", 5004)->value("group_id").toInteger(), 9002);
}

TEST_F(ActionFlowsTest, BuyingPackagesWithAndWithoutEnoughCoins) {
    signIn(1001); // 320 coins
    QObject observer;
    int announced = 0;
    // Counts every announcement under this notification name, as spelled here. The observer object
    // scopes the registration to this test.
    NotificationCenter::defaultCenter().addObserver(&observer, "UserProfileChangedNotificaiton",
                                                    [&announced](const Notification&) { ++announced; });

    // Captures this for await. Returns the completion's text together with its error.
    const auto buy = [this](const QString& id) {
        std::pair<QString, std::optional<KXError>> result;
        await([&](int& calls) {
            KXAPI::purchaseShopPackage(id, [&](QString text, auto error) {
                ++calls;
                result = {text, error};
            });
        });
        return result;
    };

    const auto bought = buy("202"); // 30 coins
    EXPECT_FALSE(bought.second.has_value());
    EXPECT_EQ(bought.first, "购买成功");
    // 320 − 30 = 290, checked both in the local profile and on the server, so the client must
    // apply the new balance.
    EXPECT_EQ(profile->coins.value_or(-1), 290);
    EXPECT_EQ(serverCoins(1001), 290);
    EXPECT_EQ(announced, 1);

    const auto refused = buy("205"); // 2000 coins
    ASSERT_TRUE(refused.second.has_value());
    // Package 205 costs 2000 against 290 coins and is refused with code 340 and this message; the
    // text comes back empty.
    EXPECT_EQ(refused.second->code, 340);
    EXPECT_EQ(refused.second->localizedDescription, "Not enough coins");
    EXPECT_TRUE(refused.first.isEmpty());
    EXPECT_EQ(profile->coins.value_or(-1), 290);
    EXPECT_EQ(serverCoins(1001), 290);
    // The count reaches 2 although the purchase was refused, so the profile-changed notification
    // is posted on failure as well.
    EXPECT_EQ(announced, 2);

    // A beauty package the user cannot afford is refused the same way.
    std::optional<KXError> beauty;
    await([&](int& calls) {
        // The beauty-shop action is expected to report the same code 340 and to leave the balance
        // at 290.
        KXAPI::getBeautyShopBuyPackageWithPackage_id(68, [&](auto, auto, auto error) {
            ++calls;
            beauty = error;
        });
    });
    ASSERT_TRUE(beauty.has_value());
    EXPECT_EQ(beauty->code, 340);
    EXPECT_EQ(serverCoins(1001), 290);

    // Buying an owned package again costs nothing.
    EXPECT_FALSE(buy("202").second.has_value());
    // A repeat purchase of 202 succeeds and leaves the balance at 290.
    EXPECT_EQ(serverCoins(1001), 290);
}

TEST_F(ActionFlowsTest, AMallExchangeIsReadBackAsAnOrder) {
    signIn(1001); // 320 coins
    QList<std::shared_ptr<JSAddress>> addresses;
    await([&](int& calls) {
        KXAPI::getAddressListWithParameter({{"user_id", "1001"}, {"page_id", "1"}}, {"user_id", "page_id"},
                                           [&](auto list, auto error) {
                                               ++calls;
                                               EXPECT_FALSE(error.has_value());
                                               addresses = list;
                                           });
    });
    // The test expects user 1001 to start with exactly one address; its add_id feeds every
    // exchange below.
    ASSERT_EQ(addresses.size(), 1);
    const qint64 addressId = addresses.first()->add_id.value_or(0);

    // Fixes user_id "1001" and the address found above. Only the item and the quantity vary
    // between calls.
    const auto exchange = [this, addressId](const QString& itemId, int pieces) {
        std::pair<std::shared_ptr<JSOrderBackInfo>, std::optional<KXError>> result;
        await([&](int& calls) {
            KXAPI::getMallExchangeBackInfoParameter({{"user_id", "1001"},
                                                     {"item_id", itemId},
                                                     {"exg_type", "1"},
                                                     {"user_phone", "13800000001"},
                                                     {"addr_id", addressId},
                                                     {"item_num", pieces},
                                                     {"remark", "周末送达"}},
                                                    [&](auto info, auto error) {
                                                        ++calls;
                                                        result = {info, error};
                                                    });
        });
        return result;
    };

    const auto placed = exchange("402", 2); // 2 × 120 coins
    ASSERT_FALSE(placed.second.has_value());
    ASSERT_TRUE(placed.first);
    // Two pieces at 120 make 240 coins; 320 − 240 leaves 80, reported as left_gold and kept on the
    // server.
    EXPECT_EQ(placed.first->left_gold.value_or(-1), 80);
    const QString orderId = placed.first->order_id.value_or("");
    ASSERT_FALSE(orderId.isEmpty());
    EXPECT_EQ(serverCoins(1001), 80);

    std::shared_ptr<JSOrder> order;
    await([&](int& calls) {
        KXAPI::getDetailOrderInfoParameter({{"user_id", "1001"}, {"order_id", orderId}},
                                           [&](auto o, auto error) {
                                               ++calls;
                                               EXPECT_FALSE(error.has_value());
                                               order = o;
                                           });
    });
    ASSERT_TRUE(order);
    EXPECT_EQ(order->order_id.value_or(""), orderId);
    EXPECT_EQ(order->item_name.value_or(""), "Cat Sticker Set");
    EXPECT_EQ(order->item_num.value_or(""), "2");
    // item_num comes back as the text "2", while pay_num is numeric: 2 × 120 = 240.
    EXPECT_EQ(order->pay_num.value_or(0), 240);
    EXPECT_TRUE(order->item_addr.value_or("").contains("88 North Caoxi Road"));

    // Item 401 costs 300 against the 80 left, so code 340 is expected and the balance stays at 80.
    const auto tooDear = exchange("401", 1); // 300 coins, 80 left
    ASSERT_TRUE(tooDear.second.has_value());
    EXPECT_EQ(tooDear.second->code, 340);
    EXPECT_EQ(serverCoins(1001), 80);

    // Another user reads neither the order nor uses the address, whatever "user_id" says.
    signIn(1002);
    std::optional<KXError> foreign;
    await([&](int& calls) {
        KXAPI::getDetailOrderInfoParameter({{"user_id", "1001"}, {"order_id", orderId}},
                                           [&](auto, auto error) {
                                               ++calls;
                                               foreign = error;
                                           });
    });
    ASSERT_TRUE(foreign.has_value());
    EXPECT_TRUE(exchange("402", 1).second.has_value());
    // The refused exchange leaves 1002's balance at the expected 1280.
    EXPECT_EQ(serverCoins(1002), 1280);
}

TEST_F(ActionFlowsTest, AddressesAreSavedEditedAndDeletedForTheSessionsUserOnly) {
    signIn(1003);
    const QStringList saveKeys{"user_id", "rev_name", "rev_add", "pos_num", "prov_id", "city_id", "area_id"};
    const QStringList editKeys{"user_id", "add_id",  "rev_name", "rev_add",
                               "pos_num", "prov_id", "city_id",  "area_id"};
    const auto list = [this] {
        QList<std::shared_ptr<JSAddress>> addresses;
        await([&](int& calls) {
            KXAPI::getAddressListWithParameter({{"user_id", "1003"}, {"page_id", "1"}},
                                               {"user_id", "page_id"}, [&](auto found, auto error) {
                                                   ++calls;
                                                   EXPECT_FALSE(error.has_value());
                                                   addresses = found;
                                               });
        });
        return addresses;
    };
    // Takes any of the address action functions by pointer. Its fourth argument must be written
    // out, so nullptr is passed.
    const auto change = [this](auto action, const QVariantMap& parameters, const QStringList& keys) {
        std::optional<KXError> result;
        await([&](int& calls) {
            action(
                parameters, keys,
                [&](auto, auto error) {
                    ++calls;
                    result = error;
                },
                nullptr); // a pointer to the action carries no default for its owner
        });
        return result;
    };
    // User 1003 is expected to start with no addresses.
    EXPECT_TRUE(list().isEmpty());

    EXPECT_FALSE(change(&KXAPI::saveAddressWithParameter,
                        {{"user_id", "1003"},
                         {"rev_name", "阿卡西"},
                         {"rev_add", "朝阳路 1 号"},
                         {"pos_num", "100020"},
                         {"prov_id", 110000},
                         {"city_id", 110100},
                         {"area_id", 110105}},
                        saveKeys)
                     .has_value());
    auto addresses = list();
    ASSERT_EQ(addresses.size(), 1);
    const qint64 id = addresses.first()->add_id.value_or(0);
    // The field sent as rev_add is read back as rev_addr.
    EXPECT_EQ(addresses.first()->rev_addr.value_or(""), "朝阳路 1 号");

    EXPECT_FALSE(
        change(&KXAPI::editAddressWithParameter,
               {{"user_id", "1003"}, {"add_id", id}, {"rev_name", "阿卡西"}, {"rev_add", "朝阳路 2 号"}},
               editKeys)
            .has_value());
    // The edit with the same add_id replaces the address text; the list still holds that address
    // first.
    EXPECT_EQ(list().first()->rev_addr.value_or(""), "朝阳路 2 号");

    // Address 51 is another user's: neither changed nor deleted.
    EXPECT_TRUE(change(&KXAPI::editAddressWithParameter,
                       {{"user_id", "1001"}, {"add_id", 51}, {"rev_name", "x"}, {"rev_add", "y"}}, editKeys)
                    .has_value());
    EXPECT_TRUE(change(&KXAPI::deleteAddressWithParameter, {{"user_id", "1001"}, {"add_id", 51}},
                       {"user_id", "add_id"})
                    .has_value());
    // Address 51 keeps its stored text after both refusals.
    EXPECT_EQ(server.state().row("addresses", 51)->value("rev_addr").toString(), "漕溪北路 88 号");

    EXPECT_FALSE(change(&KXAPI::deleteAddressWithParameter, {{"user_id", "1003"}, {"add_id", id}},
                        {"user_id", "add_id"})
                     .has_value());
    // Deleting 1003's own address leaves the list empty again.
    EXPECT_TRUE(list().isEmpty());
}

TEST_F(ActionFlowsTest, ACommentCompletesBeforeTheDailyReloadIsAnnounced) {
    signIn(1002);
    QObject observer;
    QStringList events;
    // Records events in order so the test can tell whether the completion ran before the reload
    // announcement.
    NotificationCenter::defaultCenter().addObserver(&observer, KXAPINotification::ReloadDaily,
                                                    [&events](const Notification&) { events << "reload"; });
    const auto add = [&](qint64 comicId, const QString& text) {
        auto comment = std::make_shared<JSComicComment>();
        comment->comic_id = comicId;
        comment->message = text;
        // The replied-to comment carries only comment_id 7002; the stored comment is expected to
        // take reply_to 7002 from it.
        auto replied = std::make_shared<JSComicComment>();
        replied->comment_id = 7002;
        std::pair<qint64, std::optional<KXError>> result;
        await([&](int& calls) {
            KXAPI::addComicsComment(comment, replied, [&](qint64 id, auto, auto error) {
                ++calls;
                events << "completion";
                result = {id, error};
            });
        });
        return result;
    };

    const auto added = add(5001, "同意楼上");
    ASSERT_FALSE(added.second.has_value());
    // A successful comment runs the completion first, then posts ReloadDaily once.
    EXPECT_EQ(events, (QStringList{"completion", "reload"}));
    const auto stored = server.state().row("comments", added.first);
    ASSERT_TRUE(stored);
    // The stored author is the session's user, 1002.
    EXPECT_EQ(stored->value("user_id").toInteger(), 1002);
    EXPECT_EQ(stored->value("reply_to").toInteger(), 7002);

    events.clear();
    const auto refused = add(9999, "没有这部漫画"); // no such comic
    ASSERT_TRUE(refused.second.has_value());
    // A refused comment runs the completion and announces no reload.
    EXPECT_EQ(events, QStringList{"completion"});

    // The comic now shows the new comment first.
    std::shared_ptr<JSComic> comic;
    await([&](int& calls) {
        KXAPI::getComicInfoWithID("5001", [&](auto c, auto error) {
            ++calls;
            EXPECT_FALSE(error.has_value());
            comic = c;
        });
    });
    // commentArr is optional, so both its presence and non-emptiness are checked before first() is
    // used.
    ASSERT_TRUE(comic && comic->commentArr && !comic->commentArr->isEmpty());
    EXPECT_EQ(comic->comic_id.value_or(0), 5001);
    EXPECT_EQ(comic->commentArr->first()->message.value_or(""), "同意楼上");
    // The newest comment comes first and carries the id returned to the completion.
    EXPECT_EQ(comic->commentArr->first()->comment_id.value_or(0), added.first);
}

TEST_F(ActionFlowsTest, ALikeCountsOnceAndShowsOnTheComic) {
    signIn(1003);
    const auto like = [this] {
        std::optional<KXError> result;
        await([&](int& calls) {
            // updateComicStauts takes the full query text, so the same helper would serve other
            // comic actions.
            KXAPI::updateComicStauts("?m=Api&c=Comic&a=like", {{"comic_id", 5002}},
                                     [&](auto, auto, auto error) {
                                         ++calls;
                                         result = error;
                                     });
        });
        return result;
    };
    const qint64 likesBefore = server.state().row("comics", 5002)->value("likes").toInteger();
    EXPECT_FALSE(like().has_value());
    // A second like from the same user is refused with an error, and the count rises by one, not
    // two.
    EXPECT_TRUE(like().has_value());
    EXPECT_EQ(server.state().row("comics", 5002)->value("likes").toInteger(), likesBefore + 1);

    std::shared_ptr<JSComic> comic;
    await([&](int& calls) {
        KXAPI::getComicInfoWithID("5002", [&](auto c, auto) {
            ++calls;
            comic = c;
        });
    });
    ASSERT_TRUE(comic);
    // The comic shows has_like 1 for the session's user and the raised like count.
    EXPECT_EQ(comic->has_like.value_or(0), 1);
    EXPECT_EQ(comic->likes.value_or(0), likesBefore + 1);
}

} // namespace
