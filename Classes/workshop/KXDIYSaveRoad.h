#pragma once
// The classic builder's save: the character document is written to Documents/app/characters/jsons,
// uploaded with a 512 × 512 JPEG thumbnail, registered with the server (a new character is added, a
// stored one updated) and recorded in the character store. On an edit, the replaced thumbnail and
// document leave the cloud (and the local copy) only after the server accepted the update. A save
// that runs refuses a second one, so one tap cannot register a character twice. No widgets: the
// screen hands in the document and the shot and is told how it ended.
#include "core/KXError.h"
#include "store/KXCharacter.h"

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class KXDIYSaveRoad : public QObject {
    Q_OBJECT
  public:
    enum class Outcome { Saved, Failed, Refused };
    using Completion = std::function<void(Outcome outcome, std::optional<KXError> error)>;

    explicit KXDIYSaveRoad(QObject* parent = nullptr) : QObject(parent) {}

    // 1: a new character; 0: an edit of `character`.
    void setType(qint64 type) { m_type = type; }
    qint64 type() const { return m_type; }
    void setCharacter(const std::shared_ptr<KXCharacter>& character) { m_character = character; }
    std::shared_ptr<KXCharacter> character() const { return m_character; }
    void setCharacterSex(const QString& sex) { m_sex = sex; }
    void setCharacterName(const QString& name) { m_name = name; }
    QString characterName() const { return m_name; }

    // The name typed in the name popup: trimmed of spaces and tabs, each double quote made two single
    // quotes; empty when nothing remains.
    static QString cleanedName(const QString& typed);

    // Made on first use and kept (a retried save reuses them); each with its own unique id.
    QString jsonFileName();
    QString thumFileName();
    QString oldJsonPath() const { return m_oldJsonPath; }
    QString oldThumbPath() const { return m_oldThumbPath; }
    QString jsonPath() const { return m_jsonPath; }
    QString thumbPath() const { return m_thumbPath; }

    bool isSaving() const { return m_saving; }
    // Writes the document file (pretty-printed); false when it cannot be written.
    bool saveCharacterJSON(const QJsonObject& document);
    // The whole road. Refused (nothing sent) while another save runs.
    void saveCharacter(const QJsonObject& document, const QImage& thumbnail, Completion completion);

  private:
    void finish(Outcome outcome, std::optional<KXError> error);
    void registerCharacter();
    void deleteOldJsonFileOf(const QString& key);
    void deleteQiniuOldFileOf(const QString& key);
    QString userIdText() const;

    qint64 m_type = 1;
    std::shared_ptr<KXCharacter> m_character;
    QString m_sex;
    QString m_name;
    QString m_jsonFileName;
    QString m_thumFileName;
    QString m_oldJsonPath;
    QString m_oldThumbPath;
    QString m_jsonPath;
    QString m_thumbPath;
    bool m_saving = false;
    Completion m_completion;
};
