#pragma once
// The character element's model: a character made of parts, each part a material record drawn at its
// part's depth inside the character's 512 × 512 box, with the original parts the character had before
// parts were changed, and its JSON forms: the "character" object of a page and the character
// document that the workshop saves (the same object: a placed character document is a valid
// "character" object).
//
// Beauty characters ("spdiy" true) also have a facing direction and the server's part records they
// are drawn from; turning and part exchange are split into the steps around the image fetch, which
// the caller runs (imagesForDirection → fetch → turnTo; beginReplaceResInfos → fetch →
// finishReplaceResInfos).
#include "document/KXElementObjects.h"
#include "document/KXPartData.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class JSSPDIYResInfo;

// One part a character shows: its material record and its catalogue descriptor.
struct KXCharacterPart {
    QJsonObject record;
    KXPartData part = KXPartData::withPartKey(QString());
};

class KXCharacterModel {
  public:
    using ResInfos = QList<std::shared_ptr<JSSPDIYResInfo>>;

    // An empty classic character.
    KXCharacterModel();
    // initWithData: a character built from its document (the parts and the originals it names).
    static KXCharacterModel withData(const QJsonObject& document);
    // A character from a page's "character" object; none when "type" is not "character".
    static std::optional<KXCharacterModel> fromJSONData(const QJsonObject& object);

    // "f" when "gender" contains "female" or "f", else "m".
    static QString checkGender(const QJsonObject& data);
    // The boolean value of "spdiy"; false when absent.
    static bool isSPDIYTypeFrom(const QJsonObject& data);

    QJsonObject data; // the character's document as held (empty-model keys and any other keys)
    bool isSPDIY = false;
    QString gender = QStringLiteral("m");
    QMap<QString, KXCharacterPart> entities;     // part name → the part shown
    QMap<QString, QJsonObject> originalEntities; // part name → the original part's record
    KXElementPlacement placement;                // where the character stands on a page

    // ---- parts ----
    void configureEntityWithData(const QJsonObject& document);
    void configureOriginalEntitiesWithData(const QJsonObject& original);
    // The part record of a part object (or an original-part object); none when its "fullpath" is
    // not a safe relative path.
    static std::optional<QJsonObject> configurePartDataWithJsonDic(const QJsonObject& partObject);
    // Puts parts on: first every name each new part repels is cleared, then each part is added under
    // its part name. False (nothing changes) when the lists differ in length.
    bool addEntities(const QList<QJsonObject>& records, const QList<KXPartData>& parts);
    void addPartEntity(const QJsonObject& record, const KXPartData& part);
    void cleanAllEntity();
    // Removes the part of that name; a "hairs"-like name without a part of its own removes its
    // "_front" and "_back" parts.
    void cleanEntityByPartName(const QString& name);
    void removePartEntityByKey(const QString& name);
    // Clears every part, puts the new ones on and mirrors the character when its flip state differs
    // from `flipStatus`.
    bool replaceCharacterByEntities(const QList<QJsonObject>& records, const QList<KXPartData>& parts,
                                    qint64 flipStatus);
    // addEntities:toOriginalForParts: the repelled names leave the originals, then every head
    // component among the parts is recorded as original.
    void addEntitiesToOriginalForParts(const QList<QJsonObject>& records, const QList<KXPartData>& parts);
    void removeEntitiesFromOriginalByPart(const KXPartData& part);
    void flip();

    // ---- JSON ----
    // The data with every part key replaced by the parts shown and "original" rebuilt.
    QJsonObject updatedData() const;
    void updateData();
    // The "character" object: the updated data with "origin" and "properties".
    QJsonObject toJSONData() const;
    // The character document the workshop saves: the empty model, the parts and "original".
    QJsonObject entityDataToJson() const;
    QJsonObject getEmptyDataModel() const;
    QJsonObject getOriginalByData() const;
    static QJsonObject getPartJsonDataWithEntityData(const KXCharacterPart& part);
    static QJsonObject originalPartJson(const QJsonObject& record, const QString& partName);
    // The "character" object as a page writes it: spdiy_toJSONData for a beauty character, else
    // toJSONData.
    KXJson writeJson() const;

    // ---- geometry ----
    // 125 × 200 for a beauty character; else the data's "properties" size (512 × 512 for a document).
    QSizeF naturalSize() const;
    // The centre in the scene: the origin is the centre less 256 units on both axes.
    QPointF centre(double factor) const;
    void setCentre(const QPointF& centre, double factor);

    // ---- beauty characters ----
    qint64 direction = 0; // 0 one view; 1…5 facing directions
    std::optional<ResInfos> resInfoArray;

    // initSPDIYCharacterWithData: a stored direction of 0 or less becomes 2; 2 and 3 are mirrored.
    static KXCharacterModel initSPDIYCharacterWithData(const QJsonObject& document);
    // A page's "character" object with its direction (2 when none), not mirrored.
    static std::optional<KXCharacterModel> spdiy_fromJSONData(const QJsonObject& object);
    // With `updating` false the data stays as read until the parts change (reading a page writes it
    // afresh anyway).
    static KXCharacterModel withData(const QJsonObject& document, bool updating);
    // A stored direction above 0 is taken; with `flip` a direction of 2 or 3 mirrors the character.
    void spdiy_configDirectionFromSPDIYJSON(const QJsonObject& dictionary, bool flip);
    // The JSON forms with "direction" when it is above 0.
    QJsonObject spdiy_toJSONData() const;
    QJsonObject spdiy_entityDataToJson() const;

    // Turning runs 1, 2, 3, 5, 4, 1; 0 stays 0; anything else goes to 1.
    static qint64 nextDirectionOf(qint64 direction);
    qint64 nextDirection() const { return nextDirectionOf(direction); }
    // Directions 2 and 3 are drawn mirrored.
    static bool isMirroredDirection(qint64 direction);
    // The record's image for a direction, trimmed; empty when it has none or the direction is
    // outside 0…5.
    static QString imageAtDirection(qint64 direction, const JSSPDIYResInfo& record);
    // The "db_id" of the last part whose "category_id" is 1 hair, 2 face, 3 facial set or 4 clothes;
    // 0 when none.
    qint64 getResIdFromEntityDataByResType(qint64 category) const;
    qint64 resHairId() const { return getResIdFromEntityDataByResType(1); }
    qint64 resFaceId() const { return getResIdFromEntityDataByResType(2); }
    qint64 resExpressionId() const { return getResIdFromEntityDataByResType(3); }
    qint64 resClothId() const { return getResIdFromEntityDataByResType(4); }

    // The server's part records arrived: kept, and a direction below 1 becomes 2.
    void setResInfoArray(const ResInfos& records);
    // The non-empty image paths of the part records for a direction (what a turn fetches).
    QStringList imagesForDirection(qint64 target) const;
    // The images are at hand: face the direction and redraw every part from the records.
    void turnTo(qint64 target);
    // Redraws all parts from the records for the current direction, mirrored as it asks.
    void applyCurrentResInfoArrayAndDirectionToCharacter();
    // Exchange, first half: records that have "turn" and "data" are made the same from every side,
    // the records of their categories leave the list and they join it. Answers the image paths to
    // fetch. Needs the part records (setResInfoArray).
    QStringList beginReplaceResInfos(const ResInfos& records);
    // Exchange, second half, once the images are at hand: the new parts are put on and recorded as
    // originals; the mirroring stays.
    void finishReplaceResInfos(const ResInfos& records);
    // Every "fullpath" text of a document at any depth (key compared without case), in document
    // order, duplicates kept; unsafe paths are left out.
    static QStringList fullpathsInDocument(const QJsonObject& document);

  private:
    // The parts and originals a document names, put on without refreshing the data.
    void configureParts(const QJsonObject& document);
    void putOnParts(const QList<QJsonObject>& records, const QList<KXPartData>& parts);
};

namespace KXCharacterJson {
// The writers behind the JSON forms above, as trees to write.
KXJson emptyModel(const QString& gender, bool spdiy);
KXJson part(const KXCharacterPart& part);
KXJson originalPart(const QJsonObject& record, const QString& partName);
KXJson originals(const KXCharacterModel& character);
KXJson updatedData(const KXCharacterModel& character);
KXJson placed(const KXCharacterModel& character, bool withDirection);
KXJson document(const KXCharacterModel& character, bool withDirection);
} // namespace KXCharacterJson
