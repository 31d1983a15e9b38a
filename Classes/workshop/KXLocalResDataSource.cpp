/*
 * Maps one part-menu page onto a flat index range: function keys first, then either the open
 * package's resources or the package rows. itemAt describes an index for display, and
 * didSelectItemAtIndex reports it to the delegate. The delegate is held as a guarded QObject and
 * used only when it also implements KXResDataDelegate.
 */
#include "workshop/KXLocalResDataSource.h"

#include "api/NSURLKXServer.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"

#include <QDir>

QString KXResFunctionKey::turnAround(qint64 direction) {
    return QStringLiteral("%1_%2").arg(kTurnAround).arg(direction);
}

KXResDataDelegate* KXLocalResDataSource::delegate() const {
    return dynamic_cast<KXResDataDelegate*>(m_delegate.data());
}

int KXLocalResDataSource::numberOfItems() const {
    // An open package replaces the packages even when it is empty. Two functions and five packages
    // give 7 items; the same two functions with an empty resource list give 2.
    const qsizetype rest = resourcesData ? resourcesData->size() : packagesData.size();
    return int(functionsData.size() + rest);
}

KXLocalResDataSource::Item KXLocalResDataSource::itemAt(int index) const {
    Item item;
    // An out-of-range index gets a blank function item.
    if (index < 0 || index >= numberOfItems())
        return item;
    if (index < functionsData.size()) {
        item.key = functionsData.at(index);
        // Back and Clear use fixed image names; any other function key is used as its own image
        // name.
        if (item.key == KXResFunctionKey::kBack)
            item.image = QStringLiteral("create_back");
        else if (item.key == KXResFunctionKey::kClear)
            item.image = QStringLiteral("create_clear");
        else
            item.image = item.key;
        return item;
    }
    const int i = index - int(functionsData.size());
    if (resourcesData) {
        item.kind = ItemKind::Resource;
        const auto& res = resourcesData->at(i);
        // A resource thumbnail is a file name under the resources directory. A null resource gives
        // an empty title and no thumbnail.
        if (res && !res->thumbnailx2().isEmpty())
            item.thumb = QDir(Settings::getResourcesDirectory()).filePath(res->thumbnailx2());
        item.title = res ? res->name() : QString();
        return item;
    }
    const KXPackageEntry& entry = packagesData.at(i);
    if (entry.isBaseGroup()) {
        item.kind = ItemKind::BaseGroup;
        item.image = QStringLiteral("basepackage");
        item.title = KXLocalizedString("Base Pack");
        return item;
    }
    item.kind = ItemKind::Package;
    item.title = entry.package->name();
    const QString thumb = entry.package->thumb();
    if (!thumb.isEmpty())
        item.thumb = thumb.contains(QLatin1String("http://"))
                         ? thumb
                         : NSURLKXServer::urlWithQiniuPublicImagePath(thumb).toString();
    return item;
}

void KXLocalResDataSource::didSelectItemAtIndex(int index) {
    KXResDataDelegate* d = delegate();
    // The tap is ignored when there is no live delegate implementing the interface, or when the
    // index is out of range.
    if (!d || index < 0 || index >= numberOfItems())
        return;
    const int functions = int(functionsData.size());
    if (index < functions) {
        QString key = functionsData.at(index);
        // The plain turn-around key gets the cell index appended, so a tap at index 1 sends
        // turn_around_1.
        if (key == KXResFunctionKey::kTurnAround)
            key = QStringLiteral("%1_%2").arg(key).arg(index);
        d->dataSourceDidSelectFunction(this, key, partData);
        return;
    }
    const int i = index - functions;
    if (resourcesData) {
        const auto res = resourcesData->at(i);
        // A resource is sent with part data built from its own category id, not the page's
        // partData. A null entry is dropped.
        if (res)
            d->dataSourceDidSelectResData(this, res, KXPartData(res->category_idValue()));
        return;
    }
    d->dataSourceDidSelectPackageData(this, packagesData.at(i), partData);
}
