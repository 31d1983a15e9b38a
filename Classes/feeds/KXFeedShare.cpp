/*
 * Shares one comic from a feed through a KXShareManager and reports a share that went through.
 * share builds the text, the cover address and the web link, then gives the manager two callbacks:
 * one about updating the comic, which only logs, and one with the result. A success is reported to
 * the server, counted on the comic and sent to analytics, and `done` runs after every result.
 * popUpPanel makes the manager and the panel lazily, keeping them in the caller's own variables
 * through the references it is given.
 */
#include "feeds/KXFeedShare.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "store/JSComic.h"
#include "uikit/KXUtilUI.h"

namespace KXFeedShare {

namespace {

// The report's answer reloads the daily tasks and shows the thanks only on success; on error
// nothing is posted or shown.
void reportFeedShare(const std::shared_ptr<JSComic>& comic) {
    KXAPI::updateComicStauts(QStringLiteral("?m=Api&c=Comic&a=comic_share"),
                             {{"comic_id", QString::number(comic->comicId())}},
                             [](auto, auto, std::optional<KXError> error) {
                                 if (error)
                                     return;
                                 NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
                                 KXUtil::showTostWithMessage(KXLocalizedString("Share success!"));
                             });
}

} // namespace

void share(KXShareManager& manager, const std::shared_ptr<JSComic>& comic, int shareType, QWidget* container,
           std::function<void()> done) {
    // Without a comic nothing is shared and `done` is never called.
    if (!comic)
        return;
    const QString title = comic->title.value_or(QString());
    // The text is nickname, localized phrase, localized title, joined by spaces; a missing
    // nickname or title becomes an empty part.
    const QString content =
        QStringLiteral("%1 %2 %3")
            .arg(comic->nickname.value_or(QString()), KXLocalizedString("creates a masterpiece with Tessel "),
                 KXLocalizedString(title));
    QUrl image;
    const QString cover = comic->title_image.value_or(QString());
    // With no cover path the image address stays empty.
    if (!cover.isEmpty() && KXLinks::server().qiniuServer)
        image = QUrl(KXUtil::makeURL(cover, KXLinks::server().qiniuServer()));
    const QString address =
        KXUtil::makeMangaURL(QString::number(comic->comicId()), Settings::getFullLocale(), false).toString();
    manager.shareComic(
        comic, false, content, QImage(), image, title, address, 2, shareType, container,
        [](std::optional<KXError>, std::shared_ptr<JSComic>) {
            KXLog("feed share: the comic needs no update");
        },
        [comic, done](int platform, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            if (state == KXShareManager::Success) {
                reportFeedShare(comic);
                comic->increaseShareCount();
                KXShareManager::analyticsShareStatisticsWithType(platform);
            } else if (state == KXShareManager::Failure) {
                KXLog("feed share failed %@", error);
            }
            if (done)
                done();
        });
}

// The manager is made once and written back through the reference; the panel's QPointer turns null
// when the panel is destroyed, so the next call makes it again.
void popUpPanel(QObject* screen, KXShareManager*& manager, QPointer<KXPopupView>& panel) {
    if (!manager) {
        manager = new KXShareManager(screen);
        manager->setDelegate(screen);
    }
    if (!panel)
        panel = manager->generatePopupShareListAndTitle(KXLocalizedString("Share to"));
    panel->popup();
}

} // namespace KXFeedShare
