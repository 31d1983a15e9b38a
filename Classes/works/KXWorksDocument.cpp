/*
 * Fetches a comic's JSON document through the shared download manager. The owner is held by a weak
 * pointer, so a screen that closed mid-download is never called back.
 */
#include "works/KXWorksDocument.h"

#include "core/Localization.h"
#include "materials/KXDownloadManager.h"
#include "uikit/KXUtilUI.h"

#include <QPointer>

namespace KXWorksDocument {

void fetch(QObject* owner, const QString& dataJson, std::function<void(bool fetched)> done) {
    const QPointer<QObject> alive(owner);
    KXDownloadManager::sharedInstance().downloadJsonWithJsonPath(
        dataJson, QString(), {}, [alive, done](const QString&, std::optional<KXError> error) {
            if (error)
                KXUtil::showAlertToastWithMessage(
                    KXLocalizedString("Resources are busy or you might be offline, please try again later!"));
            // A failure is toasted even when the owner is gone; only the callback depends on the
            // owner still being alive.
            if (alive && done)
                done(!error);
        });
}

} // namespace KXWorksDocument
