/*
 * Builds share panels of platform buttons, chosen by the country code and the installed apps, and
 * passes a tapped button to the delegate, which then asks the same manager to share. A share goes
 * through the app's share client, after an optional image download. A comic is first brought up to
 * date on the server through one sync hook shared by every manager, set with setComicSync, so that
 * the shared link carries the comic's server id. Completed shares are reported to the server,
 * which leads to a reload notice and a toast.
 */
#include "social/KXShareManager.h"

#include "api/KXAPI.h"
#include "api/KXAPIComicEdit.h"
#include "api/KXAPINotifications.h"
#include "api/NSURLKXServer.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/ImageDownloader.h"
#include "services/AppServices.h"
#include "services/ShareClient.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXButtonImageTitle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"

namespace {

// A function-local static, so every manager uses the same sync hook. It stays empty until
// setComicSync runs, and while it is empty afterSync fails any comic that needs syncing.
KXShareManager::ComicSync& comicSyncLink() {
    static KXShareManager::ComicSync sync;
    return sync;
}

// Gives a platform code its button image name and the title key that KXLocalizedString translates
// when the button is made.
struct PanelButton {
    int shareType;
    const char* image;
    const char* title;
};

// The order of this table does not set the button order; panelShareTypes does, and this table only
// supplies the look. A code that has no entry here gets no button.
const PanelButton kPanelButtons[] = {
    {ShareType::Sina, "WeiboButton", KX_TEXT("Weibo")},
    {ShareType::QQ, "QQButton", KX_TEXT("QQ")},
    {ShareType::QZone, "QzoneButton", KX_TEXT("QZone")},
    {ShareType::Facebook, "FacebookButton", KX_TEXT("Facebook")},
    {ShareType::Twitter, "TwitterButton", KX_TEXT("Twitter")},
    {ShareType::WechatSession, "WechatButton", KX_TEXT("Wechat")},
    {ShareType::WechatTimeline, "MomentsButton", KX_TEXT("moments")},
    {KXShareManager::kCopyLink, "LinkButton", KX_TEXT("CopyLink")},
};

} // namespace

KXShareManager::KXShareManager(QObject* parent) : QObject(parent) {}

void KXShareManager::setComicSync(ComicSync sync) {
    comicSyncLink() = std::move(sync);
}

// Example: country "CN" with QQ and WeChat installed and copy link asked for gives 1, 24, 6, 22,
// 23, 0. Any other country without WeChat and without copy link gives 10, 11 only. Outside China
// QQ is ignored even when it is installed.
QList<int> KXShareManager::panelShareTypes(bool withCopyLink) {
    const bool china = Settings::getCountryCode() == QLatin1String("CN");
    const ShareClient& client = AppServices::shareClient();
    const bool qq = client.isInstalled(SharePlatform::QQ);
    const bool wechat = client.isInstalled(SharePlatform::WechatSession);
    QList<int> types;
    if (china)
        types << ShareType::Sina;
    if (china && qq)
        types << ShareType::QQ << ShareType::QZone;
    if (!china)
        types << ShareType::Facebook << ShareType::Twitter;
    if (wechat)
        types << ShareType::WechatSession << ShareType::WechatTimeline;
    if (withCopyLink)
        types << kCopyLink;
    return types;
}

// Each offered code is matched against the table, so buttons come out in panelShareTypes order.
// The buttons belong to parent, or to nobody when parent is null.
QList<Button*> KXShareManager::makeShareButtons(bool withCopyLink, QWidget* parent) {
    QList<Button*> buttons;
    for (int type : panelShareTypes(withCopyLink)) {
        for (const PanelButton& entry : kPanelButtons) {
            if (entry.shareType != type)
                continue;
            auto* button = new Button(Button::Type::Custom, parent);
            button->setObjectName(QStringLiteral("share_%1").arg(type));
            button->setTag(type);
            KXButtonImageTitle::setImageWithBottomTitle(
                button, KXAppImage::named(QLatin1String(entry.image)), KXLocalizedString(entry.title),
                Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11), 10, Button::Normal);
            button->setTitleColor(Qt::black);
            buttons.append(button);
        }
    }
    return buttons;
}

KXPopupView* KXShareManager::buildPanel(bool withCopyLink, const QString& title,
                                        std::optional<QRectF> frame) {
    QList<QAbstractButton*> buttons;
    for (Button* button : makeShareButtons(withCopyLink)) {
        // The panel can outlive the manager until deleteLater runs, so a tap checks that the
        // manager still exists. The button captured here is the sender, so it lives as long as the
        // tap does.
        QPointer<KXShareManager> self(this);
        connect(button, &Button::clicked, this, [self, button]() {
            if (self)
                self->tapShareButton(button);
        });
        buttons.append(button);
    }
    // A frame makes the fixed, in-place panel and the title is ignored. Without a frame, an empty
    // title picks the panel without a header.
    KXPopupView* panel = frame             ? KXPopupView::initWithNormalViewFrame(*frame, buttons, {})
                         : title.isEmpty() ? KXPopupView::initWithButtons(buttons)
                                           : KXPopupView::initWithButtons(buttons, title);
    // Screens build the panel once and show it again.
    panel->setAutoDelete(false);
    // The panel has no Qt parent. Because auto-delete is off, hiding it does not free it, so the
    // next line ties its deletion to the manager's destruction.
    panel->setParent(nullptr);
    connect(this, &QObject::destroyed, panel, &QObject::deleteLater);
    return panel;
}

KXPopupView* KXShareManager::generatePopupShareList() {
    return buildPanel(false, {});
}

KXPopupView* KXShareManager::generatePopupShareListAndTitle(const QString& title) {
    return buildPanel(false, title);
}

KXPopupView* KXShareManager::generatePopupShareListAndCopyLinkButton() {
    return buildPanel(true, {});
}

KXPopupView* KXShareManager::generateNormalShareListWithFrame(const QRectF& frame) {
    return buildPanel(false, {}, frame);
}

// The tap event. Facebook, Twitter and copy link record nothing.
void KXShareManager::analyticsShareCount(int shareType) {
    switch (shareType) {
    case ShareType::Sina:
        KXUtil::clickEvent(QStringLiteral("UM_COMIC_SINA"));
        break;
    case ShareType::QZone:
        KXUtil::clickEvent(QStringLiteral("UM_COMIC_ZONE"));
        break;
    case ShareType::QQ:
        KXUtil::clickEvent(QStringLiteral("UM_COMIC_QQ"));
        break;
    case ShareType::WechatSession:
        KXUtil::clickEvent(QStringLiteral("UM_COMIC_WECHAT"));
        break;
    case ShareType::WechatTimeline:
        KXUtil::clickEvent(QStringLiteral("UM_COMIC_FRIEND"));
        break;
    default:
        break;
    }
}

// The completed-share event, kept apart from the tap event above. Unlisted codes record nothing.
void KXShareManager::analyticsShareStatisticsWithType(int shareType) {
    switch (shareType) {
    case ShareType::Sina:
        KXUtil::clickEvent(QStringLiteral("UM_SHARE_WEIBO_S"));
        break;
    case ShareType::QZone:
        KXUtil::clickEvent(QStringLiteral("UM_SHARE_QQZONE_S"));
        break;
    case ShareType::WechatSession:
        KXUtil::clickEvent(QStringLiteral("UM_SHARE_WEIXIN_S"));
        break;
    case ShareType::WechatTimeline:
        KXUtil::clickEvent(QStringLiteral("UM_SHARE_MOMENTS_S"));
        break;
    case ShareType::QQ:
        KXUtil::clickEvent(QStringLiteral("UM_SHARE_QQ_S"));
        break;
    default:
        break;
    }
}

// A button that is not a Button has no tag and counts as copy link, which records no analytics.
// When the delegate is missing or does not implement KXShareManagerProtocol, the tap is only
// recorded.
void KXShareManager::tapShareButton(QAbstractButton* button) {
    auto* tagged = dynamic_cast<Button*>(button);
    const int type = tagged ? tagged->tag() : kCopyLink;
    if (type != kCopyLink)
        analyticsShareCount(type);
    if (auto* delegate = dynamic_cast<KXShareManagerProtocol*>(m_delegate.data()))
        delegate->managerWillShare(type);
}

// Example: content "A" with url "B" for Facebook or Twitter gives the text "A B". Other platforms
// get the content alone.
void KXShareManager::shareContent(const QString& content, const QImage& image, const QUrl& imageURL,
                                  const QString& title, const QString& url, int mediaType, int shareType,
                                  QWidget* container, Result result) {
    (void)mediaType, (void)container; // the desktop client has one kind of content and no popover
    QString text = content;
    if (shareType == ShareType::Facebook || shareType == ShareType::Twitter)
        text = QStringLiteral("%1 %2").arg(content, url);
    // With no usable imageURL the given image is shared as it is. Otherwise the given image is
    // dropped and whatever the downloader returns is shared instead.
    if (!imageURL.isValid() || imageURL.isEmpty()) {
        shareNow(text, image, title, url, shareType, std::move(result));
        return;
    }
    QPointer<KXShareManager> self(this);
    ImageDownloader::shared().fetchData(
        imageURL, [self, text, title, url, shareType, result](const QImage& fetched, const QByteArray&,
                                                              std::optional<KXError> error) {
            // A failed download is only logged, and the share still goes ahead with what was
            // fetched. If the manager is gone by then, the result never comes.
            if (error)
                KXLog("KXShareManager share image %@", error);
            if (self)
                self->shareNow(text, fetched, title, url, shareType, result);
        });
}

void KXShareManager::shareNow(const QString& content, const QImage& image, const QString& title,
                              const QString& url, int shareType, Result result) {
    // A code with no platform, such as 0 for copy link, fails at once, inside this call, with end
    // set.
    const std::optional<SharePlatform> platform = ShareType::platform(shareType);
    if (!platform) {
        if (result)
            result(shareType, Failure, {},
                   KXError(ShareClient::kErrorDomain, ShareClient::NotAvailable,
                           QStringLiteral("Unknown platform")),
                   true);
        return;
    }
    ShareContent shared;
    shared.title = title;
    shared.text = content;
    shared.url = QUrl(url);
    shared.image = image;
    // The client's error decides the state: none gives 1, the client's Cancelled code gives 3, and
    // anything else gives 2. Info is always empty and end is always true.
    AppServices::shareClient().share(*platform, shared, [shareType, result](std::optional<KXError> error) {
        if (!result)
            return;
        if (!error)
            result(shareType, Success, {}, std::nullopt, true);
        else if (error->domain == ShareClient::kErrorDomain && error->code == ShareClient::Cancelled)
            result(shareType, Cancelled, {}, error, true);
        else
            result(shareType, Failure, {}, error, true);
    });
}

void KXShareManager::shareBlankContentWithShareType(int shareType, QWidget* container, Result result) {
    shareContent({}, QImage(), QUrl(), {}, {}, 0, shareType, container, std::move(result));
}

// done reports to updateCallBack first, with the synced comic cleared on error, and continues to
// then only after success while the manager still exists. A failed sync therefore shares nothing
// and calls no Result.
void KXShareManager::afterSync(const std::shared_ptr<JSComic>& comic, bool needUpdate,
                               UpdateCallBack updateCallBack,
                               std::function<void(const std::shared_ptr<JSComic>& synced)> then) {
    QPointer<KXShareManager> self(this);
    auto done = [self, updateCallBack, then](std::optional<KXError> error, std::shared_ptr<JSComic> synced) {
        if (updateCallBack)
            updateCallBack(error, error ? nullptr : synced);
        if (error || !self)
            return;
        then(synced);
    };
    // A null comic counts as id 0, so it is handed to the sync hook as null.
    const qint64 comicId = comic ? comic->comicId() : 0;
    // A comic the server already has is sent again only when it changed.
    if (comicId > 0 && !needUpdate) {
        done(std::nullopt, comic);
        return;
    }
    if (!comicSyncLink()) {
        done(KXError(ShareClient::kErrorDomain, ShareClient::NotAvailable,
                     QStringLiteral("This comic cannot be sent to the server yet.")),
             nullptr);
        return;
    }
    comicSyncLink()(comic, needUpdate, done);
}

void KXShareManager::shareComic(const std::shared_ptr<JSComic>& comic, bool needUpdate,
                                const QString& content, const QImage& image, const QUrl& imageURL,
                                const QString& title, const QString& url, int mediaType, int shareType,
                                QWidget* container, UpdateCallBack updateCallBack, Result result) {
    QPointer<KXShareManager> self(this);
    QPointer<QWidget> anchor(container);
    // The id is taken before the sync. Example: ownId 0 and a synced comic with id 57 give the
    // link for 57. When neither id is positive, the url argument stays the link.
    const qint64 ownId = comic ? comic->comicId() : 0;
    afterSync(comic, needUpdate, std::move(updateCallBack),
              [self, ownId, content, image, imageURL, title, url, mediaType, shareType, anchor,
               result](const std::shared_ptr<JSComic>& synced) {
                  // A comic new to the server is shared with the link of the id it just got.
                  const qint64 comicId = ownId > 0 ? ownId : (synced ? synced->comicId() : 0);
                  QString link = url;
                  if (comicId > 0)
                      link = KXUtil::makeMangaURL(QString::number(comicId), Settings::getFullLocale(), false)
                                 .toString();
                  QString text = content;
                  // Only Sina gets the link in its text here. Facebook and Twitter get " link"
                  // added later by shareContent.
                  if (shareType == ShareType::Sina)
                      text += QStringLiteral(" %1").arg(link);
                  // self needs no check here because afterSync only calls this after confirming
                  // the manager is alive. anchor may have become null, which shareContent ignores.
                  self->shareContent(text, image, imageURL, title, link, mediaType, shareType, anchor,
                                     result);
              });
}

void KXShareManager::shareBlankContentWithComic(const std::shared_ptr<JSComic>& comic, bool needUpdate,
                                                int shareType, QWidget* container,
                                                UpdateCallBack updateCallBack, Result result) {
    QPointer<KXShareManager> self(this);
    QPointer<QWidget> anchor(container);
    afterSync(comic, needUpdate, std::move(updateCallBack),
              [self, shareType, anchor, result](const std::shared_ptr<JSComic>&) {
                  // Runs only after a successful sync, with the same liveness guarantee as in
                  // shareComic.
                  self->shareBlankContentWithShareType(shareType, anchor, result);
              });
}

void KXShareManager::shareWithComic(const std::shared_ptr<JSComic>& comic, int shareType, QWidget* container,
                                    Result result) {
    // An unpublished or null comic returns without calling result.
    if (!comic || comic->comicId() <= 0)
        return;
    const QString link =
        KXUtil::makeMangaURL(QString::number(comic->comicId()), Settings::getFullLocale(), false).toString();
    const QString title = KXLocalizedString(comic->title.value_or(QString()));
    // The text reads "nickname creates a masterpiece with Tessel title". A missing nickname or
    // title becomes an empty string.
    QString text = QStringLiteral("%1 %2 %3")
                       .arg(comic->nickname.value_or(QString()),
                            KXLocalizedString("creates a masterpiece with Tessel "), title);
    // When the server's qiniuServer accessor is unset, the cover path is resolved against an empty
    // base.
    const QString base = KXLinks::server().qiniuServer ? KXLinks::server().qiniuServer() : QString();
    const QUrl image(KXUtil::makeURL(comic->title_image.value_or(QString()), base));
    if (shareType == ShareType::Sina)
        text += QStringLiteral(" %1").arg(link);
    shareContent(text, QImage(), image, title, link, 2, shareType, container, std::move(result));
}

QString KXShareManager::groupShareText(const QString& name, const QString& summary, const QString& link,
                                       int shareType) {
    // Outside Sina the name and the link are dropped, and the summary alone is returned.
    if (shareType != ShareType::Sina)
        return summary;
    constexpr int kWeiboTextLength = 100;
    QString text = QStringLiteral("《%1》%2").arg(name, summary);
    // Example: a 60-unit name and a 50-unit summary give 112 units with the brackets, which is cut
    // to 100. If unit 99 is the high half of a surrogate pair, the cut is 99 instead.
    if (text.size() > kWeiboTextLength) {
        int cut = kWeiboTextLength;
        // Half a surrogate pair would be an invalid character.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text + QStringLiteral(" @TesselAPP %1").arg(link);
}

QString KXShareManager::analyticsKeyForGroupShareWithType(int shareType) {
    switch (shareType) {
    case ShareType::Sina:
        return QStringLiteral("UM_G_SHARE_SINA");
    case ShareType::QZone:
        return QStringLiteral("UM_G_SHARE_QZONE");
    case ShareType::QQ:
        return QStringLiteral("UM_G_SHARE_QQ");
    case ShareType::WechatSession:
        return QStringLiteral("UM_G_SHARE_WX");
    case ShareType::WechatTimeline:
        return QStringLiteral("UM_G_SHARE_TIMELINE");
    default:
        return {};
    }
}

// A null group shares nothing and calls no result.
void KXShareManager::shareWithGroup(const std::shared_ptr<JSComicGroup>& group, int shareType,
                                    QWidget* container, Result result) {
    if (!group)
        return;
    const QString name = group->name.value_or(QString());
    const QString cover = group->title_image.value_or(QString());
    // A group without a cover uses the public app icon path.
    const QUrl image = cover.isEmpty()
                           ? NSURLKXServer::urlWithQiniuPublicImagePath(QStringLiteral("icon/87-87.png"))
                           : NSURLKXServer::urlWithQiniuImagePath(cover);
    QString summary = group->summary.value_or(QString());
    if (summary.isEmpty())
        summary = KXLocalizedString("Comic group summary default");
    // A missing group_id builds the link for id 0.
    const QString link =
        NSURLKXServer::urlOfQiniuShareGroupWithGroupID(group->group_id.value_or(0)).toString();
    const QString key = analyticsKeyForGroupShareWithType(shareType);
    // The group analytics event fires when the share is requested, before any result, so cancelled
    // and failed shares are counted too.
    if (!key.isEmpty())
        KXUtil::clickEvent(key);
    shareContent(groupShareText(name, summary, link, shareType), QImage(), image, name, link, 2, shareType,
                 container, std::move(result));
}

namespace {

// The shared success path of both server reports below.
void confirmReportedShare() {
    NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
    KXUtil::showTostWithMessage(KXLocalizedString("Share success!"));
}

} // namespace

// Reports a comic share to the server. Only success posts the reload notice and shows the toast,
// and a failure is silent.
void KXShareManager::shareComicID(qint64 comicId, QWidget* view) {
    (void)view; // the confirmation is a toast
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=comic_share"), {{"comic_id", QString::number(comicId)}},
        [](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
            if (!error)
                confirmReportedShare();
        });
}

void KXShareManager::sharedGroupWithGroupID(const QVariant& groupId) {
    // A null or invalid id sends no request.
    if (groupId.isNull() || !groupId.isValid())
        return;
    KXAPIComicEdit::shareGroupWithGroupID(groupId, [](auto, std::optional<KXError> error) {
        if (!error)
            confirmReportedShare();
    });
}
