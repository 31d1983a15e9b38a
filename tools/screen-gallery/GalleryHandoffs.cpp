#include "GalleryHandoffs.h"

#include "discovery/KXTopicDetailViewController.h"
#include "feeds/BrowseTableViewController.h"
#include "series/KXComicPathController.h"
#include "store/JSComicGroup.h"
#include "store/JSDrawTopic.h"
#include "testserver/TestServer.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"

#include <QVariantMap>

namespace {

qint64 firstId(const TestServer& server, const QString& table, QJsonObject* row = nullptr) {
    const QList<QJsonObject> rows = server.state().rows(table);
    if (rows.isEmpty())
        return 0;
    if (row)
        *row = rows.first();
    return rows.first().value(QStringLiteral("id")).toInteger();
}

// The home positions the lists of one position show: 1 the editors' picks, 2 the series.
QString positionFor(const QString& identifier) {
    return identifier == KXScreenIds::kSerialComicCController ? QStringLiteral("2") : QStringLiteral("1");
}

} // namespace

GalleryValues GalleryValues::fromServer(const TestServer& server) {
    GalleryValues values;
    values.newsId = firstId(server, QStringLiteral("news"), &values.news);
    values.topicId = firstId(server, QStringLiteral("topics"), &values.topic);
    values.cloudComicId = firstId(server, QStringLiteral("cloud_comics"));
    values.webPage = server.shareBase() + QStringLiteral("shareApp.html");
    values.ownSeries =
        server.state().row(QStringLiteral("series"), values.ownSeriesId).value_or(QJsonObject());
    return values;
}

namespace GalleryHandoffs {

QStringList handOff(ViewController* screen, const QString& identifier, const GalleryValues& values) {
    QStringList handed;
    const auto note = [&handed](const char* value, const QString& text) {
        handed << QStringLiteral("%1: %2").arg(QLatin1String(value), text);
    };
    // The editor: a new comic, as the Create button's road opens it.
    if (auto* editor = dynamic_cast<KXCreateDirectlyReceiver*>(screen)) {
        editor->setCreateDirectly(true);
        note(KXCreateDirectlyReceiver::kValue, QStringLiteral("true"));
        return handed;
    }
    if (auto* reader = dynamic_cast<KXComicReceiver*>(screen)) {
        const qint64 id =
            identifier == KXScreenIds::kNetCloudViewController ? values.cloudComicId : values.comicId;
        reader->onJSComicIDUpdated(id);
        reader->onJSComicModeUpdated(QStringLiteral("published"));
        note(KXComicReceiver::kValue, QStringLiteral("%1 published").arg(id));
    }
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
        const bool owner = identifier == KXScreenIds::kMyGroupViewController ||
                           identifier == KXScreenIds::kComicGroupEditViewController;
        const qint64 id = owner ? values.ownSeriesId : values.seriesId;
        series->initWithGroupId(id);
        note(KXComicGroupReceiver::kValue, QString::number(id));
    }
    if (auto* track = qobject_cast<KXComicPathController*>(screen)) {
        track->setGroupId(JSComicGroup::fromJson(values.ownSeries));
        note("series track", QString::number(values.ownSeriesId));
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
        position->setCategoryID(positionFor(identifier));
        note(KXPositionReceiver::kValue, positionFor(identifier));
    }
    if (auto* follows = dynamic_cast<KXFollowListReceiver*>(screen)) {
        follows->setType(1);
        follows->setUserID(values.userId);
        note(KXFollowListReceiver::kValue, QStringLiteral("followers of %1").arg(values.userId));
    }
    if (auto* search = dynamic_cast<KXSearchListTypeReceiver*>(screen)) {
        search->setListType(QStringLiteral("user"));
        note(KXSearchListTypeReceiver::kValue, QStringLiteral("user"));
    }
    return handed;
}

} // namespace GalleryHandoffs
