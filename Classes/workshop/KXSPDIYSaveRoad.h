#pragma once
// The beauty builder's save: the character document (not kept locally) and a 512 × 512 JPEG
// thumbnail go to cloud storage under "character_<user>_<uuid>", then the character is added (no
// server id yet) or updated. The previous thumbnail leaves the cloud only after the server accepted
// the update; the previous document stays. A save that runs refuses another, so Done cannot register
// a character twice; a character the server never accepted is added again by the next save.
#include "core/KXError.h"

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class JSCharacter;

class KXSPDIYSaveRoad : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxNameLength = 10;
    enum class Outcome { Saved, Failed, Refused };
    using Completion = std::function<void(Outcome outcome, std::optional<KXError> error)>;

    explicit KXSPDIYSaveRoad(QObject* parent = nullptr) : QObject(parent) {}

    // The name typed in the name alert, trimmed of white space and line breaks; more than ten
    // characters are cut to the first ten, counted and cut by grapheme, so an emoji or a combined
    // character is never split. `cut` tells whether it was cut.
    static QString cleanedName(const QString& typed, bool* cut = nullptr);

    // The saved character (none for a new one until its first save).
    std::shared_ptr<JSCharacter> character() const { return m_character; }
    void setCharacter(const std::shared_ptr<JSCharacter>& character);
    bool isSaving() const { return m_saving; }
    // The keys of the last save's files.
    QString jsonKey() const { return m_jsonKey; }
    QString thumbKey() const { return m_thumbKey; }

    // gender: 1 a man, else a lady.
    void save(const QJsonObject& document, const QImage& thumbnail, const QString& name, qint64 gender,
              Completion completion);

  private:
    void finish(Outcome outcome, std::optional<KXError> error);

    std::shared_ptr<JSCharacter> m_character;
    QString m_jsonKey;
    QString m_thumbKey;
    // The thumbnail the server holds for the character: a failed save's own never replaces it.
    QString m_acceptedThumb;
    bool m_saving = false;
    Completion m_completion;
};
