/*
 * Builds every URL from text through fromText, which parses in strict mode and turns an invalid
 * result into an empty QUrl, so callers test the result instead of handling errors. File URLs go
 * through filePath, which uses either the path as given or a KXServerManager base followed by the
 * path. Share URLs put the share base and an id from HttpClient::textOf into fixed query text. The
 * staging mode comes from the caller for comics and from KXServerManager for groups, news and
 * topics.
 */
#include "api/NSURLKXServer.h"

#include "api/KXServerManager.h"
#include "foundation/KXUtil.h"
#include "net/HttpClient.h"

QUrl NSURLKXServer::fromText(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QUrl NSURLKXServer::filePath(const QString& path, const QString& base) {
    if (path.isEmpty())
        return {};
    // The scheme text is searched for anywhere in the path, not only at its start; a path that
    // contains it is parsed unchanged and gets no base.
    if (path.contains(QLatin1String("http://")) || path.contains(QLatin1String("https://")))
        return fromText(path);
    return fromText(base + path);
}

QUrl NSURLKXServer::urlWithQiniuImagePath(const QString& path) {
    return filePath(path, KXServerManager::sharedInstance().qiniuServer());
}

QUrl NSURLKXServer::urlWithQiniuPublicImagePath(const QString& path) {
    return filePath(path, KXServerManager::sharedInstance().qiniuPubilc());
}

QUrl NSURLKXServer::urlOfQiniuShareAppWithUserID(const QVariant& userId) {
    return fromText(QStringLiteral("%1shareApp.html?user_id=%2")
                        .arg(KXServerManager::sharedInstance().qiniuShare(), HttpClient::textOf(userId)));
}

QUrl NSURLKXServer::urlOfQiniuShareComicWithComicID(const QVariant& comicId, const QString& locale,
                                                    bool isStaging) {
    const QString mode = isStaging ? QStringLiteral("&mode=staging") : QString();
    return fromText(QStringLiteral("%1?json_id=%2%3&locale=%4")
                        .arg(KXServerManager::sharedInstance().qiniuShare(),
                             KXUtil::jsonId(HttpClient::textOf(comicId)), mode, locale));
}

QUrl NSURLKXServer::urlOfQiniuShareGroupWithGroupID(const QVariant& groupId) {
    KXServerManager& manager = KXServerManager::sharedInstance();
    QString text = QStringLiteral("%1?group_id=%2").arg(manager.qiniuShare(), HttpClient::textOf(groupId));
    if (manager.isStagingServer())
        text += QStringLiteral("&mode=staging");
    return fromText(text);
}

QUrl NSURLKXServer::urlOfQiniuShareNewsWithNewsID(const QVariant& newsId) {
    KXServerManager& manager = KXServerManager::sharedInstance();
    QString text = QStringLiteral("%1?news_id=%2").arg(manager.qiniuShare(), HttpClient::textOf(newsId));
    // News always carries a mode, "official" when not on staging, whereas groups leave the
    // parameter out.
    text += manager.isStagingServer() ? QStringLiteral("&mode=staging") : QStringLiteral("&mode=official");
    return fromText(text);
}

QUrl NSURLKXServer::urlOfQiniuShareTopicWithTopicID(const QVariant& topicId) {
    KXServerManager& manager = KXServerManager::sharedInstance();
    return fromText(QStringLiteral("%1shareTopic.html?topic_id=%2&mode=%3")
                        .arg(manager.qiniuShare(), HttpClient::textOf(topicId), manager.environment()));
}
