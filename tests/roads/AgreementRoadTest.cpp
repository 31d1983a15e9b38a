// Roads across screens that show the same thing: what one screen says of a comic or a user (follow
// state, counts, works) another screen says too, and both say what the server holds.
#include "RoadPlaces.h"

#include "core/Localization.h"
#include "foundation/Settings.h"
#include "profile/FavouriteViewController.h"
#include "reader/H5ToolBarView.h"
#include "reader/H5ViewController.h"
#include "social/SomeoneViewController.h"
#include "social/UserWorksTableViewController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/UiDriver.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXBadgeBarButtonItem.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXLeftImageViewCell.h"
#include "uikit/KXPlainButton.h"
#include "uikit/SettingController.h"
#include "works/KXMyViewController.h"
#include "works/KXWorksCells.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Counts the server's "comics" rows whose author_id is this user and whose state is 1; a comic
// with any other state is left out of the works numbers compared below.
qint64 publishedComicsOf(qint64 userId) {
    return RoadApp::server()
        .state()
        .find(QStringLiteral("comics"),
              [userId](const QJsonObject& r) {
                  return r.value("author_id").toInteger() == userId && r.value("state").toInteger() == 1;
              })
        .size();
}

// Counts the server's "follows" rows whose following_id is this user, so each row is one follower
// and a repeated row is counted twice.
qint64 followersOf(qint64 userId) {
    return RoadApp::server()
        .state()
        .find(QStringLiteral("follows"),
              [userId](const QJsonObject& r) { return r.value("following_id").toInteger() == userId; })
        .size();
}

// The whole numbers a line shows, in order ("product :2    flowers :3" gives 2, 3).
QList<qint64> numbersIn(const QString& text) {
    // A string with no digits gives an empty list; a sign or a decimal point only splits the
    // digits, so "-3" gives 3 and "1.5" gives 1, 5.
    QList<qint64> numbers;
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    for (auto it = digits.globalMatch(text); it.hasNext();)
        numbers.append(it.next().captured().toLongLong());
    return numbers;
}

// The user rows of the search's Users segment, by nickname.
QHash<QString, QString> userLines(RoadApp& app) {
    // Only rows on screen are read, and a second row with the same nickname replaces the first.
    QHash<QString, QString> lines;
    for (KXLeftImageViewCell* row : app.onScreen<KXLeftImageViewCell>())
        lines.insert(row->titleLabel()->text(), row->subtitleLabel()->text());
    return lines;
}

// The demo user follows the author of the row followingRow finds, and both the reader's menu and
// the author's page must say so with the localized "Unfollow".
TEST(AgreementRoad, TheReaderAndTheAuthorsPageAgreeOnFollowing) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    // Filled in by followingRow with the comic of the row it returns.
    qint64 comicId = 0;
    // A QPointer, so it becomes null if the list drops the cell; the row is looked up again after
    // the reader closes.
    QPointer<KXNewComicCell> row = RoadPlaces::followingRow(app, &comicId);
    ASSERT_TRUE(row) << app.lastFailure().toStdString();
    const qint64 author =
        RoadPlaces::stateRow(QStringLiteral("comics"), comicId).value("author_id").toInteger();
    // Only proves the author has some follower, which the demo user's follow should make true.
    ASSERT_EQ(followersOf(author) > 0, true);
    const QString unfollow = KXLocalizedString("Unfollow");

    // The reader's menu offers to unfollow the author the user follows.
    ASSERT_TRUE(app.tap(row->titleImageView())) << app.lastFailure().toStdString();
    QPointer<H5ViewController> reader = app.waitForReader(comicId);
    ASSERT_TRUE(reader) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), QStringLiteral("readerMenu"))))
        << app.lastFailure().toStdString();
    auto* follow = qobject_cast<Button*>(RoadPlaces::waitForNamed(app, QStringLiteral("menuFollow")));
    ASSERT_TRUE(follow) << app.screenshot(QStringLiteral("agree-reader-menu")).toStdString();
    // Compared as std::string so a failing check prints both titles.
    EXPECT_EQ(follow->currentTitle().toStdString(), unfollow.toStdString());

    // So does the author's page, from the row's avatar: the menu closed by a tap beside it, then back.
    app.tapPoint(QPoint(app.window()->width() / 2, 120));
    // Lets the menu finish closing before the back button is looked up.
    app.settle();
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), QStringLiteral("readerBack"))))
        << app.lastFailure().toStdString()
        << app.screenshot(QStringLiteral("agree-reader-back")).toStdString();
    app.settle();
    // Back from the reader the list may rebuild its cells, so row is set again to the first cell
    // on screen and its author button is tapped.
    ASSERT_TRUE(app.waitUntil([&] {
        const auto cells = app.onScreen<KXNewComicCell>();
        return !cells.isEmpty() && (row = cells.first()) != nullptr;
    }));
    ASSERT_TRUE(app.tap(row->authorBtn())) << app.lastFailure().toStdString();
    auto* page = app.waitForScreen<SomeoneViewController>();
    ASSERT_TRUE(page);
    // The button's title is only read once the page holds the user's info, and after a settle so
    // it is no longer the title it had before loading.
    ASSERT_TRUE(app.waitUntil([&] { return page->userInfo() != nullptr; }));
    app.settle();
    EXPECT_EQ(page->followBtn()->text().toStdString(), unfollow.toStdString());
}

// The likes and comments a topic card shows must equal the server's row for that comic and the
// counts the reader shows.
TEST(AgreementRoad, ATopicCardAndTheReaderShowTheSameCounts) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    KXBrowseViewCell* card = RoadPlaces::topicComicCard(app);
    ASSERT_TRUE(card) << app.lastFailure().toStdString();
    const qint64 comicId = card->comic()->comicId();
    // Button titles are read as text; toLongLong of a title that is not plain digits gives 0,
    // which then fails against a nonzero count.
    const QString cardLikes = card->footerView()->favorButton()->currentTitle();
    const QString cardComments = card->footerView()->commentButton()->currentTitle();
    const QJsonObject held = RoadPlaces::stateRow(QStringLiteral("comics"), comicId);
    EXPECT_EQ(cardLikes.toLongLong(), held.value("likes").toInteger());
    EXPECT_EQ(cardComments.toLongLong(), held.value("comments").toInteger());

    ASSERT_TRUE(app.tap(card->bodyView()->coverImageView())) << app.lastFailure().toStdString();
    H5ViewController* reader = app.waitForReader(comicId);
    ASSERT_TRUE(reader) << app.lastFailure().toStdString();
    // The first H5ToolBarView under the window is taken as the reader's bar.
    auto* bar = app.window()->findChild<H5ToolBarView*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->likeButton()->currentTitle().toStdString(), cardLikes.toStdString());
    // A reader with no comment count gives -1, which no card count can match.
    EXPECT_EQ(reader->data()->comments.value_or(-1), cardComments.toLongLong());
}

// User 1002 must show the same line in the recommended list and in a search, that line must give
// their works and followers, and a follower's works count must match the list on that follower's
// page.
TEST(AgreementRoad, UserListsCountWorksAndFollowersAsTheUsersPagesShowThem) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("searchButton"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("segmentUsers"))))
        << app.lastFailure().toStdString();
    // The recommended users, before any search, and the users a search finds.
    const QString momo = RoadPlaces::asRead(RoadPlaces::stateRow("users", 1002).value("nickname").toString());
    const qint64 momoId = 1002;
    ASSERT_TRUE(app.waitUntil([&] { return userLines(app).contains(momo); }))
        << app.screenshot(QStringLiteral("agree-recommended")).toStdString();
    const QString recommended = userLines(app).value(momo);
    // Exactly two numbers, works first: with two comics in state 1 and three follows rows, the
    // line must give {2, 3}.
    EXPECT_EQ(numbersIn(recommended), (QList<qint64>{publishedComicsOf(momoId), followersOf(momoId)}))
        << recommended.toStdString();
    auto* bar = app.window()->findChild<SearchBar*>();
    // The && chain stops at the first step that fails, so no text is typed unless the field was
    // tapped.
    ASSERT_TRUE(bar && app.tap(bar->textField()) && app.type(QStringLiteral("Momo")) && app.pressReturn());
    // Waits for the "comic_search_new" reply so the rows read next are the search's and not the
    // recommended ones.
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("comic_search_new")));
    ASSERT_TRUE(app.waitUntil([&] { return userLines(app).size() == 1; }));
    // The search's row for Momo must read exactly as the recommended row did.
    EXPECT_EQ(userLines(app).value(momo).toStdString(), recommended.toStdString());

    // Momo's followers: each row's works count is what that user's page lists.
    KXLeftImageViewCell* found = app.onScreen<KXLeftImageViewCell>().value(0);
    ASSERT_TRUE(found && app.tap(found)) << app.lastFailure().toStdString();
    auto* page = app.waitForScreen<SomeoneViewController>();
    // The button is only read once enabled, after the page has loaded its counts.
    ASSERT_TRUE(page && app.waitUntil([&] { return page->followNumButton()->isEnabled(); }));
    // The page's follower button carries one number, the same count as the list line's second
    // number.
    EXPECT_EQ(numbersIn(page->followNumButton()->text()), (QList<qint64>{followersOf(momoId)}));
    ASSERT_TRUE(app.tap(page->followNumButton())) << app.lastFailure().toStdString();
    // User 1003 is expected among Momo's followers.
    const QString akashi =
        RoadPlaces::asRead(RoadPlaces::stateRow("users", 1003).value("nickname").toString());
    KXLeftImageViewCell* follower = nullptr;
    // The loop keeps the cell whose title is the nickname; the assignment inside return is true
    // for any non-null cell.
    ASSERT_TRUE(app.waitUntil([&] {
        for (KXLeftImageViewCell* r : app.onScreen<KXLeftImageViewCell>())
            if (r->titleLabel()->text() == akashi)
                return (follower = r) != nullptr;
        return false;
    })) << app.screenshot(QStringLiteral("agree-followers")).toStdString();
    // A follower row carries one number, the works count, which the next check compares with the
    // server.
    const QList<qint64> said = numbersIn(follower->subtitleLabel()->text());
    EXPECT_EQ(said, (QList<qint64>{publishedComicsOf(1003)}))
        << follower->subtitleLabel()->text().toStdString();
    ASSERT_TRUE(app.tap(follower)) << app.lastFailure().toStdString();
    auto* theirs = app.waitForScreen<SomeoneViewController>();
    // A second SomeoneViewController, for the follower, must have opened over Momo's page.
    ASSERT_TRUE(theirs && theirs != page);
    // The works list as it loaded (its rows reach below the screen).
    qint64 listed = -1;
    // The wait's result is not asserted: listed keeps the last size seen, or -1 if the works never
    // loaded, and the EXPECT below reports it.
    app.waitUntil([&] {
        UserWorksTableViewController* works = theirs->worksTableViewController();
        // said.value(0, -1) gives -1 when the follower row had no number, so the wait can only end
        // early on a list that never loaded.
        return works && works->comics() && (listed = works->comics()->size()) == said.value(0, -1);
    });
    EXPECT_EQ(listed, said.value(0, -1)) << app.screenshot(QStringLiteral("agree-works")).toStdString();
}

} // namespace

namespace {

// The Me tab's level name must be the server's level_name and sit on the same line as the level
// pill.
TEST(AgreementRoad, TheMeTabShowsTheLevelTitleWithTheLevelAsUserPagesDo) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Me"))) << app.lastFailure().toStdString();
    KXMyLevelCollectionCell* header = nullptr;
    // Waits for the first level cell whose name label has text.
    ASSERT_TRUE(app.waitUntil([&] {
        const auto cells = app.onScreen<KXMyLevelCollectionCell>();
        return !cells.isEmpty() && (header = cells.first()) != nullptr &&
               !header->levelNameLabel()->text().isEmpty();
    })) << app.screenshot(QStringLiteral("agree-me")).toStdString();
    const QJsonObject me = RoadPlaces::stateRow(QStringLiteral("users"), RoadApp::kDemoUser);
    EXPECT_EQ(header->levelNameLabel()->text().toStdString(),
              RoadPlaces::asRead(me.value("level_name").toString()).toStdString());
    // The level's title follows its "Lv" pill on one line ("Lv4 Rising Artist", as a user's page reads), so
    // it is not taken for the user's name, which the comics and comments show.
    const QRect pill = header->levelButton()->geometry();
    const QRect title = header->levelNameLabel()->geometry();
    // QRect::right() is the last pixel column, so a title starting exactly at the pill's edge
    // passes.
    EXPECT_GE(title.left(), pill.right()) << app.screenshot(QStringLiteral("agree-me")).toStdString();
    // The centers may differ by up to three pixels.
    EXPECT_NEAR(title.center().y(), pill.center().y(), 3);
}

} // namespace

namespace {

// The rows a table holds of a user: the follows table by who follows, the favourite tables by owner.
qint64 rowsOf(const QString& table, const char* key, qint64 userId) {
    // key is read as Latin-1, so callers pass plain column names such as "user_id".
    return RoadApp::server()
        .state()
        .find(table, [key, userId](
                         const QJsonObject& r) { return r.value(QLatin1String(key)).toInteger() == userId; })
        .size();
}

// What the Me tab's header says: the five counters, the experience line and the message badge.
struct MeNumbers {
    // In the order checked against the server: coins, gems, following, followers, favourites.
    QStringList counters;
    QString exp;
    QString badge;
    // The defaulted comparison takes all three fields, so the badge and the experience line count
    // too.
    bool operator==(const MeNumbers&) const = default;
};

// Lets gtest print a MeNumbers in failure messages.
std::ostream& operator<<(std::ostream& out, const MeNumbers& n) {
    return out << n.counters.join(' ').toStdString() << " | " << n.exp.toStdString() << " | "
               << n.badge.toStdString();
}

MeNumbers meNumbers(RoadApp& app) {
    MeNumbers numbers;
    const auto infos = app.onScreen<KXMyInfoCollectionCell>();
    const auto levels = app.onScreen<KXMyLevelCollectionCell>();
    // Without both cells the result stays empty, which never equals the held counters, so the
    // waits keep polling.
    if (infos.isEmpty() || levels.isEmpty())
        return numbers;
    // kCounters labels are read, index 0 first.
    for (int i = 0; i < KXMyInfoCollectionCell::kCounters; ++i)
        numbers.counters << infos.first()->countLabel(i)->text();
    numbers.exp = levels.first()->expPresentLabel()->text();
    // The badge is read only while KXMyViewController is the visible screen; otherwise it stays
    // empty.
    if (auto* me = qobject_cast<KXMyViewController*>(app.visibleScreen()))
        numbers.badge = me->mailBarButtonItem()->badgeValue();
    return numbers;
}

// The Me tab's counters match the server, the favourites list holds as many rows as its counter,
// and after signing out and in the header reads exactly as before.
TEST(AgreementRoad, TheMeTabCountsWhatTheServerHoldsAlsoAfterSigningOutAndIn) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    const qint64 me = RoadApp::kDemoUser;
    const QJsonObject row = RoadPlaces::stateRow(QStringLiteral("users"), me);
    // The favourites counter is taken as the sum of the plain and cloud favourites owned by the
    // user.
    const qint64 favourites = rowsOf(QStringLiteral("favorites"), "user_id", me) +
                              rowsOf(QStringLiteral("cloud_favorites"), "user_id", me);
    // In the order meNumbers reads the counters, each as decimal text.
    const QStringList held{QString::number(row.value("coins").toInteger()),
                           QString::number(row.value("gems").toInteger()),
                           QString::number(rowsOf(QStringLiteral("follows"), "user_id", me)),
                           QString::number(followersOf(me)), QString::number(favourites)};
    ASSERT_TRUE(app.tapText(QStringLiteral("Me"))) << app.lastFailure().toStdString();
    MeNumbers first;
    // EXPECT, not ASSERT, so the test goes on; first holds the last reading, which later must come
    // back after signing in.
    EXPECT_TRUE(app.waitUntil([&] {
        first = meNumbers(app);
        return first.counters == held && !first.badge.isEmpty();
    })) << first
        << app.screenshot(QStringLiteral("agree-me-counts")).toStdString();
    // The experience line must have text and must not end in " 0/0".
    EXPECT_FALSE(first.exp.isEmpty() || first.exp.endsWith(QStringLiteral(" 0/0"))) << first;

    // The favourites list holds as many rows as the counter says; the cloud comic is dated when it
    // was made, not when the list opened.
    ASSERT_TRUE(app.tap(app.onScreen<KXMyInfoCollectionCell>().value(0)->favoriteBtn()))
        << app.lastFailure().toStdString();
    auto* list = app.waitForScreen<FavouriteViewController>();
    ASSERT_TRUE(list && app.waitUntil([&] { return list->comics().has_value(); }));
    app.settle();
    // Compared with the summed favourites computed above.
    EXPECT_EQ(list->comics()->size(), favourites);
    FixedImageCell* cloud = nullptr;
    // If several cells carry the title, the last one on screen is kept.
    for (FixedImageCell* cell : app.onScreen<FixedImageCell>())
        if (cell->titleLabel()->text() == QStringLiteral("Sea Breeze")) // the cloud comic 6102
            cloud = cell;
    ASSERT_NE(cloud, nullptr) << app.screenshot(QStringLiteral("agree-favourites")).toStdString();
    // The subtitle must be the cloud comic's "created" text exactly as the server holds it.
    EXPECT_EQ(
        cloud->subtitileLabel()->text().toStdString(),
        RoadPlaces::stateRow(QStringLiteral("cloud_comics"), 6102).value("created").toString().toStdString());
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return qobject_cast<KXMyViewController*>(app.visibleScreen()); }));
    app.settle();

    // Out through the settings page, and in again from the Me tab's sign-in button.
    ASSERT_TRUE(app.tapText(KXLocalizedString("Settings"))) << app.lastFailure().toStdString();
    auto* settings = app.waitForScreen<SettingViewController>();
    ASSERT_TRUE(settings);
    // The pauses let the settings page and the confirm dialog finish appearing before their texts
    // are searched.
    app.settle(800);
    ASSERT_TRUE(app.tapText(KXLocalizedString("Logout"))) << app.lastFailure().toStdString();
    app.settle(600);
    ASSERT_TRUE(app.tapText(KXLocalizedString("Sure"))) << app.lastFailure().toStdString();
    // Sign-out is judged by Settings::isLogin, before the Me tab is checked again.
    ASSERT_TRUE(app.waitUntil([] { return !Settings::isLogin(); }));
    ASSERT_TRUE(app.waitUntil([&] { return qobject_cast<KXMyViewController*>(app.visibleScreen()); }));
    app.settle(800);
    // Signed out, the message badge has no value.
    EXPECT_TRUE(meNumbers(app).badge.isEmpty()) << meNumbers(app);
    ASSERT_TRUE(app.tapText(KXLocalizedString("Login"))) << app.lastFailure().toStdString();
    QWidget* phone = RoadPlaces::waitForNamed(app, QStringLiteral("loginPhoneField"));
    // The demo user's phone and password, typed into the login fields in turn.
    ASSERT_TRUE(app.tap(phone) && app.type(QLatin1String(RoadApp::kDemoPhone)))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("loginPasswordField"))) &&
                app.type(QLatin1String(RoadApp::kDemoPassword)))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("loginButton"))))
        << app.lastFailure().toStdString();
    // Signed in again once Settings::isLogin is true; the Me tab must then be visible.
    ASSERT_TRUE(app.waitUntil([] { return Settings::isLogin(); }));
    ASSERT_TRUE(app.waitUntil([&] { return qobject_cast<KXMyViewController*>(app.visibleScreen()); }));
    MeNumbers again;
    // Polls until all three fields equal the first reading, counters, experience line and badge
    // alike.
    EXPECT_TRUE(app.waitUntil([&] { return (again = meNumbers(app)) == first; }))
        << again << " after, " << first << " before"
        << app.screenshot(QStringLiteral("agree-me-again")).toStdString();
}

} // namespace
