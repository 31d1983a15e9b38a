#pragma once
// The sections of the editor's material panel beyond the local package: a package of the user's
// server package list, the built-in particle effects, the user's classic and beauty characters, and
// the recent picks of a kind (with the store of those picks in the preferences).
#include "materials/KXResourceData.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class JSCharacter;
class JSCloudPackage;
class JSCloudRes;

// Shared picture rule of both character sections: the file in the character thumbnail folder when
// present, else the user-files cloud base followed by the name; empty for no name.
namespace KXMaterialPictures {
QString characterThumb(const QString& thumb);
} // namespace KXMaterialPictures

class KXCloudResData : public KXResourceData {
  public:
    explicit KXCloudResData(const std::shared_ptr<JSCloudPackage>& package);

    qint64 resourcesCount() override;
    QString resourcesTitle() const override;
    QString resourcesImage() const override;
    QString resourceImageAtIndex(qint64 index) override;
    bool loadDataFromServerWithCompletion(const LoadCompletion& completion) override;

    std::shared_ptr<JSCloudPackage> cloudPackage() const { return m_cloudPackage; }
    QList<std::shared_ptr<JSCloudRes>> resources() const;
    qint64 packageID() const;

  private:
    std::shared_ptr<JSCloudPackage> m_cloudPackage;
};

class KXSPEffectData : public KXResourceData {
  public:
    qint64 resourcesCount() override { return spData().size(); }
    QString resourcesTitle() const override;
    QString resourcesImage() const override { return QStringLiteral("basepackage"); }
    QString resourceImageAtIndex(qint64 index) override;

    // The 27 effect entries ("thumb_path", "data", "type", "particle"), built once.
    const QList<QVariantMap>& spData();
    static QString getSPEffectThumb(const QVariantMap& entry);

  private:
    QList<QVariantMap> m_spData;
};

class KXCharacterData : public KXResourceData {
  public:
    qint64 resourcesCount() override { return m_characters.size(); }
    QString resourcesTitle() const override;
    QString resourcesImage() const override { return QStringLiteral("C_Character"); }
    QString resourceImageAtIndex(qint64 index) override;
    bool loadDataFromServerWithCompletion(const LoadCompletion& completion) override;

    const QList<QJsonObject>& characters() const { return m_characters; }
    static QString getCharacterJsonData(const QJsonObject& character);
    static QString getCharacterThumb(const QJsonObject& character);

  private:
    QList<QJsonObject> m_characters;
};

class KXSPCharacterData : public KXResourceData {
  public:
    qint64 resourcesCount() override { return m_characters.size(); }
    QString resourcesTitle() const override;
    QString resourcesImage() const override { return QStringLiteral("C_SPCharacter"); }
    QString resourceImageAtIndex(qint64 index) override;
    bool loadDataFromServerWithCompletion(const LoadCompletion& completion) override;

    const QList<std::shared_ptr<JSCharacter>>& characters() const { return m_characters; }
    static QString getCharacterThumb(const QString& thumb) {
        return KXMaterialPictures::characterThumb(thumb);
    }

  private:
    QList<std::shared_ptr<JSCharacter>> m_characters;
};

// The "Recent" section of a kind; it reads the stored list afresh on every question.
class KXRecentData : public KXResourceData {
  public:
    explicit KXRecentData(const QString& info) { m_resInfo = info; }

    qint64 resourcesCount() override { return recentData().size(); }
    QString resourcesTitle() const override;
    QString resourcesImage() const override { return QStringLiteral("C_Recent"); }
    QString resourceImageAtIndex(qint64 index) override;
    QVariantList recentData();

    // ---- the store: at most 10 entries per kind, newest first; "DIYCHAR" shares the "CHAR" list.
    static constexpr int kMaxEntries = 10;
    static void saveRecentData(const QVariantMap& source, const QString& info);
    static QVariantList getRecentDataForInfo(const QString& info);
    static QString assembleSaveKey(const QString& info);
    static QVariantMap assembleSaveDataWith(const QVariantMap& source, const QString& info);
    static bool checkDuplicate(const QVariantMap& entry, const QVariantList& list, const QString& info);
    static QString getRecentDataThumb(const QVariantMap& entry);
    static QString getRecentDataInfo(const QVariantMap& entry);
    static QVariantMap getRecentDataEntity(const QVariantMap& entry);
    static QStringList keysForRecentData();
    // Installs the keys into the foundation's link, so that clearing the preferences clears them.
    static void installLinks();
};
