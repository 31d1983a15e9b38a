/*
 * Saves a beauty character in three chained asynchronous steps: the JSON document is uploaded,
 * then the JPEG thumbnail, then the character record is added or updated through KXAPI. Each
 * callback holds the save road through a QPointer and returns silently if it was destroyed
 * meanwhile, so the completion is then never called. The storage keys returned by the uploads are
 * kept in m_jsonKey and m_thumbKey and written onto the shared JSCharacter before the API call.
 * Every callback that still finds the object ends in finish, which clears m_saving and fires the
 * stored completion once.
 */
#include "workshop/KXSPDIYSaveRoad.h"

#include "api/KXAPI.h"
#include "api/KXUploadManager.h"
#include "core/KXLog.h"
#include "document/KXCharacterSex.h"
#include "foundation/Settings.h"
#include "store/JSCharacter.h"
#include "store/JSUserProfile.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QUuid>

namespace {

// Encodes the image as JPEG at quality 90 straight into `bytes` through a QBuffer, so the array
// holds the whole file once save returns.
QByteArray spdiyJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The user id used in file names: the stored profile's user_id when it has one, otherwise
// Settings::getUserId().
QString spdiyUserId() {
    const auto profile = Settings::getUserProfile();
    if (profile && profile->user_id)
        return QString::number(*profile->user_id);
    return QString::number(Settings::getUserId());
}

} // namespace

// Counts grapheme boundaries of the trimmed text. At the tenth boundary it remembers the position,
// and at the eleventh it returns the text up to that position. Example: "Blueberrypie" has 12
// graphemes, so boundary 10 sets end, boundary 11 returns "Blueberryp" and sets cut. Exactly ten
// graphemes return the whole text uncut, and empty input returns an empty string with cut false.
// The cut result is not trimmed again.
QString KXSPDIYSaveRoad::cleanedName(const QString& typed, bool* cut) {
    const QString text = typed.trimmed();
    if (cut)
        *cut = false;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    while (graphemes.toNextBoundary() != -1) {
        ++count;
        if (count == kMaxNameLength)
            end = graphemes.position();
        if (count > kMaxNameLength) {
            if (cut)
                *cut = true;
            return text.left(end);
        }
    }
    return text;
}

void KXSPDIYSaveRoad::setCharacter(const std::shared_ptr<JSCharacter>& character) {
    m_character = character;
    // m_acceptedThumb starts as the thumbnail the server already holds, so the first update knows
    // which old picture to delete. No character, or one without a thumbnail, leaves it empty, and
    // then nothing is deleted.
    m_acceptedThumb = character ? character->title_thumb.value_or(QString()) : QString();
}

// The completion is moved out and the member nulled before the call, so a completion that starts
// another save stores its own callback without it being overwritten or fired twice.
void KXSPDIYSaveRoad::finish(Outcome outcome, std::optional<KXError> error) {
    m_saving = false;
    if (m_completion) {
        const Completion completion = std::move(m_completion);
        m_completion = nullptr;
        completion(outcome, error);
    }
}

void KXSPDIYSaveRoad::save(const QJsonObject& document, const QImage& thumbnail, const QString& name,
                           qint64 gender, Completion completion) {
    // A save requested while one runs is answered at once with Refused and leaves the pending
    // completion alone.
    if (m_saving) {
        completion(Outcome::Refused, std::nullopt);
        return;
    }
    m_saving = true;
    m_completion = std::move(completion);
    // Example: user 42 gives "character_42_" followed by a fresh brace-less UUID. Both files share
    // this base and differ only by extension.
    const QString base = QStringLiteral("character_%1_%2")
                             .arg(spdiyUserId(), QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
    const QByteArray jpeg = spdiyJpeg(thumbnail);
    QPointer<KXSPDIYSaveRoad> self(this);
    KXUploadManager::uploadCharacterJson(
        bytes, base + QStringLiteral(".json"),
        [self, jpeg, base, name, gender](const QJsonObject& reply, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                self->finish(Outcome::Failed, error);
                return;
            }
            // The reply's "key" names the stored file; a reply without it leaves an empty key.
            self->m_jsonKey = reply.value(QLatin1String("key")).toString();
            KXUploadManager::uploadCharacterThumbWith(
                jpeg, base + QStringLiteral(".png"),
                [self, name, gender](const QJsonObject& thumb, std::optional<KXError> e) {
                    if (!self)
                        return;
                    if (e) {
                        self->finish(Outcome::Failed, e);
                        return;
                    }
                    self->m_thumbKey = thumb.value(QLatin1String("key")).toString();
                    // A new character gets its JSCharacter only once both files are up. The same
                    // object is reused by later saves, which become updates once it has an id.
                    if (!self->m_character)
                        self->m_character = std::make_shared<JSCharacter>();
                    auto character = self->m_character;
                    const QString previousThumb = self->m_acceptedThumb;
                    character->title_thumb = self->m_thumbKey;
                    character->json_data = self->m_jsonKey;
                    character->name = name;
                    character->sex = KXCharacterSex::beautyGenderOfSex(gender);
                    // Without a server id the character was never accepted: it is added (again).
                    const bool adding = !character->character_id || *character->character_id <= 0;
                    auto done = [self, adding, previousThumb](std::shared_ptr<JSCharacter> saved,
                                                              std::optional<KXError> callError) {
                        if (!self)
                            return;
                        if (callError) {
                            self->finish(Outcome::Failed, callError);
                            return;
                        }
                        // The id returned by an add is copied onto the kept character, so the next
                        // save updates it instead of adding it again.
                        if (adding && saved && saved->character_id)
                            self->m_character->character_id = saved->character_id;
                        // The old picture goes only now that the server holds the new one.
                        self->m_acceptedThumb = self->m_thumbKey;
                        // Only an update deletes the old thumbnail, and only when one was known. A
                        // failed delete is only logged and does not change the Saved outcome.
                        if (!adding && !previousThumb.isEmpty())
                            KXUploadManager::deleteImageWithPath(
                                previousThumb, [](const QJsonObject&, std::optional<KXError> de) {
                                    if (de)
                                        KXLog("Delete Qiniu old file error %@", de->description());
                                });
                        self->finish(Outcome::Saved, std::nullopt);
                    };
                    if (adding)
                        KXAPI::addBeautyCharacter(character, done, self);
                    else
                        KXAPI::updateBeautyCharacter(character, done, self);
                });
        });
}
