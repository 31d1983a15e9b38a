// Sharing the comic on screen and saving it as a picture in the photo album.
#include "reader/H5ViewController.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/ImageDownloader.h"
#include "reader/KXReaderTemplate.h"
#include "services/ShareClient.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "ui/PhotoAlbum.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QBuffer>

namespace {

// The export service's default address in development; deployments set "api/export_base".
const char* const kDevExportBase = "http://127.0.0.1:8090/export/";

QString comicShareEvent(int shareType) {
    // Maps a share platform to its analytics event. Any other type yields an empty string, which
    // the caller checks so that nothing is logged.
    switch (shareType) {
    case ShareType::Sina:
        return QStringLiteral("UM_COMIC_SINASED");
    case ShareType::QZone:
        return QStringLiteral("UM_COMIC_ZONESED");
    case ShareType::QQ:
        return QStringLiteral("UM_COMIC_QQSED");
    case ShareType::WechatTimeline:
        return QStringLiteral("UM_COMIC_FRIENDSED");
    case ShareType::WechatSession:
        return QStringLiteral("UM_COMIC_WECHATSED");
    default:
        return {};
    }
}

} // namespace

void H5ViewController::didTappedShareButton() {
    // The click is counted even when login is required. The share manager and its popup list are
    // built lazily on the first tap that passes login and validateState, then reused, so later
    // taps show the same popup.
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_SHARE"));
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    if (!validateState())
        return;
    if (!m_shareManager) {
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
    }
    if (!m_popupView)
        m_popupView = m_shareManager->generatePopupShareList();
    m_popupView->popup();
}

void H5ViewController::managerWillShare(int shareType) {
    // Called by the share manager once the user has picked a platform.
    shareComicWithType(shareType);
}

void H5ViewController::shareCurrentComicWithType(int shareType) {
    // Builds the manager the same way as the button path, but skips login, validation and the
    // popup, so a caller can share straight to a given type.
    if (!m_shareManager) {
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
    }
    shareComicWithType(shareType);
}

void H5ViewController::shareComicWithType(int shareType) {
    if (!m_data || !m_shareManager)
        return;
    // Kept in m_shareType because the result callback reads it later to choose the analytics
    // event.
    m_shareType = shareType;
    const std::shared_ptr<JSComic> comic = m_data;
    const QString address =
        KXUtil::makeMangaURL(QString::number(comic->comicId()), Settings::getFullLocale(), false).toString();
    // The text joins nickname, phrase and title with spaces. A missing nickname leaves an empty
    // first field, so the text starts with a space.
    const QString text =
        QStringLiteral("%1 %2 %3")
            .arg(comic->nickname.value_or(QString()), KXLocalizedString("creates a masterpiece with Tessel "),
                 comic->title.value_or(QString()));
    QUrl image;
    const QString cover = comic->title_image.value_or(QString());
    // A cover address is built only when the comic has a title image and the server provides a
    // qiniuServer; otherwise the empty QUrl goes to the manager.
    if (!cover.isEmpty() && KXLinks::server().qiniuServer)
        image = QUrl(KXUtil::makeURL(cover, KXLinks::server().qiniuServer()));
    const QString title = comic->title.value_or(QString()).isEmpty() ? KXLocalizedString("我的Tessel大作")
                                                                     : comic->title.value_or(QString());
    // Both callbacks check this QPointer, so results that arrive after the controller is destroyed
    // touch no member.
    QPointer<H5ViewController> self(this);
    m_shareManager->shareComic(
        comic, m_needUpdateModel, text, QImage(), image, title, address, 2, shareType, view(),
        [self, comic](std::optional<KXError> error, std::shared_ptr<JSComic> synced) {
            // The network-error toast shows even if the controller is gone. On success
            // m_needUpdateModel is cleared, and a synced comic that is a different object is
            // merged into the captured one.
            if (error) {
                KXUtil::showTostWithMessage(
                    KXLocalizedString("There seem to be an issue with your internet connection."));
                return;
            }
            if (!self)
                return;
            self->m_needUpdateModel = false;
            if (synced && synced != comic)
                comic->loadFromUpdateComic(*synced);
        },
        [self](int platform, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            if (!self)
                return;
            // A failure toast is delayed by 500 ms. A success records the platform event and
            // statistics, then reports the share to the server.
            switch (state) {
            case KXShareManager::Failure:
                KXLog("H5ViewController share failed %@", error);
                AnimationClock::after(
                    self, 500, []() { KXUtil::showTostWithMessage(KXLocalizedString("Share failed.")); });
                break;
            case KXShareManager::Success: {
                const QString event = comicShareEvent(self->m_shareType);
                if (!event.isEmpty())
                    KXUtil::clickEvent(event);
                KXShareManager::analyticsShareStatisticsWithType(platform);
                self->reportShare();
                break;
            }
            default:
                break; // a cancelled share is no share
            }
        });
}

void H5ViewController::reportShare() {
    // Needs a comic and a login. Without a login it presents login instead of reporting.
    if (!m_data)
        return;
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    const std::shared_ptr<JSComic> comic = m_data;
    // The local share count rises before the request, so it stays raised even if the request
    // fails.
    comic->increaseShareCount();
    // The first callback posts ReloadDaily and the second shows the success toast, each only when
    // there is no error.
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=comic_share"), {{"comic_id", QString::number(comic->comicId())}},
        {[](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
             if (!error)
                 NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
         },
         [](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
             if (!error)
                 KXUtil::showTostWithMessage(KXLocalizedString("Share success!"));
         }},
        this);
}

// ---- pictures -------------------------------------------------------------------------------------

void H5ViewController::onSaveImage() {
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_LIST_SAVEIMAGE"));
    // The click is counted even when the state check fails.
    if (!validateState() || !m_data)
        return;
    const QString base = KXLinks::server().qiniuServer ? KXLinks::server().qiniuServer() : QString();
    // The service fetches what it is named: never a document outside the users' files.
    const QString document = KXReaderTemplate::dataPath(base, m_data->data_json.value_or(QString()));
    // An empty path means dataPath refused the comic's data reference. The refusal is logged and
    // reported as a failed save.
    if (document.isEmpty()) {
        KXLog("H5ViewController refused to export %@", m_data->data_json.value_or(QString()));
        KXProgressHUD::showErrorWithMessage(KXLocalizedString("保存失败"));
        return;
    }
    // The address is the configured export base, or the development default, followed by the
    // URL-encoded document path, all parsed as already encoded.
    const QString exportBase =
        AppConfig::value(QStringLiteral("api/export_base"), QString::fromLatin1(kDevExportBase));
    const QUrl address = QUrl::fromEncoded((exportBase + KXUtil::urlencodeURL(document)).toUtf8());
    KXProgressHUD::show();
    QPointer<H5ViewController> self(this);
    ImageDownloader::shared().fetchData(
        address, [self](const QImage& picture, const QByteArray&, std::optional<KXError> error) {
            // The HUD is hidden first in every case. Either an error or a null picture counts as a
            // failed save.
            KXProgressHUD::hide();
            if (error || picture.isNull()) {
                KXProgressHUD::showErrorWithMessage(KXLocalizedString("保存失败"));
                return;
            }
            PhotoAlbum::saveImage(picture, [](const QString&, std::optional<KXError> albumError) {
                if (albumError)
                    KXProgressHUD::showErrorWithMessage(KXLocalizedString("Something went wrong."));
                else
                    KXProgressHUD::showSuccessWithmessage(KXLocalizedString("Saved to your Photo Album!"));
            });
            (void)self;
        });
}

void H5ViewController::saveBase64PNG(const QString& text) {
    // The loading popup is created once and kept; setAutoDelete(false) lets it be reused on later
    // saves. A progress of 0.01 shows a bar that has just started.
    if (!m_popupLoadingView) {
        m_popupLoadingView =
            new KXPopupLoadingView(QStringLiteral("............................................."));
        m_popupLoadingView->setAutoDelete(false);
        m_popupLoadingView->setDelegate(this);
    }
    m_popupLoadingView->setTitle(KXLocalizedString("Generating PNG ..."));
    m_popupLoadingView->setButtonHidden(true);
    m_popupLoadingView->popup(false);
    m_popupLoadingView->setProgress(0.01);

    const std::optional<QImage> picture = KXReaderBridge::decodePicture(text);
    // Text that cannot be decoded closes the popup with a message, and nothing is saved.
    if (!picture) {
        KXLog("H5ViewController the page's picture could not be read");
        m_popupLoadingView->hideWithResultMessage(
            KXLocalizedString("This manga can not be saved as an image!"));
        return;
    }
    // The picture is re-encoded in memory as JPEG at quality 65. The signal carries the decoded
    // picture before the album save, whatever the save's outcome.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture->save(&buffer, "JPG", 65);
    emit pictureExported(*picture);
    QPointer<H5ViewController> self(this);
    PhotoAlbum::saveJPEGData(jpeg, [self](const QString&, std::optional<KXError> error) {
        // The popup is hidden only if the controller still exists, but the success or error HUD is
        // shown either way.
        if (self && self->m_popupLoadingView)
            self->m_popupLoadingView->hide();
        if (error)
            KXProgressHUD::showErrorWithMessage(KXLocalizedString("Something went wrong."));
        else
            KXProgressHUD::showSuccessWithmessage(KXLocalizedString("Saved to your Photo Album!"));
    });
}

void H5ViewController::popupLoadingViewCancel() {
    // Cancelling the loading popup closes the preview.
    handleClosePreviewButtonClicked();
}
