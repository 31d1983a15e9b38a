#include "discovery/KXDiscoveryRoutes.h"

#include "account/KXLoginViewController.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "materials/KXDownloadManager.h"
#include "ui/NavigationController.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

namespace KXDiscoveryRoutes {

ViewController* make(const QString& identifier) {
    return KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard, identifier);
}

bool push(ViewController* from, ViewController* screen) {
    if (!screen)
        return false;
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation) {
        screen->deleteLater();
        return false;
    }
    navigation->pushViewController(screen, true);
    return true;
}

ViewController* openReader(ViewController* from, qint64 comicId) {
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    ViewController* reader = navigation ? make(KXScreenIds::kH5ViewController) : nullptr;
    if (!reader)
        return nullptr;
    KXScreenHandoff::handOff(reader, &KXComicReceiver::onJSComicIDUpdated, comicId);
    KXScreenHandoff::handOff(reader, &KXComicReceiver::onJSComicModeUpdated, QStringLiteral("published"));
    // Readers are known by their identifier, so a stand-in reader counts as one too.
    QList<ViewController*> stack;
    for (ViewController* screen : navigation->viewControllers())
        if (screen->storyboardIdentifier() != KXScreenIds::kH5ViewController &&
            screen->metaObject()->className() != reader->metaObject()->className())
            stack.append(screen);
    stack.append(reader);
    navigation->setViewControllers(stack, true);
    return reader;
}

ViewController* openUserPage(ViewController* from, qint64 userId) {
    ViewController* page = make(KXScreenIds::kSomeoneViewController);
    if (!page)
        return nullptr;
    KXScreenHandoff::handOff(page, &KXUserReceiver::setUserId, userId);
    return push(from, page) ? page : nullptr;
}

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

bool signedInOrPresent(ViewController* from) {
    if (Settings::isLogin())
        return true;
    if (from)
        from->presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
    return false;
}

void fetchDocumentAndRead(ViewController* from, qint64 comicId, const QString& documentPath,
                          std::function<void()> done) {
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
