// The message centre and the message list of a category against the test server: badges from the
// stored and the server's counts, paging and the read mark, where each kind of message leads, and
// the reply to a comment.
#include "SocialScreensSupport.h"

#include "comments/KXInputField.h"
#include "shop/KXShopDIYViewController.h"
#include "shop/KXShopResListController.h"
#include "social/KXMessageManager.h"
#include "social/KXMessageTableController.h"
#include "social/MessageListViewController.h"
#include "social/SomeoneViewController.h"
#include "store/JSMessage.h"
#include "ui/Button.h"
#include "uikit/KXEmptyTableViewCell.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUnreadBadge.h"
#include "works/KXMyViewController.h"

#include <QLabel>
#include <QTextEdit>

namespace {

// Helpers for the message tests. Each one pushes or taps through the navigation stack and finishes
// animations before it returns, so the caller can read the top screen or a row at once.
class MessageScreens : public SocialScreenTest {
  protected:
    // The centre as the Me tab opens it.
    MessageListViewController* openCentre() {
        // The centre is reached through the Me screen's mail action, the way a user opens it. The
        // cast returns null if the mail action left another screen on top, and the callers assert
        // against that.
        auto* me = push(qobject_cast<KXMyViewController*>(make(KXScreenIds::kMeViewController)));
        me->onMail();
        AnimationClock::finishAll();
        return qobject_cast<MessageListViewController*>(top());
    }
    // qobject_cast gives null when the table has no message-list cell at that section and row.
    // Callers must check for null before using the cell.
    KXMessageListCell* centreRow(MessageListViewController* centre, int section, int row) {
        return qobject_cast<KXMessageListCell*>(
            centre->myTableView()->cellForRowAtIndexPath(IndexPath::forRow(row, section)));
    }
    // The badge a row shows: its count, or 0 when hidden.
    int badgeShown(MessageListViewController* centre, int section, int row) {
        KXMessageListCell* cell = centreRow(centre, section, row);
        // A missing cell and a hidden badge both read as 0, so a test cannot tell the two apart
        // through this helper.
        return cell && !cell->msgUnreadBadge()->isHidden() ? cell->msgUnreadBadge()->badge() : 0;
    }
    KXMessageTableController* openList(int category) {
        // The category is set before the push because the list asks for its first page as it
        // appears. Afterwards only one answered page request is awaited. A timeout is recorded as
        // a failure but does not stop the test.
        auto* list = qobject_cast<KXMessageTableController*>(make(KXScreenIds::kMessageTableController));
        list->setMessageType(category);
        push(list);
        EXPECT_TRUE(waitForReplies("Notification", "notification_category_page", 1));
        return list;
    }
    // Types the text into the reply bar and taps its send button.
    void sendReply(KXInputField* bar, const QString& text) {
        // The text is set straight on the text view and the send button is tapped at its centre.
        // The send path therefore reads what the view holds, not typed key events.
        bar->inputTextView()->setPlainText(text);
        UiDriver::tapAt(bar->sendButton(), bar->sendButton()->rect().center());
        AnimationClock::finishAll();
    }
    KXMessageCell* messageRow(KXMessageTableController* list, int row) {
        // The row is scrolled to the top without animation first, so the table has a laid-out cell
        // for it to return.
        list->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableView::ScrollPosition::Top,
                                                  false);
        return qobject_cast<KXMessageCell*>(
            list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
};

TEST_F(MessageScreens, TheServersCountsReplaceTheStoredOnesOnTheBadges) {
    signInAs(1001);
    Settings::setUnreadNumberWith(1, QStringLiteral("KeyUnreadLike"));
    Settings::setUnreadNumberWith(4, QStringLiteral("KeyUnreadComment"));
    Settings::setUnreadNumberWith(7, QStringLiteral("KeyUnreadNumber"));
    // Three cases are set up. Type 2 with count 5 should replace the like row's stored 1. Type 1
    // carries no count, so the comment row keeps its stored 4. Type 9 with count 3 must show on
    // none of the rows checked below.
    server->setOverride(
        "Notification", "notification_page",
        TestReply::ok(QJsonObject{{"notification_status", QJsonArray{QJsonObject{{"type", 2}, {"count", 5}},
                                                                     QJsonObject{{"type", 9}, {"count", 3}},
                                                                     QJsonObject{{"type", 1}}}}}));
    MessageListViewController* centre = openCentre();
    ASSERT_NE(centre, nullptr);
    // Before the reply the stored counts show.
    EXPECT_EQ(badgeShown(centre, 0, 1), 1);
    ASSERT_TRUE(waitForReplies("Notification", "notification_page", 1));
    // The reply is recorded when sent; the client takes it a moment later on a loaded machine.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return badgeShown(centre, 0, 1) == 5; }));
    // The comment row keeps the stored 4, because the type 1 entry in the reply has no count.
    EXPECT_EQ(badgeShown(centre, 0, 0), 4);
    EXPECT_EQ(badgeShown(centre, 0, 1), 5);
    // The stored total of 7 is left untouched by the server's counts.
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadNumber")), 7);
    // These rows have no stored count and no matching entry in the reply. The 3 sent for type 9
    // must appear on none of them.
    for (const auto& [section, row] :
         {std::pair{0, 2}, std::pair{0, 3}, std::pair{0, 4}, std::pair{1, 0}, std::pair{1, 1}})
        EXPECT_EQ(badgeShown(centre, section, row), 0) << section << "," << row;
    EXPECT_EQ(centreRow(centre, 1, 1)->msgTitleView()->text(), KXLocalizedString("Notice"));
    EXPECT_EQ(centre->titles().value(0).value(0), QStringLiteral("Comment2"));
}

TEST_F(MessageScreens, AFailedCountKeepsTheStoredOnesAndShowsTheError) {
    signInAs(1001);
    Settings::setUnreadNumberWith(150, QStringLiteral("KeyUnreadGift"));
    // An error reply to the counts request means no server count reaches the badges. The stored
    // 150 gifts stay as they are.
    server->setOverride("Notification", "notification_page", TestReply::error("error_900", "服务器忙"));
    MessageListViewController* centre = openCentre();
    ASSERT_TRUE(waitForReplies("Notification", "notification_page", 1));
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return recorder->toasts().contains(QStringLiteral("服务器忙")); }));
    KXMessageListCell* gift = centreRow(centre, 0, 4);
    ASSERT_NE(gift, nullptr);
    // 150 is more than the badge writes out in full, so the gift row shows "99+" instead of the
    // number.
    EXPECT_EQ(gift->msgUnreadBadge()->badgeLabel()->text(), QStringLiteral("99+"));
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("服务器忙")));
}

TEST_F(MessageScreens, ACategoryReadInItsListShowsReadOnReturn) {
    signInAs(1001);
    MessageListViewController* centre = openCentre();
    ASSERT_TRUE(waitForReplies("Notification", "notification_page", 1));
    // The seeds hold one unread like of user 1001.
    EXPECT_EQ(badgeShown(centre, 0, 1), 1);
    // Row 1 of the first section is the like row. Tapping it pushes the list for message type 2,
    // as the next checks confirm.
    centre->myTableView()->tapRow(IndexPath::forRow(1, 0));
    AnimationClock::finishAll();
    auto* list = qobject_cast<KXMessageTableController*>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->messageType(), 2);
    EXPECT_EQ(list->title(), KXLocalizedString("Like"));
    // Waiting for the list's first page is what lets the category count as read before going back.
    ASSERT_TRUE(waitForReplies("Notification", "notification_category_page", 1));
    navigation->popViewController(false);
    AnimationClock::finishAll();
    // Back on the centre, the like row that showed 1 before now shows no badge.
    EXPECT_EQ(badgeShown(centre, 0, 1), 0);
}

TEST_F(MessageScreens, PagesOfTwentyEndWithAShortPageAndAPullStartsOver) {
    signInAs(1001);
    clearNotifications();
    // The seeds are cleared first, so category 7 holds exactly these 27 notices and the page sizes
    // are known.
    addNotifications(1001, 7, 27);
    Settings::setUnreadNumberWith(9, QStringLiteral("KeyUnreadNotice"));
    KXMessageTableController* list = openList(7);
    // The first request asks for page 1 of 20 for type 7. The method and controller keys are left
    // out by lastQuery.
    EXPECT_EQ(lastQuery("Notification", "notification_category_page"),
              (QList<QPair<QString, QString>>{{"page", "1"}, {"pagesize", "20"}, {"type", "7"}}));
    ASSERT_TRUE(list->messages().has_value());
    EXPECT_EQ(list->messages()->size(), 20);
    EXPECT_FALSE(list->isAll());
    // After one full page the list holds page 2 as the next one to ask for.
    EXPECT_EQ(list->page(), 2);
    // Opening the category zeroes its stored unread count: the 9 set above reads 0.
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadNotice")), 0);

    // The end of the table comes into view: the footer asks for page 2.
    scrollToEnd(list->tableView());
    ASSERT_TRUE(waitForReplies("Notification", "notification_category_page", 2));
    EXPECT_EQ(server->lastRequest("Notification", "notification_category_page")->queryValue("page"), "2");
    // The second page brings the remaining 7 rows: 20 + 7 = 27.
    EXPECT_EQ(list->messages()->size(), 27);
    // A page shorter than 20 marks the list complete, and the footer turns to its no-more-data
    // state.
    EXPECT_TRUE(list->isAll());
    EXPECT_EQ(list->loadMoreFooter()->state(), LoadMoreControl::State::NoMoreData);

    // Passing true restarts from page 1. The 27 rows are replaced by the first 20, not added to.
    list->loadMessages(true);
    ASSERT_TRUE(waitForReplies("Notification", "notification_category_page", 3));
    EXPECT_EQ(server->lastRequest("Notification", "notification_category_page")->queryValue("page"), "1");
    EXPECT_EQ(list->messages()->size(), 20);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 20);
}

TEST_F(MessageScreens, AFailedPageKeepsTheRowsAndThePage) {
    signInAs(1001);
    KXMessageTableController* list = openList(1);
    // The seeded comment rows shown before the failure are counted, so the test can check that the
    // failed refresh keeps them.
    const qsizetype shown = list->messages()->size();
    server->setOverride("Notification", "notification_category_page",
                        TestReply::error("error_900", "网络忙"));
    // The refresh goes out while the override returns an error. The rows and the page counter must
    // stay as they were, and the server's message is shown as a toast.
    list->loadMessages(true);
    ASSERT_TRUE(waitForReplies("Notification", "notification_category_page", 2));
    EXPECT_EQ(list->messages()->size(), shown);
    EXPECT_EQ(list->page(), 1);
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("网络忙")));
}

TEST_F(MessageScreens, LeavingBeforeThePageCameLeavesNoSpinner) {
    signInAs(1001);
    server->setOverride("Notification", "notification_category_page",
                        TestReply::ok(QJsonObject{{"notification_list", QJsonArray()}}).delayed(300));
    auto* list = qobject_cast<KXMessageTableController*>(make(KXScreenIds::kMessageTableController));
    list->setMessageType(2);
    push(list);
    EXPECT_TRUE(ProgressHUD::shared()->isVisible());
    navigation->popViewController(false);
    AnimationClock::finishAll();
    // Only 50 ms pass, less than the 300 ms delay. The spinner must therefore go with the leaving,
    // not with the answer.
    TestSupport::settle(50);
    EXPECT_FALSE(ProgressHUD::shared()->isVisible());
}

TEST_F(MessageScreens, TheCentreLeftBeforeItsCountsCameLeavesNoSpinner) {
    signInAs(1001);
    server->setOverride("Notification", "notification_page",
                        TestReply::ok(QJsonObject{{"notification_status", QJsonArray()}}).delayed(200));
    auto* centre =
        push(qobject_cast<MessageListViewController*>(make(KXScreenIds::kMessageListViewController)));
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(ProgressHUD::shared()->isVisible());
    navigation->popViewController(false);
    // The counts' reply takes the spinner away although the centre is gone.
    EXPECT_TRUE(TestSupport::waitUntil([] {
        AnimationClock::finishAll();
        return !ProgressHUD::shared()->isVisible();
    }));
    // Exactly one counts request went out across the push and the pop.
    EXPECT_EQ(requestCount("Notification", "notification_page"), 1);
}

TEST_F(MessageScreens, AnEmptyCategoryShowsOneRowThatLeadsNowhere) {
    signInAs(1001);
    clearNotifications();
    // With the seeds cleared, category 4 has no rows, and the table shows one placeholder cell
    // instead.
    KXMessageTableController* list = openList(4);
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    auto* empty = qobject_cast<KXEmptyTableViewCell*>(
        list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleLabel()->text(), QString::fromUtf8("没有更多消息"));
    // The recorder is cleared so that any push it records afterwards can only come from the tap on
    // the placeholder.
    recorder->clear();
    list->tableView()->tapRow(IndexPath::forRow(0, 0));
    AnimationClock::finishAll();
    EXPECT_TRUE(recorder->pushes().isEmpty());
}

TEST_F(MessageScreens, EachCategoryLeadsWhereItsMessagePoints) {
    struct Case {
        const char* name;
        int category;
        int row;
        QString pushed; // storyboard identifier, empty: nothing is pushed
        const char* property;
        QVariant value;
    };
    // Category 3 is followers, 7 is notices, 2 is likes and 6 is series messages. The row picks
    // one seeded message in the category's list. A null property and an empty value go with the
    // cases where nothing is pushed.
    const QList<Case> cases = {
        {"a new follower opens their page", 3, 0, KXScreenIds::kSomeoneViewController, "userId",
         qint64(1003)},
        {"a news notice opens the article", 7, 0, KXScreenIds::kWebViewController, "news_id", qint64(31)},
        {"a topic notice opens the topic", 7, 1, KXScreenIds::kTopicDetailController, "topic_id",
         qint64(401)},
        {"a package notice opens its shop page", 7, 2, "KXShopResListController", "packageId", qint64(201)},
        {"a part package notice opens its page", 7, 3, "KXShopDIYViewController", "packageId", qint64(66)},
        {"a notice of another kind leads nowhere", 7, 4, {}, nullptr, {}},
        {"a like leads nowhere", 2, 0, {}, nullptr, {}},
        {"a series message leads nowhere", 6, 0, {}, nullptr, {}},
    };
    signInAs(1001);
    // One extra category-7 notice with sp_type 2 and data 12 is added beside the seeded ones the
    // cases refer to.
    addNotifications(1001, 7, 1, {{"sp_type", 2}, {"data", 12}, {"created", "2026-01-01 00:00:00"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the root screen, so the list that openList pushes is the top
        // screen before the tap.
        navigation->popToRootViewController(false);
        AnimationClock::finishAll();
        KXMessageTableController* list = openList(c.category);
        // A loaded machine may answer the page before the rows are laid out.
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return list->tableView()->numberOfRowsInSection(0) > c.row; }));
        // Requests and recorded UI events are cleared so that what follows reflects only this
        // case's tap.
        server->clearRequests();
        recorder->clear();
        list->tableView()->tapRow(IndexPath::forRow(c.row, 0));
        AnimationClock::finishAll();
        // For the cases that lead nowhere, the tap must leave the list on top.
        if (c.pushed.isEmpty()) {
            EXPECT_EQ(top(), list);
            continue;
        }
        ASSERT_NE(top(), list);
        // The two shop screens are recognised by their class, since their case names a class
        // rather than a storyboard identifier. Every other screen is matched by identifier and by
        // the named property.
        if (auto* shop = qobject_cast<KXShopResListController*>(top())) {
            EXPECT_EQ(c.pushed, QStringLiteral("KXShopResListController"));
            EXPECT_EQ(shop->packageId(), c.value.toLongLong());
        } else if (auto* parts = qobject_cast<KXShopDIYViewController*>(top())) {
            EXPECT_EQ(c.pushed, QStringLiteral("KXShopDIYViewController"));
            EXPECT_EQ(parts->packageId(), c.value.toLongLong());
        } else if (auto* someone = qobject_cast<SomeoneViewController*>(top())) {
            EXPECT_EQ(top()->storyboardIdentifier(), c.pushed);
            EXPECT_EQ(someone->userId(), c.value.toLongLong());
        } else {
            EXPECT_EQ(top()->storyboardIdentifier(), c.pushed);
            EXPECT_EQ(top()->property(c.property), c.value);
        }
    }
}

TEST_F(MessageScreens, AnAvatarOpensItsSendersPageOnlyWhenThereIsOne) {
    signInAs(1001);
    // The added series message has sender 0, so it has no sender to open.
    addNotifications(1001, 6, 1, {{"sender_id", 0}, {"created", "2026-01-01 00:00:00"}});
    KXMessageTableController* list = openList(6);
    // Row 0 is the seeded series message (no sender), row 1 the added one.
    KXMessageCell* first = messageRow(list, 0);
    ASSERT_NE(first, nullptr);
    // A message without a sender gets no avatar block, and a tap on its avatar keeps the list on
    // top.
    EXPECT_FALSE(first->hasClickAvatorBlock());
    UiDriver::tapAt(first->avatarButton(), first->avatarButton()->rect().center());
    AnimationClock::finishAll();
    EXPECT_EQ(top(), list);

    navigation->popToRootViewController(false);
    // The comment list is opened fresh from the root. Its first row is a seeded, unread comment
    // from another user.
    KXMessageTableController* comments = openList(1);
    KXMessageCell* comment = messageRow(comments, 0);
    ASSERT_NE(comment, nullptr);
    EXPECT_TRUE(comment->hasClickAvatorBlock());
    EXPECT_FALSE(comment->hasRead());
    EXPECT_EQ(comment->titleLabel()->text(), QString::fromUtf8("Kiki replied to you"));
    // The time label shows month-day and hour:minute, with no year.
    EXPECT_EQ(comment->timeLabel()->text(), QStringLiteral("12-13 07:30"));
    UiDriver::tapAt(comment->avatarButton(), comment->avatarButton()->rect().center());
    AnimationClock::finishAll();
    auto* sender = qobject_cast<SomeoneViewController*>(top());
    ASSERT_NE(sender, nullptr);
    // The avatar opens the sender's page, user 1006.
    EXPECT_EQ(sender->userId(), 1006);

    // A reused cell loses the sender's block.
    comment->prepareForReuse();
    EXPECT_FALSE(comment->hasClickAvatorBlock());
}

TEST_F(MessageScreens, AReplyToACommentGoesToItsComicAndAFailedOneKeepsItsText) {
    signInAs(1001);
    KXMessageTableController* list = openList(1);
    list->tableView()->tapRow(IndexPath::forRow(0, 0));
    AnimationClock::finishAll();
    ASSERT_NE(list->selectedMessage(), nullptr);
    // Tapping a comment selects it. The selected message carries the comment id 7002 that the
    // reply will name.
    EXPECT_EQ(list->selectedMessage()->message_id.value_or(0), 9004);
    EXPECT_EQ(list->selectedMessage()->comment_id(), 7002);
    KXInputField* bar = list->inputField();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->replyTo(), QStringLiteral("Kiki"));
    // While the reply bar is up, a mask view covers the list. It is removed when the bar closes.
    ASSERT_NE(list->maskView(), nullptr);

    recorder->clear();
    sendReply(bar, QString::fromUtf8("谢谢"));
    ASSERT_TRUE(waitForReplies("Comic", "comment_add", 1));
    const auto sent = server->lastRequest("Comic", "comment_add");
    ASSERT_TRUE(sent.has_value());
    // The reply names the comic of the selected message and replies to that message's comment id,
    // sent as form fields.
    EXPECT_EQ(sent->form, (QList<QPair<QString, QString>>{{"comic_id", "5001"},
                                                          {"message", QString::fromUtf8("谢谢")},
                                                          {"reply_to", "7002"},
                                                          {"version", "1"}}));
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Success!")));
    // After a successful reply the bar is emptied and the mask removed.
    EXPECT_EQ(bar->text(), QString());
    EXPECT_EQ(list->maskView(), nullptr);

    // A failure: the toast, and the bar comes back with the text for another try.
    server->setOverride("Comic", "comment_add", TestReply::error("error_900", "评论失败"));
    // The row is tapped again because the successful send closed the bar.
    list->tableView()->tapRow(IndexPath::forRow(0, 0));
    AnimationClock::finishAll();
    recorder->clear();
    sendReply(bar, QStringLiteral("again"));
    ASSERT_TRUE(waitForReplies("Comic", "comment_add", 2));
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Error, please try again later.")));
    EXPECT_TRUE(bar->isVisible());
    // On failure the bar stays up with the typed text, so the user can send it again.
    EXPECT_EQ(bar->text(), QStringLiteral("again"));
}

TEST_F(MessageScreens, ATapBesideTheReplyBarClosesIt) {
    signInAs(1001);
    KXMessageTableController* list = openList(1);
    list->tableView()->tapRow(IndexPath::forRow(1, 0));
    AnimationClock::finishAll();
    ASSERT_NE(list->maskView(), nullptr);
    // The tap lands on the mask away from the bar. It closes the bar without sending anything.
    UiDriver::tapAt(list->maskView(), QPoint(20, 100));
    AnimationClock::finishAll();
    TestSupport::settle(20);
    EXPECT_FALSE(list->inputField()->isVisible());
    EXPECT_EQ(list->maskView(), nullptr);
    EXPECT_EQ(requestCount("Comic", "comment_add"), 0);
}

TEST_F(MessageScreens, AReplyToAMessageWithoutACommentIdRepliesToNone) {
    signInAs(1001);
    clearNotifications();
    // With data 0 the added message has no comment id. Its comic is 5003.
    addNotifications(1001, 1, 1, {{"data", 0}, {"comic_id", 5003}});
    KXMessageTableController* list = openList(1);
    list->tableView()->tapRow(IndexPath::forRow(0, 0));
    AnimationClock::finishAll();
    sendReply(list->inputField(), QStringLiteral("hi"));
    ASSERT_TRUE(waitForReplies("Comic", "comment_add", 1));
    // reply_to is still sent, as 0, rather than left out.
    EXPECT_EQ(server->lastRequest("Comic", "comment_add")->formValue("reply_to"), "0");
    EXPECT_EQ(server->lastRequest("Comic", "comment_add")->formValue("comic_id"), "5003");
}

} // namespace
