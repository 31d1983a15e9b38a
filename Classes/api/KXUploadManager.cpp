/*
 * Sends the user's files to cloud storage in two steps: a token from KXAPIUpload, then the bytes
 * put under a storage key through a new UploadClient for the configured upload URL. Most uploads
 * go through uploadData and differ only in key prefix and token parameters. Page titles read their
 * file from the titles folder and carry their own time limit, which cancels the transfer through a
 * flag. Deleting puts zero bytes under an existing key with a delete token. Each completion
 * receives either the storage reply or the first error, whether from the token or the upload.
 */
#include "api/KXUploadManager.h"

#include "api/KXAPINotifications.h"
#include "api/KXAPIUpload.h"
#include "core/AppConfig.h"
#include "core/Clock.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "net/UploadClient.h"
#include "store/JSUserProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {

// For example, keyFor("app/comics/bgs", "b.png") gives "app/comics/bgs/b.png". The name is used
// unchanged, slashes included.
QString keyFor(const char* prefix, const QString& name) {
    return QStringLiteral("%1/%2").arg(QLatin1String(prefix), name);
}

// Token parameters shared by every upload; the avatar upload adds "version" = 1 to its own copy.
QVariantMap uploadTokenParameters() {
    return {{QStringLiteral("action"), QStringLiteral("upload")},
            {QStringLiteral("query"), QStringLiteral("")}};
}

// Built for each call from uploadURL().
UploadClient uploadClient() {
    return UploadClient(KXUploadDefaults::uploadURL());
}

} // namespace

QUrl KXUploadDefaults::uploadURL() {
    return QUrl(AppConfig::value(QString::fromLatin1(kUploadURLSetting), QString::fromLatin1(kDevUploadURL)));
}

KXUploadManager& KXUploadManager::sharedInstance() {
    static KXUploadManager* instance = new KXUploadManager(); // lives for the process
    return *instance;
}

// User 42 gets "app/users/avatars/avatar_42_<14 digits>.jpg". Because the time has only second
// precision, two uploads for the same user in the same second get the same key.
QString KXUploadManager::avatarKey(qint64 userId) {
    return QStringLiteral("app/users/avatars/avatar_%1_%2.jpg")
        .arg(userId) // all 64 bits: a cut id would name another user's file
        .arg(Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")));
}

void KXUploadManager::uploadData(const QByteArray& data, const QString& key,
                                 const QVariantMap& tokenParameters, KXUploadCompletion complete) {
    KXAPIUpload::getUploadToken(
        [data, key, complete](const QString& token, std::optional<KXError> error) {
            // A token failure ends the upload before the upload client is contacted.
            if (error) {
                if (complete)
                    complete({}, error);
                return;
            }
            uploadClient().putData(data, key, token, UploadOptions{},
                                   [complete](const QJsonObject& reply, std::optional<KXError> uploadError) {
                                       // The completion may be empty, in which case the result is
                                       // dropped.
                                       if (!complete)
                                           return;
                                       if (uploadError)
                                           complete({}, uploadError);
                                       else
                                           complete(reply, std::nullopt);
                                   });
        },
        tokenParameters);
}

void KXUploadManager::uploadKXBlockTitle(const QByteArray& data, const QString& filename,
                                         KXUploadCompletion complete) {
    Q_UNUSED(data) // the title is read from its file in the titles folder
    const QString key = keyFor("app/comics/titles", filename);
    // Only the last path component chooses the file, so "a/b.png" reads b.png from the titles
    // folder while the key keeps "app/comics/titles/a/b.png".
    const QString filePath = QDir(Settings::getTitlesDirectory()).filePath(QFileInfo(filename).fileName());
    // Read at call time, so a later setTitleTimeoutMs affects only later uploads.
    const int timeoutMs = m_titleTimeoutMs;
    // Serves as the parent of the timer created once the token arrives.
    QPointer<KXUploadManager> self(this);

    KXAPIUpload::getUploadToken(
        [self, key, filePath, filename, timeoutMs, complete](const QString& token,
                                                             std::optional<KXError> error) {
            if (error) {
                if (complete)
                    complete({}, error);
                return;
            }
            // Posted only once a token is obtained, before the file transfer starts.
            NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);

            // This upload's own time limit and cancel flag: another title upload never touches them.
            auto cancelFlag = std::make_shared<bool>(false);
            QPointer<QTimer> timer = new QTimer(self.data());
            timer->setSingleShot(true);
            // Expiry only sets the flag; the transfer stops when the upload client next calls
            // cancellationSignal.
            QObject::connect(timer, &QTimer::timeout, timer, [cancelFlag, timer] {
                KXLog("request timeout");
                *cancelFlag = true;
                timer->deleteLater();
            });
            // The limit is counted from the token's arrival, not from the call.
            timer->start(timeoutMs);
            KXLog("KXUploadManager uploadKXBlockTitle upload %@ %@", KXLogSecret(token), filename);

            UploadOptions options;
            options.progress = [](const QString& uploadKey, double fraction) {
                KXLog("upload key %@ \n percent: %f", uploadKey, fraction);
            };
            options.cancellationSignal = [cancelFlag]() {
                if (*cancelFlag) {
                    KXLog("cancle flag %d", 1);
                    KXLog("upload cancel");
                }
                return *cancelFlag;
            };
            // The bytes come from filePath, not from the data argument.
            uploadClient().putFile(
                filePath, key, token, options,
                [timer, complete](const QJsonObject& reply, std::optional<KXError> uploadError) {
                    // The pointer is null if the time-out already ran and deleted the timer.
                    // Otherwise stopping it keeps it from setting the flag after completion.
                    if (timer) {
                        timer->stop();
                        timer->deleteLater();
                    }
                    if (!complete)
                        return;
                    if (uploadError)
                        complete({}, uploadError);
                    else
                        complete(reply, std::nullopt);
                });
        },
        uploadTokenParameters());
}

void KXUploadManager::uploadKXBackground(const QByteArray& data, const QString& filename,
                                         KXUploadCompletion complete) {
    uploadData(data, keyFor("app/comics/bgs", filename), uploadTokenParameters(), std::move(complete));
}

void KXUploadManager::uploadComicJson(const QByteArray& data, const QString& filename,
                                      KXUploadCompletion complete) {
    uploadData(data, keyFor("app/comics/jsons", filename), uploadTokenParameters(), std::move(complete));
}

void KXUploadManager::uploadGroupTitleImageData(const QByteArray& data, const QString& fileName,
                                                KXUploadCompletion complete) {
    uploadData(data, keyFor("app/users/groupTitleImage", fileName), uploadTokenParameters(),
               std::move(complete));
}

void KXUploadManager::uploadCharacterJson(const QByteArray& data, const QString& fileName,
                                          KXUploadCompletion complete) {
    uploadData(data, keyFor("app/characters/jsons", fileName), uploadTokenParameters(), std::move(complete));
}

void KXUploadManager::uploadCharacterThumbWith(const QByteArray& data, const QString& fileName,
                                               KXUploadCompletion complete) {
    uploadData(data, keyFor("app/characters/titles", fileName), uploadTokenParameters(), std::move(complete));
}

// The id comes from the current profile when one is linked, and otherwise from currentUserId. If
// neither gives one, or the profile has no user_id, the key uses 0.
void KXUploadManager::uploadUserAvatarWith(const QByteArray& data, KXUploadCompletion complete) {
    qint64 userId = 0;
    const auto& profileLink = KXLinks::account().currentProfile;
    if (auto profile = profileLink ? profileLink() : nullptr)
        userId = profile->user_id.value_or(0);
    else if (KXLinks::account().currentUserId)
        userId = KXLinks::account().currentUserId();
    QVariantMap parameters = uploadTokenParameters();
    parameters.insert(QStringLiteral("version"), 1);
    uploadData(data, avatarKey(userId), parameters, std::move(complete));
}

// path is both the subject of the delete token and the key that receives the empty put.
void KXUploadManager::deleteImageWithPath(const QString& path, KXUploadCompletion complete) {
    KXAPIUpload::getDeleteToken(path, [path, complete](const QString& token, std::optional<KXError> error) {
        if (error) {
            if (complete)
                complete({}, error);
            return;
        }
        uploadClient().putData(QByteArray(), path, token, UploadOptions{},
                               [complete](const QJsonObject& reply, std::optional<KXError> uploadError) {
                                   if (!complete)
                                       return;
                                   if (uploadError)
                                       complete({}, uploadError);
                                   else
                                       complete(reply, std::nullopt);
                               });
    });
}
