// Roads across a restart: the app and the test server stop and start again on the same home, as two
// runs of `scripts/run` with one TESSEL_HOME do.
#include "RoadApp.h"

#include "feeds/KXBrowseViewCell.h"
#include "foundation/Settings.h"
#include "store/JSComic.h"
#include "ui/Button.h"
#include "works/KXMyViewController.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The rows of the Square's latest feed on screen, once there are some.
QList<KXBrowseViewCell*> latestRows(RoadApp& app) {
    QList<KXBrowseViewCell*> rows;
    app.waitUntil([&] {
        rows.clear();
        for (KXBrowseViewCell* cell : app.onScreen<KXBrowseViewCell>()) {
            if (cell->comic() && app.isOnScreen(cell->footerView()->favorButton()))
                rows << cell;
        }
        return !rows.isEmpty();
    });
    return rows;
}

QList<KXBrowseViewCell*> openSquareLatest(RoadApp& app) {
    if (!app.tapText(QStringLiteral("Square")) || !app.tapSegment(QStringLiteral("Latest")))
        return {};
    app.settle(1000);
    return latestRows(app);
}

// The last reply of an action as the app got it: its envelope's status and message.
QString lastReplyOf(const QString& controller, const QString& action) {
    const auto request = RoadApp::server().lastRequest(controller, action);
    if (!request)
        return QStringLiteral("(not asked)");
    const QJsonObject envelope = QJsonDocument::fromJson(request->replyBody).object();
    const QJsonValue message = envelope.value(QStringLiteral("message"));
    return envelope.value(QStringLiteral("status")).toString() + QLatin1Char(' ') +
           (message.isObject() ? message.toObject().value(QStringLiteral("message")).toString()
                               : message.toString());
}

bool likedOnServer(qint64 comicId) {
    return !RoadApp::server()
                .state()
                .find(QStringLiteral("likes"),
                      [comicId](const QJsonObject& row) {
                          return row.value(QStringLiteral("user_id")).toInteger() == RoadApp::kDemoUser &&
                                 row.value(QStringLiteral("comic_id")).toInteger() == comicId;
                      })
                .isEmpty();
}

TEST(RestartRoad, TheUserStaysSignedInAndTheirLikesStayAfterTheServerRestartsFromItsFolder) {
    QTemporaryDir kept;
    ASSERT_TRUE(RoadApp::keepServerIn(kept.path()));
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();

    // A like from the Square's latest feed.
    QList<KXBrowseViewCell*> rows = openSquareLatest(app);
    ASSERT_GE(rows.size(), 1) << app.lastFailure().toStdString()
                              << app.screenshot(QStringLiteral("restart-square")).toStdString();
    const qint64 first = rows.first()->comic()->comicId();
    ASSERT_FALSE(likedOnServer(first));
    ASSERT_TRUE(app.tap(rows.first()->footerView()->favorButton())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("like")));
    ASSERT_TRUE(likedOnServer(first)) << lastReplyOf("Comic", "like").toStdString();

    // Both stop; the server starts again from its folder and the app on the same home.
    app.quit();
    ASSERT_TRUE(RoadApp::restartServer());
    ASSERT_TRUE(app.relaunch()) << app.lastFailure().toStdString();
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserId(), RoadApp::kDemoUser);

    // The feed shows the like that was given, and a new like is taken.
    rows = openSquareLatest(app);
    ASSERT_GE(rows.size(), 1) << app.screenshot(QStringLiteral("restart-square-again")).toStdString();
    ASSERT_EQ(rows.first()->comic()->comicId(), first);
    EXPECT_EQ(rows.first()->comic()->has_like.value_or(0), 1) << "the like given before the restart";
    KXBrowseViewCell* another = nullptr;
    for (int scrolls = 0; !another && scrolls < 4; ++scrolls) {
        app.dragPoints(QPoint(187, 500), QPoint(187, 200));
        app.settle();
        for (KXBrowseViewCell* row : latestRows(app)) {
            if (!another && row->comic()->comicId() != first && row->comic()->has_like.value_or(0) == 0)
                another = row;
        }
    }
    ASSERT_NE(another, nullptr) << app.screenshot(QStringLiteral("restart-no-other-row")).toStdString();
    const qint64 second = another->comic()->comicId();
    ASSERT_TRUE(app.tap(another->footerView()->favorButton())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("like")));
    EXPECT_TRUE(likedOnServer(second)) << lastReplyOf("Comic", "like").toStdString();
    EXPECT_TRUE(likedOnServer(first));

    // The Me tab lists the user's works: the server still knows the session.
    ASSERT_TRUE(app.tapText(QStringLiteral("Me"))) << app.lastFailure().toStdString();
    auto* me = app.waitForScreen<KXMyViewController>();
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("my_comics")));
    EXPECT_TRUE(lastReplyOf("Comic", "my_comics").startsWith("ok"))
        << lastReplyOf("Comic", "my_comics").toStdString();
    EXPECT_TRUE(app.waitUntil([&] {
        return me->comics() && !me->comics()->isEmpty() && !me->collectionView()->visibleCells().isEmpty();
    })) << app.screenshot(QStringLiteral("restart-me")).toStdString();
}

} // namespace
