#pragma once
// The outside services' app ids and keys. They are settings (Library/tessel.conf or TESSEL_* in the
// environment, see AppConfig), never compiled-in secrets; the defaults are development placeholders.
#include <QString>

class ShareClient;

class ServiceKeys {
  public:
    static QString pushAppId();
    static QString pushAppKey();
    static QString pushAppSecret();
    static QString shareAppKey();
    static QString wechatAppId();
    static QString wechatAppSecret();
    static QString weiboAppKey();
    static QString weiboAppSecret();
    static QString weiboRedirectUrl();
    static QString qqAppId();
    static QString qqAppKey();
    static QString facebookAppId();
    static QString facebookAppSecret();
    static QString twitterConsumerKey();
    static QString twitterConsumerSecret();
    static QString websiteUrl(); // the product's web site, Twitter's redirect address
    static QString analyticsAppKey();

    // Registers the share-and-login client and connects its platforms in the launch order:
    // WeChat, Sina Weibo, QZone, QQ, Facebook, Twitter.
    static void configureShareClient(ShareClient& client);
};
