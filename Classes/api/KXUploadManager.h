#pragma once
// Uploads of the user's files to cloud storage: a token from the server (KXAPI::getUploadToken), then
// the bytes under a key with that token through the upload client. Keys: "<prefix>/<name>".
// Every upload is its own request; only the page-title upload has a time limit (60 s from the
// token's arrival), and each page-title upload has its own timer, so one never cancels another.
#include "core/KXError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

using KXUploadCompletion = std::function<void(const QJsonObject& reply, std::optional<KXError> error)>;

// Setting of the cloud store's upload URL (Library/tessel.conf or TESSEL_API_UPLOAD_URL); the
// development default is the test server's.
namespace KXUploadDefaults {
inline constexpr const char* kUploadURLSetting = "api/upload_url";
inline constexpr const char* kDevUploadURL = "http://127.0.0.1:8090/upload";
QUrl uploadURL();
} // namespace KXUploadDefaults

class KXUploadManager : public QObject {
    Q_OBJECT
  public:
    static KXUploadManager& sharedInstance();

    // The page title: the file of that name's last path component in the titles folder, stored under
    // "app/comics/titles/<filename>". The data argument is not read.
    void uploadKXBlockTitle(const QByteArray& data, const QString& filename, KXUploadCompletion complete);
    static void uploadKXBackground(const QByteArray& data, const QString& filename,
                                   KXUploadCompletion complete);
    static void uploadComicJson(const QByteArray& data, const QString& filename, KXUploadCompletion complete);
    static void uploadGroupTitleImageData(const QByteArray& data, const QString& fileName,
                                          KXUploadCompletion complete);
    static void uploadCharacterJson(const QByteArray& data, const QString& fileName,
                                    KXUploadCompletion complete);
    static void uploadCharacterThumbWith(const QByteArray& data, const QString& fileName,
                                         KXUploadCompletion complete);
    // "app/users/avatars/avatar_<user id>_<yyyyMMddHHmmss>.jpg"
    static void uploadUserAvatarWith(const QByteArray& data, KXUploadCompletion complete);
    // Blanks a key: a delete token, then zero bytes under the key.
    static void deleteImageWithPath(const QString& path, KXUploadCompletion complete);

    static QString avatarKey(qint64 userId);

    // Tests: the page-title time limit (milliseconds; default 60 000).
    void setTitleTimeoutMs(int milliseconds) { m_titleTimeoutMs = milliseconds; }
    int titleTimeoutMs() const { return m_titleTimeoutMs; }

  private:
    KXUploadManager() = default;
    static void uploadData(const QByteArray& data, const QString& key, const QVariantMap& tokenParameters,
                           KXUploadCompletion complete);

    int m_titleTimeoutMs = 60000;
};
