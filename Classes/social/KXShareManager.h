#pragma once
// Shares through the social share-and-login client. A screen makes one manager, sets itself as the
// delegate (a QObject implementing KXShareManagerProtocol), asks for a panel once and shows it with
// popup(); a tapped platform comes back as managerWillShare(code) (0: the copy-link button), and the
// screen then calls shareContent (or shareComic) on the same manager with that code.
//
// Platform codes (share types): 1 Sina Weibo, 6 QZone, 10 Facebook, 11 Twitter, 22 WeChat,
// 23 WeChat Moments, 24 QQ; 0 copy link. Result states: 1 shared, 2 failed (with the error),
// 3 cancelled.
#include "core/KXError.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class Button;
class JSComic;
class JSComicGroup;
class KXPopupView;
class QAbstractButton;
class QWidget;

class KXShareManagerProtocol {
  public:
    virtual ~KXShareManagerProtocol() = default;
    virtual void managerWillShare(int shareType) = 0;
};

class KXShareManager : public QObject {
    Q_OBJECT
  public:
    enum State { Success = 1, Failure = 2, Cancelled = 3 };
    static constexpr int kCopyLink = 0;

    // (platform, state, information, error, end)
    using Result = std::function<void(int shareType, int state, const QVariantMap& info,
                                      std::optional<KXError> error, bool end)>;
    // (error, the synced comic)
    using UpdateCallBack = std::function<void(std::optional<KXError> error, std::shared_ptr<JSComic> comic)>;
    // Brings a comic up to date on the server before it is shared (installed by publishing).
    using ComicSync =
        std::function<void(const std::shared_ptr<JSComic>& comic, bool needUpdate, UpdateCallBack done)>;

    explicit KXShareManager(QObject* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }

    // ---- panels (popups that hide themselves when a button is tapped) ----
    KXPopupView* generatePopupShareList();
    KXPopupView* generatePopupShareListAndTitle(const QString& title);
    KXPopupView* generatePopupShareListAndCopyLinkButton();
    // A panel that stays in place (not a popup), for screens that show it among their own views.
    KXPopupView* generateNormalShareListWithFrame(const QRectF& frame);
    // The platform codes a panel offers now, in order (country code and installed apps decide).
    static QList<int> panelShareTypes(bool withCopyLink);
    // The buttons of the platforms a panel offers now, in order: the platform's picture with its name
    // under it, object name "share_<code>", the code as the tag. The caller connects their taps.
    static QList<Button*> makeShareButtons(bool withCopyLink, QWidget* parent = nullptr);
    // A tap on a panel button: the tap's analytics event, then the delegate.
    void tapShareButton(QAbstractButton* button);
    static void analyticsShareCount(int shareType);

    // ---- sharing ----
    // The core share. The image is the picture, or fetched from imageURL first when one is given
    // (a picture that cannot be fetched is left out). Facebook and Twitter get "text link".
    void shareContent(const QString& content, const QImage& image, const QUrl& imageURL, const QString& title,
                      const QString& url, int mediaType, int shareType, QWidget* container, Result result);
    // Every field empty, media type 0.
    void shareBlankContentWithShareType(int shareType, QWidget* container, Result result);
    // Syncs the comic first (needUpdate, or a comic without a server id), then shares with the
    // web link of the synced comic; Sina Weibo gets " link" appended. A failed sync shares nothing.
    void shareComic(const std::shared_ptr<JSComic>& comic, bool needUpdate, const QString& content,
                    const QImage& image, const QUrl& imageURL, const QString& title, const QString& url,
                    int mediaType, int shareType, QWidget* container, UpdateCallBack updateCallBack,
                    Result result);
    // The same sync, then a blank share.
    void shareBlankContentWithComic(const std::shared_ptr<JSComic>& comic, bool needUpdate, int shareType,
                                    QWidget* container, UpdateCallBack updateCallBack, Result result);
    // A published comic with its own text ("nickname creates a masterpiece with Tessel title"), cover
    // and link; a comic without a server id is not shared and the result never comes.
    void shareWithComic(const std::shared_ptr<JSComic>& comic, int shareType, QWidget* container,
                        Result result);
    // A series with its name, cover (the app icon without one), summary and series link.
    void shareWithGroup(const std::shared_ptr<JSComicGroup>& group, int shareType, QWidget* container,
                        Result result);
    // The text a series share carries: for Sina Weibo "《name》summary" cut to 100 UTF-16 units (never
    // inside a surrogate pair), then " @TesselAPP link"; the summary alone elsewhere.
    static QString groupShareText(const QString& name, const QString& summary, const QString& link,
                                  int shareType);
    static QString analyticsKeyForGroupShareWithType(int shareType);

    // ---- reports of completed shares (then "ReloadDaily_notification" and "Share success!") ----
    static void shareComicID(qint64 comicId, QWidget* view);
    static void sharedGroupWithGroupID(const QVariant& groupId);

    // The completed-share analytics event of a platform (nothing for others).
    static void analyticsShareStatisticsWithType(int shareType);

    static void setComicSync(ComicSync sync);

  private:
    KXPopupView* buildPanel(bool withCopyLink, const QString& title, std::optional<QRectF> frame = {});
    void afterSync(const std::shared_ptr<JSComic>& comic, bool needUpdate, UpdateCallBack updateCallBack,
                   std::function<void(const std::shared_ptr<JSComic>& synced)> then);
    void shareNow(const QString& content, const QImage& image, const QString& title, const QString& url,
                  int shareType, Result result);

    QPointer<QObject> m_delegate;
};
