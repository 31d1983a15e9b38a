/*
 * Builds and serves the section list of one material kind for the select panel. KXCloudResFetcher
 * assembles the sections that need no server call and, for kinds with a server category, appends
 * one KXCloudResData for each package in the user's package list once that list arrives.
 * KXMaterialDataSource keeps the list in m_resourceArr, answers the panel's queries by section
 * index, and starts a section's load when it is selected. A tapped item becomes a record for the
 * weak delegate, after any needed download and a save to recents. Async callbacks hold the source
 * weakly and return early once it is gone.
 */
#include "editor_panels/KXMaterialDataSource.h"

#include "api/KXAPICloudPackage.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "editor_panels/KXMaterialSections.h"
#include "editor_panels/KXMaterialSelectPanel.h"
#include "foundation/KXUtil.h"
#include "materials/KXDownloadManager.h"
#include "materials/KXResDownloadManager.h"
#include "store/JSCharacter.h"
#include "store/JSCloudPackage.h"
#include "store/JSServerBases.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QFile>
#include <QJsonDocument>

// ---- fetcher

KXCloudResFetcher::Sections KXCloudResFetcher::initializeResourcesWithInfo(const QString& info) {
    // Every kind starts with its "Recent" section at index 0. "CHAR" gives [Recent, SPCharacter,
    // Character], "EFFECT" gives [Recent, SPEffect], and any other kind just [Recent].
    Sections list{std::make_shared<KXRecentData>(info)};
    if (info == QLatin1String("CHAR")) {
        list.append(std::make_shared<KXSPCharacterData>());
        list.append(std::make_shared<KXCharacterData>());
    } else if (info == QLatin1String("EFFECT")) {
        list.append(std::make_shared<KXSPEffectData>());
    }
    return list;
}

std::optional<QList<qint64>> KXCloudResFetcher::fetchParamForInfo(const QString& info) {
    // A kind missing from this table, such as "EFFECT", gets nullopt and so no server call. For
    // example, "DIALOG" maps to {3, 1}.
    static const QHash<QString, QList<qint64>> table{
        {QStringLiteral("BG"), {1, 0}},       {QStringLiteral("CHAR"), {2, 0}},
        {QStringLiteral("PROP"), {4, 0}},     {QStringLiteral("DIALOG"), {3, 1}},
        {QStringLiteral("FREETEXT"), {3, 2}}, {QStringLiteral("FG"), {5, 2}},
    };
    const auto it = table.constFind(info);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

KXCloudResFetcher::Sections KXCloudResFetcher::resourcesArrayWithInfo(const QString& info,
                                                                      const Completion& completion) {
    const Sections list = initializeResourcesWithInfo(info);
    const auto params = fetchParamForInfo(info);
    if (!params) {
        // Nothing of this kind lives on the server: the list is complete at once.
        if (completion)
            completion(list, std::nullopt);
        return list;
    }
    // The two parameters are category_id and sp_type.
    KXAPICloudPackage::getMyPackageListWithCategoryID(
        params->at(0), params->at(1),
        [list, completion](KXAPICloudPackage::Packages packages, std::optional<KXError> error) {
            if (!completion)
                return;
            if (error) {
                completion(std::nullopt, error);
                return;
            }
            // Server packages go after all immediate sections, in the server's order; null entries
            // are skipped.
            Sections full = list;
            for (const auto& package : packages) {
                if (package)
                    full.append(std::make_shared<KXCloudResData>(package));
            }
            completion(full, std::nullopt);
        });
    return list;
}

// ---- data source

std::shared_ptr<KXResourceData> KXMaterialDataSource::sectionAt(qint64 section) const {
    // Out-of-range sections give null, so every panel query below answers 0, an empty string or
    // false for them.
    if (section < 0 || section >= m_resourceArr.size())
        return nullptr;
    return m_resourceArr.at(section);
}

void KXMaterialDataSource::reloadPanel(qint64 section) {
    if (m_selectPanel)
        m_selectPanel->reloadMaterialsAtSection(section);
}

void KXMaterialDataSource::prepareData() {
    // Only a successful finish sets the flag. After an error, a later call fetches again.
    if (m_prepareDataComplete)
        return;
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("Loading Resources..."));
    // The completion may run before the immediate list is returned (a kind without server
    // packages); the full list then replaces the immediate one right after.
    struct Pending {
        bool returned = false;
        std::optional<KXCloudResFetcher::Sections> early;
    };
    auto pending = std::make_shared<Pending>();
    std::weak_ptr<KXMaterialDataSource> weakSource = weak_from_this();
    auto finish = [weakSource](std::optional<KXCloudResFetcher::Sections> sections,
                               std::optional<KXError> error) {
        auto self = weakSource.lock();
        if (!self)
            return;
        if (error || !sections) {
            KXProgressHUD::showErrorWithMessage(error ? error->localizedDescription : QString());
            KXUtil::clickEvent(QStringLiteral("UM_C_ERROR_NET"));
            return;
        }
        KXProgressHUD::hide();
        // The full list replaces the immediate one, and only now is data marked complete.
        self->m_resourceArr = *sections;
        self->m_prepareDataComplete = true;
        self->reloadPanel(0);
        // A package asked for before loading finished is stored in m_willSelectPackage, and is
        // placed and selected here.
        self->updateCloudPackage(self->m_willSelectPackage);
    };
    const auto immediate = KXCloudResFetcher::resourcesArrayWithInfo(
        m_info,
        [pending, finish](std::optional<KXCloudResFetcher::Sections> sections, std::optional<KXError> error) {
            // Example: a kind with no server list (e.g. "EFFECT") calls back from inside
            // resourcesArrayWithInfo, before `immediate` is assigned. The sections are parked in
            // `early`, and finish runs after the assignment below, so the full list is not
            // overwritten. An error is never parked; it reaches finish at once.
            if (!pending->returned && sections && !error) {
                pending->early = sections;
                return;
            }
            finish(sections, error);
        });
    pending->returned = true;
    m_resourceArr = immediate;
    if (pending->early)
        finish(pending->early, std::nullopt);
}

qint64 KXMaterialDataSource::searchForCloudPackage(const std::shared_ptr<JSCloudPackage>& package) const {
    if (!package)
        return kNone;
    // A package without an id is matched as id 0.
    const qint64 wanted = package->package_id.value_or(0);
    for (qsizetype i = 0; i < m_resourceArr.size(); ++i) {
        const auto cloud = std::dynamic_pointer_cast<KXCloudResData>(m_resourceArr.at(i));
        if (cloud && cloud->packageID() == wanted)
            return i;
    }
    return kNone;
}

qint64 KXMaterialDataSource::insertNewDataWithCloudPackage(const std::shared_ptr<JSCloudPackage>& package) {
    qsizetype before = 0;
    bool found = false;
    for (; before < m_resourceArr.size(); ++before) {
        // The scan stops at the first server section.
        if (std::dynamic_pointer_cast<KXCloudResData>(m_resourceArr.at(before))) {
            found = true;
            break;
        }
    }
    // Right after the first server package, or at the end when there is none.
    const qsizetype index = found ? before + 1 : m_resourceArr.size();
    m_resourceArr.insert(index, std::make_shared<KXCloudResData>(package));
    return index;
}

void KXMaterialDataSource::updateCloudPackage(const std::shared_ptr<JSCloudPackage>& package) {
    if (!package)
        return;
    // Before prepareData finishes, the list lacks server sections, so the package is only
    // remembered.
    if (m_prepareDataComplete) {
        qint64 index = searchForCloudPackage(package);
        if (index == kNone)
            index = insertNewDataWithCloudPackage(package);
        m_willSelectIndex = index;
        // Cleared so a later finish does not place the same package again.
        m_willSelectPackage.reset();
    } else {
        m_willSelectPackage = package;
    }
    // kNone and 0 are both skipped, so section 0 (Recent) is never selected here. Example: a
    // package found at section 3 calls selectSection(3) once, then the index is reset to kNone.
    if (m_willSelectIndex != kNone && m_willSelectIndex > 0) {
        const qint64 index = m_willSelectIndex;
        m_willSelectIndex = kNone;
        if (m_selectPanel)
            m_selectPanel->selectSection(index);
    }
}

void KXMaterialDataSource::addResToCanvas(const std::shared_ptr<JSCloudRes>& res, const QString& info) {
    handleCloudData(res, info);
}

qint64 KXMaterialDataSource::numberOfMaterialTypeInMaterialSelectPanel(KXMaterialSelectPanel*) {
    return m_resourceArr.size();
}

qint64 KXMaterialDataSource::numberOfMaterialItemInSection(KXMaterialSelectPanel*, qint64 section) {
    const auto data = sectionAt(section);
    return data ? data->resourcesCount() : 0;
}

QString KXMaterialDataSource::titleForSection(KXMaterialSelectPanel*, qint64 section) {
    const auto data = sectionAt(section);
    return data ? data->resourcesTitle() : QString();
}

QString KXMaterialDataSource::sectionImageForSection(KXMaterialSelectPanel*, qint64 section) {
    const auto data = sectionAt(section);
    return data ? data->resourcesImage() : QString();
}

bool KXMaterialDataSource::sectionShowRedDotForSection(KXMaterialSelectPanel*, qint64 section) {
    const auto data = sectionAt(section);
    // Shows a red dot for a package section whose usage count converts to 0.
    return data && data->package() && data->package()->usage_count().toInt() == 0;
}

QString KXMaterialDataSource::materialImageAtIndexPath(KXMaterialSelectPanel*, qint64 section, qint64 item) {
    const auto data = sectionAt(section);
    return data ? data->resourceImageAtIndex(item) : QString();
}

qint64 KXMaterialDataSource::statusOfSection(KXMaterialSelectPanel*, qint64 section) {
    const auto data = sectionAt(section);
    return data ? data->status() : 0;
}

void KXMaterialDataSource::didHideMaterialSelectPanel(KXMaterialSelectPanel*) {
    // A selection still pending when the panel hides is dropped, so it cannot fire on the next
    // show.
    m_willSelectIndex = kNone;
    m_willSelectPackage.reset();
}

void KXMaterialDataSource::didSelectSection(KXMaterialSelectPanel* panel, qint64 section) {
    const auto data = sectionAt(section);
    if (!data)
        return;
    // The same section may be reloaded up to three times here: once for an unopened package, once
    // for Recent (whose contents change with each pick), and once when a load starts.
    if (data->package() && !data->package()->alreadyOpen() && panel)
        panel->reloadMaterialsAtSection(section);
    if (section == 0 && panel)
        panel->reloadMaterialsAtSection(0);
    if (loadSection(section) && panel)
        panel->reloadMaterialsAtSection(section);
    if (std::dynamic_pointer_cast<KXCharacterData>(data))
        KXUtil::clickEvent(QStringLiteral("UM_C_RES_CHARACTER"));
    else if (section == 0 && m_info == QLatin1String("CHAR") && std::dynamic_pointer_cast<KXRecentData>(data))
        KXUtil::clickEvent(QStringLiteral("UM_C_RES_RECENTCHAR"));
}

bool KXMaterialDataSource::loadSection(qint64 section) {
    const auto data = sectionAt(section);
    if (!data)
        return false;
    std::weak_ptr<KXMaterialDataSource> weakSource = weak_from_this();
    // Whether a load starts is up to the section. The callback reloads the section after success
    // or failure, so the panel shows its latest status.
    return data->loadDataFromServerWithCompletion([weakSource, section](std::optional<KXError> error) {
        auto self = weakSource.lock();
        if (!self)
            return;
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription, QStringLiteral("loadErr"));
            KXUtil::clickEvent(QStringLiteral("UM_C_ERROR_NET"));
        }
        self->reloadPanel(section);
    });
}

void KXMaterialDataSource::didTapReloadAtSectionIndex(KXMaterialSelectPanel* panel, qint64 section) {
    const auto data = sectionAt(section);
    if (!data)
        return;
    KXUtil::clickEvent(QStringLiteral("UM_C_PACKAGE_RELOAD"));
    // The section is reset first, so loadSection starts a fresh request instead of finding it
    // already loaded.
    data->shouldReload();
    if (loadSection(section) && panel)
        panel->reloadMaterialsAtSection(section);
}

void KXMaterialDataSource::hand(const QVariant& record, const QString& info) {
    // If the delegate is gone, the pick is dropped.
    if (const auto delegate = m_delegate.lock())
        delegate->didSelectedDrawEntity(record, info);
}

void KXMaterialDataSource::didSelectMaterialItemAtIndexPath(KXMaterialSelectPanel*, qint64 section,
                                                            qint64 item) {
    const auto data = sectionAt(section);
    // Indexes are checked against resourcesCount(). The branches below use that bound with each
    // section's own list.
    if (!data || item < 0 || item >= data->resourcesCount())
        return;
    if (const auto recent = std::dynamic_pointer_cast<KXRecentData>(data)) {
        // A recent entry is handled from what was saved with it and is not saved to recents again.
        handleRecentData(recent->recentData().at(item).toMap());
    } else if (const auto classic = std::dynamic_pointer_cast<KXCharacterData>(data)) {
        const QJsonObject character = classic->characters().at(item);
        KXRecentData::saveRecentData(character.toVariantMap(), QStringLiteral("DIYCHAR"));
        // Character picks are saved under "DIYCHAR", which handleRecentData later reads.
        downloadJsonWith(KXCharacterData::getCharacterJsonData(character));
    } else if (const auto beauty = std::dynamic_pointer_cast<KXSPCharacterData>(data)) {
        const auto character = beauty->characters().at(item);
        KXRecentData::saveRecentData(character->toDictionary().toVariantMap(), QStringLiteral("DIYCHAR"));
        downloadJsonWith(character->json_data.value_or(QString()));
    } else if (const auto effects = std::dynamic_pointer_cast<KXSPEffectData>(data)) {
        const QVariantMap entry = effects->spData().at(item);
        KXRecentData::saveRecentData(entry, QStringLiteral("EFFECT"));
        hand(entry, QStringLiteral("EFFECT"));
    } else if (const auto cloud = std::dynamic_pointer_cast<KXCloudResData>(data)) {
        // This branch saves nothing here; handleCloudData saves to recents only after the image
        // has downloaded.
        handleCloudData(cloud->resources().at(item), data->resInfo());
    } else {
        const auto res = data->resArr().value(item);
        if (!res)
            return;
        const auto atoms = res->resatoms();
        if (atoms.isEmpty() || !atoms.first())
            return;
        // A built-in resource hands over its first atom. The pick is saved with its thumbnail so
        // Recent can show it.
        const QVariantMap record = atoms.first()->toDictionary();
        KXRecentData::saveRecentData(
            QVariantMap{{QStringLiteral("thumb"), res->thumbnailx2()}, {QStringLiteral("entity"), record}},
            data->resInfo());
        hand(record, data->resInfo());
    }
}

void KXMaterialDataSource::handleRecentData(const QVariantMap& entry) {
    const QString info = KXRecentData::getRecentDataInfo(entry);
    const QVariantMap record = KXRecentData::getRecentDataEntity(entry);
    // A saved character entry is re-downloaded through its "json_data" path. Any other kind is
    // handed over directly.
    if (info == QLatin1String("DIYCHAR"))
        downloadJsonWith(record.value(QStringLiteral("json_data")).toString());
    else
        hand(record, info);
}

void KXMaterialDataSource::handleCloudData(const std::shared_ptr<JSCloudRes>& res, const QString& info) {
    // A resource with no first atom is ignored, and no spinner is shown for it.
    if (!res || !res->resatom_list || res->resatom_list->isEmpty() || !res->resatom_list->first())
        return;
    const auto atom = res->resatom_list->first();
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("Loading Resources..."));
    std::weak_ptr<KXMaterialDataSource> weakSource = weak_from_this();
    const QString thumbnail = res->thumbnail.value_or(QString());
    KXResDownloadManager::getImageByPath(
        atom->filename.value_or(QString()),
        [weakSource, atom, thumbnail, info](const QImage&, std::optional<KXError> error) {
            auto self = weakSource.lock();
            if (!self)
                return;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                KXUtil::clickEvent(QStringLiteral("UM_C_RES_LOAD_FAIL"));
                return;
            }
            KXProgressHUD::hide();
            const QVariantMap record = atom->toDictionary();
            // The stored thumbnail path is turned into a full URL with the public server base
            // before it is saved.
            const QString thumb = KXUtil::makeURL(thumbnail, JSServerBases::qiniuPubilc());
            KXRecentData::saveRecentData(
                QVariantMap{{QStringLiteral("thumb"), thumb}, {QStringLiteral("entity"), record}}, info);
            self->hand(record, info);
        });
}

void KXMaterialDataSource::downloadJsonWith(const QString& path) {
    KXProgressHUD::show();
    std::weak_ptr<KXMaterialDataSource> weakSource = weak_from_this();
    KXDownloadManager::sharedInstance().downloadCharacterJsonWithJsonPath(
        path, QString(), {}, [weakSource](const QString& file, std::optional<KXError> error) {
            auto self = weakSource.lock();
            if (!self)
                return;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            QFile input(file);
            // A file that cannot be opened gives an empty document. That fails the isObject check
            // below, just like malformed JSON.
            const QJsonDocument document =
                input.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(input.readAll()) : QJsonDocument();
            KXLog("KXMaterialDataSource download character json path%@", file);
            if (!document.isObject()) {
                // A damaged document places nothing.
                KXProgressHUD::showErrorWithMessage(KXLocalizedString("Character not found."));
                KXUtil::clickEvent(QStringLiteral("UM_C_ERROR_NET"));
                return;
            }
            // The canvas fetches the parts' pictures it lacks itself, keeping a placeholder meanwhile.
            KXProgressHUD::hide();
            self->hand(document.object().toVariantMap(), QStringLiteral("DIYCHAR"));
        });
}
