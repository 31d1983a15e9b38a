#pragma once
// The signed-in user's classic characters as rows of the object store's Character entity: a local
// copy of the server's list, which the list screen refills, the builder adds to and updates, and the
// editor's character panel reloads. Every row lives in the app's main context (taken on each use);
// the manager keeps no rows and no context of its own. Main thread only.
#include "api/KXAPIAction.h"
#include "store/KXCharacter.h"
#include "store/ManagedObjectContext.h"

#include <QJsonObject>
#include <QList>
#include <memory>
#include <optional>

class JSCharacter;

class KXCharacterManager {
  public:
    using Rows = QList<std::shared_ptr<KXCharacter>>;

    static KXCharacterManager& shareManager();

    ManagedObjectContextPtr getManagedObjectContext() const;
    // A new row in the main context, not saved.
    std::shared_ptr<KXCharacter> getNewManagedObject();
    // Every row; none (logged "fecth fail") when the fetch fails.
    std::optional<Rows> fecthCharacter();
    // Saves the main context and logs the outcome and the number of rows.
    bool saveCharacter();
    // Every row with the given row's db_id takes its fields; then saves, also when none matched.
    void updateCharacter(const std::shared_ptr<KXCharacter>& character);
    // Deletes every row with that character id; the caller saves.
    void deleteCharacter(quint64 characterId);
    // Deletes every row and saves; nothing happens when the fetch fails.
    void removeAllCharacter();
    // A new row (not saved) from the server's model; a created text that does not parse gives none.
    std::shared_ptr<KXCharacter> jsCharacterTransformKXCharacter(const JSCharacter& model);
    // Sets the seven fields of the row from the model.
    static void setManagedObject(KXCharacter& row, const JSCharacter& model);
    static std::shared_ptr<JSCharacter> managedObjectTransformCharacter(const KXCharacter& row);

    // Reloads the rows from the server (page 1, at most 100 characters): on success every row is
    // replaced by the server's list and the completion gets the characters' dictionaries; on failure
    // the rows stay and the completion gets the error.
    void charactersListWith(KXResultCompletion<std::optional<QList<QJsonObject>>> completion);

  private:
    KXCharacterManager() = default;
};
