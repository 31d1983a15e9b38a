/*
 * Small helpers the reader's screens call to leave or act: pushing a screen or the sign-in screen,
 * opening a user page from the storyboard, making a bar button, reporting a comic to the server
 * and logging how a share ended. Each takes the screen or owner it acts for and keeps no state of
 * its own.
 */
#include "reader/KXReaderRoutes.h"

#include "account/KXLoginViewController.h"
#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "social/KXShareManager.h"
#include "store/JSAchievement.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QIcon>
#include <QPixmap>

namespace KXReaderRoutes {

void push(ViewController* from, ViewController* screen) {
    // A screen that cannot be pushed is deleted later, so callers hand it over without keeping it.
    if (NavigationController* navigation = from->navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void presentLogin(ViewController* from) {
    from->presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
}

void openUserPage(ViewController* from, qint64 userId) {
    // The storyboard lookup can give null, and then nothing happens.
    ViewController* user = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kSomeoneViewController);
    if (!user)
        return;
    // The user id is handed to the new screen through its KXUserReceiver setter before the screen
    // is pushed.
    KXScreenHandoff::handOff(user, &KXUserReceiver::setUserId, userId);
    push(from, user);
}

BarButtonItem* barButton(const QString& image, const QString& title, std::function<void()> action) {
    const QImage picture = KXAppImage::named(image);
    // When the picture is missing, the button shows the title as text instead.
    auto* item =
        picture.isNull() ? new BarButtonItem(title) : new BarButtonItem(QIcon(QPixmap::fromImage(picture)));
    item->setAction(std::move(action));
    return item;
}

void reportComic(const QVariant& comicId, const QObject* owner) {
    // Either answer is shown as a toast: the error's text, or a localized thanks; the owner is
    // passed along with the request.
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=report"), {{"comic_id", comicId}},
        [](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
            if (error)
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
            else
                KXUtil::showTostWithMessage(KXLocalizedString("Thanks for reporting."));
        },
        owner);
}

void logShareResult(const char* page, int state, const std::optional<KXError>& error) {
    // Only success, or a failure that carries an error, is logged; any other state logs nothing.
    if (state == KXShareManager::Success)
        KXLog(QString::fromLatin1(page) + QStringLiteral(" %@"), KXLocalizedString("TEXT_SHARE_SUC"));
    else if (state == KXShareManager::Failure && error)
        KXLog("发布失败!error code == %@, error code == %@", error->code, error->localizedDescription);
}

} // namespace KXReaderRoutes
