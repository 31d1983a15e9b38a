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

void KXCharacterEntity::afterResInfos(SPDIYCompletion completion,
                                      std::function<void(KXCharacterEntity&)> step) {
    std::weak_ptr<KXCharacterEntity> weak = std::static_pointer_cast<KXCharacterEntity>(shared_from_this());
    getResInfoArrayWithCallback([weak, completion, step](std::optional<KXError> error) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (error) {
            completion(nullptr, error);
            return;
        }
        step(*self);
    });
}

void KXCharacterEntity::changeOncePicturesHere(const QStringList& paths,
                                               std::function<void(KXCharacterModel&)> change,
                                               SPDIYCompletion completion) {
    std::weak_ptr<KXCharacterEntity> weak = std::static_pointer_cast<KXCharacterEntity>(shared_from_this());
    KXResDownloadManager::getImagesByPathArray(
        paths, [weak, change, completion](std::optional<QHash<QString, QImage>> found,
                                          std::optional<KXError> error) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (!found || error) {
                completion(nullptr, error.value_or(spdiyError(QStringLiteral("empty regex result"))));
                return;
            }
            self->changeModel(change);
            completion(self, std::nullopt);
        });
}

void KXCharacterEntity::spdiy_nextDirectionWithResDownloadCompletion(SPDIYCompletion completion) {
    afterResInfos(completion, [completion](KXCharacterEntity& self) {
        // The target is read only now: a direction the records just defaulted to 2 turns on to 3.
        self.turnAfterRecords(self.m_model.nextDirection(), completion);
    });
}

void KXCharacterEntity::spdiy_changeDirection(qint64 direction, SPDIYCompletion completion) {
    afterResInfos(completion, [direction, completion](KXCharacterEntity& self) {
        self.turnAfterRecords(direction, completion);
    });
}

void KXCharacterEntity::turnAfterRecords(qint64 target, SPDIYCompletion completion) {
    changeOncePicturesHere(
        m_model.imagesForDirection(target), [target](KXCharacterModel& model) { model.turnTo(target); },
        completion);
}

void KXCharacterEntity::spdiy_replaceResInfos(const KXCharacterModel::ResInfos& records,
                                              SPDIYCompletion completion) {
    afterResInfos(completion, [records, completion](KXCharacterEntity& self) {
        // The list takes the new records at once; the drawn parts change once their pictures are here.
        const QStringList paths = self.m_model.beginReplaceResInfos(records);
        self.changeOncePicturesHere(
            paths, [records](KXCharacterModel& model) { model.finishReplaceResInfos(records); }, completion);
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
