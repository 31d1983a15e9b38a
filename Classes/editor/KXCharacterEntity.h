#pragma once
// A character on the page: its parts (one picture each, stacked by the part's z inside the
// character's 512 × 512 box) in the element's content holder. The model of the document library
// holds the character's data; the node shows it and writes it back with its placement. Beauty
// characters get the delete, duplicate and direction knobs, kept inside the page.
#include "core/KXError.h"
#include "document/KXCharacterModel.h"
#include "editor/KXDrawEntity.h"

#include <functional>
#include <optional>

class KXCharacterEntity;
using KXCharacterEntityPtr = std::shared_ptr<KXCharacterEntity>;

// One part's picture inside a character.
class KXPartEntity : public KXDrawAnimatedSprite {
  public:
    static std::shared_ptr<KXPartEntity> initWithData(const QJsonObject& record, const QString& partName);
    KXPartEntity() = default;
    const QJsonObject& record() const { return m_record; }
    QString partName() const { return m_partName; }
    bool isPictureMissing() const { return m_missing; }
    // The part's centre in the character's box (page units, y up from the box's centre).
    static QPointF positionInBox(const QJsonObject& record);

  private:
    QJsonObject m_record;
    QString m_partName;
    bool m_missing = false;
};

class KXCharacterEntity : public KXDrawEntity {
  public:
    static inline const QString kFunctionDuplicate = QStringLiteral("character-duplicate");
    static inline const QString kFunctionRemove = QStringLiteral("character-remove");

    // A new character from its document.
    static KXCharacterEntityPtr initWithData(const QJsonObject& document, const QSizeF& blockBounds);
    // A character from the model of a page object, placed as stored.
    static KXCharacterEntityPtr fromModel(const KXCharacterModel& model, const QSizeF& blockBounds);

    bool isSPDIY() const { return m_model.isSPDIY; }
    const KXCharacterModel& model() const { return m_model; }
    // Configures a beauty character's facing from a document and rebuilds its parts.
    void configDirectionFromJSON(const QJsonObject& document, bool flip);
    QList<std::shared_ptr<KXPartEntity>> parts() const;
    // Changes the model and redraws the parts; the drawn mirroring follows the model's. The workshop's
    // part menus change a character this way.
    void changeModel(const std::function<void(KXCharacterModel&)>& change);
    void setIsSPDIY(bool isSPDIY);
    void setGender(const QString& gender);

    // ---- beauty characters: turning and part exchange (KXCharacterEntitySPDIY.cpp) ----
    // Each completion runs at most once, on the main thread: the element and no error, or no element
    // and the error. It is not called when the element is gone by then.
    using SPDIYCompletion = std::function<void(KXCharacterEntityPtr entity, std::optional<KXError> error)>;
    static inline const QString kSPDIYErrorDomain = QString();
    static constexpr int kSPDIYErrorCode = 1024;
    // The server's part records, asked once per element (a direction below 1 becomes 2 then). The
    // callback always runs.
    void getResInfoArrayWithCallback(std::function<void(std::optional<KXError>)> callback);
    void spdiy_nextDirectionWithResDownloadCompletion(SPDIYCompletion completion);
    void spdiy_changeDirection(qint64 direction, SPDIYCompletion completion);
    // Exchanges the parts of the records' categories for the records.
    void spdiy_replaceResInfos(const KXCharacterModel::ResInfos& records, SPDIYCompletion completion);
    // Fetches every picture a character document names; "empty regex result" when it names none.
    static void
    spdiy_downloadImagesInCharacterJSONDict(const QJsonObject& document,
                                            std::function<void(std::optional<KXError>)> completion);
    QJsonObject spdiy_entityDataToJson() const { return m_model.spdiy_entityDataToJson(); }
    QJsonObject entityDataToJson() const { return m_model.entityDataToJson(); }

    KXElementObject elementObject() const override;
    QStringList picturePaths() const override;
    void reloadPicture() override;
    void setupEvents() override;
    void removeEvents() override;

    void onDeleteDown();
    void onDeleteUp();
    void onDuplicateDown();
    void onDuplicateUp();
    void onDirectionDown();
    void onDirectionUp();
    void onBRScaleMove() override;

  protected:
    void setupEntity() override;
    double dragMargin() const override { return 15; }
    double dragHalfHeight() const override;

  private:
    void buildParts();
    void syncFlipFromModel();
    void turnAfterRecords(qint64 target, SPDIYCompletion completion);
    // Runs `step` once the part records are at hand; an error goes to the completion instead.
    void afterResInfos(SPDIYCompletion completion, std::function<void(KXCharacterEntity&)> step);
    // Fetches every picture first, then applies the change to the model; a failed fetch changes nothing.
    void changeOncePicturesHere(const QStringList& paths, std::function<void(KXCharacterModel&)> change,
                                SPDIYCompletion completion);
    void tellKnobFunction(const QString& function);

    KXCharacterModel m_model;
};
