#pragma once
// Push messages and unread counters. Push payloads come in two kinds: the remote-notification
// text "uniqid::messageType::id…" and the push client's JSON object; both become one message
// dictionary. A tapped message posts the jump notification of its type; a message delivered
// while the app runs raises the unread counter of its type. Main thread only.
#include "core/KXError.h"
#include "rewards/KXRewardNotifications.h"
#include "store/ManagedObject.h"
#include "store/ManagedObjectContext.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

// The notifications the message manager posts. The jumps carry the message dictionary as userInfo
// ("uniqid", "messageType" and the id key of its type) and are observed by the root tab bar;
// UpdateGroupStatus carries the message dictionary (with "group_id" and "status") as its object.
// The unread badge's notification is the foundation's (KXFoundationNotification::UpdateBadge).
namespace KXMessageNotification {
inline const QString JumpToComic = QStringLiteral("JumpToComicNotification");
// Posted here and by the reward HUD, which lies below: the name is the rewards library's.
inline const QString& JumpToShop = KXRewardNotification::JumpToShop;
inline const QString JumpToNews = QStringLiteral("JumpToNewsNotification");
inline const QString JumpToMall = QStringLiteral("JumpToMallNotificatin");
inline const QString JumpToItemDetail = QStringLiteral("JumpToItemDetailNotification");
inline const QString JumpToDrawTopic = QStringLiteral("JumpToDrawTopicNotificatin");
inline const QString JumpToMessageList = QStringLiteral("JumpToMessageListNotification");
inline const QString UpdateGroupStatus = QStringLiteral("UpdateGroupStatusNotification");
} // namespace KXMessageNotification

class KXMessageManager {
  public:
    // ---- push side ----
    static QVariantMap parseAPNSPayload(const std::optional<QString>& payload);
    static std::optional<QVariantMap> parsePayload(const std::optional<QString>& payload);
    static bool valueNotNull(const QVariantMap& message);
    static void handleMessage(const std::optional<QVariantMap>& message);
    static void handleMessageData(const QVariant& data);
    static void handleGroupStatusMessage(const QVariantMap& message);
    static void handleGiftMessage(const QVariantMap& message);
    static bool shouldJumpToComic(const QVariantMap& message);
    static bool shouldJumpToShop(const QVariantMap& message);
    static bool shouldJumpToNews(const QVariantMap& message);
    static bool shouldJumpToMall(const QVariantMap& message);
    static bool shouldJumpToPackageItem(const QVariantMap& message);
    static bool shouldJumpToDrawTopic(const QVariantMap& message);
    static bool shouldJumpToMessageList(const QVariantMap& message);
    static bool shouldSave(const QVariant& type);
    // "messageType" read as an integer: text that does not begin with digits reads as 0.
    static std::optional<int> messageTypeOf(const QVariantMap& message);

    // ---- counters ----
    static QString keyForMessageType(int type);          // empty when the type has none
    static QString keyForCloudMessageType(int category); // empty when the category has none
    static int cloudTypeForTpye(int type);
    static qint64 getUnreadNumberWith(int type);
    static qint64 getUnreadNumberWithCloudType(int category);
    static qint64 getTotalMessageUnreadNumber();
    static void increaseUnreadNumberWith(int type);
    static void unreadNumberZeroWith(int type);
    static void unreadNumberZeroWithCloudType(int category);
    static void clearAllMessage();
    using CountsCompletion =
        std::function<void(std::optional<QVariantList> list, std::optional<KXError> error)>;
    static void getUnreadNumberFromServerWithCompletion(CountsCompletion completion);
    // Applies the server's category counts (what the completion above does on success).
    static void applyServerCounts(const QVariantList& list);

    static ManagedObjectContextPtr managedObjectContext();
    static void deleteMessage(const ManagedObjectPtr& message);
    static void deleteMessages(const QList<ManagedObjectPtr>& messages);
    static void deleteNews(const QList<ManagedObjectPtr>& news);
};
