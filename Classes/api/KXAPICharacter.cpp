/*
 * Wraps the character server actions: the Comic controller's character list and edits, and the
 * Spdiy controller's beauty characters, clothing packages, parts, actions and new-item tags. Rows
 * are function-local statics built once. The JSONMapping helpers above them differ in how a part's
 * id arrives and in whether one "data" placement record or three direction records are nested.
 * Most public methods pick a list, a model, the envelope or a pair out of the reply through
 * KXAPIAdapt. The new-tag call reads the reply data itself and turns category names into numbers
 * with newTagMarkers.
 */
#include "api/KXAPICharacter.h"

#include "api/KXAPICore.h"
#include "api/KXAPIRows.h"
#include "foundation/KXNumber.h"
#include "store/JSCharacter.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResAtom.h"
#include "store/JSSPDIYResInfo.h"

#include <QJsonObject>

namespace {

using KXAPIRows::required;

using Envelope = std::shared_ptr<JSResponse>;

// This is the nested record used by every parts mapping below, whether for one placement or for
// each of the three directions.
JSONMapping atomMapping() {
    return JSONMapping::withKeys<JSSPDIYResAtom>(JSSPDIYResAtom::getProperties());
}

// Parts that send "res_id" themselves, with the one placement record "data".
JSONMapping partsWithIdMapping() {
    // The base character reply and the packages mapped with parts use this mapping.
    return JSONMapping::withKeys<JSSPDIYResInfo>(JSSPDIYResInfo::getPropertiesWithId())
        .addRelationship("data", "data", atomMapping());
}

// Parts that send their id as "id", with or without the three direction records.
JSONMapping partsMapping(bool directions) {
    // The rename lets these parts fill the same res_id as the ones mapped by partsWithIdMapping.
    JSONMapping m =
        JSONMapping::withKeys<JSSPDIYResInfo>(JSSPDIYResInfo::getProperties()).addRename("id", "res_id");
    // The package parts, action info and init replies ask for directions; the action list does
    // not.
    if (directions)
        m.addRelationship("data_front", "data_front", atomMapping())
            .addRelationship("data_right_front", "data_right_front", atomMapping())
            .addRelationship("data_right_back", "data_right_back", atomMapping());
    return m;
}

JSONMapping packagesMapping(bool withParts) {
    // A package's "id" is renamed to package_id. Only the character package list nests its parts
    // under "res_list".
    JSONMapping m =
        JSONMapping::withKeys<JSSPDIYPackage>(JSSPDIYPackage::getProperties()).addRename("id", "package_id");
    if (withParts)
        m.addRelationship("res_list", "res_list", partsWithIdMapping());
    return m;
}

// The list is required, so an "ok" reply without "data.characters" fails.
const KXAPIAction& characterListRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "character_list_new",
                                 .keys = {"page", "pagesize"},
                                 .replies = {required("data.characters", JSCharacter::mappingWithoutID())},
                                 .log = "getCharacterListWith"};
    return row;
}
const KXAPIAction& characterEditRow() {
    // There are no reply descriptors here, so the edit, delete and add calls below hand on only
    // the envelope.
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "character_edit",
                                 .verb = KXVerb::Post,
                                 .keys = {"id", "name", "json_data", "title_thumb", "sex"},
                                 .log = "updateCharacterWith"};
    return row;
}
const KXAPIAction& characterDelRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "character_del",
                                 .verb = KXVerb::Post,
                                 .keys = {"id"},
                                 .log = "deleteCharacterWith"};
    return row;
}
const KXAPIAction& characterAddRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "character_add",
                                 .verb = KXVerb::Post,
                                 .keys = {"name", "json_data", "title_thumb", "sex"},
                                 .log = "addCharacterWith"};
    return row;
}

// The beauty actions write no log lines.
const KXAPIAction& beautyListRow() {
    // This row sends no keys and uses the default GET verb. The count beside the list is read
    // straight from the reply document.
    static const KXAPIAction row{.controller = "Spdiy",
                                 .action = "character_list",
                                 .replies = {required("data.characters", JSCharacter::mappingWithoutID())}};
    return row;
}
// Adding and updating post to the same server action with the same key list. They differ only in
// the mapping of the returned "data.character": without ID when adding, with the full property
// list when updating.
const KXAPIAction& beautyEditRow(bool adding) {
    static const QStringList keys{"character_id", "name", "sex", "json_data", "title_thumb"};
    static const KXAPIAction update{
        .controller = "Spdiy",
        .action = "character_edit",
        .verb = KXVerb::Post,
        .keys = keys,
        .replies = {
            required("data.character", JSONMapping::withKeys<JSCharacter>(JSCharacter::getProperties()))}};
    static const KXAPIAction add{.controller = "Spdiy",
                                 .action = "character_edit",
                                 .verb = KXVerb::Post,
                                 .keys = keys,
                                 .replies = {required("data.character", JSCharacter::mappingWithoutID())}};
    return adding ? add : update;
}
const KXAPIAction& beautyDelRow() {
    // There are no descriptors, so the caller learns only whether the status was "ok".
    static const KXAPIAction row{
        .controller = "Spdiy", .action = "character_del", .verb = KXVerb::Post, .keys = {"character_id"}};
    return row;
}
const KXAPIAction& baseCharacterRow() {
    // Base parts carry "res_id" themselves and one placement record each.
    static const KXAPIAction row{.controller = "Spdiy",
                                 .action = "get_base_character",
                                 .keys = {"sex"},
                                 .replies = {required("data.baseResList", partsWithIdMapping())}};
    return row;
}
// Both rows share one key list and page through the same reply path. The character variant maps
// each package with its parts, the comic variant without.
const KXAPIAction& packageListRow(bool withParts) {
    static const QStringList keys{"category", "page", "pagesize", "sex"};
    static const KXAPIAction character{
        .controller = "Spdiy",
        .action = "package_category_list_character",
        .keys = keys,
        .replies = {required("data.package_base_list", packagesMapping(true))}};
    static const KXAPIAction comic{.controller = "Spdiy",
                                   .action = "package_category_list_comic",
                                   .keys = keys,
                                   .replies = {required("data.package_base_list", packagesMapping(false))}};
    return withParts ? character : comic;
}
// Each part of a package comes with the three direction records.
const KXAPIAction& packagePartsRow() {
    static const KXAPIAction row{.controller = "Spdiy",
                                 .action = "package_part_info",
                                 .keys = {"package_id"},
                                 .replies = {required("data.res_list", partsMapping(true))}};
    return row;
}
// Action entries carry no direction records, unlike the single action fetched by actionInfoRow.
const KXAPIAction& actionListRow() {
    static const KXAPIAction row{.controller = "Spdiy",
                                 .action = "cloth_action_list",
                                 .keys = {"page", "pagesize", "res_id"},
                                 .replies = {required("data.action_list", partsMapping(false))}};
    return row;
}
// The whole "data" object is one part with directions; the public call takes its first model.
const KXAPIAction& actionInfoRow() {
    static const KXAPIAction row{.controller = "Spdiy",
                                 .action = "cloth_action_info",
                                 .keys = {"res_cloth_id"},
                                 .replies = {required("data", partsMapping(true))}};
    return row;
}
// The four resource ids select the initial parts. The reply's "data" is mapped as a list of parts
// with directions.
const KXAPIAction& initRow() {
    static const KXAPIAction row{.controller = "Spdiy",
                                 .action = "spdiy_init",
                                 .keys = {"res_cloth_id", "res_face_id", "res_hair_id", "res_phiz_id"},
                                 .replies = {required("data", partsMapping(true))}};
    return row;
}
// No descriptors: getSPDIYNewTagWithGender reads the reply's data itself.
const KXAPIAction& newTagRow() {
    static const KXAPIAction row{.controller = "Spdiy", .action = "spdiy_new_tag", .keys = {"sex"}};
    return row;
}
const KXAPIAction& removeTagRow() {
    static const KXAPIAction row{.controller = "Spdiy", .action = "spdiy_remove_tag", .keys = {"package_id"}};
    return row;
}

// The values a beauty save sends, read from the character; an absent value is left out.
QVariantMap beautyParameters(const JSCharacter& character, bool adding) {
    // When adding, character_id is always 0, whatever the character holds. When updating, it is
    // sent only if the character has one.
    QVariantMap p;
    if (adding)
        p.insert("character_id", 0);
    else if (character.character_id)
        p.insert("character_id", *character.character_id);
    if (character.name)
        p.insert("name", *character.name);
    if (character.sex)
        p.insert("sex", *character.sex);
    if (character.json_data)
        p.insert("json_data", *character.json_data);
    if (character.title_thumb)
        p.insert("title_thumb", *character.title_thumb);
    return p;
}

void saveBeauty(const std::shared_ptr<JSCharacter>& character, bool adding,
                KXResultCompletion<std::shared_ptr<JSCharacter>> completion, const QObject* owner) {
    // A null character still sends the request, with no parameters at all.
    const QVariantMap parameters = character ? beautyParameters(*character, adding) : QVariantMap();
    KXAPICore::send(beautyEditRow(adding), parameters,
                    KXAPIAdapt::result(KXAPIPick::model<JSCharacter>(), completion), owner);
}

} // namespace

// An unknown or empty name gives 0; for example "turn_right_back" gives 3.
int KXAPICharacter::directionNumber(const QString& name) {
    static const QMap<QString, int> numbers{{"turn_front", 1},
                                            {"turn_right_front", 2},
                                            {"turn_right_back", 3},
                                            {"turn_left_front", 4},
                                            {"turn_left_back", 5}};
    return numbers.value(name, 0);
}

// Only the five known category keys are kept, each under its number. For example {"hair": 1,
// "cloth": 3, "other": 2} yields markers 1 and 4, and "other" is skipped. QMap keeps the markers
// ordered by number.
QMap<int, QVariant> KXAPICharacter::newTagMarkers(const QJsonObject& data) {
    static const QMap<QString, int> categories{
        {"hair", 1}, {"face", 2}, {"phiz", 3}, {"cloth", 4}, {"head", 5}};
    QMap<int, QVariant> markers;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!categories.contains(it.key()))
            continue;
        markers.insert(categories.value(it.key()), KXNumber::integerValue(it.value()));
    }
    return markers;
}

void KXAPICharacter::getCharacterListWith(const QVariantMap& parameters,
                                          KXResultCompletion<Characters> completion, const QObject* owner) {
    KXAPICore::send(characterListRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSCharacter>(), completion), owner);
}

void KXAPICharacter::updateCharacterWith(const QVariantMap& parameters,
                                         KXResultCompletion<Envelope> completion, const QObject* owner) {
    KXAPICore::send(characterEditRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion),
                    owner);
}

void KXAPICharacter::deleteCharacterWith(const QVariantMap& parameters,
                                         KXResultCompletion<Envelope> completion, const QObject* owner) {
    KXAPICore::send(characterDelRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion),
                    owner);
}

void KXAPICharacter::addCharacterWith(const QVariantMap& parameters, KXResultCompletion<Envelope> completion,
                                      const QObject* owner) {
    KXAPICore::send(characterAddRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion),
                    owner);
}

// The second result is the raw "data.count" value, Undefined when the reply lacks it.
void KXAPICharacter::getBeautyCharacterListWithCompletion(KXPairCompletion<Characters, QJsonValue> completion,
                                                          const QObject* owner) {
    KXAPICore::send(
        beautyListRow(), {},
        KXAPIAdapt::pair(KXAPIPick::list<JSCharacter>(), KXAPIPick::value("data.count"), completion), owner);
}

// Both beauty saves read their values from the character through beautyParameters and take the
// first character mapped back.
void KXAPICharacter::updateBeautyCharacter(const std::shared_ptr<JSCharacter>& character,
                                           KXResultCompletion<std::shared_ptr<JSCharacter>> completion,
                                           const QObject* owner) {
    saveBeauty(character, false, completion, owner);
}

void KXAPICharacter::addBeautyCharacter(const std::shared_ptr<JSCharacter>& character,
                                        KXResultCompletion<std::shared_ptr<JSCharacter>> completion,
                                        const QObject* owner) {
    saveBeauty(character, true, completion, owner);
}

void KXAPICharacter::deleteBeautyCharacter(const QVariant& characterId, KXErrorCompletion completion,
                                           const QObject* owner) {
    KXAPICore::send(beautyDelRow(), {{"character_id", characterId}}, KXAPIAdapt::errorOnly(completion),
                    owner);
}

// The gender goes out as "sex".
void KXAPICharacter::getSPDIYBaseCharacterByGender(int gender, KXPairCompletion<Parts, int> completion,
                                                   const QObject* owner) {
    // A "data.direction" that is missing or not a string reads as an empty text, and so as
    // direction 0.
    const KXPick<int> direction = [](const KXAPIReply& reply) {
        return directionNumber(reply.value(QStringLiteral("data.direction")).toString());
    };
    KXAPICore::send(baseCharacterRow(), {{"sex", gender}},
                    KXAPIAdapt::pair(KXAPIPick::list<JSSPDIYResInfo>(), direction, completion), owner);
}

void KXAPICharacter::getSPDIYResArrayByCategoryId(int category, int gender,
                                                  KXResultCompletion<Packages> completion,
                                                  const QObject* owner) {
    // Page 0 and page size 998 are fixed, so one request asks for the whole category.
    const QVariantMap p{{"category", category}, {"page", 0}, {"pagesize", 998}, {"sex", gender}};
    KXAPICore::send(packageListRow(true), p,
                    KXAPIAdapt::result(KXAPIPick::list<JSSPDIYPackage>(), completion), owner);
}

void KXAPICharacter::getSPDIYPackagesListByCategoryId(int category, int gender,
                                                      KXResultCompletion<Packages> completion,
                                                      const QObject* owner) {
    // This call has the same fixed paging but uses the comic row, so the packages come back
    // without their parts.
    const QVariantMap p{{"category", category}, {"page", 0}, {"pagesize", 998}, {"sex", gender}};
    KXAPICore::send(packageListRow(false), p,
                    KXAPIAdapt::result(KXAPIPick::list<JSSPDIYPackage>(), completion), owner);
}

void KXAPICharacter::getSPDIYPackageInfoWithPackageID(const QVariant& packageId,
                                                      KXResultCompletion<Parts> completion,
                                                      const QObject* owner) {
    KXAPICore::send(packagePartsRow(), {{"package_id", packageId}},
                    KXAPIAdapt::result(KXAPIPick::list<JSSPDIYResInfo>(), completion), owner);
}

void KXAPICharacter::getSPDIYActionResListByResID(const QVariant& resId, KXResultCompletion<Parts> completion,
                                                  const QObject* owner) {
    // This call also uses page 0 and page size 998.
    const QVariantMap p{{"page", 0}, {"pagesize", 998}, {"res_id", resId}};
    KXAPICore::send(actionListRow(), p, KXAPIAdapt::result(KXAPIPick::list<JSSPDIYResInfo>(), completion),
                    owner);
}

void KXAPICharacter::getSPDIYActionInfoByResID(const QVariant& actionId,
                                               KXResultCompletion<std::shared_ptr<JSSPDIYResInfo>> completion,
                                               const QObject* owner) {
    KXAPICore::send(actionInfoRow(), {{"res_cloth_id", actionId}},
                    KXAPIAdapt::result(KXAPIPick::model<JSSPDIYResInfo>(), completion), owner);
}

void KXAPICharacter::getSPDIYCharaterInitResListByHairResID(const QVariant& hairId, const QVariant& faceId,
                                                            const QVariant& facialSetId,
                                                            const QVariant& bodyId,
                                                            KXResultCompletion<Parts> completion,
                                                            const QObject* owner) {
    // The parameters are named by the part they pick: hair, face, the facial set (sent as
    // "res_phiz_id") and the body (sent as "res_cloth_id").
    const QVariantMap p{{"res_cloth_id", bodyId},
                        {"res_face_id", faceId},
                        {"res_hair_id", hairId},
                        {"res_phiz_id", facialSetId}};
    KXAPICore::send(initRow(), p, KXAPIAdapt::result(KXAPIPick::list<JSSPDIYResInfo>(), completion), owner);
}

void KXAPICharacter::getSPDIYNewTagWithGender(const QVariant& gender,
                                              KXResultCompletion<QMap<int, QVariant>> completion,
                                              const QObject* owner) {
    // A plain completion is called directly, so it never runs once the owner has cancelled the
    // request.
    KXAPICore::send(
        newTagRow(), {{"sex", gender}},
        [completion](const KXAPIReply& reply) {
            // A null completion ignores the reply.
            if (!completion)
                return;
            if (reply.error)
                return completion({}, reply.error);
            const QJsonObject data = reply.data().toObject();
            // A "data" value that is empty or not an object also counts as a failure. The error is
            // built from the envelope with KXAPICore::parseError, although its status was "ok".
            // The envelope is present because no error was set.
            if (data.isEmpty())
                return completion({}, KXAPICore::parseError(*reply.response));
            completion(newTagMarkers(data), std::nullopt);
        },
        owner);
}

void KXAPICharacter::removeSPDIYTagByPackageId(const QVariant& packageId, KXErrorCompletion completion,
                                               const QObject* owner) {
    // Only the error is reported; the row maps nothing from the reply.
    KXAPICore::send(removeTagRow(), {{"package_id", packageId}}, KXAPIAdapt::errorOnly(completion), owner);
}
