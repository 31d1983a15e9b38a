/*
 * Keeps the Character rows of the main store context in step with the server's character models.
 * setManagedObject copies the seven fields from a model into a row, and
 * managedObjectTransformCharacter copies them back. Fetch, update, delete and save act on the
 * context that getManagedObjectContext hands out on each call. charactersListWith is the refill
 * path: after a successful list request it deletes all rows and saves, inserts one row per
 * returned model, gives the completion the models' dictionaries, then saves again. Deletions made
 * through deleteCharacter stay unsaved until a later save.
 */
#include "characters/KXCharacterManager.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "store/JSCharacter.h"
#include "store/KXCoreDataController.h"
#include "store/KXStoreValues.h"

namespace {

QVariant characterIdValue(const JSInt& id) {
    // Ids are unsigned in the store; a negative id from a reply is no id.
    return id && *id >= 0 ? QVariant(static_cast<quint64>(*id)) : QVariant();
}

// An absent optional becomes an invalid QVariant; the row stores that for a missing field, and
// managedObjectTransformCharacter reads it back as absent.
template <class T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

KXCharacterManager& KXCharacterManager::shareManager() {
    static KXCharacterManager manager;
    return manager;
}

ManagedObjectContextPtr KXCharacterManager::getManagedObjectContext() const {
    return KXCoreDataController::mainContext();
}

std::shared_ptr<KXCharacter> KXCharacterManager::getNewManagedObject() {
    const auto context = getManagedObjectContext();
    return context ? KXCharacter::insertInManagedObjectContext(context) : nullptr;
}

std::optional<KXCharacterManager::Rows> KXCharacterManager::fecthCharacter() {
    const auto context = getManagedObjectContext();
    KXError error;
    // Without a context no fetch is made; a failed fetch shows only as a nonzero error code, which
    // the check below reads.
    const QList<ManagedObjectPtr> rows =
        context ? context->fetch(FetchRequest(KXCharacter::entityName()), &error) : QList<ManagedObjectPtr>();
    if (!context || error.code != 0) {
        KXLog("fecth fail");
        return std::nullopt;
    }
    Rows out;
    // Objects that are not KXCharacter are dropped instead of failing the whole fetch.
    for (const auto& row : rows)
        if (auto character = std::dynamic_pointer_cast<KXCharacter>(row))
            out.append(character);
    return out;
}

bool KXCharacterManager::saveCharacter() {
    const auto context = getManagedObjectContext();
    KXError error;
    const bool saved = context && context->save(&error);
    if (saved)
        KXLog("saveCharacter succeed");
    else
        KXLog("%@", error);
    // The count refetches every row, so each save costs a full fetch; a failed fetch logs 0.
    KXLog("%ld", static_cast<qint64>(fecthCharacter().value_or(Rows()).size()));
    return saved;
}

void KXCharacterManager::updateCharacter(const std::shared_ptr<KXCharacter>& character) {
    const auto context = getManagedObjectContext();
    if (character && context) {
        KXError error;
        const auto rows =
            context->fetch(FetchRequest(KXCharacter::entityName(),
                                        Predicate::equal(QStringLiteral("db_id"), character->db_id())),
                           &error);
        for (const auto& object : rows) {
            auto row = std::dynamic_pointer_cast<KXCharacter>(object);
            // The given object already holds the values, so it is skipped; only other rows sharing
            // its db_id are overwritten.
            if (!row || row == character)
                continue;
            row->setDb_id(character->db_id());
            row->setName(character->name());
            row->setCreated(character->created());
            row->setTitle_thumb(character->title_thumb());
            row->setJson_data(character->json_data());
            row->setUser_id(character->user_id());
            row->setSex(character->sex());
        }
    }
    // Runs even without a character or a context, so changes left by earlier calls are saved here
    // too.
    saveCharacter();
}

void KXCharacterManager::deleteCharacter(quint64 characterId) {
    const auto context = getManagedObjectContext();
    if (!context)
        return;
    const auto rows = context->fetch(FetchRequest(
        KXCharacter::entityName(), Predicate::equal(QStringLiteral("db_id"), QVariant(characterId))));
    for (const auto& row : rows)
        context->deleteObject(row);
}

void KXCharacterManager::removeAllCharacter() {
    const auto context = getManagedObjectContext();
    // An empty store gives no deletions but still a save; a failed fetch returns before any save.
    const auto rows = fecthCharacter();
    if (!context || !rows)
        return;
    for (const auto& row : *rows)
        context->deleteObject(row);
    saveCharacter();
}

void KXCharacterManager::setManagedObject(KXCharacter& row, const JSCharacter& model) {
    row.setDb_id(characterIdValue(model.character_id));
    row.setName(model.name.value_or(QString()));
    row.setUser_id(optionalValue(model.user_id));
    row.setTitle_thumb(model.title_thumb.value_or(QString()));
    row.setJson_data(model.json_data.value_or(QString()));
    // created arrives as text and is parsed by KXStoreValues::dateFromText; without a created
    // value the row gets an invalid QDateTime.
    row.setCreated(model.created ? KXStoreValues::dateFromText(QVariant(*model.created)) : QDateTime());
    row.setSex(optionalValue(model.sex));
}

std::shared_ptr<KXCharacter> KXCharacterManager::jsCharacterTransformKXCharacter(const JSCharacter& model) {
    auto row = getNewManagedObject();
    if (row)
        setManagedObject(*row, model);
    return row;
}

std::shared_ptr<JSCharacter> KXCharacterManager::managedObjectTransformCharacter(const KXCharacter& row) {
    auto model = std::make_shared<JSCharacter>();
    // A field is copied only when the row holds a value, so missing row fields stay unset
    // optionals in the model instead of becoming zero or empty text.
    if (row.db_id().isValid())
        model->character_id = static_cast<qint64>(row.db_idValue());
    if (!row.name().isNull())
        model->name = row.name();
    if (row.created().isValid())
        model->created = KXStoreValues::textFromDate(row.created());
    if (!row.title_thumb().isNull())
        model->title_thumb = row.title_thumb();
    if (!row.json_data().isNull())
        model->json_data = row.json_data();
    if (row.user_id().isValid())
        model->user_id = row.user_idValue();
    if (row.sex().isValid())
        model->sex = row.sexValue();
    return model;
}

void KXCharacterManager::charactersListWith(
    KXResultCompletion<std::optional<QList<QJsonObject>>> completion) {
    KXAPI::getCharacterListWith(QVariantMap{{"page", 1}, {"pagesize", 100}},
                                [this, completion](const QList<std::shared_ptr<JSCharacter>>& characters,
                                                   std::optional<KXError> error) {
                                    if (error) {
                                        if (completion)
                                            completion(std::nullopt, error);
                                        return;
                                    }
                                    // removeAllCharacter saves the deletion on its own; the new
                                    // rows below are saved only at the end of this handler.
                                    removeAllCharacter();
                                    QList<QJsonObject> dictionaries;
                                    for (const auto& model : characters) {
                                        // A null model in the reply gets neither a row nor a
                                        // dictionary.
                                        if (!model)
                                            continue;
                                        if (auto row = getNewManagedObject())
                                            setManagedObject(*row, *model);
                                        // The dictionary is added even when no row could be made
                                        // for lack of a context, so the completion can list
                                        // characters that are not stored.
                                        dictionaries.append(model->toDictionary());
                                    }
                                    // The completion runs before the save, so it never learns of a
                                    // save failure, which is only logged.
                                    if (completion)
                                        completion(dictionaries, std::nullopt);
                                    const auto context = getManagedObjectContext();
                                    KXError saveError;
                                    if (context && !context->save(&saveError))
                                        KXLog("save fail");
                                });
}
