#pragma once
// URLs on the bases of the current server configuration: files in cloud storage and the public share
// pages of the app, a comic, a series, a news item and a drawing topic. Each gives an empty (invalid)
// QUrl when its text is not a valid URL.
#include <QString>
#include <QUrl>
#include <QVariant>

class NSURLKXServer {
  public:
    // The path itself when it is already absolute ("http://" or "https://"), else the user file base
    // followed by the path; empty for an empty path.
    static QUrl urlWithQiniuImagePath(const QString& path);
    // The same on the public file base.
    static QUrl urlWithQiniuPublicImagePath(const QString& path);

    // Share pages; ids are inserted as their decimal text.
    static QUrl urlOfQiniuShareAppWithUserID(const QVariant& userId);
    static QUrl urlOfQiniuShareComicWithComicID(const QVariant& comicId, const QString& locale,
                                                bool isStaging);
    static QUrl urlOfQiniuShareGroupWithGroupID(const QVariant& groupId);
    static QUrl urlOfQiniuShareNewsWithNewsID(const QVariant& newsId);
    static QUrl urlOfQiniuShareTopicWithTopicID(const QVariant& topicId);

  private:
    static QUrl fromText(const QString& text);
    static QUrl filePath(const QString& path, const QString& base);
};
