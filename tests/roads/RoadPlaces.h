#pragma once
// Places the roads go through, shared by the road files: each goes there as a user does (tabs,
// segments, taps at on-screen points) and hands back what shows there, or null with the reason
// in the app's lastFailure().
#include "RoadApp.h"
#include "testserver/DemoTexts.h"

#include "discovery/KXTopicListController.h"
#include "feeds/KXBrowseViewCell.h"
#include "feeds/KXFollowingCells.h"
#include "feeds/KXSubscriptionController.h"
#include "ui/TableView.h"

#include <QJsonObject>
#include <functional>

namespace RoadPlaces {

// What a road taps and the comic it should open (0: any comic).
struct ComicTarget {
    QPointer<QWidget> widget;
    qint64 comicId = 0;
};

// The first widget on screen with this object name, waited for.
inline QWidget* waitForNamed(RoadApp& app, const QString& objectName, int timeoutMs = 10000) {
    QWidget* found = nullptr;
    app.waitUntil(
        [&] {
            for (QWidget* w : app.onScreen<QWidget>())
                if (w->objectName() == objectName)
                    return (found = w) != nullptr;
            return false;
        },
        timeoutMs);
    return found;
}

// Whether the tab bar's create button (its disc rises above the bar and lets touches through to what
// lies under it) shows over part of the widget.
inline bool createButtonLiesOver(RoadApp& app, const QWidget* widget) {
    const QWidget* disc = app.window()->findChild<QWidget*>(QStringLiteral("centerBG"));
    if (!disc || !disc->isVisible() || !widget || !widget->isVisible())
        return false;
    const QRect discRect(disc->mapTo(app.window(), QPoint(0, 0)), disc->size());
    const QRect widgetRect(widget->mapTo(app.window(), QPoint(0, 0)), widget->size());
    return discRect.intersects(widgetRect);
}

// The cover of the first row of the Square tab's latest feed.
inline ComicTarget squareLatestCover(RoadApp& app) {
    if (!app.tapText(QStringLiteral("Square")) || !app.tapSegment(QStringLiteral("Latest")))
        return {};
    return {waitForNamed(app, QStringLiteral("cover")), 0};
}

// The first new-comic row of the Home tab's Following page and the comic it shows.
inline KXNewComicCell* followingRow(RoadApp& app, qint64* comicId) {
    if (!app.tapSegment(QStringLiteral("Following")))
        return nullptr;
    KXNewComicCell* cell = nullptr;
    if (!app.waitUntil([&] {
            const auto cells = app.onScreen<KXNewComicCell>();
            return !cells.isEmpty() && (cell = cells.first()) != nullptr;
        }))
        return nullptr;
    auto* page = qobject_cast<KXSubscriptionController*>(ViewController::controllerForView(cell));
    const auto row = page ? page->tableView()->indexPathForCell(cell) : std::nullopt;
    if (!row)
        return nullptr;
    *comicId = page->data().value(row->row)->comicId();
    return cell;
}

// The first comic card of a drawing topic's page: Square, its Topic list, the first topic.
inline KXBrowseViewCell* topicComicCard(RoadApp& app) {
    if (!app.tapText(QStringLiteral("Square")) || !app.tapSegment(QStringLiteral("Topic")))
        return nullptr;
    KXDrawTopicTableViewCell* topic = nullptr;
    if (!app.waitUntil([&] {
            const auto cells = app.onScreen<KXDrawTopicTableViewCell>();
            return !cells.isEmpty() && (topic = cells.first()) != nullptr;
        }) ||
        !app.tap(topic->titleLabel()))
        return nullptr;
    // The first card whose cover shows (the card itself reaches below the screen's bottom bar).
    KXBrowseViewCell* card = nullptr;
    app.waitUntil([&] {
        for (KXBrowseViewCell* c : app.window()->findChildren<KXBrowseViewCell*>())
            if (c->comic() && app.isOnScreen(c->bodyView()->coverImageView()))
                return (card = c) != nullptr;
        return false;
    });
    return card;
}

// A text of the server's state as the road's user reads it: the roads run on an English device, whose
// content locale asks the server for the demo texts in English.
inline QString asRead(const QString& stored) {
    return RoadApp::server().demoTexts().english(stored);
}

// The comic of the server's state with this title (a row shows its comic's title), 0 when none.
inline qint64 comicTitled(const QString& title) {
    const auto found =
        RoadApp::server().state().findFirst(QStringLiteral("comics"), [&title](const QJsonObject& r) {
            return asRead(r.value("title").toString()) == title;
        });
    return found ? found->value("id").toInteger() : 0;
}

// A row of the server's state, empty when there is none.
inline QJsonObject stateRow(const QString& table, qint64 id) {
    return RoadApp::server().state().row(table, id).value_or(QJsonObject());
}

// A user's coins as the server holds them.
inline qint64 coinsOf(qint64 userId) {
    return stateRow(QStringLiteral("users"), userId).value("coins").toInteger();
}

} // namespace RoadPlaces
