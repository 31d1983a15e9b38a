#pragma once
// A character on the page: its parts (one picture each, stacked by the part's z inside the
// character's 512 × 512 box) in the element's content holder. The model of the document library
// holds the character's data; the node shows it and writes it back with its placement. Beauty
// characters get the delete, duplicate and direction knobs, kept inside the page.
#include "document/KXCharacterModel.h"
#include "editor/KXDrawEntity.h"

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
    void tellKnobFunction(const QString& function);

    KXCharacterModel m_model;
};
