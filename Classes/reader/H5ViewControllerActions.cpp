// The reader's actions besides reading: the toolbar, the menu (copy link, favourite, follow, save
// image, report), like, follow, gifts, the comment list and the author's page.
#include "reader/H5ViewController.h"

#include "account/KXAccountManager.h"
#include "account/KXLoginViewController.h"
#include "account/KXUserInfo.h"
#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/KXNumber.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "reader/KXGiftView.h"
#include "reader/KXReaderRoutes.h"
#include "rewards/KXRewardAnimationObject.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "store/JSComicComment.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXButtonImageTitle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// like() sends only kLikeQuery, so this file adds a like but never withdraws one. Favourites use
// both the add and the removal query, chosen by the button's current state.
const QString kLikeQuery = QStringLiteral("?m=Api&c=Comic&a=like");
const QString kFavoriteQuery = QStringLiteral("?m=Api&c=Comic&a=favorite");
const QString kFavoriteRemoveQuery = QStringLiteral("?m=Api&c=Comic&a=favorite_remove");

// A menu button: the image over its title; the selected look is kept beside it and swapped in.
Button* readerMenuButton(const char* name, const char* image, const char* title,
                         const char* selectedImage = nullptr, const char* selectedTitle = nullptr) {
    // The normal and selected image and title are kept as dynamic properties, so
    // setMenuButtonSelected can swap looks later without knowing which menu entry it is handling.
    auto* button = new Button();
    button->setObjectName(QLatin1String(name));
    button->setProperty("menuImage", QLatin1String(image));
    button->setProperty("menuTitle", QLatin1String(title));
    // The selected pair is stored only when a selected image is given. Copy link, save image and
    // report are made without one and so never change their look.
    if (selectedImage) {
        button->setProperty("menuSelectedImage", QLatin1String(selectedImage));
        button->setProperty("menuSelectedTitle", QLatin1String(selectedTitle));
    }
    // The title is a localization key, e.g. "CopyLink", looked up through KXLocalizedString. The
    // same font, size and spacing are repeated in setMenuButtonSelected so both looks line up.
    KXButtonImageTitle::setImageWithBottomTitle(
        button, KXAppImage::named(QLatin1String(image)), KXLocalizedString(title),
        Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11), 10, 0);
    button->setTitleColor(Qt::black);
    return button;
}

void setMenuButtonSelected(Button* button, bool selected) {
    if (!button)
        return;
    // The flag is written before the early return, so isMenuButtonSelected reports the state even
    // for buttons with no alternate look. A null button, such as a QPointer cleared by dropMenu,
    // is ignored.
    button->setProperty("menuSelected", selected);
    const QString image = button->property(selected ? "menuSelectedImage" : "menuImage").toString();
    const QString title = button->property(selected ? "menuSelectedTitle" : "menuTitle").toString();
    // The image is empty when the button was made without a selected look. For example, selecting
    // "menuCopyLink" finds no "menuSelectedImage", so the button keeps its current drawing.
    if (image.isEmpty())
        return;
    KXButtonImageTitle::setImageWithBottomTitle(button, KXAppImage::named(image), KXLocalizedString(title),
                                                Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11), 10,
                                                0);
}

// onFavorite and onFollow read the direction from this flag rather than from the model. A
// favourite button that is currently selected therefore makes the next tap a removal.
bool isMenuButtonSelected(const Button* button) {
    return button && button->property("menuSelected").toBool();
}

// Ids travel as decimal text in request parameters and routes, e.g. 12345 becomes "12345".
QString decimal(qint64 value) {
    return QString::number(value);
}

} // namespace

// ---- gates ----------------------------------------------------------------------------------------

void H5ViewController::presentLogin() {
    KXReaderRoutes::presentLogin(this);
}

void H5ViewController::pushLogin() {
    // Unlike presentLogin, this pushes the login screen onto the navigation stack, and does
    // nothing when the reader has no navigation controller.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new KXLoginViewController(), true);
}

bool H5ViewController::isOwnComic() const {
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    // True only with a loaded comic, a profile carrying a user id, and matching ids. A comic
    // without author_id compares as 0. This decides whether the menu offers favourite and follow,
    // and whether gifts are refused.
    return m_data && profile && profile->user_id && m_data->author_id.value_or(0) == *profile->user_id;
}

// ---- toolbar --------------------------------------------------------------------------------------

void H5ViewController::setupToolBar() {
    // The toolbar exists only in mode "published". It is created once and reused for every comic
    // shown on this screen, then raised above the other children of the view.
    if (!isPublished())
        return;
    if (!m_toolBar) {
        m_toolBar = new H5ToolBarView(true, view());
        m_toolBar->setDelegate(this);
    }
    m_toolBar->show();
    m_toolBar->raise();
    // The counts are refreshed first, then resizeContent lays the content out around the toolbar.
    updateToolBar();
    resizeContent();
}

void H5ViewController::updateToolBar() {
    // A missing like count shows as 0, and only has_like == 1 counts as liked.
    if (m_toolBar && m_data)
        m_toolBar->updateFavorCount(m_data->likes.value_or(0), m_data->has_like.value_or(0) == 1);
}

void H5ViewController::didTappedAddCommentButton() {
    // The click is logged before any check, so taps are counted even when the reader is destroyed
    // or the user is logged out.
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_COMMENT"));
    if (!validateState())
        return;
    if (Settings::isLogin())
        popupCommentViewWith(nullptr, true);
    else
        presentLogin();
}

void H5ViewController::didTappedGiftButton() {
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_CLICK_AWARD"));
    if (!validateState())
        return;
    if (Settings::isLogin())
        popupGiftView();
    else
        presentLogin();
}

void H5ViewController::didTappedLikeButton() {
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_LIKE"));
    // The login check comes before validateState here, unlike the comment and gift buttons. A
    // logged-out tap on a destroyed reader still offers login.
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    if (!validateState())
        return;
    like();
}

void H5ViewController::like() {
    if (!m_data)
        return;
    // The comic is captured rather than read from m_data in the replies, because prior or next may
    // have replaced m_data before the server answers.
    const std::shared_ptr<JSComic> comic = m_data;
    // The comic and the daily tasks take the like even when the reader has gone.
    auto model = [comic](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                         std::optional<KXError> error) {
        if (error)
            return;
        NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
        // Counting only when the comic was not already liked keeps the count from rising twice.
        // Likes 7 with has_like 1 stays 7; likes 7 with has_like 0 becomes 8.
        if (comic->has_like.value_or(0) != 1)
            comic->likes = comic->likes.value_or(0) + 1;
        comic->has_like = 1;
    };
    auto screen = [this, comic](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                                std::optional<KXError> error) {
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        if (comic != m_data)
            return; // the screen moved on to another comic
        evaluate(KXReaderBridge::likeCall());
        updateToolBar();
    };
    KXAPI::updateComicStauts(kLikeQuery, {{"comic_id", decimal(comic->comicId())}}, {model, screen}, this);
}

// ---- menu -----------------------------------------------------------------------------------------

void H5ViewController::onRightBarButton() {
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_RIGHTITEM"));
    // With no comic there is no menu. Once built, the menu is kept and popped up again until
    // dropMenu clears it.
    if (!m_data)
        return;
    if (!m_popup)
        buildMenu();
    m_popup->popup();
}

void H5ViewController::buildMenu() {
    // Dropping first means a rebuild never leaves the old popup or stale button pointers behind.
    // The result is copy link, favourite, follow, save image and report for another author's
    // comic, or three buttons for one's own.
    dropMenu();
    const bool other = !isOwnComic();
    Button* link = readerMenuButton("menuCopyLink", "LinkButton", "CopyLink");
    connect(link, &Button::clicked, this, [this]() { copyLink(); });
    m_functionButtons << link;
    if (other) {
        m_favoriteBtn =
            readerMenuButton("menuFavorite", "FavoriteButton", "Favorite", "FavoritedButton", "Unfavorite");
        setMenuButtonSelected(m_favoriteBtn, m_data->has_favorite.value_or(0) == 1);
        // The lambdas read m_favoriteBtn and m_followBtn at click time, not when the connection is
        // made.
        connect(m_favoriteBtn, &Button::clicked, this, [this]() { onFavorite(m_favoriteBtn); });
        m_followBtn = readerMenuButton("menuFollow", "FollowButton", "Follow", "UnfollowButton", "Unfollow");
        setMenuButtonSelected(m_followBtn, m_data->has_follow.value_or(0) == 1);
        connect(m_followBtn, &Button::clicked, this, [this]() { onFollow(m_followBtn); });
        m_functionButtons << m_favoriteBtn << m_followBtn;
    }
    m_saveImageBtn = readerMenuButton("menuSaveImage", "SaveImageButton", "SaveImage");
    connect(m_saveImageBtn, &Button::clicked, this, [this]() { onSaveImage(); });
    Button* report = readerMenuButton("menuReport", "ReportButton", "Report");
    connect(report, &Button::clicked, this, [this]() { onComicReport(); });
    m_functionButtons << m_saveImageBtn << report;
    QList<QAbstractButton*> buttons;
    // KXPopupView::initWithButtons takes QAbstractButton pointers, so the list is copied into that
    // type.
    for (Button* button : std::as_const(m_functionButtons))
        buttons << button;
    m_popup = KXPopupView::initWithButtons(buttons);
    // Auto-delete is off so the popup survives being closed and can be shown again. Only dropMenu
    // deletes it.
    m_popup->setAutoDelete(false);
}

void H5ViewController::dropMenu() {
    if (m_popup) {
        m_popup->hide();
        // deleteLater lets the popup finish any event it is handling before it goes. The button
        // pointers are cleared below so later taps and replies see null.
        m_popup->deleteLater();
    }
    m_popup = nullptr;
    m_functionButtons.clear();
    m_followBtn = nullptr;
    m_favoriteBtn = nullptr;
    m_saveImageBtn = nullptr;
}

void H5ViewController::copyLink() {
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_COPYURL"));
    if (!m_data)
        return;
    // The link is built from the comic id and the user's full locale, then copied as text.
    const QUrl url = KXUtil::makeMangaURL(decimal(m_data->comicId()), Settings::getFullLocale(), false);
    QGuiApplication::clipboard()->setText(url.toString());
    KXUtil::showTostWithMessage(KXLocalizedString("Already Copied"));
}

void H5ViewController::onFavorite(Button* sender) {
    const bool add = !isMenuButtonSelected(sender);
    if (add)
        KXUtil::clickEvent(QStringLiteral("UM_COMIC_STORE"));
    changeFavorite(sender, add);
}

void H5ViewController::changeFavorite(Button* sender, bool add) {
    // Only adding a favourite requires login; a removal is sent regardless.
    if (add && !Settings::isLogin()) {
        presentLogin();
        return;
    }
    if (!m_data)
        return;
    const std::shared_ptr<JSComic> comic = m_data;
    // A QPointer lets the reply arrive after dropMenu has deleted the button:
    // setMenuButtonSelected then does nothing.
    QPointer<Button> button(sender);
    auto model = [comic, add](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                              std::optional<KXError> error) {
        if (error)
            return;
        if (add)
            NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
        comic->has_favorite = add ? 1 : 0;
        // The account's favourite count moves by one in the request's direction.
        KXAccountManager::moveFavoriteCount(add ? 1 : -1);
    };
    auto screen = [button, add](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                                std::optional<KXError> error) {
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        setMenuButtonSelected(button, add);
        KXUtil::showTostWithMessage(add ? KXLocalizedString("Collection success")
                                        : KXLocalizedString("Cancel collection success"));
    };
    KXAPI::updateComicStauts(add ? kFavoriteQuery : kFavoriteRemoveQuery,
                             {{"comic_id", decimal(comic->comicId())}}, {model, screen}, this);
}

void H5ViewController::onFollow(Button* sender) {
    // Follow pushes the login screen, while favourite presents it.
    if (!Settings::isLogin()) {
        pushLogin();
        return;
    }
    if (!m_data || !m_data->author_id)
        return;
    followPeople(sender, !isMenuButtonSelected(sender));
}

void H5ViewController::followPeople(Button* sender, bool follow) {
    if (!Settings::isLogin()) {
        // followPeople is also reached from the page. When logged out, the page is told
        // followCall(follow), so after a follow tap its button still offers follow.
        evaluate(KXReaderBridge::followCall(follow));
        pushLogin();
        return;
    }
    if (!m_data || !m_data->author_id)
        return;
    // The author id and comic are copied before the request so the reply acts on this comic even
    // after the reader has moved on.
    const qint64 authorId = *m_data->author_id;
    const std::shared_ptr<JSComic> comic = m_data;
    QPointer<Button> button(sender);
    // The comic, the user's follow count and the screens showing this author take the change even
    // when the reader has gone.
    auto model = [comic, authorId, follow](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                                           std::optional<KXError> error) {
        if (error)
            return;
        comic->has_follow = follow ? 1 : 0;
        if (const std::shared_ptr<JSUserProfile> profile =
                KXAccountManager::sharedManager().currentUserInfo()->detailProfile())
            profile->follows_count = profile->follows_count.value_or(0) + (follow ? 1 : -1);
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.post(KXFoundationNotification::UserProfileChanged);
        // The author id rides with the notification so other screens showing this author can
        // update.
        center.post(follow ? KXFoundationNotification::FollowUser : KXFoundationNotification::UnfollowUser,
                    authorId);
    };
    auto screen = [this, comic, button, follow](std::shared_ptr<JSResponse>,
                                                std::shared_ptr<JSAchievement> reward,
                                                std::optional<KXError> error) {
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        setMenuButtonSelected(button, follow);
        if (follow) {
            // The reward animation plays at the centre of the view. The toast appears only when no
            // animation was shown.
            const bool shown = KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
                view(), QRectF(view()->rect()).center(), 0, 0);
            if (!shown)
                KXUtil::showTostWithMessage(KXLocalizedString("Follow success"));
        } else {
            KXUtil::showTostWithMessage(KXLocalizedString("Cancel follow success"));
        }
        // The page's button shows the state a tap would ask for next.
        if (comic == m_data)
            evaluate(KXReaderBridge::followCall(!follow));
    };
    KXAPI::followOrNot(follow ? KXAPI::kFollowQuery : KXAPI::kUnfollowQuery,
                       {{"following_id", decimal(authorId)}}, {model, screen}, this);
}

void H5ViewController::onComicReport() {
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_CALLPO"));
    if (!m_data)
        return;
    // The report screen is opened through the routes with the comic id as decimal text.
    KXReaderRoutes::reportComic(decimal(m_data->comicId()), this);
}

// ---- gift -----------------------------------------------------------------------------------------

void H5ViewController::popupGiftView() {
    if (!m_data)
        return;
    // Gifting is refused on one's own comic before any panel opens.
    if (isOwnComic()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Can't give a gift to yourself"));
        return;
    }
    // The panel is hosted on the largest container available: the tab bar's view, else the
    // navigation controller's, else this screen's view.
    QWidget* host = nullptr;
    if (TabBarController* tabs = tabBarController())
        host = tabs->view();
    else if (NavigationController* navigation = navigationController())
        host = navigation->view();
    else
        host = view();
    // The author id is fixed as text when the panel opens; a comic without an author sends "0".
    const QString authorId = decimal(m_data->author_id.value_or(0));
    m_giftView = KXGiftView::showInView(host, true, [authorId](qint64 amount, KXGiftView* panel) {
        // The gift button stays disabled while the request runs and is enabled again only on
        // error, so a second tap cannot send another gift meanwhile.
        panel->giftButton()->setEnabled(false);
        // The coins have moved once the server took the gift, whether or not the panel is still open.
        auto model = [](std::shared_ptr<JSResponse> reply, std::optional<KXError> error) {
            // The account's assets are replaced only when the reply carries an object in data.
            if (!error && reply && reply->data && reply->data->isObject())
                KXAccountManager::sharedManager().updateAssets(reply->data->toObject());
        };
        auto screen = [panel](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                panel->giftButton()->setEnabled(true);
                return;
            }
            panel->giftBehaviorFinish();
        };
        KXAPI::giftPointsWithParameter({{"coins", amount}, {"to_user", authorId}}, {model, screen}, panel);
    });
}

// ---- comments and the author ----------------------------------------------------------------------

void H5ViewController::popupCommentViewWith(const std::shared_ptr<JSComicComment>& comment,
                                            bool readyToComment) {
    if (!m_data)
        return;
    // Each call pushes a new comment list. A null comment means a new comment rather than a reply.
    auto* list = new KXCommentsTableViewController();
    list->setCommentToReply(comment);
    list->setComic_id(m_data->comicId());
    list->setReadyToComment(readyToComment);
    list->setDelegate(this);
    KXReaderRoutes::push(this, list);
}

void H5ViewController::openCommentList() {
    // Even the read-only list requires login.
    if (Settings::isLogin())
        popupCommentViewWith(nullptr, false);
    else
        presentLogin();
}

void H5ViewController::replyToComment(const QJsonValue& commentId) {
    if (!m_data || commentId.isNull() || commentId.isUndefined())
        return;
    const qint64 id = KXNumber::integerValue(commentId);
    // The id is matched only against comments the model already holds. An id not among them, or a
    // missing commentArr, does nothing.
    for (const std::shared_ptr<JSComicComment>& comment :
         m_data->commentArr.value_or(QList<std::shared_ptr<JSComicComment>>())) {
        if (comment && comment->comment_id.value_or(0) == id) {
            if (Settings::isLogin())
                popupCommentViewWith(comment, true);
            else
                presentLogin();
            return;
        }
    }
}

void H5ViewController::newestComments(const QList<std::shared_ptr<JSComicComment>>& comments, qint64 count) {
    if (!m_data)
        return;
    // The comment list reports its newest comments. They replace the model's list and count
    // wholesale, so a later replyToComment searches the new list.
    m_data->commentArr = comments;
    m_data->comments = count;
    updateComments();
}

void H5ViewController::showAuthor(const QJsonValue& userId) {
    // The click is logged even when the page sent no user id.
    KXUtil::clickEvent(QStringLiteral("UM_COMMENT_TO_SOMEONE"));
    if (userId.isNull() || userId.isUndefined())
        return;
    KXReaderRoutes::openUserPage(this, KXNumber::integerValue(userId));
}
