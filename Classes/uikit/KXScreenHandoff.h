#pragma once
// Values a route hands to the screen it opens go through typed receivers, not setters looked up
// by name: a screen takes a value by deriving from its receiver, and KXScreenHandoff::handOff
// delivers it, or logs and records the miss (core/Handoff.h) when the screen is no such receiver,
// so a screen cannot silently lose what its routes hand it.
#include "core/Handoff.h"
#include "ui/ViewController.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <utility>

class JSMItem;
class KXComic;

// The reader: the comic to show and its mode ("published" or "draft").
class KXComicReceiver {
  public:
    static constexpr const char* kValue = "comic id and mode";
    virtual ~KXComicReceiver() = default;
    virtual void onJSComicIDUpdated(qint64 comicId) = 0;
    virtual void onJSComicModeUpdated(const QString& mode) = 0;
};

// The news page: the news item to show.
class KXNewsReceiver {
  public:
    static constexpr const char* kValue = "news id";
    virtual ~KXNewsReceiver() = default;
    virtual void setNews_id(qint64 newsId) = 0;
};

// The drawing-topic page: the topic to show.
class KXTopicReceiver {
  public:
    static constexpr const char* kValue = "topic id";
    virtual ~KXTopicReceiver() = default;
    virtual void initWithTopicId(qint64 topicId) = 0;
};

// The public series page: the series to show.
class KXComicGroupReceiver {
  public:
    static constexpr const char* kValue = "series id";
    virtual ~KXComicGroupReceiver() = default;
    virtual void initWithGroupId(qint64 groupId) = 0;
};

// The comic editor starting a new comic of a series: the series, and the series editor it tells
// (reloadComicList) once that comic is published.
class KXDrawSeriesReceiver {
  public:
    static constexpr const char* kValue = "series of a new comic";
    virtual ~KXDrawSeriesReceiver() = default;
    virtual void setGroup_id(qint64 groupId) = 0;
    virtual void setGroupEditDelegate(QObject* delegate) = 0;
};

// The comic editor opening a stored comic for editing: its id in the object store.
class KXDrawComicReceiver {
  public:
    static constexpr const char* kValue = "stored comic";
    virtual ~KXDrawComicReceiver() = default;
    virtual void onComicModelUpdated(qint64 comicId) = 0;
};

// The comic editor opening a draft record of this device's store itself: the works screens' "Edit"
// (a draft only on this device has no server id to be found by).
class KXDrawRecordReceiver {
  public:
    static constexpr const char* kValue = "draft record";
    virtual ~KXDrawRecordReceiver() = default;
    virtual void onComicModelUpdated(const std::shared_ptr<KXComic>& comic) = 0;
};

// The message list: the message-centre category (1 to 7) to list.
class KXMessageTypeReceiver {
  public:
    static constexpr const char* kValue = "message type";
    virtual ~KXMessageTypeReceiver() = default;
    virtual void setMessageType(int type) = 0;
};

// The comic editor: true starts a new comic straight away.
class KXCreateDirectlyReceiver {
  public:
    static constexpr const char* kValue = "create-directly flag";
    virtual ~KXCreateDirectlyReceiver() = default;
    virtual void setCreateDirectly(bool createDirectly) = 0;
};

// The comic editor opened for a resource bought in the shop: the object it tells once its data is
// ready (the material library's purchase flow, a DrawViewLoadingProgressDelegate).
class KXDrawLoadingReceiver {
  public:
    static constexpr const char* kValue = "loading delegate";
    virtual ~KXDrawLoadingReceiver() = default;
    virtual void setLoadingDelegate(QObject* delegate) = 0;
};

// The beauty-character clothes shop as the create menu opens it.
class KXClothesShopReceiver {
  public:
    static constexpr const char* kValue = "clothes shop settings";
    virtual ~KXClothesShopReceiver() = default;
    virtual void setIsNeedChangeClothesButton(bool needed) = 0;
    virtual void setSPDIYBeautyShopSex(qint64 sex) = 0;
};

// The web page screen: the address to load (its title is the screen's title).
class KXWebPageReceiver {
  public:
    static constexpr const char* kValue = "web page address";
    virtual ~KXWebPageReceiver() = default;
    virtual void setUrlString(const QString& urlString) = 0;
};

// Another user's page: the user to show.
class KXUserReceiver {
  public:
    static constexpr const char* kValue = "user id";
    virtual ~KXUserReceiver() = default;
    virtual void setUserId(qint64 userId) = 0;
};

// The binding form of the settings table: what it binds ("kSNSPlatformName_Phone",
// "kSNSPlatformName_Email" or "kBindingResetPassword").
class KXBindTypeReceiver {
  public:
    static constexpr const char* kValue = "bind type";
    virtual ~KXBindTypeReceiver() = default;
    virtual void setBindType(const QString& bindType) = 0;
};

// A news page opened with the news item itself (a banner's or a feed's dictionary: "id", "title",
// "body" and the rest as sent).
class KXNewsContentReceiver {
  public:
    static constexpr const char* kValue = "news content";
    virtual ~KXNewsContentReceiver() = default;
    virtual void setContent(const QVariantMap& content) = 0;
};

// A list of one home position (its series, its comic special, its activities): the position id as
// decimal text; the title is the screen's title.
class KXPositionReceiver {
  public:
    static constexpr const char* kValue = "home position";
    virtual ~KXPositionReceiver() = default;
    virtual void setCategoryID(const QString& categoryId) = 0;
};

// A comic special of a home position: the position's banner, the page's header picture (an image
// path or address).
class KXPositionBannerReceiver {
  public:
    static constexpr const char* kValue = "home position banner";
    virtual ~KXPositionBannerReceiver() = default;
    virtual void setBanner(const QString& banner) = 0;
};

// The follower (type 1) or following (any other type) list of a user (none: the signed-in user's,
// as the server decides).
class KXFollowListReceiver {
  public:
    static constexpr const char* kValue = "follow list type and user";
    virtual ~KXFollowListReceiver() = default;
    virtual void setType(int type) = 0;
    virtual void setUserID(std::optional<qint64> userId) = 0;
};

// The search screen: what it searches ("user").
class KXSearchListTypeReceiver {
  public:
    static constexpr const char* kValue = "search list type";
    virtual ~KXSearchListTypeReceiver() = default;
    virtual void setListType(const QString& listType) = 0;
};

// The profile text editor, which is also the share-the-app page: the localised "Nickname",
// "Introduction" or "QRCode" chooses what it edits or shows.
class KXModifyInfoTypeReceiver {
  public:
    static constexpr const char* kValue = "profile editor type";
    virtual ~KXModifyInfoTypeReceiver() = default;
    virtual void setType(const QString& type) = 0;
};

// A mall good's screens (its detail, the order form): the good as a list showed it (null when only its
// id is known), its id, the signed-in user's id, and the limited exchange's remaining seconds when
// the opener counts them.
struct KXMallItemHandoff {
    std::shared_ptr<JSMItem> item;
    qint64 itemId = 0;
    qint64 userId = 0;
    std::optional<qint64> leftTime;
};
class KXMallItemReceiver {
  public:
    static constexpr const char* kValue = "mall item";
    virtual ~KXMallItemReceiver() = default;
    virtual void setMallItem(const KXMallItemHandoff& handoff) = 0;
};

namespace KXScreenHandoff {

// How a miss names the screen: its storyboard identifier, else its class; "no screen" for null.
QString describe(const ViewController* screen);

// Calls the receiver's setter on the screen with the values; false (logged and recorded as a
// missed hand-off) when the screen is null or does not take that receiver's value.
template <class Receiver, class... Params, class... Values>
bool handOff(ViewController* screen, void (Receiver::*setter)(Params...), Values&&... values) {
    if (auto* receiver = dynamic_cast<Receiver*>(screen)) {
        (receiver->*setter)(std::forward<Values>(values)...);
        return true;
    }
    Handoff::reportMissed(describe(screen), QString::fromLatin1(Receiver::kValue));
    return false;
}

} // namespace KXScreenHandoff
