/*
 * Uploads a draft's comic document from the comic JSON folder, then sends the editor's comic
 * update request, writes the server's reply onto the draft record and saves the store context.
 * Control runs through two nested asynchronous callbacks that each hold the record weakly, so a
 * record destroyed in the meantime fails the sync. Failures report an empty Outcome; success
 * reports ok with the returned comic and reward.
 */
#include "editor_screen/KXDrawComicSync.h"

#include "api/KXAPIComicEdit.h"
#include "api/KXAPINotifications.h"
#include "api/KXComicUpdateRequest.h"
#include "api/KXUploadManager.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "editor_screen/KXEditorNotifications.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "uikit/KXUtilUI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KXDrawComicSync {

namespace {

void storeReply(KXComic& record, const JSComic& reply, bool publish) {
    // Bookkeeping runs only for a record that had no server id and mode 1, that is before the
    // reply's id is applied; an unset profile count counts up from 0.
    const bool unknownBefore = record.comic_idValue() == 0;
    if (unknownBefore && record.modeValue() == 1) {
        Settings::OnlyInLocalDraftCountMinus();
        if (const auto profile = Settings::getUserProfile()) {
            profile->comic_count = profile->comic_count.value_or(0) + 1;
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
        }
    }
    const qint64 replyId = reply.comicId();
    // A zero id leaves id, token and mode as they were.
    if (replyId != 0) {
        record.setComic_idValue(replyId);
        if (reply.comic_token)
            record.setComic_token(*reply.comic_token);
        record.setModeValue(0);
    }
    // Publishing sets state 1; a plain save leaves the state unchanged.
    if (publish)
        record.setStateValue(1);
    // A missing or unparsable date falls back to the current time.
    const QDateTime updated =
        reply.last_updated ? KXUtil::getDateFromString(*reply.last_updated) : QDateTime();
    record.setLast_updated(updated.isValid() ? updated : QDateTime::currentDateTime());
    // Zero or missing counts never overwrite the stored ones.
    if (reply.likes && *reply.likes != 0)
        record.setLikesValue(*reply.likes);
    if (reply.comments && *reply.comments != 0)
        record.setCommentsValue(*reply.comments);
    if (reply.views && *reply.views != 0)
        record.setViewsValue(*reply.views);
    if (reply.tags && !reply.tags->isEmpty())
        record.setTags(*reply.tags);
    if (reply.title)
        record.setTitle(*reply.title);
    if (reply.group_id)
        record.setGroup_idValue(*reply.group_id);
    // The model copy, except the two paths that name this device's files and the id the reply
    // may leave empty.
    const QString dataJson = record.data_json();
    const QString titleImage = record.title_image();
    const qint64 comicId = record.comic_idValue();
    auto copy = std::make_shared<JSComic>(reply);
    // Loading the reply's model overwrites the record, so the saved values are put back right
    // after.
    record.loadFromComicModel(copy);
    record.setData_json(dataJson);
    record.setTitle_image(titleImage);
    // comicId was captured after the reply's id was applied, so it is that non-zero id or the
    // earlier one.
    if (record.comic_idValue() == 0)
        record.setComic_idValue(comicId);
}

} // namespace

void sync(const std::shared_ptr<KXComic>& record, const ManagedObjectContextPtr& context,
          const Options& options, std::function<void(const Outcome&)> completion) {
    // Copies completion; every failure before the update reply goes through it.
    const auto fail = [completion] { completion(Outcome{}); };
    if (!record) {
        fail();
        return;
    }
    // Only the file name of data_json is used and looked up in the comic JSON directory; an empty
    // name, a missing file, a directory or a file that will not open fails without any network
    // call.
    const QString name = QFileInfo(record->data_json()).fileName();
    const QString path = QDir(Settings::getComicJsonsDirectory()).filePath(name);
    const QFileInfo info(path);
    QFile file(path);
    if (name.isEmpty() || !info.exists() || info.isDir() || !file.open(QIODevice::ReadOnly)) {
        fail();
        return;
    }
    const QByteArray bytes = file.readAll();
    // Held weakly so the pending upload does not keep the record alive.
    const std::weak_ptr<KXComic> weakRecord = record;
    KXUploadManager::uploadComicJson(
        bytes, name,
        [weakRecord, context, options, completion, fail](const QJsonObject&, std::optional<KXError> error) {
            const auto record = weakRecord.lock();
            // The upload's reply object is ignored; an error shows its localized description,
            // while a destroyed record fails without a toast.
            if (error || !record) {
                if (error)
                    KXUtil::showAlertToastWithMessage(error->localizedDescription);
                fail();
                return;
            }
            // Fields are read from the record when the upload finishes, not when sync started;
            // block count is sent only when it is valid.
            KXComicUpdateFields fields;
            fields.id = record->comic_idValue();
            fields.title = record->title();
            fields.fontFace = record->font_face();
            fields.dataJson = record->data_json();
            fields.titleImage = record->title_image();
            fields.tags = record->tags();
            if (record->block_count().isValid())
                fields.blockCount = record->block_countValue();
            fields.publish = options.publish;
            fields.topicId = options.topicId;
            fields.groupId = options.groupId;
            const KXComicUpdateRequest request =
                KXComicUpdateRequest::build(KXComicUpdateSender::Editor, fields);
            KXAPIComicEdit::updateComic(
                [weakRecord, context, options, completion](std::shared_ptr<JSComic> comic,
                                                           std::shared_ptr<JSAchievement> reward,
                                                           std::optional<KXError> error) {
                    const auto record = weakRecord.lock();
                    if (comic && record) {
                        NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
                        storeReply(*record, *comic, options.publish);
                        // A record the store refuses is a failed save: the caller keeps the old
                        // document, and the next save sends the comic again.
                        if (context && !context->save()) {
                            KXUtil::showAlertToastWithMessage(
                                KXLocalizedString("The comic could not be saved."));
                            completion(Outcome{});
                            return;
                        }
                        completion(Outcome{true, comic, reward});
                        // Posted after completion, so the caller's completion runs before these
                        // listeners.
                        NotificationCenter::defaultCenter().post(KXEditorNotification::FetchNewComic);
                        JSUserProfile::updateComicGroupCountFromNet();
                        return;
                    }
                    // An error shows a generic toast; a missing comic or record without an error
                    // fails silently.
                    if (error)
                        KXUtil::showAlertToastWithMessage(
                            KXLocalizedString("There is an error, please try again later."));
                    completion(Outcome{});
                },
                request.parameters, request.keys, options.owner);
        });
}

} // namespace KXDrawComicSync
