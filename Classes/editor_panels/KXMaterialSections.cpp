/*
 * Supplies the material panel's sections beyond the local package, each a KXResourceData that
 * reports an item count, a title, a strip picture and one picture per item. The server package,
 * classic character and beauty character sections fill themselves through an asynchronous request
 * started by loadDataFromServerWithCompletion, which moves m_status from Idle to Loading and then
 * back to Idle or on to Failed. The effect section builds a fixed table on first use. KXRecentData
 * holds no items of its own: every question reads the stored list of its kind from Settings, and
 * its static helpers build, deduplicate, trim and save entries, newest first.
 */
#include "editor_panels/KXMaterialSections.h"

#include "api/KXAPICharacter.h"
#include "api/KXAPICloudPackage.h"
#include "characters/KXCharacterManager.h"
#include "core/Localization.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "store/JSCharacter.h"
#include "store/JSCloudPackage.h"
#include "store/JSServerBases.h"
#include "uikit/KXUtilUI.h"

#include <QDir>
#include <QFileInfo>

namespace KXMaterialPictures {
QString characterThumb(const QString& thumb) {
    // An empty name gives an empty reference, which the panel shows as no image.
    if (thumb.isEmpty())
        return {};
    // A name that would leave the folder is never looked up there.
    if (!thumb.contains(QLatin1String("..")) && !QDir::isAbsolutePath(thumb)) {
        // The name is looked up in the character titles folder; only an existing regular file
        // counts, so a folder of that name falls through to the server address.
        const QString local = QDir(Settings::getCharacterTitlesDirectory()).filePath(thumb);
        if (QFileInfo(local).isFile())
            return local;
    }
    // Anything not found locally, including absolute paths and names with "..", becomes an address
    // on the character server base.
    return KXUtil::makeURL(thumb, JSServerBases::qiniuServer());
}
} // namespace KXMaterialPictures

// ---- server package

KXCloudResData::KXCloudResData(const std::shared_ptr<JSCloudPackage>& package) : m_cloudPackage(package) {
    // A null package leaves m_resInfo as it was; every getter below also checks for a null
    // package.
    if (package)
        m_resInfo = package->categoryInfo();
}

QList<std::shared_ptr<JSCloudRes>> KXCloudResData::resources() const {
    // With no package or no resource list the section has zero items, so every index is out of
    // range.
    if (!m_cloudPackage || !m_cloudPackage->res_list)
        return {};
    return *m_cloudPackage->res_list;
}

qint64 KXCloudResData::resourcesCount() {
    return resources().size();
}

QString KXCloudResData::resourcesTitle() const {
    return m_cloudPackage ? m_cloudPackage->name.value_or(QString()) : QString();
}

QString KXCloudResData::resourcesImage() const {
    if (!m_cloudPackage)
        return {};
    // A package without a title image still yields whatever makeURL builds from an empty name.
    return KXUtil::makeURL(m_cloudPackage->title_image.value_or(QString()), JSServerBases::qiniuPubilc());
}

QString KXCloudResData::resourceImageAtIndex(qint64 index) {
    const auto items = resources();
    // Negative, past-the-end and null entries all give an empty reference rather than failing.
    if (index < 0 || index >= items.size() || !items.at(index))
        return {};
    const QString thumbnail = items.at(index)->thumbnail.value_or(QString());
    QString url = KXUtil::makeURL(thumbnail, JSServerBases::qiniuPubilc());
    // The image service scales a copy to fit 150 x 150 unless the file is already a retina one.
    if (!QFileInfo(thumbnail).fileName().contains(QLatin1String("@2x")))
        url += QStringLiteral("?imageView2/2/w/150/h/150");
    return url;
}

// Without a package or an id the request below asks for package "0".
qint64 KXCloudResData::packageID() const {
    return m_cloudPackage ? m_cloudPackage->package_id.value_or(0) : 0;
}

bool KXCloudResData::loadDataFromServerWithCompletion(const LoadCompletion& completion) {
    // Only an empty section in the Idle state starts a request; false means nothing was started,
    // so a call while Loading is refused, and a Failed section also returns false until its status
    // is set back to Idle.
    if (resourcesCount() > 0 || m_status != Idle)
        return false;
    // Set before the request so statusOfSection reports loading at once and a second call is
    // refused.
    m_status = Loading;
    // The section may go while the request runs (a new section list); the reply then changes nothing.
    std::weak_ptr<KXResourceData> weakSection = weak_from_this();
    KXAPICloudPackage::getCloudPackageInfoWithID(
        QString::number(packageID()),
        [weakSection, completion](std::shared_ptr<JSCloudPackage> package, std::optional<KXError> error) {
            // The cast is sound because the weak pointer was taken from this very object.
            auto self = std::static_pointer_cast<KXCloudResData>(weakSection.lock());
            if (!self)
                return;
            // A reply with no error but no package is treated as a failure too.
            if (error || !package) {
                self->m_status = Failed;
                KXUtil::clickEvent(QStringLiteral("UM_C_PACKAGE_LOAD_ERROR"));
            } else {
                // Replacing the package replaces its resource list, which makes resourcesCount()
                // non-zero and blocks further loads.
                self->m_cloudPackage = package;
                self->m_status = Idle;
            }
            // The completion receives the server error, a default KXError when no package arrived,
            // or nullopt on success.
            if (completion)
                completion(error ? error : (package ? std::nullopt : std::optional<KXError>(KXError())));
        });
    return true;
}

// ---- effects

QString KXSPEffectData::resourcesTitle() const {
    return KXLocalizedString("Base Pack");
}

// The table always yields 27 entries, so once filled the list is never empty again and is never
// rebuilt.
const QList<QVariantMap>& KXSPEffectData::spData() {
    if (!m_spData.isEmpty())
        return m_spData;
    // Each row gives the thumbnail name, effect type and particle name of one entry.
    struct Row {
        const char* thumb;
        const char* type;
        const char* particle;
    };
    static const Row rows[] = {
        {"dongtu-0201xs", "rain", "rain"},           {"dongtu-0203xs", "snow", "snow"},
        {"dongtu-0101xs", "star", "starglow"},       {"dongtu-0202xs", "fire", "fireball"},
        {"dongtu-0102xs", "star", "starwhite"},      {"dongtu-0103xs", "bubble", "bubble"},
        {"dongtu-0104xs", "bubble", "bubbleyellow"}, {"dongtu-0704xs", "drop", "dongtu-0704dg"},
        {"dongtu-0703xs", "drop", "dongtu-0703dg"},  {"dongtu-0702xs", "drop", "dongtu-0702dg"},
        {"dongtu-0701xs", "drop", "dongtu-0701dg"},  {"dongtu-0604xs", "drop", "dongtu-0604dg"},
        {"dongtu-0603xs", "drop", "dongtu-0603dg"},  {"dongtu-0602xs", "drop", "dongtu-0602dg"},
        {"dongtu-0601xs", "drop", "dongtu-0601dg"},  {"dongtu-0504xs", "drop", "dongtu-0504dg"},
        {"dongtu-0503xs", "drop", "dongtu-0503dg"},  {"dongtu-0502xs", "drop", "dongtu-0502dg"},
        {"dongtu-0501xs", "drop", "dongtu-0501dg"},  {"dongtu-0404xs", "ball", "dongtu-0404dg"},
        {"dongtu-0403xs", "ball", "dongtu-0403dg"},  {"dongtu-0402xs", "ball", "dongtu-0402dg"},
        {"dongtu-0401xs", "drop", "dongtu-0401dg"},  {"dongtu-0304xs", "drop", "dongtu-0304dg"},
        {"dongtu-0303xs", "drop", "dongtu-0303dg"},  {"dongtu-0302xs", "drop", "dongtu-0302dg"},
        {"dongtu-0301xs", "drop", "dongtu-0301dg"},
    };
    // Entries follow the table's order, which is the order of the grid; "data" is the same for all
    // of them.
    for (const Row& row : rows)
        m_spData.append(QVariantMap{{QStringLiteral("thumb_path"), QString::fromLatin1(row.thumb)},
                                    {QStringLiteral("data"), QStringLiteral("KXDrawAssetImage")},
                                    {QStringLiteral("type"), QString::fromLatin1(row.type)},
                                    {QStringLiteral("particle"), QString::fromLatin1(row.particle)}});
    return m_spData;
}

QString KXSPEffectData::resourceImageAtIndex(qint64 index) {
    const auto& entries = spData();
    if (index < 0 || index >= entries.size())
        return {};
    // The thumbnail is a bare name, so the panel shows it as an app picture.
    return getSPEffectThumb(entries.at(index));
}

QString KXSPEffectData::getSPEffectThumb(const QVariantMap& entry) {
    return entry.value(QStringLiteral("thumb_path")).toString();
}

// ---- classic characters

QString KXCharacterData::resourcesTitle() const {
    return KXLocalizedString("Cute Characters");
}

// Gives an empty string when "json_data" is missing or not a string.
QString KXCharacterData::getCharacterJsonData(const QJsonObject& character) {
    return character.value(QStringLiteral("json_data")).toString();
}

QString KXCharacterData::getCharacterThumb(const QJsonObject& character) {
    return KXMaterialPictures::characterThumb(character.value(QStringLiteral("title_thumb")).toString());
}

QString KXCharacterData::resourceImageAtIndex(qint64 index) {
    if (index < 0 || index >= m_characters.size())
        return {};
    return getCharacterThumb(m_characters.at(index));
}

// Same gate as the package section: only an empty, Idle section starts a request.
bool KXCharacterData::loadDataFromServerWithCompletion(const LoadCompletion& completion) {
    if (resourcesCount() > 0 || m_status != Idle)
        return false;
    m_status = Loading;
    // The section may go while the request runs (a new section list); the reply then changes nothing.
    std::weak_ptr<KXResourceData> weakSection = weak_from_this();
    KXCharacterManager::shareManager().charactersListWith(
        [weakSection, completion](std::optional<QList<QJsonObject>> characters,
                                  std::optional<KXError> error) {
            auto self = std::static_pointer_cast<KXCharacterData>(weakSection.lock());
            if (!self)
                return;
            if (error) {
                self->m_status = Failed;
            } else {
                // A success without a list leaves an empty, Idle section, which the panel shows
                // with its empty look.
                self->m_characters = characters.value_or(QList<QJsonObject>());
                self->m_status = Idle;
            }
            // The completion gets only the error, nullopt on success.
            if (completion)
                completion(error);
        });
    return true;
}

// ---- beauty characters

QString KXSPCharacterData::resourcesTitle() const {
    return KXLocalizedString("Beauty Characters");
}

QString KXSPCharacterData::resourceImageAtIndex(qint64 index) {
    // The null check matters only for lists not built by the loader below, which already drops
    // nulls.
    if (index < 0 || index >= m_characters.size() || !m_characters.at(index))
        return {};
    return getCharacterThumb(m_characters.at(index)->title_thumb.value_or(QString()));
}

bool KXSPCharacterData::loadDataFromServerWithCompletion(const LoadCompletion& completion) {
    if (resourcesCount() > 0 || m_status != Idle)
        return false;
    m_status = Loading;
    // The section may go while the request runs (a new section list); the reply then changes nothing.
    std::weak_ptr<KXResourceData> weakSection = weak_from_this();
    KXAPICharacter::getBeautyCharacterListWithCompletion(
        [weakSection, completion](QList<std::shared_ptr<JSCharacter>> characters, QJsonValue,
                                  std::optional<KXError> error) {
            auto self = std::static_pointer_cast<KXSPCharacterData>(weakSection.lock());
            if (!self)
                return;
            if (error) {
                self->m_status = Failed;
            } else {
                // The list is replaced rather than appended to, and null pointers are left out so
                // the count matches what can be shown.
                self->m_characters.clear();
                for (const auto& character : characters) {
                    if (character)
                        self->m_characters.append(character);
                }
                self->m_status = Idle;
            }
            if (completion)
                completion(error);
        });
    return true;
}

// ---- recent picks

QString KXRecentData::resourcesTitle() const {
    return KXLocalizedString("Recent");
}

// Settings is read on every call, so a pick saved a moment ago appears in the next count.
QVariantList KXRecentData::recentData() {
    return getRecentDataForInfo(m_resInfo);
}

QString KXRecentData::resourceImageAtIndex(qint64 index) {
    // The list is read once so the bounds check and the lookup see the same data.
    const QVariantList list = recentData();
    if (index < 0 || index >= list.size())
        return {};
    return getRecentDataThumb(list.at(index).toMap());
}

QString KXRecentData::assembleSaveKey(const QString& info) {
    // "DIYCHAR" becomes "Recent_CHAR", any other kind keeps its name, e.g. "BG" gives "Recent_BG".
    const QString kind = info == QLatin1String("DIYCHAR") ? QStringLiteral("CHAR") : info;
    return QStringLiteral("Recent_%1").arg(kind);
}

QVariantList KXRecentData::getRecentDataForInfo(const QString& info) {
    return Settings::getRecentDataBy(assembleSaveKey(info));
}

QVariantMap KXRecentData::assembleSaveDataWith(const QVariantMap& source, const QString& info) {
    // Every entry has "info", "thumb" and "entity"; how the last two are taken depends on the
    // kind.
    QVariantMap entry{{QStringLiteral("info"), info}};
    if (info == QLatin1String("DIYCHAR")) {
        entry.insert(QStringLiteral("thumb"), source.value(QStringLiteral("title_thumb")).toString());
        entry.insert(QStringLiteral("entity"), source);
    } else if (info == QLatin1String("EFFECT")) {
        entry.insert(QStringLiteral("thumb"), source.value(QStringLiteral("thumb_path")).toString());
        entry.insert(QStringLiteral("entity"), source);
    } else {
        entry.insert(QStringLiteral("thumb"), source.value(QStringLiteral("thumb")).toString());
        entry.insert(QStringLiteral("entity"), source.value(QStringLiteral("entity")).toMap());
    }
    return entry;
}

// Effects match on particle name; other kinds match when both res_id and db_id are equal after
// conversion to qint32, and a missing key reads as 0 on both sides.
bool KXRecentData::checkDuplicate(const QVariantMap& entry, const QVariantList& list, const QString& info) {
    const QVariantMap entity = getRecentDataEntity(entry);
    const auto id32 = [](const QVariantMap& map, const char* key) {
        return static_cast<qint32>(map.value(QLatin1String(key)).toLongLong());
    };
    for (const QVariant& item : list) {
        const QVariantMap other = getRecentDataEntity(item.toMap());
        if (info == QLatin1String("EFFECT")) {
            if (other.value(QStringLiteral("particle")).toString() ==
                entity.value(QStringLiteral("particle")).toString())
                return true;
        } else if (id32(other, "res_id") == id32(entity, "res_id") &&
                   id32(other, "db_id") == id32(entity, "db_id")) {
            return true;
        }
    }
    return false;
}

void KXRecentData::saveRecentData(const QVariantMap& source, const QString& info) {
    const QString key = assembleSaveKey(info);
    QVariantList list = Settings::getRecentDataBy(key);
    const QVariantMap entry = assembleSaveDataWith(source, info);
    // A duplicate leaves the stored list untouched, so picking an item already listed does not
    // move it to the front.
    if (checkDuplicate(entry, list, info))
        return;
    // Trimming to 9 before prepending keeps at most 10: a full list of 10 loses its oldest entry,
    // then gains the new one.
    while (list.size() >= kMaxEntries)
        list.removeLast();
    list.prepend(entry);
    Settings::saveRecentData(list, key);
}

// Checks run in order: any thumb containing "http" is returned as is, character picks go through
// characterThumb, effects keep their bare picture name, and other kinds are joined to the
// resources folder unless empty.
QString KXRecentData::getRecentDataThumb(const QVariantMap& entry) {
    const QString thumb = entry.value(QStringLiteral("thumb")).toString();
    const QString info = getRecentDataInfo(entry);
    if (thumb.contains(QLatin1String("http")))
        return thumb;
    if (info == QLatin1String("DIYCHAR"))
        return KXMaterialPictures::characterThumb(thumb);
    if (info != QLatin1String("EFFECT")) {
        if (thumb.isEmpty())
            return {};
        return QDir(Settings::getResourcesDirectory()).filePath(thumb);
    }
    return thumb;
}

QString KXRecentData::getRecentDataInfo(const QVariantMap& entry) {
    return entry.value(QStringLiteral("info")).toString();
}

QVariantMap KXRecentData::getRecentDataEntity(const QVariantMap& entry) {
    return entry.value(QStringLiteral("entity")).toMap();
}

QStringList KXRecentData::keysForRecentData() {
    QStringList keys;
    // Seven keys; "DIYCHAR" needs none of its own because it shares the "CHAR" list.
    for (const char* kind : {"CHAR", "BG", "FG", "EFFECT", "PROP", "FREETEXT", "DIALOG"})
        keys.append(assembleSaveKey(QString::fromLatin1(kind)));
    return keys;
}

void KXRecentData::installLinks() {
    // Stores a plain function pointer, so the link can ask for the keys without an instance.
    KXLinks::editor().keysForRecentData = &KXRecentData::keysForRecentData;
}
