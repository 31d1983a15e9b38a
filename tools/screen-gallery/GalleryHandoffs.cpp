/*
 * Gathers sample values from a test server's state and fixtures, then hands them to a screen
 * before it is shown. GalleryValues::fromServer reads first rows, a featured-positions fixture and
 * a ranking place once, and translates them for an English content locale. handOff checks the
 * screen against each receiver interface or controller class in turn and calls its setters with
 * those values. A screen may match several checks, and every match applies in written order, so a
 * later setter can override an earlier one. The returned list holds one "value: text" note per
 * value handed.
 */
#include "GalleryHandoffs.h"

#include "core/Localization.h"
#include "discovery/KXFollowingRankController.h"
#include "discovery/KXTopicDetailViewController.h"
#include "feeds/BrowseTableViewController.h"
#include "foundation/Settings.h"
#include "mall/KXMallClassifyController.h"
#include "profile/ModifyInfoViewController.h"
#include "series/KXComicPathController.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSDrawTopic.h"
#include "store/JSMItem.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "testserver/DemoTexts.h"
#include "testserver/TestServer.h"
#include "testserver/handlers/ComicRows.h"
#include "uikit/KXMallHandoff.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/SettingController.h"

#include <QVariantMap>

namespace {

// Returns the "id" of the table's first row and, when row is given, copies that row out. An empty
// table gives 0 and leaves *row untouched.
qint64 firstId(const TestServer& server, const QString& table, QJsonObject* row = nullptr) {
    const QList<QJsonObject> rows = server.state().rows(table);
    if (rows.isEmpty())
        return 0;
    if (row)
        *row = rows.first();
    return rows.first().value(QStringLiteral("id")).toInteger();
}

// The home positions the lists of one position show: 1 the editors' picks (hot comics), 2 the series
// and the activities.
QString positionFor(const QString& identifier) {
    // The serial-comic list and the topic-activity list get "2". Every other identifier gets "1",
    // including ones that are not position lists.
    return identifier == KXScreenIds::kSerialComicCController ||
                   identifier == KXScreenIds::kTopicActivityViewController
               ? QStringLiteral("2")
               : QStringLiteral("1");
}

QJsonObject positionRow(const GalleryValues& values, const QString& id) {
    // Ids are compared as decimal text because positionFor yields strings. With no match an empty
    // object comes back, so the name and banner read as empty strings.
    for (const QJsonValue& position : values.positions)
        if (QString::number(position.toObject().value(QStringLiteral("id")).toInteger()) == id)
            return position.toObject();
    return {};
}

} // namespace

GalleryValues GalleryValues::fromServer(const TestServer& server) {
    GalleryValues values;
    values.newsId = firstId(server, QStringLiteral("news"), &values.news);
    values.topicId = firstId(server, QStringLiteral("topics"), &values.topic);
    values.cloudComicId = firstId(server, QStringLiteral("cloud_comics"));
    values.webPage = server.shareBase() + QStringLiteral("shareApp.html");
    // ownSeriesId, mallItemId and comicId are not assigned in this function. A missing row becomes
    // an empty object, which handOff checks before using the mall rows and the ranked comic.
    values.ownSeries =
        server.state().row(QStringLiteral("series"), values.ownSeriesId).value_or(QJsonObject());
    // The first mall good of item type 1 is taken. The left_time of 3600 goes into this copy only,
    // not into the server's row.
    const QList<QJsonObject> goods = server.state().find(QStringLiteral("mall"), [](const QJsonObject& good) {
        return good.value(QStringLiteral("item_type")).toInteger() == 1;
    });
    if (!goods.isEmpty()) {
        values.mallGood = goods.first();
        values.mallGood.insert(QStringLiteral("left_time"), 3600);
    }
    values.mallItem = server.state().row(QStringLiteral("mall"), values.mallItemId).value_or(QJsonObject());
    // Positions stay empty when the fixture reply is absent.
    if (const auto featured = server.fixtureReply(QStringLiteral("Comic"), QStringLiteral("comic_index_new")))
        values.positions = featured->value(QStringLiteral("data")).toArray();
    // The ranking values are filled only when the comic exists. Otherwise rankedComic stays empty
    // and the ranking hand-off is skipped.
    if (const auto comic = server.state().row(HandlerSupport::kComics, values.comicId)) {
        const QString sort = QStringLiteral("rating");
        // Seen by its author, the demo user.
        values.rankedComic = ComicRows::rankedComicReply(
            server.state(), *comic, sort, comic->value(QStringLiteral("author_id")).toInteger());
        const qint64 points = HandlerSupport::comicScore(*comic, sort);
        // The place is one plus the number of state-1 comics scoring strictly higher, so ties
        // share the better place. Other scores 9, 7, 7 against this comic's 7 give 1 + 1 = 2.
        values.rankedComicPlace =
            1 + server.state()
                    .find(HandlerSupport::kComics,
                          [&](const QJsonObject& other) {
                              return other.value(QStringLiteral("state")).toInteger() == 1 &&
                                     HandlerSupport::comicScore(other, sort) > points;
                          })
                    .size();
    }
    // What a screen is handed came from replies before it: for an English reader, in English.
    if (DemoTexts::isEnglish(Settings::getContentLocale().toUtf8())) {
        // Translation runs after every row is gathered, so the inserted left_time and the ranked
        // comic reply go through it as well.
        const DemoTexts& texts = server.demoTexts();
        for (QJsonObject* row : {&values.news, &values.topic, &values.ownSeries, &values.mallGood,
                                 &values.mallItem, &values.rankedComic})
            *row = texts.english(*row).toObject();
        values.positions = texts.english(values.positions).toArray();
    }
    return values;
}

namespace GalleryHandoffs {

QStringList handOff(ViewController* screen, const QString& identifier, const GalleryValues& values) {
    QStringList handed;
    // value is either a receiver's kValue name or a plain label.
    const auto note = [&handed](const char* value, const QString& text) {
        handed << QStringLiteral("%1: %2").arg(QLatin1String(value), text);
    };
    // The editor: a new comic, as the Create button's road opens it.
    if (auto* editor = dynamic_cast<KXCreateDirectlyReceiver*>(screen)) {
        // Returning here means an editor screen gets no other hand-off, even if it also implements
        // other receivers.
        editor->setCreateDirectly(true);
        note(KXCreateDirectlyReceiver::kValue, QStringLiteral("true"));
        return handed;
    }
    if (auto* reader = dynamic_cast<KXComicReceiver*>(screen)) {
        // The cloud screen reads the cloud comic; every other reader screen gets comicId. Both are
        // opened in published mode.
        const qint64 id =
            identifier == KXScreenIds::kNetCloudViewController ? values.cloudComicId : values.comicId;
        reader->onJSComicIDUpdated(id);
        reader->onJSComicModeUpdated(QStringLiteral("published"));
        note(KXComicReceiver::kValue, QStringLiteral("%1 published").arg(id));
    }
    // These three branches exclude one another: a news receiver never gets the news content or the
    // web page.
    if (auto* news = dynamic_cast<KXNewsReceiver*>(screen)) {
        news->setNews_id(values.newsId);
        note(KXNewsReceiver::kValue, QString::number(values.newsId));
    } else if (auto* content = dynamic_cast<KXNewsContentReceiver*>(screen)) {
        content->setContent(values.news.toVariantMap());
        note(KXNewsContentReceiver::kValue, QString::number(values.newsId));
    } else if (auto* page = dynamic_cast<KXWebPageReceiver*>(screen)) {
        page->setUrlString(values.webPage);
        note(KXWebPageReceiver::kValue, values.webPage);
    }
    if (auto* topic = dynamic_cast<KXTopicReceiver*>(screen)) {
        topic->initWithTopicId(values.topicId);
        note(KXTopicReceiver::kValue, QString::number(values.topicId));
    }
    if (auto* topic = dynamic_cast<KXDrawTopicReceiver*>(screen)) {
        topic->setTopic(JSDrawTopic::fromJson(values.topic));
        note(KXDrawTopicReceiver::kValue, QString::number(values.topicId));
    }
    if (auto* series = dynamic_cast<KXComicGroupReceiver*>(screen)) {
        // Both owner screens show ownSeriesId; any other series screen shows seriesId.
        const bool owner = identifier == KXScreenIds::kMyGroupViewController ||
                           identifier == KXScreenIds::kComicGroupEditViewController;
        const qint64 id = owner ? values.ownSeriesId : values.seriesId;
        // The owner's pages show a series the store holds, as the Me tab's series list leaves it.
        if (owner)
            KXGroup::updateWithGroups({JSComicGroup::fromJson(values.ownSeries)},
                                      KXCoreDataController::mainContext());
        // Called after the owner's series has been stored, so the screen can look it up in the
        // main context.
        series->initWithGroupId(id);
        note(KXComicGroupReceiver::kValue, QString::number(id));
    }
    if (auto* track = qobject_cast<KXComicPathController*>(screen)) {
        track->setGroupId(JSComicGroup::fromJson(values.ownSeries));
        note("series track", QString::number(values.ownSeriesId));
    }
    // The settings screen as the Me tab's Settings button opens it (the main page), or a sub-page
    // shot under its class name.
    if (auto* settings = qobject_cast<SettingViewController*>(screen); settings && !settings->controller()) {
        // Only a settings screen with no controller yet gets one. An identifier that is a sub-page
        // class name builds that page; any other builds the main page. When makePage returns null,
        // nothing is set or noted.
        const bool sub = SettingController::pageClassNames().contains(identifier);
        if (SettingController* page =
                SettingController::makePage(sub ? identifier : QStringLiteral("SettingController"))) {
            page->initWithViewController(settings);
            settings->setController(page);
            note("settings page", sub ? identifier : QStringLiteral("the main page"));
        }
    }
    // The text and QR-code page as the settings and the older Me page open it: the QR code.
    if (auto* modify = qobject_cast<ModifyInfoViewController*>(screen)) {
        // The type set is the localized string, while the note keeps the untranslated key.
        modify->setType(KXLocalizedString("QRCode"));
        note("type", QStringLiteral("QRCode"));
    }
    if (auto* feed = qobject_cast<BrowseTableViewController*>(screen)) {
        feed->setTopicString(QStringLiteral("hot"));
        feed->setTopicId(values.topicId);
        note("topic feed", QStringLiteral("hot of %1").arg(values.topicId));
    }
    if (auto* messages = dynamic_cast<KXMessageTypeReceiver*>(screen)) {
        messages->setMessageType(1);
        note(KXMessageTypeReceiver::kValue, QStringLiteral("1"));
    }
    if (auto* shop = dynamic_cast<KXClothesShopReceiver*>(screen)) {
        shop->setIsNeedChangeClothesButton(true);
        shop->setSPDIYBeautyShopSex(0);
        note(KXClothesShopReceiver::kValue, QStringLiteral("change-clothes button, sex 0"));
    }
    if (auto* user = dynamic_cast<KXUserReceiver*>(screen)) {
        user->setUserId(values.userId);
        note(KXUserReceiver::kValue, QString::number(values.userId));
    }
    if (auto* binding = dynamic_cast<KXBindTypeReceiver*>(screen)) {
        binding->setBindType(QStringLiteral("kSNSPlatformName_Phone"));
        note(KXBindTypeReceiver::kValue, QStringLiteral("kSNSPlatformName_Phone"));
    }
    if (auto* position = dynamic_cast<KXPositionReceiver*>(screen)) {
        // The category id and the note both use positionFor. The title comes from the matching
        // featured row, and the serial list keeps its own title.
        position->setCategoryID(positionFor(identifier));
        // The series list's position is the one the state's series carry, no Featured section.
        if (identifier != KXScreenIds::kSerialComicCController)
            screen->setTitle(
                positionRow(values, positionFor(identifier)).value(QStringLiteral("name")).toString());
        note(KXPositionReceiver::kValue, positionFor(identifier));
    }
    if (auto* special = dynamic_cast<KXPositionBannerReceiver*>(screen)) {
        const QString banner =
            positionRow(values, positionFor(identifier)).value(QStringLiteral("banner")).toString();
        // An empty banner is passed as is when no featured row matches.
        special->setBanner(banner);
        note(KXPositionBannerReceiver::kValue, banner);
    }
    // The ranking among followed users as the comic ranking opens it from the user's own row.
    if (auto* ranking = qobject_cast<KXFollowingRankController*>(screen);
        ranking && !values.rankedComic.isEmpty()) {
        // The place is the one counted in fromServer; the 100 is passed unchanged.
        ranking->setComicRanking(QStringLiteral("rating"), JSComic::fromJson(values.rankedComic),
                                 values.rankedComicPlace, 100);
        note("ranking among followed users",
             QStringLiteral("comic %1, place %2").arg(values.comicId).arg(values.rankedComicPlace));
    }
    if (auto* follows = dynamic_cast<KXFollowListReceiver*>(screen)) {
        follows->setType(1);
        follows->setUserID(values.userId);
        note(KXFollowListReceiver::kValue, QStringLiteral("followers of %1").arg(values.userId));
    }
    // The mall's pages as the home opens them: a good of the limited exchange for the signed-in demo user,
    // with an hour left; the limited exchange's own page.
    if (auto* good = dynamic_cast<KXMallItemReceiver*>(screen); good && !values.mallGood.isEmpty()) {
        // Skipped when no item-type-1 good was found. The 3600 matches the left_time put into the
        // good.
        good->setMallItem({JSMItem::fromJson(values.mallGood), 0, 1001, 3600});
        note(KXMallItemReceiver::kValue,
             QString::number(values.mallGood.value(QStringLiteral("item_id")).toInteger()));
    }
    if (auto* type = qobject_cast<KXMallClassifyController*>(screen)) {
        type->setTypeId(QStringLiteral("1"));
        // Fixed sample values: type "1", 320 coins and an hour left.
        type->setMyCoins(320);
        type->setType(0);
        type->setLeftTime(3600);
        note("mall type", QStringLiteral("1, an hour left"));
    }
    if (auto* order = dynamic_cast<KXMallOrderReceiver*>(screen); order && !values.mallItem.isEmpty()) {
        order->setItemModel(JSMItem::fromJson(values.mallItem));
        // The buyer is the signed-in user, not the other user the user receivers show.
        if (auto* user = dynamic_cast<KXUserReceiver*>(screen))
            user->setUserId(values.buyerId);
        note(KXMallOrderReceiver::kValue,
             QStringLiteral("good %1 for user %2").arg(values.mallItemId).arg(values.buyerId));
    }
    if (auto* search = dynamic_cast<KXSearchListTypeReceiver*>(screen)) {
        search->setListType(QStringLiteral("user"));
        note(KXSearchListTypeReceiver::kValue, QStringLiteral("user"));
    }
    // Empty when the screen matched no receiver or class.
    return handed;
}

} // namespace GalleryHandoffs
