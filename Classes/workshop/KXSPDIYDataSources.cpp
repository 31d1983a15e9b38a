/*
 * Implements the two beauty-menu grid sources on a shared status. A fetch sets Loading and reloads
 * the page, then the asynchronous KXAPI call sets Idle with the data or Failed, and reloads again.
 * While the status is not Idle the grid has no items, and emptyState() supplies the loading or
 * failure picture instead. The package source puts its function keys ahead of the packages and, on
 * a tap, hands a package's parts to the delegate, fetching them first if the package has none. The
 * pose source lists the poses of clothResID and caches each pose's details by res id.
 */
#include "workshop/KXSPDIYDataSources.h"

#include "api/KXAPI.h"
#include "api/NSURLKXServer.h"
#include "core/Localization.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResInfo.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

namespace {

// Used for both packages and poses; only thumb and isNew are set, so the cell's imageName and
// title keep their defaults.
KXPartGridView::Cell spdiyThumbCell(const QString& path, bool isNew) {
    KXPartGridView::Cell cell;
    cell.thumb = NSURLKXServer::urlWithQiniuPublicImagePath(path).toString();
    cell.isNew = isNew;
    return cell;
}

// The click event is always logged. hud is true only for requests that opened a progress HUD on a
// tap, so the message takes that HUD's place; list fetches pass false because their failure shows
// in the grid's empty state.
void spdiyNetError(const KXError& error, bool hud) {
    KXUtil::clickEvent(QStringLiteral("UM_C_ERROR_NET"));
    if (hud)
        KXProgressHUD::showErrorWithMessage(error.localizedDescription);
}

} // namespace

// Idle leaves shown false with empty strings, so the grid shows cells. Only Failed carries a
// button image, and the panel's empty-tap handler calls retry() only in that status.
KXSPDIYEmptyState KXSPDIYSourceBase::emptyState() const {
    KXSPDIYEmptyState state;
    if (m_status == KXSPDIYLoadStatus::Loading) {
        state.shown = true;
        state.image = QStringLiteral("C_loadingMterial");
        state.title = KXLocalizedString("LOADING_MATERIAL");
    } else if (m_status == KXSPDIYLoadStatus::Failed) {
        state.shown = true;
        state.image = QStringLiteral("C_LoadMaterialFail");
        state.title = KXLocalizedString("LOAD_MATERIAL_ERROR");
        state.buttonImage = QStringLiteral("C_reloadSection");
    }
    return state;
}

// ---- packages ----

void KXSPDIYPackagesDataSource::prepareData() {
    // needToUpdate starts true and only a successful fetch clears it, so showing the page again
    // does no request until the view model sets the flag back.
    if (needToUpdate)
        fetchPackageList();
}

void KXSPDIYPackagesDataSource::fetchPackageList() {
    // A type of 0 or less means no category was set. The Loading check keeps a second prepareData
    // or retry from starting a parallel request.
    if (type <= 0 || m_status == KXSPDIYLoadStatus::Loading)
        return;
    m_status = KXSPDIYLoadStatus::Loading;
    // Reloading before the request drops the grid to zero items, so it shows the loading state.
    reload();
    QPointer<KXSPDIYPackagesDataSource> self(this);
    KXAPI::getSPDIYPackagesListByCategoryId(
        int(type), int(gender),
        [self](QList<std::shared_ptr<JSSPDIYPackage>> packages, std::optional<KXError> error) {
            // The request can finish after the view model has deleted this source.
            if (!self)
                return;
            if (error) {
                spdiyNetError(*error, false);
                self->m_status = KXSPDIYLoadStatus::Failed;
            } else {
                self->m_status = KXSPDIYLoadStatus::Idle;
                // On failure needToUpdate stays true, so the next prepareData tries again.
                self->needToUpdate = false;
                self->m_packages = packages;
            }
            self->reload();
        },
        this);
}

int KXSPDIYPackagesDataSource::numberOfItems() const {
    if (m_status != KXSPDIYLoadStatus::Idle)
        return 0;
    // Function cells come first: with functionsData {kButtonAdd} and 5 packages this gives 6, and
    // grid index 1 is package 0.
    return int(functionsData.size() + m_packages.size());
}

QList<KXPartGridView::Cell> KXSPDIYPackagesDataSource::cells() const {
    QList<KXPartGridView::Cell> out;
    if (m_status != KXSPDIYLoadStatus::Idle)
        return out;
    for (const QString& key : functionsData) {
        KXPartGridView::Cell cell;
        // The add key shows the shop image and a localized title; any other key is used as an
        // image name with no title.
        cell.imageName = key == kButtonAdd ? QStringLiteral("C_SP_Add") : key;
        cell.title = key == kButtonAdd ? KXLocalizedString("Cloth Shop") : QString();
        out.append(cell);
    }
    // A null package still takes a cell, with no thumb and no new mark, so cell indexes keep
    // matching m_packages.
    for (const auto& package : m_packages)
        out.append(spdiyThumbCell(package ? package->title_thumb.value_or(QString()) : QString(),
                                  package && package->is_new.value_or(0) == 1));
    return out;
}

void KXSPDIYPackagesDataSource::didSelectItemAtIndex(int index) {
    if (m_status != KXSPDIYLoadStatus::Idle || index < 0 || index >= numberOfItems())
        return;
    if (index < functionsData.size()) {
        if (auto* d = delegate())
            d->dataSourceDidSelectFunction(this, functionsData.at(index), type);
        return;
    }
    // Subtract the function cells: index 3 with one function key reads m_packages[2].
    const auto package = m_packages.at(index - functionsData.size());
    if (!package)
        return;
    if (package->is_new.value_or(0) == 1) {
        // The mark goes at once; the server is told once, and the mark stays gone whatever it says.
        package->is_new = 0;
        reload();
        // The callback ignores the result. A package with no package_id is sent as 0.
        KXAPI::removeSPDIYTagByPackageId(package->package_id.value_or(0), [](std::optional<KXError>) {});
    }
    // Parts already held, from the list or from an earlier fetch, are handed over with no request.
    const KXSPDIYRecords parts = package->res_list.value_or(KXSPDIYRecords());
    if (!parts.isEmpty()) {
        if (auto* d = delegate())
            d->dataSourceDidSelectResData(this, parts, type);
        return;
    }
    if (package->package_id.value_or(0) <= 0)
        return;
    KXProgressHUD::show();
    QPointer<KXSPDIYPackagesDataSource> self(this);
    KXAPI::getSPDIYPackageInfoWithPackageID(
        *package->package_id,
        [self, package](KXSPDIYRecords records, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                // Nothing is stored on error, so a later tap fetches again.
                spdiyNetError(*error, true);
                return;
            }
            KXProgressHUD::hide();
            package->res_list = records;
            if (auto* d = self->delegate())
                d->dataSourceDidSelectResData(self, records, self->type);
        },
        this);
}

// ---- poses ----

void KXSPDIYActionResDataSource::prepareData() {
    // Fetches when clothes are worn and no list is loaded or the loaded list belongs to other
    // clothes. For example, clothResID 7 with currentResID 7 skips; after the view model sets
    // clothResID to 9, it fetches.
    if (clothResID != 0 && (!currentResID || *currentResID != clothResID))
        fetchActionList();
}

void KXSPDIYActionResDataSource::fetchActionList() {
    // retry() comes here directly, without the currentResID check in prepareData.
    if (m_status == KXSPDIYLoadStatus::Loading)
        return;
    m_status = KXSPDIYLoadStatus::Loading;
    reload();
    QPointer<KXSPDIYActionResDataSource> self(this);
    KXAPI::getSPDIYActionResListByResID(
        clothResID,
        [self](KXSPDIYRecords poses, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                self->m_status = KXSPDIYLoadStatus::Failed;
                KXUtil::clickEvent(QStringLiteral("UM_C_ERROR_NET"));
            } else {
                self->m_status = KXSPDIYLoadStatus::Idle;
                self->m_poses = poses;
                // currentResID is set only on success, so a failed load for new clothes is tried
                // again by the next prepareData.
                self->currentResID = self->clothResID;
            }
            self->reload();
        },
        this);
}

int KXSPDIYActionResDataSource::numberOfItems() const {
    return m_status == KXSPDIYLoadStatus::Idle ? int(m_poses.size()) : 0;
}

QList<KXPartGridView::Cell> KXSPDIYActionResDataSource::cells() const {
    QList<KXPartGridView::Cell> out;
    if (m_status != KXSPDIYLoadStatus::Idle)
        return out;
    for (const auto& pose : m_poses)
        out.append(spdiyThumbCell(pose ? pose->title_thumb.value_or(QString()) : QString(), false));
    return out;
}

void KXSPDIYActionResDataSource::didSelectItemAtIndex(int index) {
    if (m_status != KXSPDIYLoadStatus::Idle || index < 0 || index >= m_poses.size())
        return;
    const auto pose = m_poses.at(index);
    // A pose without a res_id can be neither looked up nor fetched.
    if (!pose || !pose->res_id)
        return;
    const qint64 resId = *pose->res_id;
    // Details fetched before are reused from m_actionDict, so a pose is requested again only until
    // one fetch succeeds.
    if (m_actionDict.contains(resId)) {
        if (auto* d = delegate())
            d->dataSourceDidSelectActionResData(this, m_actionDict.value(resId));
        return;
    }
    KXProgressHUD::show();
    QPointer<KXSPDIYActionResDataSource> self(this);
    KXAPI::getSPDIYActionInfoByResID(
        resId,
        [self, resId](std::shared_ptr<JSSPDIYResInfo> record, std::optional<KXError> error) {
            if (!self)
                return;
            // A missing record is handled like a failure: nothing is cached, so a later tap
            // requests again. Only a real error is reported.
            if (error || !record) {
                if (error)
                    spdiyNetError(*error, true);
                return;
            }
            KXProgressHUD::hide();
            // The single record is wrapped in a list because both the cache and the delegate take
            // record lists.
            const KXSPDIYRecords records{record};
            self->m_actionDict.insert(resId, records);
            if (auto* d = self->delegate())
                d->dataSourceDidSelectActionResData(self, records);
        },
        this);
}
