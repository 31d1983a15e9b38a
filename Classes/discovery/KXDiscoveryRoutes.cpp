/*
 * Provides discovery's navigation. Each open function makes a screen by identifier, hands it its
 * data through the handoff receivers and pushes it from the calling screen. It returns the pushed
 * screen, or null when the make or the push fails. fetchDocumentAndRead loads a comic's JSON
 * document first and opens the reader only afterwards.
 */
#include "discovery/KXDiscoveryRoutes.h"

#include "core/Localization.h"
#include "materials/KXDownloadManager.h"
#include "ui/ViewController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QPointer>

namespace KXDiscoveryRoutes {

ViewController* openWebContent(ViewController* from, const QVariantMap& content) {
    ViewController* page = make(KXScreenIds::kWebViewController);
    if (!page)
        return nullptr;
    KXScreenHandoff::handOff(page, &KXNewsContentReceiver::setContent, content);
    return push(from, page) ? page : nullptr;
}

ViewController* openWebPage(ViewController* from, const QString& url, const QString& title) {
    ViewController* page = make(KXScreenIds::kWebViewController);
    if (!page)
        return nullptr;
    KXScreenHandoff::handOff(page, &KXWebPageReceiver::setUrlString, url);
    page->setTitle(title);
    return push(from, page) ? page : nullptr;
}

ViewController* openEditorForTopic(ViewController* from, qint64 topicId) {
    ViewController* editor = make(KXScreenIds::kDrawViewController);
    if (!editor)
        return nullptr;
    // Both handoffs run before the push, so the editor has its topic and its create-directly flag
    // before it appears.
    KXScreenHandoff::handOff(editor, &KXTopicReceiver::initWithTopicId, topicId);
    KXScreenHandoff::handOff(editor, &KXCreateDirectlyReceiver::setCreateDirectly, true);
    return push(from, editor) ? editor : nullptr;
}

void fetchDocumentAndRead(ViewController* from, qint64 comicId, const QString& documentPath,
                          std::function<void()> done) {
    // A guarded pointer: the download may finish after the screen is destroyed, and then neither
    // done nor the reader runs.
    QPointer<ViewController> screen(from);
    KXDownloadManager::sharedInstance().downloadJsonWithJsonPath(
        documentPath, QString(), {}, [screen, comicId, done](const QString&, std::optional<KXError> error) {
            if (done && screen)
                done();
            if (error) {
                KXUtil::showAlertToastWithMessage(
                    KXLocalizedString("Resources are busy or you might be offline, please try again later!"));
                return;
            }
            if (screen)
                openReader(screen, comicId);
        });
}

} // namespace KXDiscoveryRoutes
