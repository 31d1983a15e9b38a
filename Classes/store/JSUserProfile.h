#pragma once
// The signed-in user's full profile as the server returns it (profile, sign-in and
// registration replies). Its class methods also own the user's files: the purchased-package
// list, the list of downloaded DIY packages and the series bookmarks (JSON files, each write
// replacing the whole file atomically).
#include "core/KXError.h"
#include "net/JSONModel.h"
#include "store/JSSystemTag.h"
#include "store/JSUserProperty.h"

#include <QSet>
#include <functional>

class JSShopItem;
class JSUserInfo;

class JSUserProfile : public JSModel {
    TESSEL_JS_MODEL(JSUserProfile)
  public:
    JSText avatar;
    JSInt coins;
    JSInt comic_count;
    JSInt comment_notify;
    JSText email;
    JSInt email_verified;
    JSInt fans_count;
    JSInt follows_count;
    JSInt hide_all_comics;
    JSText intro;
    JSText language;
    JSText location;
    JSText mobile;
    JSInt mobile_verified;
    JSText nickname;
    JSText notify_sound;
    JSInt notify_sound_enabled;
    JSInt rated;
    JSInt sex;
    JSInt sfx;
    JSInt user_id;
    JSText username;
    JSInt vibration;
    JSInt gems;
    JSText country;
    JSInt allow_favorite;
    JSText device;
    JSText level;
    JSText level_name;
    JSInt user_level;
    JSInt max_level;
    JSText experience;
    JSInt cur_exp;
    JSInt max_exp;
    JSInt wear_p_id;
    JSText wear_p_url;
    JSText birthday;
    JSText blood_type;
    JSList<JSUserProperty> user_property;
    JSList<JSSystemTag> sys_tags;
    JSJson user_tags; // a list of texts
    JSInt min_exp;
    JSInt lty_free_time;
    JSInt lty_nxt_coin;
    JSInt lty_pay_time;
    JSText lty_tips;
    JSInt group_count;
    JSInt favorite_count;
    JSInt mycomic_count;

    // ---- key lists -----------------------------------------------------------------------
    static QStringList getProperties();       // the 47 mapped keys
    static QStringList getStringProperties(); // the 18 text keys
    static QStringList allPropertyNames();    // all 49 properties, in declaration order

    // ---- values ----------------------------------------------------------------------------
    // The nickname; an unset one becomes "" and stays so.
    QString ensureNickname();
    // Absent text keys become "", an absent user_tags an empty list, other absent keys 0.
    void checkValueNull();
    // New totals: "coins" and "gems" that are present and not null replace the balances with
    // their integer value (the text "120" and the number 120 alike).
    void updateAssets(const QJsonObject& assets);
    void updateAssetsforCoins(const QJsonValue& coins);
    // The reward of a profile edit: adds data["achievement"]'s coins and gems and shows its
    // message. false (and no change) without an achievement.
    bool checkForAchievement(const QJsonObject& data);
    // "mycomic_count" into mycomic_count and "mygroup_count" into group_count, when present.
    void updateComicGroupCount(const QJsonObject& data);
    // Asks the server for the signed-in user's comic and series counts.
    static void updateComicGroupCountFromNet();
    // Another-user model with every set value that JSUserInfo also declares.
    std::shared_ptr<JSUserInfo> transitionToUserInfo() const;

    // ---- purchased list (item id text → package archive location) ---------------------------
    static std::optional<QJsonObject> getPurchasedList(); // none when there is no readable file
    static bool savePurchasedList(const QJsonObject& list);
    static void removePurchaseList();
    using PurchasedListCompletion = std::function<void(std::optional<QJsonObject>, std::optional<KXError>)>;
    // The stored list (the completion is then not called); without one, asks the server, saves the
    // list built from its items (also when empty) and hands it to the completion.
    static std::optional<QJsonObject>
    getPurchasedListIfNotExistRequestWith(PurchasedListCompletion completion);

    // ---- downloaded DIY packages -------------------------------------------------------------
    static QSet<QString> getPackagesDownloadedList(); // empty when missing or unreadable
    static bool savePackagesDownloadedList(const QSet<QString>& identifiers);
    static void removeFromDownloadedListBy(const QString& identifier);
    static void removePackagesDownloadedList();

    // ---- series bookmarks: per user id, series id → comic ids, most recently read first --------
    static QJsonObject getUserBookmarkByUserId(const QString& userId);
    static bool dictionary(const QJsonObject& dictionary, const QString& containKey);
    static QStringList getGroupBookmarkByGroupId(const QString& groupId, const QString& userId);
    static bool existBookmarkByGroupId(const QString& groupId, const QString& userId);
    static bool addBookmark(const QString& comicId, const QString& groupId, const QString& userId);
    static bool addBookmark(const QString& comicId, const QString& groupId); // the signed-in user
    static bool saveUserBookmark(const QJsonObject& bookmarks, const QString& userId);
    static void removeBookmarkByUserId(const QString& userId);
    static void removeAllBookmark();

    // ---- services of higher layers, installed at start ----------------------------------------
    struct Links {
        // Item.purchase_list with the parameters in the key order; completion (items, error).
        std::function<void(const QVariantMap& parameters, const QStringList& keys,
                           std::function<void(QList<std::shared_ptr<JSShopItem>>, std::optional<KXError>)>)>
            getPurchaseList;
        // Comic.myComicGroupCount.
        std::function<void()> updateComicGroupCount;
        // A plain toast.
        std::function<void(const QString& message)> showToast;
    };
    static Links& links();

    static QString purchasedListPath();
    static QString downloadedListPath();
    static QString bookmarkPath(const QString& userId); // empty for an unsafe user id
};
