/*
 * Supplies each outside service's ids, keys, secrets and addresses from AppConfig, then hands them
 * to a ShareClient. Each getter calls AppConfig::value with a "service/name" key and a built-in
 * default as its second argument, and keeps nothing itself. configureShareClient is the only code
 * here that combines them: it registers the share key and then gives each platform its keys.
 */
#include "services/ServiceKeys.h"

#include "core/AppConfig.h"
#include "services/ShareClient.h"

QString ServiceKeys::pushAppId() {
    // The three push settings share the push/ prefix; every other getter below follows the same
    // pattern under its own prefix.
    return AppConfig::value(QStringLiteral("push/appId"), QStringLiteral("dev0push0app0id0000001"));
}
QString ServiceKeys::pushAppKey() {
    return AppConfig::value(QStringLiteral("push/appKey"), QStringLiteral("deh3csge4sww1ezi339454"));
}
QString ServiceKeys::pushAppSecret() {
    return AppConfig::value(QStringLiteral("push/appSecret"), QStringLiteral("den7hghg3lze7tpozrl816"));
}
QString ServiceKeys::shareAppKey() {
    return AppConfig::value(QStringLiteral("share/appKey"), QStringLiteral("0123456789ab"));
}
// The WeChat id and secret are given only to WechatSession in configureShareClient; WechatTimeline
// gets no keys here.
QString ServiceKeys::wechatAppId() {
    return AppConfig::value(QStringLiteral("wechat/appId"), QStringLiteral("wx0123456789abcdef"));
}
QString ServiceKeys::wechatAppSecret() {
    return AppConfig::value(QStringLiteral("wechat/appSecret"),
                            QStringLiteral("0123456789abcdef0123456789abcdef"));
}
QString ServiceKeys::weiboAppKey() {
    return AppConfig::value(QStringLiteral("weibo/appKey"), QStringLiteral("123456789"));
}
QString ServiceKeys::weiboAppSecret() {
    return AppConfig::value(QStringLiteral("weibo/appSecret"),
                            QStringLiteral("0123456789abcdef0123456789abcdef"));
}
// Passed as Sina's redirectUrl in configureShareClient.
QString ServiceKeys::weiboRedirectUrl() {
    return AppConfig::value(QStringLiteral("weibo/redirectUrl"),
                            QStringLiteral("http://127.0.0.1/oauth2/default.html"));
}
// The QQ id and key serve both the QQ and the QZone platforms.
QString ServiceKeys::qqAppId() {
    return AppConfig::value(QStringLiteral("qq/appId"), QStringLiteral("1234567890"));
}
QString ServiceKeys::qqAppKey() {
    return AppConfig::value(QStringLiteral("qq/appKey"), QStringLiteral("der8rb2dgc3ezi89"));
}
QString ServiceKeys::facebookAppId() {
    return AppConfig::value(QStringLiteral("facebook/appId"), QStringLiteral("123456789012345"));
}
QString ServiceKeys::facebookAppSecret() {
    return AppConfig::value(QStringLiteral("facebook/appSecret"),
                            QStringLiteral("0123456789abcdef0123456789abcdef"));
}
QString ServiceKeys::twitterConsumerKey() {
    return AppConfig::value(QStringLiteral("twitter/consumerKey"),
                            QStringLiteral("dev0twitter0consumer0key1"));
}
QString ServiceKeys::twitterConsumerSecret() {
    return AppConfig::value(QStringLiteral("twitter/consumerSecret"),
                            QStringLiteral("dev0twitter0consumer0secret0000000000000000000001"));
}
// Read under app/ rather than a service prefix; configureShareClient passes it as Twitter's
// redirectUrl.
QString ServiceKeys::websiteUrl() {
    return AppConfig::value(QStringLiteral("app/websiteUrl"), QStringLiteral("http://127.0.0.1/"));
}
// Not used by configureShareClient.
QString ServiceKeys::analyticsAppKey() {
    return AppConfig::value(QStringLiteral("analytics/appKey"), QStringLiteral("0123456789abcdef01234567"));
}

// registerApp runs before any setPlatform call. Each SharePlatformKeys is built as {appKey,
// appSecret, redirectUrl}, with the last left empty for platforms that have none. Google and
// WechatTimeline are not configured here.
void ServiceKeys::configureShareClient(ShareClient& client) {
    client.registerApp(shareAppKey());
    client.setPlatform(SharePlatform::WechatSession, {wechatAppId(), wechatAppSecret(), {}});
    client.setPlatform(SharePlatform::Sina, {weiboAppKey(), weiboAppSecret(), weiboRedirectUrl()});
    client.setPlatform(SharePlatform::QZone, {qqAppId(), qqAppKey(), {}});
    client.setPlatform(SharePlatform::QQ, {qqAppId(), qqAppKey(), {}});
    client.setPlatform(SharePlatform::Facebook, {facebookAppId(), facebookAppSecret(), {}});
    client.setPlatform(SharePlatform::Twitter, {twitterConsumerKey(), twitterConsumerSecret(), websiteUrl()});
}
