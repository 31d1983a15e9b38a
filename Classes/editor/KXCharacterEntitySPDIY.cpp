// Beauty characters on the page and in the builder: the server's part records (asked once per
// element), turning through the facing directions and exchanging parts. The model does the
// arithmetic; here are the server call and the picture fetches around it. A turn changes nothing
// until every picture of the new facing is at hand, so a failed fetch leaves the character as it was.
#include "editor/KXCharacterEntity.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "materials/KXResDownloadManager.h"
#include "store/JSSPDIYResInfo.h"

namespace {

KXError spdiyError(const QString& description) {
    return KXError(KXCharacterEntity::kSPDIYErrorDomain, KXCharacterEntity::kSPDIYErrorCode, description);
}

} // namespace

void KXCharacterEntity::getResInfoArrayWithCallback(std::function<void(std::optional<KXError>)> callback) {
    if (m_model.entities.isEmpty() && !m_model.resInfoArray) {
        callback(spdiyError(QStringLiteral("empty entities! character=%1").arg(name())));
        return;
    }
    if (m_model.resInfoArray) {
        callback(std::nullopt);
        return;
    }
    std::weak_ptr<KXCharacterEntity> weak = std::static_pointer_cast<KXCharacterEntity>(shared_from_this());
    KXAPI::getSPDIYCharaterInitResListByHairResID(
        m_model.resHairId(), m_model.resFaceId(), m_model.resExpressionId(), m_model.resClothId(),
        [weak, callback](std::optional<KXCharacterModel::ResInfos> records, std::optional<KXError> error) {
            const auto self = weak.lock();
            if (self && records)
                self->m_model.setResInfoArray(*records);
            callback(records ? std::nullopt : error);
        });
}

void KXCharacterEntity::spdiy_nextDirectionWithResDownloadCompletion(SPDIYCompletion completion) {
    std::weak_ptr<KXCharacterEntity> weak = std::static_pointer_cast<KXCharacterEntity>(shared_from_this());
    getResInfoArrayWithCallback([weak, completion](std::optional<KXError> error) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (error) {
            completion(nullptr, error);
            return;
        }
        // The target is read only now: a direction the records just defaulted to 2 turns on to 3.
        self->turnAfterRecords(self->m_model.nextDirection(), completion);
    });
}

void KXCharacterEntity::spdiy_changeDirection(qint64 direction, SPDIYCompletion completion) {
    std::weak_ptr<KXCharacterEntity> weak = std::static_pointer_cast<KXCharacterEntity>(shared_from_this());
    getResInfoArrayWithCallback([weak, direction, completion](std::optional<KXError> error) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (error) {
            completion(nullptr, error);
            return;
        }
        self->turnAfterRecords(direction, completion);
    });
}

void KXCharacterEntity::turnAfterRecords(qint64 target, SPDIYCompletion completion) {
    std::weak_ptr<KXCharacterEntity> weak = std::static_pointer_cast<KXCharacterEntity>(shared_from_this());
    KXResDownloadManager::getImagesByPathArray(
        m_model.imagesForDirection(target),
        [weak, target, completion](std::optional<QHash<QString, QImage>> found,
                                   std::optional<KXError> error) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (!found || error) {
                completion(nullptr, error.value_or(spdiyError(QStringLiteral("empty regex result"))));
                return;
            }
            self->changeModel([target](KXCharacterModel& model) { model.turnTo(target); });
            completion(self, std::nullopt);
        });
}

void KXCharacterEntity::spdiy_replaceResInfos(const KXCharacterModel::ResInfos& records,
                                              SPDIYCompletion completion) {
    std::weak_ptr<KXCharacterEntity> weak = std::static_pointer_cast<KXCharacterEntity>(shared_from_this());
    getResInfoArrayWithCallback([weak, records, completion](std::optional<KXError> error) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (error) {
            completion(nullptr, error);
            return;
        }
        // The list takes the new records at once; the drawn parts change once their pictures are here.
        const QStringList paths = self->m_model.beginReplaceResInfos(records);
        KXResDownloadManager::getImagesByPathArray(paths, [weak, records, completion](
                                                              std::optional<QHash<QString, QImage>> found,
                                                              std::optional<KXError> fetchError) {
            const auto again = weak.lock();
            if (!again)
                return;
            if (!found || fetchError) {
                completion(nullptr, fetchError.value_or(spdiyError(QStringLiteral("empty regex result"))));
                return;
            }
            again->changeModel([&records](KXCharacterModel& model) { model.finishReplaceResInfos(records); });
            completion(again, std::nullopt);
        });
    });
}

void KXCharacterEntity::spdiy_downloadImagesInCharacterJSONDict(
    const QJsonObject& document, std::function<void(std::optional<KXError>)> completion) {
    const QStringList paths = KXCharacterModel::fullpathsInDocument(document);
    if (paths.isEmpty()) {
        completion(spdiyError(QStringLiteral("empty regex result")));
        return;
    }
    KXResDownloadManager::getImagesByPathArray(
        paths, [completion](std::optional<QHash<QString, QImage>>, std::optional<KXError> error) {
            completion(error);
        });
}
