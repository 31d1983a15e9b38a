/*
 * Saves a character: it writes the document as indented JSON into the character JSON folder,
 * uploads that file and then a JPEG of the thumbnail, and finally registers the character with the
 * server. Registering adds a new character for type 1 or when none is held, and otherwise updates
 * the held one. File names are made once per object, and on first use they record the held
 * character's old JSON and thumbnail keys, which are deleted only after a successful update. Only
 * one save runs at a time: m_saving refuses overlapping calls, and finish clears it and calls the
 * stored completion once. Every callback holds a QPointer and stops if the object is gone.
 */
#include "workshop/KXDIYSaveRoad.h"

#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "api/KXUploadManager.h"
#include "characters/KXCharacterManager.h"
#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "document/KXCharacterSex.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "store/JSUserProfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

// Encodes at the highest JPEG quality, 100, into an in-memory buffer for upload.
QByteArray diyJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    return bytes;
}

QString diyJsonsFolder() {
    return Settings::getCharacterJsonsDirectory();
}

} // namespace

// Trims only spaces and tabs at both ends, e.g. " \tmy hero  " becomes "my hero"; inner blanks and
// newlines stay, and double quotes are then replaced by KXUtil.
QString KXDIYSaveRoad::cleanedName(const QString& typed) {
    QString text = typed;
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    text = text.mid(start, end - start);
    return KXUtil::replaceDoubleQuotes(text);
}

// Uses the profile's user_id; falls back to the stored user id when there is no profile or it has
// no id.
QString KXDIYSaveRoad::userIdText() const {
    const auto profile = Settings::getUserProfile();
    if (profile && profile->user_id)
        return QString::number(*profile->user_id);
    return QString::number(Settings::getUserId());
}

// Named once per object so every call in one save points at the same file, e.g.
// character_42_<unique>.json; the first call also records the held character's json_data as the
// old key removed after an update.
QString KXDIYSaveRoad::jsonFileName() {
    if (m_jsonFileName.isEmpty()) {
        m_jsonFileName = QStringLiteral("character_%1_%2.json").arg(userIdText(), KXUtil::uniqueString());
        if (m_character)
            m_oldJsonPath = m_character->json_data();
    }
    return m_jsonFileName;
}

// Same pattern as jsonFileName for the thumbnail, recording the held character's title_thumb as
// the old key.
QString KXDIYSaveRoad::thumFileName() {
    if (m_thumFileName.isEmpty()) {
        m_thumFileName = QStringLiteral("character_%1_%2.png").arg(userIdText(), KXUtil::uniqueString());
        if (m_character)
            m_oldThumbPath = m_character->title_thumb();
    }
    return m_thumFileName;
}

// Creates the folder if needed and removes a file of that name before writing atomically;
// saveCharacter learns of a failed write by reading the file back.
bool KXDIYSaveRoad::saveCharacterJSON(const QJsonObject& document) {
    const QString folder = diyJsonsFolder();
    FileUtil::makePath(folder);
    const QString path = QDir(folder).filePath(jsonFileName());
    const QFileInfo info(path);
    if (info.exists() && info.isFile())
        QFile::remove(path);
    return FileUtil::writeAtomically(path, QJsonDocument(document).toJson(QJsonDocument::Indented));
}

// The completion is moved out and the member cleared before the call, so a completion that starts
// a new save stores its own completion without it being overwritten or called twice.
void KXDIYSaveRoad::finish(Outcome outcome, std::optional<KXError> error) {
    m_saving = false;
    if (m_completion) {
        const Completion completion = std::move(m_completion);
        m_completion = nullptr;
        completion(outcome, error);
    }
}

void KXDIYSaveRoad::saveCharacter(const QJsonObject& document, const QImage& thumbnail,
                                  Completion completion) {
    // A call during a running save gets Refused at once, and its completion is never stored.
    if (m_saving) {
        completion(Outcome::Refused, std::nullopt);
        return;
    }
    m_saving = true;
    m_completion = std::move(completion);
    saveCharacterJSON(document);
    const QString path = QDir(diyJsonsFolder()).filePath(jsonFileName());
    bool ok = false;
    // An unreadable JSON file fails the save before any upload starts.
    const QByteArray bytes = FileUtil::readAll(path, &ok);
    if (!ok) {
        KXLog("KXDIYViewController Upload Character Error : JSON File Not Found");
        finish(Outcome::Failed, std::nullopt);
        return;
    }
    const QByteArray jpeg = diyJpeg(thumbnail);
    const QString thumbName = thumFileName();
    // Each step runs in the previous one's callback: JSON upload, thumbnail upload, then
    // registerCharacter; the key in each reply is kept as m_jsonPath and m_thumbPath.
    QPointer<KXDIYSaveRoad> self(this);
    KXUploadManager::uploadCharacterJson(
        bytes, jsonFileName(),
        [self, jpeg, thumbName](const QJsonObject& reply, std::optional<KXError> error) {
            // If the object is gone when the reply comes, the chain stops without calling the
            // completion.
            if (!self)
                return;
            if (error) {
                KXLog("KXDIYViewController Upload Character Error : %@", error->description());
                self->finish(Outcome::Failed, error);
                return;
            }
            self->m_jsonPath = reply.value(QLatin1String("key")).toString();
            KXLog("KXDIYViewController Upload Character Success : %@", self->m_jsonPath);
            KXUploadManager::uploadCharacterThumbWith(
                jpeg, thumbName, [self](const QJsonObject& thumbReply, std::optional<KXError> thumbError) {
                    if (!self)
                        return;
                    if (thumbError) {
                        KXLog("KXDIYViewController Upload Thumb Error : %@", thumbError->description());
                        self->finish(Outcome::Failed, thumbError);
                        return;
                    }
                    self->m_thumbPath = thumbReply.value(QLatin1String("key")).toString();
                    KXLog("KXDIYViewController Upload Thumb Success : %@", self->m_thumbPath);
                    self->registerCharacter();
                });
        });
}

void KXDIYSaveRoad::registerCharacter() {
    QPointer<KXDIYSaveRoad> self(this);
    KXCharacterManager& manager = KXCharacterManager::shareManager();
    // Type 1 or no held character adds a new character; otherwise the held one is updated.
    if (m_type == 1 || !m_character) {
        const int sex = KXCharacterSex::classicServerSex(m_sex);
        const QVariantMap parameters{
            {"name", m_name}, {"json_data", m_jsonPath}, {"title_thumb", m_thumbPath}, {"sex", sex}};
        KXAPI::addCharacterWith(parameters, [self, sex, &manager](std::shared_ptr<JSResponse> reply,
                                                                  std::optional<KXError> error) {
            if (!self)
                return;
            if (error || !reply) {
                self->finish(Outcome::Failed, error);
                return;
            }
            // The new row takes db_id from character_id in the reply plus the uploaded keys and
            // m_name; it then becomes the held character and type goes to 0, so the next save
            // updates it instead of adding another.
            const QJsonObject data = reply->data.value_or(QJsonValue()).toObject();
            auto row = manager.getNewManagedObject();
            row->setDb_id(data.value(QLatin1String("character_id")).toVariant());
            row->setJson_data(self->m_jsonPath);
            row->setTitle_thumb(self->m_thumbPath);
            row->setName(self->m_name);
            row->setUser_idValue(Settings::getUserId());
            row->setCreated(Clock::now());
            row->setSexValue(sex);
            manager.saveCharacter();
            self->m_character = row;
            self->m_type = 0;
            self->finish(Outcome::Saved, std::nullopt);
        });
        return;
    }
    // The update sends the held character's own id, name and sex; m_name is used only when adding.
    const QVariantMap parameters{{"id", m_character->db_id()},
                                 {"name", m_character->name()},
                                 {"json_data", m_jsonPath},
                                 {"title_thumb", m_thumbPath},
                                 {"sex", m_character->sex()}};
    KXAPI::updateCharacterWith(
        parameters, [self, &manager](std::shared_ptr<JSResponse> reply, std::optional<KXError> error) {
            if (!self)
                return;
            if (error || !reply) {
                self->finish(Outcome::Failed, error);
                return;
            }
            // The row takes thumbnail, JSON key and name from the reply rather than from the
            // values sent; a missing created date is set to now.
            const QJsonObject data = reply->data.value_or(QJsonValue()).toObject();
            auto& row = *self->m_character;
            row.setTitle_thumb(data.value(QLatin1String("title_thumb")).toString());
            row.setJson_data(data.value(QLatin1String("json_data")).toString());
            row.setName(data.value(QLatin1String("name")).toString());
            if (!row.created().isValid())
                row.setCreated(Clock::now());
            manager.saveCharacter();
            // Only now, with the server holding the new files, may the old ones go.
            if (!self->m_oldThumbPath.isEmpty())
                self->deleteQiniuOldFileOf(self->m_oldThumbPath);
            self->deleteOldJsonFileOf(self->m_oldJsonPath);
            self->finish(Outcome::Saved, std::nullopt);
        });
}

void KXDIYSaveRoad::deleteOldJsonFileOf(const QString& key) {
    // An empty old key, as when the held character had no JSON, deletes nothing.
    if (key.isEmpty())
        return;
    // The local copy is named by the key's last component, and only a plain name inside the folder.
    const QString name = FileUtil::safeFileName(key);
    if (!name.isEmpty()) {
        const QString local = QDir(diyJsonsFolder()).filePath(name);
        if (FileUtil::isInside(diyJsonsFolder(), local) && QFileInfo(local).isFile())
            QFile::remove(local);
    }
    // The server copy is deleted even when no local file matched.
    deleteQiniuOldFileOf(key);
}

void KXDIYSaveRoad::deleteQiniuOldFileOf(const QString& key) {
    // The result is only logged; a failed delete does not change the save's outcome.
    KXAPI::deleteQiniuFile(
        [key](std::optional<QString>, std::optional<KXError> error) {
            if (error)
                KXLog("Delete Qiniu old file error %@", error->description());
            else
                KXLog("Delete Qiniu old file successfully %@", key);
        },
        QVariantMap{{"key", key}}, QStringList{QStringLiteral("key")});
}
