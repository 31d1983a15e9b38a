#pragma once
// What the screen gallery hands a screen before it shows: the value a typical route gives each
// receiver of uikit/KXScreenHandoff.h the screen takes, from the demo data the test server serves
// (comic 5001, user 1002, series 9003, the first news item, topic and cloud comic of its state).
// Where a screen has several routes with different receivers, the typical one is taken: the editor
// starts a new comic, the news page shows a news item by id, the cloud-comic page a cloud comic, the
// owner's series screens the demo user's own series (in the store, as the Me tab's series list puts
// it there). Screens their routes make and fill themselves (the series track, a topic's feed, the
// ranking among followed users) get what those routes set; a position's screens get its title.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class TestServer;
class ViewController;

struct GalleryValues {
    qint64 comicId = 5001;
    qint64 cloudComicId = 0;
    qint64 userId = 1002;
    qint64 seriesId = 9003;
    qint64 ownSeriesId = 9001; // the demo user's
    QJsonObject ownSeries;
    qint64 newsId = 0;
    QJsonObject news;
    qint64 topicId = 0;
    QJsonObject topic;
    QString webPage;
    // The demo's home positions as the Featured page gets them (their names and banners).
    QJsonArray positions;
    // The demo user's comic 5001 as the comic ranking lists it (with its points), and its place there.
    QJsonObject rankedComic;
    qint64 rankedComicPlace = 0;
    // The mall good the order form is opened with (as the item detail hands it over), and its buyer.
    qint64 mallItemId = 402;
    QJsonObject mallItem;
    qint64 buyerId = 1001;

    // The values of the server's demo state (the first row of news, topics and cloud comics, the
    // demo user's series) and of its fixtures (positions, the ranking).
    static GalleryValues fromServer(const TestServer& server);
};

namespace GalleryHandoffs {

// Hands the screen (registered as `identifier`) its values; what it handed, one text per receiver
// (e.g. "comic id and mode: 5001 published"), for the gallery's index.
QStringList handOff(ViewController* screen, const QString& identifier, const GalleryValues& values);

} // namespace GalleryHandoffs
