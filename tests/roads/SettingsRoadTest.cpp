// Roads of the settings area and the favourites list through the whole app, from the Me tab.
#include "RoadApp.h"
#include "RoadPlaces.h"

#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "profile/FavouriteViewController.h"
#include "profile/KXSettingScreens.h"
#include "profile/SettingCells.h"
#include "reader/H5ViewController.h"
#include "reader/KXWebViewController.h"
#include "services/ServiceKeys.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "testserver/TestServerState.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/SettingController.h"
#include "works/KXWorksCells.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The settings row showing the title on the screen, null when none.
TableViewCell* settingsRow(RoadApp& app, SettingViewController* screen, const QString& title) {
    // Only the table's visible cells are searched, and a match must also pass app.isOnScreen, so a
    // row that is scrolled away gives null. The title must equal the label text exactly, and the
    // first such cell wins.
    for (TableViewCell* cell : screen->tableView()->visibleCells())
        if (cell->textLabel()->text() == title && app.isOnScreen(cell))
            return cell;
    return nullptr;
}

// Taps "Me" and then "Settings", settling 800 after each tap so that the next lookup finds a
// laid-out screen. Returns null as soon as either tap fails; otherwise it returns whatever
// waitForScreen gave, and the caller asserts on that.
SettingViewController* openSettings(RoadApp& app) {
    if (!app.tapText(QStringLiteral("Me")))
        return nullptr;
    app.settle(800);
    if (!app.tapText(QStringLiteral("Settings")))
        return nullptr;
    SettingViewController* settings = app.waitForScreen<SettingViewController>();
    app.settle(800);
    return settings;
}

// Four roads run in one launch and one after another, each returning to the same settings page
// before the next: the notification switch, clearing the cache, the feedback chat, and sign-out.
// The sign-in screen and the posted notification follow on from the signed-out state.
TEST(SettingsRoad, NotificationsCacheFeedbackAndSignOutFromTheMeTab) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    // Sets comment_notify to 0 on the server before the screen loads, so the one tap on the switch
    // below has to make it 1, the value read back after the reply.
    RoadApp::server().state().update(QStringLiteral("users"), RoadApp::kDemoUser, {{"comment_notify", 0}});
    // A QPointer becomes null when its object is deleted, which is how the sign-out step later
    // detects that this page is gone.
    QPointer<SettingViewController> settings = openSettings(app);
    ASSERT_TRUE(settings) << app.lastFailure().toStdString();

    // Notifications: the switch is sent to the server.
    ASSERT_TRUE(app.tap(settingsRow(app, settings, QStringLiteral("Notification"))))
        << app.lastFailure().toStdString();
    // The Notification row opens another SettingViewController, so a wait for a screen type would
    // match the page already open; the wait is for a different visible screen instead.
    ASSERT_TRUE(app.waitUntil([&] { return app.visibleScreen() != settings.data(); }));
    auto* notification = qobject_cast<SettingViewController*>(app.visibleScreen());
    ASSERT_NE(notification, nullptr);
    app.settle(600);
    auto* comment =
        qobject_cast<SwitchCell*>(settingsRow(app, notification, QStringLiteral("Notify New Comment")));
    ASSERT_NE(comment, nullptr) << app.screenshot(QStringLiteral("settings-notification")).toStdString();
    // Counts the user_edit requests already made so that the wait below asks for exactly one more.
    // For example, 2 earlier edits means waiting for a third reply.
    const qsizetype edits =
        RoadApp::server().requestsFor(QStringLiteral("User"), QStringLiteral("user_edit")).size();
    ASSERT_TRUE(app.tap(comment->switchControl())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("user_edit"), edits + 1));
    EXPECT_EQ(RoadApp::server()
                  .state()
                  .row(QStringLiteral("users"), RoadApp::kDemoUser)
                  ->value("comment_notify")
                  .toVariant()
                  .toInt(),
              1);
    // After going back, identity with the first page shows the road returned to it and not to some
    // other settings screen.
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.visibleScreen() == settings.data(); }));
    app.settle(600);

    // The cache is cleared with a toast.
    ASSERT_TRUE(app.tap(settingsRow(app, settings, QStringLiteral("Delete Cache"))))
        << app.lastFailure().toStdString();
    // The toast must match the whole text exactly; the failure message prints whatever toast
    // showed instead.
    EXPECT_TRUE(app.waitUntil([&] { return app.toast() == QStringLiteral("Delete Cache Successful"); }))
        << app.toast().toStdString();
    app.settle(2500);

    // Feedback: the app's own chat sends what is typed.
    ASSERT_TRUE(app.tap(settingsRow(app, settings, QStringLiteral("Want Comment? Go Tessel"))))
        << app.lastFailure().toStdString();
    // The "Want Comment? Go Tessel" row opens a FeedBackViewController; its input field and send
    // button are driven directly below.
    auto* chat = app.waitForScreen<FeedBackViewController>();
    ASSERT_NE(chat, nullptr);
    app.settle(600);
    // The chat takes the tab bar's place: its input shows whole (the create button lay over its middle).
    EXPECT_TRUE(app.isWhollyOnScreen(chat->inputField()) &&
                !RoadPlaces::createButtonLiesOver(app, chat->inputField()))
        << app.screenshot(QStringLiteral("settings-feedback-input")).toStdString();
    ASSERT_TRUE(app.tap(chat->inputField())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.type(QStringLiteral("Love the \"bubbles\"")));
    ASSERT_TRUE(app.tap(chat->sendButton())) << app.lastFailure().toStdString();
    // Exactly one feedback reply is awaited before the bubbles are counted, so the bubble checked
    // is the one just sent.
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("feedback"), 1));
    ASSERT_TRUE(app.waitUntil([&] { return chat->bubbles().size() == 1; }));
    // The typed text had double quotes, and the bubble must show each one as two single quotes:
    // "Love the \"bubbles\"" is expected as "Love the ''bubbles''".
    EXPECT_EQ(chat->bubbles().first()->text(), QStringLiteral("Love the ''bubbles''"));
    app.screenshot(QStringLiteral("settings-feedback"));
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.visibleScreen() == settings.data(); }));
    app.settle(600);

    // Sign-out: a new install, the page gone, the Me tab offers sign-in again.
    ASSERT_TRUE(app.tap(settingsRow(app, settings, QStringLiteral("Logout"))))
        << app.lastFailure().toStdString();
    app.settle(600);
    // Logout first asks for confirmation; "Sure" is the confirming text.
    ASSERT_TRUE(app.tapText(QStringLiteral("Sure"))) << app.lastFailure().toStdString();
    // Three waits in order: the login flag clears, then the settings page object is deleted, then
    // a "Login" text appears on the Me tab.
    ASSERT_TRUE(app.waitUntil([] { return !Settings::isLogin(); }));
    ASSERT_TRUE(app.waitUntil([&] { return !settings; }));
    EXPECT_TRUE(app.waitUntil([&] { return app.findText(QStringLiteral("Login")) != nullptr; }))
        << app.screenshot(QStringLiteral("settings-signed-out")).toStdString();

    // The sign-in screen from there shows "Register" readably on its bar, and closes again.
    ASSERT_TRUE(app.tapText(QStringLiteral("Login"))) << app.lastFailure().toStdString();
    // The register item is looked up by its object name, not by its text, so the contrast check
    // measures that widget whatever it reads.
    QWidget* registerItem = RoadPlaces::waitForNamed(app, QStringLiteral("loginRegister"));
    ASSERT_NE(registerItem, nullptr) << app.screenshot(QStringLiteral("settings-login")).toStdString();
    app.settle();
    // At least 120 counts as readable here; a lower inkContrast fails the expectation and saves a
    // screenshot.
    EXPECT_GE(app.inkContrast(registerItem), 120)
        << app.screenshot(QStringLiteral("settings-login")).toStdString();
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    app.settle();

    // Whoever posts "pushModVc" has the Me tab open the settings page.
    NotificationCenter::defaultCenter().post(QStringLiteral("pushModVc"));
    // The first page was deleted at sign-out, so a SettingViewController found here is a new one
    // opened by the notification.
    EXPECT_NE(app.waitForScreen<SettingViewController>(), nullptr);
}

// Whether the web page shows, on screen, a page whose heading is `heading`.
bool shows(RoadApp& app, KXWebViewController* page, const QString& heading) {
    // Both conditions must hold: the web view is on screen, and its h1 texts are exactly one entry
    // equal to the heading. No h1, or a second h1, fails it.
    return app.isOnScreen(page->webView()) &&
           app.pageTexts(page->webView(), QStringLiteral("h1")) == QStringList{heading};
}

// Goes General → FAQs, back twice to settings, then About → Terms & Privacy. Each web page is
// checked for its address, its heading and that nothing went to an outside browser.
TEST(SettingsRoad, TheFaqAndTermsPagesComeFromTheWebSite) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    QPointer<SettingViewController> settings = openSettings(app);
    ASSERT_TRUE(settings) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(settingsRow(app, settings, QStringLiteral("General"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.visibleScreen() != settings.data(); }));
    auto* general = qobject_cast<SettingViewController*>(app.visibleScreen());
    ASSERT_NE(general, nullptr);
    app.settle(600);
    ASSERT_TRUE(app.tap(settingsRow(app, general, QStringLiteral("FAQs"))))
        << app.lastFailure().toStdString();
    // The product's web site is a plain "http" address: its pages show in the app.
    auto* faq = app.waitForScreen<KXWebViewController>();
    ASSERT_NE(faq, nullptr);
    // The expected address is websiteUrl() with the file name appended directly; no separator is
    // added here.
    EXPECT_EQ(faq->urlString(), ServiceKeys::websiteUrl() + QStringLiteral("mfaqs_en_us.html"));
    EXPECT_TRUE(app.waitUntil([&] { return shows(app, faq, QStringLiteral("FAQs")); }))
        << app.screenshot(QStringLiteral("settings-faq")).toStdString();
    EXPECT_TRUE(
        app.pageTexts(faq->webView(), QStringLiteral("h3")).contains(QStringLiteral("How do I earn coins?")));

    // Two backs are needed: the first leaves the FAQ page for General, the second returns to the
    // settings page, which the wait then confirms.
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    app.settle(600);
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.visibleScreen() == settings.data(); }));
    app.settle(600);
    ASSERT_TRUE(app.tap(settingsRow(app, settings, QStringLiteral("About"))))
        << app.lastFailure().toStdString();
    ASSERT_NE(app.waitForScreen<KXAboutViewController>(), nullptr);
    app.settle(600);
    ASSERT_TRUE(app.tapText(QStringLiteral("Terms & Privacy"))) << app.lastFailure().toStdString();
    auto* terms = app.waitForScreen<KXWebViewController>();
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->urlString(), ServiceKeys::websiteUrl() + QStringLiteral("mterms_en_us.html"));
    EXPECT_TRUE(app.waitUntil([&] { return shows(app, terms, QStringLiteral("Terms & Privacy")); }))
        << app.screenshot(QStringLiteral("settings-terms")).toStdString();
    // The streamed message is only evaluated when the expectation fails, that is when the list has
    // an entry, so first() has an element to read.
    EXPECT_TRUE(app.openedInBrowser().isEmpty()) << app.openedInBrowser().first().toString().toStdString();
}

// The favourites list from the Me tab's favourites counter; null when it did not open.
FavouriteViewController* openFavourites(RoadApp& app) {
    // Taps "Me", waits 1000, then taps the favourites button of the first KXMyInfoCollectionCell
    // on screen. Returns null when there is no such cell or the tap fails.
    if (!app.tapText(QStringLiteral("Me")))
        return nullptr;
    app.settle(1000);
    const QList<KXMyInfoCollectionCell*> counters = app.onScreen<KXMyInfoCollectionCell>();
    if (counters.isEmpty() || !app.tap(counters.first()->favoriteBtn()))
        return nullptr;
    return app.waitForScreen<FavouriteViewController>();
}

// Swipes the row to the left and taps its "Unfavorite" button.
bool unfavouriteRow(RoadApp& app, TableView* table, int row) {
    // Section 0 holds every row here; a row that has no cell (for example one scrolled off)
    // returns false before any drag.
    TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, row});
    if (!cell)
        return false;
    // The drag starts 120 right of the row's centre and ends 60 left of it, a 180 leftward swipe
    // at the row's height. For a centre of (200, 50), it runs from (320, 50) to (140, 50).
    const QPoint centre = app.centreOf(cell);
    app.dragPoints(centre + QPoint(120, 0), centre - QPoint(60, 0), 300, 8);
    app.settle(400);
    // The result is whether the "Unfavorite" text could be tapped, so a swipe that did not reveal
    // the button gives false.
    return app.tapText(QStringLiteral("Unfavorite"));
}

TEST(SettingsRoad, FavouritesAreListedPagedRemovedBySwipeAndOpened) {
    RoadApp app;
    TestServerState& state = RoadApp::server().state();
    // Clears the demo user's existing favourites so that the list's published comics are only the
    // 12 inserted below; cloud entries may still ride along, and published() leaves those out.
    state.removeWhere(QStringLiteral("favorites"), [](const QJsonObject& f) {
        return f.value("user_id").toInteger() == RoadApp::kDemoUser;
    });
    QList<qint64> ids;
    // Twelve comics, each with a data_json, so all of them count in published(). The first page is
    // expected to hold 10 and paging the remaining 2.
    for (int i = 0; i < 12; ++i) {
        const qint64 id = state.insert(QStringLiteral("comics"),
                                       QJsonObject{{"author_id", 1002},
                                                   {"title", QStringLiteral("Kept %1").arg(i)},
                                                   {"data_json", "app/comics/jsons/c5004_9f2e41.json"},
                                                   {"title_image", "app/comics/titles/c5004_9f2e41.jpg"},
                                                   {"published", "2026-11-03 10:00:00"},
                                                   {"state", 1}});
        state.insert(QStringLiteral("favorites"),
                     QJsonObject{{"user_id", RoadApp::kDemoUser}, {"comic_id", id}});
        ids << id;
    }
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    QPointer<FavouriteViewController> list = openFavourites(app);
    ASSERT_TRUE(list) << app.lastFailure().toStdString();
    // The comics of the page, without the cloud comics that ride along.
    const auto published = [&list] {
        // Counts only comics with a non-empty data_json. A list that has no value yet counts as 0.
        qsizetype n = 0;
        for (const auto& comic : list->comics().value_or(QList<std::shared_ptr<JSComic>>()))
            n += comic->data_json.value_or(QString()).isEmpty() ? 0 : 1;
        return n;
    };
    ASSERT_TRUE(app.waitUntil([&] { return published() == 10; }));
    app.settle(600);
    app.screenshot(QStringLiteral("favourites"));

    // Paged: a drag past the end brings the last two.
    TableView* table = list->tableView();
    // At most 4 upward drags of 450 each (from 200 below the table's centre to 250 above it),
    // stopping as soon as all 12 are in.
    for (int i = 0; i < 4 && published() < 12; ++i) {
        app.dragPoints(app.centreOf(table) + QPoint(0, 200), app.centreOf(table) - QPoint(0, 250), 300, 8);
        app.settle(600);
    }
    ASSERT_TRUE(app.waitUntil([&] { return published() == 12; }));
    // Scrolls back to the top so that row 0 has a cell on screen for the swipe.
    table->setContentOffset(QPointF(0, 0), false);
    app.settle(400);

    // Removed by a swipe on the first row.
    const qint64 removed = list->comics()->first()->comicId();
    ASSERT_TRUE(unfavouriteRow(app, table, 0)) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("favorite_remove"), 1));
    // 12 published before the swipe, one removed, leaves 11.
    EXPECT_EQ(published(), 11);
    // findFirst must find no favorites row with that comic id, for any user.
    EXPECT_FALSE(state.findFirst(QStringLiteral("favorites"), [removed](const QJsonObject& f) {
        return f.value("comic_id").toInteger() == removed;
    }));

    // Opened: a tap reads the comic.
    app.settle(400);
    // The new first comic after the removal; the reader is then expected to open with that id,
    // which ties the tap to this comic.
    const qint64 opened = list->comics()->first()->comicId();
    ASSERT_TRUE(app.tap(table->cellForRowAtIndexPath(IndexPath{0, 0}))) << app.lastFailure().toStdString();
    EXPECT_NE(app.waitForReader(opened), nullptr)
        << app.screenshot(QStringLiteral("favourite-reader")).toStdString();
}

// The demo user's cloud favourite goes by a swipe as the comics do: from the list, from the server's
// cloud favourites and from the count, and it stays gone when the list is opened again.
TEST(SettingsRoad, CloudFavouriteIsRemovedBySwipe) {
    // The cloud favourite is removed by the same swipe used for comics, then checked in four
    // places: the list, the server's cloud_favorites, the profile count, and a reopened list.
    RoadApp app;
    TestServerState& state = RoadApp::server().state();
    // This id must already be in the server's cloud_favorites for the demo user; the assertion
    // before launch stops the test otherwise.
    constexpr qint64 kCloudComic = 6102;
    const auto cloudMarked = [&state] {
        return state
            .findFirst(QStringLiteral("cloud_favorites"),
                       [](const QJsonObject& f) {
                           return f.value("user_id").toInteger() == RoadApp::kDemoUser &&
                                  f.value("item_id").toInteger() == kCloudComic;
                       })
            .has_value();
    };
    ASSERT_TRUE(cloudMarked());
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    QPointer<FavouriteViewController> list = openFavourites(app);
    ASSERT_TRUE(list) << app.lastFailure().toStdString();
    // Gives the row index of a comic id, or -1 when it is absent or the list has no value yet.
    const auto rowOf = [&list](qint64 id) {
        const QList<std::shared_ptr<JSComic>> comics =
            list->comics().value_or(QList<std::shared_ptr<JSComic>>());
        for (int i = 0; i < comics.size(); ++i)
            if (comics.at(i)->comicId() == id)
                return i;
        return -1;
    };
    ASSERT_TRUE(app.waitUntil([&] { return rowOf(kCloudComic) >= 0; }));
    app.settle(600);
    // The row count and the favourite count are read only after the cloud row has appeared, as the
    // baselines for the "minus one" checks.
    const qsizetype rows = list->comics()->size();
    // A missing favorite_count reads as 0 both here and in the check after the removal.
    const qint64 favourites = Settings::getUserProfile()->favorite_count.value_or(0);

    ASSERT_TRUE(unfavouriteRow(app, list->tableView(), rowOf(kCloudComic)))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("favorite_remove_cloud"), 1));
    app.settle(600);
    // An empty toast is expected: the removal shows no message.
    EXPECT_EQ(app.toast(), QString());
    EXPECT_EQ(rowOf(kCloudComic), -1);
    EXPECT_EQ(list->comics()->size(), rows - 1);
    EXPECT_FALSE(cloudMarked());
    EXPECT_EQ(Settings::getUserProfile()->favorite_count.value_or(0), favourites - 1);

    // Opened again: the list the server sends has no cloud row any more.
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    // The wait makes sure the list has left the screen before the Me tab is tapped again.
    ASSERT_TRUE(app.waitUntil([&] { return app.visibleScreen() != list.data(); }));
    app.settle(600);
    // openFavourites opens a new list; the QPointer now tracks that one.
    list = openFavourites(app);
    ASSERT_TRUE(list) << app.lastFailure().toStdString();
    // Waits for the reopened list to load before comparing sizes, so an empty first state does not
    // pass as "no cloud row".
    ASSERT_TRUE(app.waitUntil([&] { return list->comics().has_value(); }));
    EXPECT_EQ(list->comics()->size(), rows - 1);
    EXPECT_EQ(rowOf(kCloudComic), -1);
}

} // namespace
