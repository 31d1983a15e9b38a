/*
 * The screen shown after a comic is published. It shows a success row, a prompt and a share panel,
 * runs shares through a lazily made KXShareManager, and reports each successful share to the
 * server, which may answer with a reward animation. It also picks where the Done button returns to
 * in the navigation stack. onJSComicIDUpdated must have supplied a comic before sharing does
 * anything, because both managerWillShare and reportShare return early without one.
 */
#include "works/KXCompletionViewController.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/AnimationClock.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "editor_screen/DrawViewController.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "rewards/KXRewardAnimationObject.h"
#include "services/ShareClient.h"
#include "shop/KXShopBaseViewController.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"

#include <QHBoxLayout>
#include <QLabel>

KXCompletionViewController::KXCompletionViewController(QObject* parent) : BaseViewController(parent) {}

void KXCompletionViewController::onJSComicIDUpdated(qint64 comicId) {
    const auto context = KXCoreDataController::mainContext();
    // Without a main context or a stored record, a stub is made that holds only the id, so title
    // and cover stay unset.
    const auto record = context ? KXComic::fetchComicBy(comicId, context) : nullptr;
    if (record) {
        m_comic = record->toJS();
        return;
    }
    m_comic = std::make_shared<JSComic>();
    m_comic->comic_id = comicId;
}

KXShareManager* KXCompletionViewController::shareManager() {
    if (!m_shareManager) {
        // Created on first use with this controller as its delegate; later calls return the same
        // manager.
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
    }
    return m_shareManager;
}

KXPopupView* KXCompletionViewController::shareView() {
    // The panel is made once, 170 high, at y 100 across the view's width.
    if (!m_shareView)
        m_shareView = shareManager()->generateNormalShareListWithFrame(QRectF(0, 100, view()->width(), 170));
    return m_shareView;
}

void KXCompletionViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("Share Comic"));
    QWidget* root = view();
    root->setObjectName(QStringLiteral("completionView"));
    root->setAutoFillBackground(true);
    root->setStyleSheet(QStringLiteral("#completionView { background: #F2F2F2; }"));

    auto* done = new BarButtonItem(
        KXLocalizedString("Done"), [this] { onDone(); }, this);
    done->setObjectName(QStringLiteral("doneButton"));
    navigationItem()->setRightBarButtonItem(done);
    navigationItem()->setHidesBackButton(true);

    auto* bgView = new QWidget(root);
    bgView->setObjectName(QStringLiteral("completionBackground"));
    bgView->setStyleSheet(QStringLiteral("#completionBackground { background: white; }"));
    // The white card is 290 high at y 10. Inside it: the success row at 10 (35 high), a line at
    // 60, the prompt 16 below the line, and the share panel at 100.
    bgView->setGeometry(0, 10, root->width(), 290);

    auto* successView = new QWidget(bgView);
    auto* row = new QHBoxLayout(successView);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* image = new QLabel(successView);
    image->setPixmap(QPixmap::fromImage(KXAppImage::named(QStringLiteral("C_SuccessState"))));
    auto* label = new QLabel(KXLocalizedString("Publish Successfully"), successView);
    label->setObjectName(QStringLiteral("successLabel"));
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 17));
    label->setStyleSheet(QStringLiteral("color: #222222;"));
    row->addWidget(image, 0, Qt::AlignVCenter);
    row->addWidget(label, 0, Qt::AlignVCenter);
    // The row is sized to its contents and then centred horizontally in the view.
    const int successWidth = successView->sizeHint().width();
    successView->setGeometry((root->width() - successWidth) / 2, 10, successWidth, 35);

    auto* lineView = new QWidget(bgView);
    lineView->setStyleSheet(QStringLiteral("background: #F2F2F2;"));
    lineView->setGeometry(10, 10 + 35 + 15, root->width() - 20, 1);

    auto* shareLabel = new QLabel(KXLocalizedString("Share it to your friends!"), bgView);
    shareLabel->setObjectName(QStringLiteral("shareLabel"));
    shareLabel->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14));
    shareLabel->setStyleSheet(QStringLiteral("color: #999999;"));
    shareLabel->adjustSize();
    shareLabel->move((root->width() - shareLabel->width()) / 2, lineView->y() + 1 + 15);

    KXPopupView* panel = shareView();
    // The share panel is moved into the card and given the same frame it was built with.
    panel->setParent(bgView);
    panel->setGeometry(QRect(0, 100, root->width(), 170));
    panel->show();
    KXUtil::clickEvent(QStringLiteral("UM_CREATE_PUBLISH_S"));
}

QString KXCompletionViewController::shareSucceedEvent(int shareType) {
    // Maps a share type to the analytics event for a finished share. Unknown types give an empty
    // string, which callers skip.
    switch (shareType) {
    case ShareType::Sina:
        return QStringLiteral("UM_COMIC_SINASED");
    case ShareType::QZone:
        return QStringLiteral("UM_COMIC_ZONESED");
    case ShareType::WechatSession:
        return QStringLiteral("UM_COMIC_WECHATSED");
    case ShareType::WechatTimeline:
        return QStringLiteral("UM_COMIC_FRIENDSED");
    case ShareType::QQ:
        return QStringLiteral("UM_COMIC_QQSED");
    default:
        return {};
    }
}

QString KXCompletionViewController::eventKeyOfShareType(int shareType) {
    // A second, per-type publish event. Empty for unknown types as well.
    switch (shareType) {
    case ShareType::Sina:
        return QStringLiteral("UM_C_COMIC_PUBLIC_FOR_SN");
    case ShareType::QZone:
        return QStringLiteral("UM_C_COMIC_PUBLIC_FOR_QZ");
    case ShareType::WechatSession:
        return QStringLiteral("UM_C_COMIC_PUBLIC_FOR_WX");
    case ShareType::WechatTimeline:
        return QStringLiteral("UM_C_COMIC_PUBLIC_FOR_WT");
    case ShareType::QQ:
        return QStringLiteral("UM_C_COMIC_PUBLIC_FOR_QQ");
    default:
        return {};
    }
}

void KXCompletionViewController::managerWillShare(int shareType) {
    if (!m_comic)
        return;
    const QString link =
        KXUtil::makeMangaURL(QString::number(m_comic->comicId()), Settings::getFullLocale(), false)
            .toString();
    const auto profile = Settings::getUserProfile();
    // A missing profile or nickname leaves the nickname empty, so the text then starts with a
    // space.
    const QString nickname = profile ? profile->nickname.value_or(QString()) : QString();
    const QString title = m_comic->title.value_or(QString());
    const QString content =
        QStringLiteral("%1 %2 %3")
            .arg(nickname, KXLocalizedString("creates a masterpiece with Tessel "), title);
    QUrl image;
    // A cover URL is built only when the comic has a cover path. The base stays empty when the
    // server provides no base function.
    if (const QString cover = m_comic->title_image.value_or(QString()); !cover.isEmpty()) {
        const QString base = KXLinks::server().qiniuServer ? KXLinks::server().qiniuServer() : QString();
        image = QUrl(KXUtil::makeURL(cover, base));
    }
    // An empty comic title is replaced by a fixed localized title.
    const QString shareTitle = title.isEmpty() ? KXLocalizedString("我的Tessel大作") : title;
    QPointer<KXCompletionViewController> self(this);
    shareManager()->shareComic(
        m_comic, false, content, QImage(), image, shareTitle, link, 2, shareType, view(), {},
        [self](int platform, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            // The share can finish after this controller is gone; the QPointer makes the callback
            // do nothing then.
            if (!self)
                return;
            switch (state) {
            case KXShareManager::Success: {
                if (const QString event = shareSucceedEvent(platform); !event.isEmpty())
                    KXUtil::clickEvent(event);
                KXLog("%@", KXLocalizedString("TEXT_SHARE_SUC"));
                // A success logs the first event, reports the share, records statistics, then logs
                // the second event.
                self->reportShare();
                KXShareManager::analyticsShareStatisticsWithType(platform);
                if (const QString event = eventKeyOfShareType(platform); !event.isEmpty())
                    KXUtil::clickEvent(event);
                break;
            }
            case KXShareManager::Failure:
                KXLog("发布失败!error code == %ld, error code == %@", error ? error->code : 0,
                      error ? error->localizedDescription : QString());
                // The failure toast is delayed 500 ms and tied to this controller through
                // AnimationClock.
                AnimationClock::after(
                    self, 500, [] { KXUtil::showTostWithMessage(KXLocalizedString("Share failed.")); });
                break;
            default:
                break; // a cancelled share is no share: nothing is reported or rewarded
            }
        });
}

void KXCompletionViewController::reportShare() {
    if (!m_comic)
        return;
    auto model = [](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                    std::optional<KXError> error) {
        // Any successful reply reloads the daily data through a notification, whether or not a
        // reward came back.
        if (!error)
            NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
    };
    auto screen = [this](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                         std::optional<KXError> error) {
        if (error)
            return;
        bool shown = false;
        if (reward) {
            const auto animation = KXRewardAnimationObject::initWithAchievement(reward);
            // The reward animation is placed at the centre of the view.
            shown = animation->showAnimationInView(view(), QRectF(view()->rect()).center(), 0, 0);
        }
        // The toast appears when there is no reward or the animation was not shown.
        if (!shown)
            KXUtil::showTostWithMessage(KXLocalizedString("Share success!"));
    };
    KXAPI::updateComicStauts(QStringLiteral("?m=Api&c=Comic&a=comic_share"),
                             {{"comic_id", QString::number(m_comic->comicId())}}, {model, screen}, this);
}

void KXCompletionViewController::onDone() {
    KXUtil::clickEvent(QStringLiteral("UM_C_COMIC_PUBLIC_DONE"));
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController*> stack = navigation->viewControllers();
    DrawViewController* editor = nullptr;
    // Only the first editor controller in the stack is considered.
    for (ViewController* controller : stack)
        if ((editor = qobject_cast<DrawViewController*>(controller)))
            break;
    if (ViewController* exit = editor ? editor->exitViewController() : nullptr) {
        const qsizetype at = stack.indexOf(exit);
        if (at >= 0)
            navigation->popToViewController(stack.at(qMax<qsizetype>(at - 1, 0)), true);
        return;
    }
    ViewController* bottom = stack.isEmpty() ? nullptr : stack.first();
    if (qobject_cast<DrawViewController*>(bottom) || qobject_cast<KXShopBaseViewController*>(bottom)) {
        // When the whole stack was opened from the editor or the shop, the navigation is dismissed
        // instead of popped.
        navigation->dismissViewController(true);
        return;
    }
    const qsizetype at = editor ? stack.indexOf(editor) : -1;
    // Otherwise returns to the controller below the editor. With no editor found, Done does
    // nothing.
    if (at > 0)
        navigation->popToViewController(stack.at(at - 1), true);
}
