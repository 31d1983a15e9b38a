/*
 * Sends a comic to the server in two steps: its JSON document, read from the local comic JSON
 * directory, is uploaded first, and only after that succeeds is an update request built from the
 * comic's fields and sent. The stored-comic overload converts to JSComic, decides publishing from
 * its state and joins the same path. installAsShareSync registers the sync with the share manager
 * and, after a successful sync, writes the server's id and token onto the stored draft found by
 * its document name. Every branch reaches the completion once, with either an error or the
 * server's comic.
 */
#include "works/KXSyncModelHelper.h"

#include "api/KXAPIComicEdit.h"
#include "api/KXComicUpdateRequest.h"
#include "api/KXUploadManager.h"
#include "core/KXLog.h"
#include "foundation/Settings.h"
#include "social/KXShareManager.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "uikit/KXUtilUI.h"
#include "works/KXWorksStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void KXSyncModelHelper::syncComic(const std::shared_ptr<JSComic>& comic, bool publishNow, bool needUpdate,
                                  Completion completion) {
    if (!comic) {
        completion(KXError(kErrorDomain, 1, QStringLiteral("No comic to send.")), nullptr);
        return;
    }
    // A comic that already has a server id skips both requests unless needUpdate asks for them,
    // and the completion gets back the very object it was given.
    if (comic->comicId() > 0 && !needUpdate) {
        completion(std::nullopt, comic);
        return;
    }
    // Only the file name of data_json is kept and joined to the JSON directory, so a stored value
    // such as x/y.json is read as y.json inside that directory.
    const QString name = QFileInfo(comic->data_json.value_or(QString())).fileName();
    const QString path = QDir(Settings::getComicJsonsDirectory()).filePath(name);
    QFile file(path);
    // An empty name would make the path the directory itself, hence the isDir check too; that case
    // and an unreadable file both end with code 2 before any request is made.
    if (name.isEmpty() || QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        const KXError error(kErrorDomain, 2, QStringLiteral("The comic document cannot be read."));
        KXLog("KXSyncModelHelper saveData upload error %@", error.localizedDescription);
        completion(error, nullptr);
        return;
    }
    const QByteArray bytes = file.readAll();
    // The fields are copied out now and captured by value in the upload callback, so the callback
    // holds no reference to the comic.
    KXComicUpdateFields fields;
    fields.id = comic->comicId();
    fields.title = comic->title.value_or(QString());
    fields.fontFace = comic->font_face.value_or(QString());
    fields.dataJson = comic->data_json.value_or(QString());
    fields.titleImage = comic->title_image.value_or(QString());
    fields.tags = comic->tags.value_or(QString());
    fields.blockCount = comic->block_count;
    fields.publish = publishNow;
    KXUploadManager::uploadComicJson(
        bytes, name, [fields, completion](const QJsonObject& reply, std::optional<KXError> error) {
            if (error) {
                KXLog("KXSyncModelHelper saveData upload error %@", error->localizedDescription);
                // Only upload failures are also shown to the user as a toast; a failed update
                // below is only logged.
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                completion(error, nullptr);
                return;
            }
            KXLog("KXSyncModelHelper saveData upload success %@", reply);
            const KXComicUpdateRequest request =
                KXComicUpdateRequest::build(KXComicUpdateSender::SyncHelper, fields);
            KXAPIComicEdit::updateComic(
                [completion](std::shared_ptr<JSComic> comic, std::shared_ptr<JSAchievement>,
                             std::optional<KXError> error) {
                    if (!comic) {
                        // A reply with no comic fails even when no error came with it, using code
                        // 3.
                        const KXError failure = error.value_or(
                            KXError(kErrorDomain, 3, QStringLiteral("The server sent no comic.")));
                        KXLog("KXSyncModelHelper saveData error %@", failure.localizedDescription);
                        completion(failure, nullptr);
                        return;
                    }
                    // The reply's id is copied into comic_id before the caller receives the comic.
                    comic->comic_id = comic->id;
                    completion(std::nullopt, comic);
                },
                request.parameters, request.keys);
        });
}

void KXSyncModelHelper::syncComic(const std::shared_ptr<KXComic>& comic, bool needUpdate,
                                  Completion completion) {
    if (!comic) {
        completion(KXError(kErrorDomain, 1, QStringLiteral("No comic to send.")), nullptr);
        return;
    }
    // Any nonzero state publishes: state 2 publishes, state 0 keeps the comic unpublished.
    syncComic(comic->toJS(), comic->stateValue() != 0, needUpdate, std::move(completion));
}

namespace {

// The stored draft behind a comic the server has just made: it keeps the server's id and token.
void keepServerIdentity(const JSComic& sent, const JSComic& reply) {
    const QString document = sent.data_json.value_or(QString());
    // Acts only when the comic went up without a server id, the server returned one, and there is
    // a document name to find the stored record by.
    if (sent.comicId() > 0 || reply.comicId() <= 0 || document.isEmpty())
        return;
    const std::shared_ptr<KXComic> record = KXWorksStore::comicWithDocument(document);
    // A record that already holds an id is left as it is, so a repeated sync cannot overwrite it.
    if (!record || record->comic_idValue() > 0)
        return;
    // The record leaves mode 1 below, so the local-only draft counter is lowered once for it.
    if (record->modeValue() == 1)
        Settings::OnlyInLocalDraftCountMinus();
    record->setComic_idValue(reply.comicId());
    if (reply.comic_token)
        record->setComic_token(*reply.comic_token);
    record->setModeValue(0);
    // A failed save is only logged; the record in memory keeps the new id, token and mode.
    if (const auto context = KXCoreDataController::mainContext(); context && !context->save())
        KXLog("KXSyncModelHelper save server id fail");
}

} // namespace

void KXSyncModelHelper::installAsShareSync() {
    KXShareManager::setComicSync(
        [](const std::shared_ptr<JSComic>& comic, bool needUpdate, KXShareManager::UpdateCallBack done) {
            // Syncs made for sharing never publish, since publishNow is always false here.
            syncComic(comic, false, needUpdate,
                      [comic, done](std::optional<KXError> error, std::shared_ptr<JSComic> synced) {
                          // The identity is kept only on success with both comics present; done is
                          // still called on every path.
                          if (!error && synced && comic)
                              keepServerIdentity(*comic, *synced);
                          done(error, synced);
                      });
        });
}
