#include "social/KXMessageManager.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "store/KXCoreDataController.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kMessageType = QStringLiteral("messageType");

int typeValue(const QVariant& value) {
    return KXNumber::integerValue<int>(value);
}

bool isNull(const QVariant& value) {
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

bool typeIn(const QVariantMap& message, std::initializer_list<int> types) {
    const std::optional<int> type = KXMessageManager::messageTypeOf(message);
    if (!type)
        return false;
    for (int t : types)
        if (*type == t)
            return true;
    return false;
}

const QHash<int, QString>& messageTypeKeys() {
    static const QHash<int, QString> keys{
        {6, QStringLiteral("KeyUnreadComment")}, {7, QStringLiteral("KeyUnreadComment")},
        {4, QStringLiteral("KeyUnreadLike")},    {5, QStringLiteral("KeyUnreadFollow")},
        {8, QStringLiteral("KeyUnreadShare")},   {-1, QStringLiteral("KeyUnreadNotice")},
        {2, QStringLiteral("KeyUnreadNotice")},  {14, QStringLiteral("KeyUnreadNotice")},
        {15, QStringLiteral("KeyUnreadNotice")}, {18, QStringLiteral("KeyUnreadNotice")},
        {10, QStringLiteral("KeyUnreadGift")},   {11, QStringLiteral("KeyUnreadMall")},
        {13, QStringLiteral("KeyUnreadSYSTEM")},
    };
    return keys;
}

const QHash<int, QString>& categoryKeys() {
    static const QHash<int, QString> keys{
        {1, QStringLiteral("KeyUnreadComment")}, {2, QStringLiteral("KeyUnreadLike")},
        {3, QStringLiteral("KeyUnreadFollow")},  {4, QStringLiteral("KeyUnreadShare")},
        {5, QStringLiteral("KeyUnreadGift")},    {6, QStringLiteral("KeyUnreadSYSTEM")},
        {7, QStringLiteral("KeyUnreadNotice")},
    };
    return keys;
}

void post(const QString& name, const QVariantMap& message) {
    NotificationCenter::defaultCenter().post(name, QVariant(), message);
}

} // namespace

// ---- push side --------------------------------------------------------------------------------

QVariantMap KXMessageManager::parseAPNSPayload(const std::optional<QString>& payload) {
    QVariantMap message;
    if (!payload)
        return message;
    KXLog("%@", *payload);
    const QStringList fields = payload->split(QStringLiteral("::"));
    int type = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const QString& field = fields.at(i);
        if (i == 0) {
            message.insert(QStringLiteral("uniqid"), field);
        } else if (i == 1) {
            message.insert(kMessageType, field);
            type = typeValue(field);
        } else {
            QString key = QStringLiteral("comic_id");
            if (type == 5)
                key = QStringLiteral("user_id");
            else if (type == 2)
                key = QStringLiteral("news_id");
            else if (type == 14)
                key = QStringLiteral("item_id");
            else if (type == 15)
                key = QStringLiteral("topic_id");
            message.insert(key, field);
        }
    }
    return message;
}

std::optional<QVariantMap> KXMessageManager::parsePayload(const std::optional<QString>& payload) {
    if (!payload || payload->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

bool KXMessageManager::valueNotNull(const QVariantMap& message) {
    for (auto it = message.cbegin(); it != message.cend(); ++it)
        if (isNull(it.value()))
            return false;
    return true;
}

std::optional<int> KXMessageManager::messageTypeOf(const QVariantMap& message) {
    const auto it = message.constFind(kMessageType);
    if (it == message.cend() || isNull(it.value()))
        return std::nullopt;
    return typeValue(it.value());
}

bool KXMessageManager::shouldJumpToComic(const QVariantMap& m) {
    return typeIn(m, {0, 6, 7});
}
bool KXMessageManager::shouldJumpToShop(const QVariantMap& m) {
    return typeIn(m, {1});
}
bool KXMessageManager::shouldJumpToNews(const QVariantMap& m) {
    return typeIn(m, {2});
}
bool KXMessageManager::shouldJumpToMall(const QVariantMap& m) {
    return typeIn(m, {11});
}
bool KXMessageManager::shouldJumpToPackageItem(const QVariantMap& m) {
    return typeIn(m, {14});
}
bool KXMessageManager::shouldJumpToDrawTopic(const QVariantMap& m) {
    return typeIn(m, {15});
}
bool KXMessageManager::shouldJumpToMessageList(const QVariantMap& m) {
    return typeIn(m, {4, 5, 8, 10, 18});
}

bool KXMessageManager::shouldSave(const QVariant& type) {
    if (isNull(type))
        return false;
    const int t = typeValue(type);
    return t == 2 || (t >= 4 && t <= 11) || t == 13 || t == 14 || t == 15;
}

void KXMessageManager::handleMessage(const std::optional<QVariantMap>& message) {
    if (!message || !valueNotNull(*message))
        return;
    const QVariantMap& m = *message;
    if (shouldJumpToComic(m))
        post(KXMessageNotification::JumpToComic, m);
    else if (shouldJumpToShop(m))
        post(KXMessageNotification::JumpToShop, m);
    else if (shouldJumpToNews(m))
        post(KXMessageNotification::JumpToNews, m);
    else if (shouldJumpToMall(m))
        post(KXMessageNotification::JumpToMall, m);
    else if (shouldJumpToPackageItem(m))
        post(KXMessageNotification::JumpToItemDetail, m);
    else if (shouldJumpToDrawTopic(m))
        post(KXMessageNotification::JumpToDrawTopic, m);
    else if (shouldJumpToMessageList(m))
        post(KXMessageNotification::JumpToMessageList, m);
}

void KXMessageManager::handleMessageData(const QVariant& data) {
    if (data.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap message = data.toMap();
    if (!valueNotNull(message))
        return;
    handleGroupStatusMessage(message);
    handleGiftMessage(message);
    if (const std::optional<int> type = messageTypeOf(message))
        increaseUnreadNumberWith(*type);
}

void KXMessageManager::handleGroupStatusMessage(const QVariantMap& message) {
    if (messageTypeOf(message) != 13)
        return;
    const QVariant group = message.value(QStringLiteral("group_id"));
    const QVariant status = message.value(QStringLiteral("status"));
    if (isNull(group) || isNull(status))
        return;
    NotificationCenter::defaultCenter().post(KXMessageNotification::UpdateGroupStatus, message);
}

void KXMessageManager::handleGiftMessage(const QVariantMap& message) {
    if (messageTypeOf(message) != 10)
        return;
    KXAPI::getUserProfile(
        [](std::shared_ptr<JSUserProfile> profile, std::optional<KXError> error) {
            if (!error && profile)
                KXAccountManager::sharedManager().updateUserDetailedProfile(profile);
        },
        QVariantMap());
}

// ---- counters ---------------------------------------------------------------------------------

QString KXMessageManager::keyForMessageType(int type) {
    return messageTypeKeys().value(type);
}
QString KXMessageManager::keyForCloudMessageType(int category) {
    return categoryKeys().value(category);
}

int KXMessageManager::cloudTypeForTpye(int type) {
    switch (type) {
    case 4:
        return 2;
    case 5:
        return 3;
    case 6:
    case 7:
        return 1;
    case 8:
        return 4;
    case 10:
        return 5;
    case 13:
        return 6;
    default:
        return 7;
    }
}

qint64 KXMessageManager::getUnreadNumberWith(int type) {
    const QString key = keyForMessageType(type);
    return key.isEmpty() ? 0 : Settings::getUnreadNumberWith(key);
}

qint64 KXMessageManager::getUnreadNumberWithCloudType(int category) {
    const QString key = keyForCloudMessageType(category);
    return key.isEmpty() ? 0 : Settings::getUnreadNumberWith(key);
}

qint64 KXMessageManager::getTotalMessageUnreadNumber() {
    qint64 total = 0;
    for (int category = 1; category <= 7; ++category)
        total += getUnreadNumberWithCloudType(category);
    return total;
}

void KXMessageManager::increaseUnreadNumberWith(int type) {
    const QString key = keyForMessageType(type);
    if (!key.isEmpty())
        Settings::increaseUnreadNumberWith(key);
}

void KXMessageManager::unreadNumberZeroWith(int type) {
    const QString key = keyForMessageType(type);
    if (!key.isEmpty())
        Settings::unreadNumberZeroWith(key);
}

void KXMessageManager::unreadNumberZeroWithCloudType(int category) {
    const QString key = keyForCloudMessageType(category);
    if (!key.isEmpty())
        Settings::unreadNumberZeroWith(key);
}

void KXMessageManager::clearAllMessage() {
    for (int type : {5, 6, 4, 8, -1, 10, 11})
        unreadNumberZeroWith(type);
}

void KXMessageManager::applyServerCounts(const QVariantList& list) {
    for (const QVariant& entry : list) {
        const QVariantMap item = entry.toMap();
        const QString key = keyForCloudMessageType(typeValue(item.value(QStringLiteral("type"))));
        const QVariant count = item.value(QStringLiteral("count"));
        if (key.isEmpty() || isNull(count))
            continue;
        Settings::setUnreadNumberWith(typeValue(count), key);
    }
}

void KXMessageManager::getUnreadNumberFromServerWithCompletion(CountsCompletion completion) {
    KXAPI::messageListCompletion([completion](QJsonValue status, std::optional<KXError> error) {
        if (error) {
            if (completion)
                completion(std::nullopt, error);
            return;
        }
        const QVariantList list = status.toArray().toVariantList();
        applyServerCounts(list);
        if (completion)
            completion(list, std::nullopt);
    });
}

ManagedObjectContextPtr KXMessageManager::managedObjectContext() {
    return KXCoreDataController::mainContext();
}

namespace {
void deleteAll(const QList<ManagedObjectPtr>& objects, const char* failureLine) {
    if (objects.isEmpty())
        return;
    const ManagedObjectContextPtr context = KXMessageManager::managedObjectContext();
    if (!context)
        return;
    for (const ManagedObjectPtr& object : objects)
        if (object)
            context->deleteObject(object);
    KXError error;
    if (!context->save(&error))
        KXLog(QString::fromLatin1(failureLine), error.localizedDescription);
}
} // namespace

void KXMessageManager::deleteMessage(const ManagedObjectPtr& message) {
    if (message)
        deleteAll({message}, "delete message fail %@");
}
void KXMessageManager::deleteMessages(const QList<ManagedObjectPtr>& messages) {
    deleteAll(messages, "delete messages fail %@");
}
void KXMessageManager::deleteNews(const QList<ManagedObjectPtr>& news) {
    deleteAll(news, "delete News fail %@");
}
