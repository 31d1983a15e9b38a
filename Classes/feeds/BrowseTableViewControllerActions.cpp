// The older comic feed's row actions: the comment input, like, follow and share.
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "feeds/BrowseMangaTableViewCell.h"
#include "feeds/BrowseTableViewController.h"
#include "feeds/KXFeedActions.h"
#include "feeds/KXFeedRoutes.h"
#include "feeds/KXFeedShare.h"
#include "feeds/KXFeedViews.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "rewards/KXRewardAnimationObject.h"
#include "services/WordFilter.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>

// Comment input.

KXInputField* BrowseTableViewController::inputField() {
    // Used where the bar is expected to exist. Cancel and the send callback use existingBar()
    // instead and skip the reset when it returns null.
    return m_commentBar->bar();
}

bool BrowseTableViewController::isCommentInputOpen() const {
    return m_commentBar->isOpen();
}

void BrowseTableViewController::tapComment(int row, bool replyToFirst) {
    // QList::value gives a null pointer for a row out of range, so a stale row index returns
    // quietly.
    const std::shared_ptr<JSComic> comic = m_data.value(row);
    if (!comic)
        return;
    // Without a sign-in the target is not kept: the user comments again after signing in.
    if (!KXFeedRoutes::signedInOrPresent(this)) {
        m_commentComic.reset();
        m_commentToReply.reset();
        return;
    }
    std::shared_ptr<JSComicComment> replyTo;
    if (replyToFirst)
        replyTo = comic->commentArr ? comic->commentArr->value(0) : nullptr;
    // Tapping the same target twice keeps the draft. Going from commenting on row 3 to replying on
    // row 3 changes replyTo and so clears it.
    if (m_commentComic != comic || m_commentToReply != replyTo)
        inputField()->resetInputField();
    m_commentComic = comic;
    m_commentToReply = replyTo;
    m_commentBar->open();
}

void BrowseTableViewController::inputWillBeginEditing() {
    // "@name" only for somebody else's comment.
    const bool other = m_commentToReply && m_commentToReply->user_id.value_or(0) != Settings::getUserId();
    inputField()->setReplyTo(other ? m_commentToReply->nickname.value_or(QString()) : QString());
}

void BrowseTableViewController::closeCommentInput() {
    m_commentBar->close();
}

void BrowseTableViewController::cancelCommentInput() {
    // The text is reset only if the bar was ever created, and the target is dropped so the next
    // tap starts fresh.
    closeCommentInput();
    if (KXInputField* bar = m_commentBar->existingBar())
        bar->resetInputField();
    m_commentComic.reset();
    m_commentToReply.reset();
}

void BrowseTableViewController::inputDoneWithText(const QString& text) {
    closeCommentInput();
    // Text that cleans down to nothing gets a toast and loses its target instead of being sent.
    const QString cleaned = KXCommentText::clean(text);
    if (cleaned.isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Type something please."));
        m_commentComic.reset();
        m_commentToReply.reset();
        return;
    }
    submitCommentWithContent(cleaned);
}

void BrowseTableViewController::submitCommentWithContent(const QString& text) {
    // The target is copied here, so the request and the model callback keep the same comic and
    // reply even if the fields change before the reply comes back.
    const std::shared_ptr<JSComic> comic = m_commentComic;
    if (!comic)
        return;
    const std::shared_ptr<JSComicComment> replyTo = m_commentToReply;
    auto comment = std::make_shared<JSComicComment>();
    comment->message = WordFilter::shared().filter(text);
    comment->comic_id = comic->comicId();
    // With no stored profile, the comment goes out with no nickname, avatar or ids.
    if (const auto profile = Settings::getUserProfile()) {
        comment->nickname = profile->nickname;
        comment->avatar = profile->avatar;
        comment->commenter_id = profile->user_id;
        comment->user_id = profile->user_id;
    }
    comment->created = KXUtil::currentDateString();
    if (replyTo) {
        comment->reply_to = replyTo->comment_id;
        comment->reply_to_user = replyTo->nickname;
    }
    // The comic takes the comment and its count even when the feed has gone.
    auto model = [comic, comment](qint64 commentId, auto, std::optional<KXError> error) {
        if (error)
            return;
        // The server's id goes into the local object, which is put at the front so it shows as the
        // first comment. The count grows by one, starting from 0 when it was unset.
        comment->comment_id = commentId;
        QList<std::shared_ptr<JSComicComment>> comments =
            comic->commentArr.value_or(QList<std::shared_ptr<JSComicComment>>());
        comments.prepend(comment);
        comic->commentArr = comments;
        comic->comments = comic->comments.value_or(0) + 1;
    };
    auto screen = [this](qint64, std::shared_ptr<JSAchievement> reward, std::optional<KXError> error) {
        if (error) {
            // The text and the target stay for another try.
            KXUtil::showTostWithMessage(KXLocalizedString("Error, please try again later."));
            return;
        }
        // The reward animation is centred in the view; when it does not show, a plain "Success!"
        // toast stands in for it.
        const bool shown = KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
            view(), QPointF(view()->rect().center()), 0, 0);
        m_table->reloadData();
        if (KXInputField* bar = m_commentBar->existingBar())
            bar->resetInputField();
        if (!shown)
            KXUtil::showTostWithMessage(KXLocalizedString("Success!"));
        m_commentComic.reset();
        m_commentToReply.reset();
    };
    KXAPI::addComicsComment(comment, replyTo, {model, screen}, this);
}

// Like.

void BrowseTableViewController::tapLike(int row) {
    // Sign-in is checked first, so a signed-out tap sends no analytics event.
    if (!KXFeedRoutes::signedInOrPresent(this))
        return;
    // The four ids line up with sendFeedEvent's tag, following, topic and latest parameters.
    sendFeedEvent("UM_CATESUB_LIKE", "UM_FOLLOW_LIKE", "SD_LIKE", "S_LIKE");
    const std::shared_ptr<JSComic> comic = m_data.value(row);
    // A missing has_like reads as 0 (not liked). A comic already liked does nothing.
    if (!comic || comic->has_like.value_or(0) != 0)
        return;
    // The button is disabled and the liked icon shown before the request, so the same cell cannot
    // send a second like meanwhile.
    if (BrowseMangaTableViewCell* cell = visibleCellOf(comic)) {
        cell->likeBtn()->setEnabled(false);
        KXFeedViews::showPicture(cell->likeIcon(), QStringLiteral("S_like_s"));
    }
    KXFeedActions::like(comic, this, [this, comic](KXFeedActions::LikeOutcome outcome, auto reward) {
        // The cell is looked up again because the row may have scrolled away or been reused; with
        // no visible cell the screen is left alone.
        BrowseMangaTableViewCell* cell = visibleCellOf(comic);
        if (!cell)
            return;
        if (outcome == KXFeedActions::LikeOutcome::Liked) {
            cell->likeCountLabel()->setText(QString::number(*comic->likes));
            const QRect icon = cell->likeIcon()->geometry();
            KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
                cell->contentView(), QPointF(icon.center().x() + 10, icon.center().y() - 20), 0);
        } else if (outcome == KXFeedActions::LikeOutcome::Refused) {
            cell->likeBtn()->setEnabled(true);
            KXFeedViews::showPicture(cell->likeIcon(), QStringLiteral("S_like"));
        }
    });
}

// Follow.

void BrowseTableViewController::tapFouceUser(int row) {
    const std::shared_ptr<JSComic> comic = m_data.value(row);
    if (KXFeedRoutes::signedInOrPresent(this) && comic)
        followOrNot(comic->has_follow.value_or(0) == 0, comic);
    // Null ids mean the tag and following feeds send no event for this tap.
    sendFeedEvent(nullptr, nullptr, "SD_FOLLOW_USER", "S_FOLLOW_USER");
}

void BrowseTableViewController::followOrNot(bool follow, const std::shared_ptr<JSComic>& comic) {
    const qint64 author = comic->author_id.value_or(0);
    // A comic with no author_id cannot be followed, so nothing is sent.
    if (!comic->author_id)
        return;
    KXFeedActions::follow(follow, author, this, [this, follow, author](auto reward) {
        // Every row by the same author flips together, so three comics by one author all show the
        // new state after the reload.
        for (const auto& row : m_data)
            if (row && row->author_id.value_or(0) == author)
                row->has_follow = follow ? 1 : 0;
        const bool shown = KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
            view(), QPointF(view()->rect().center()), 0);
        if (!shown)
            KXUtil::showTostWithMessage(follow ? KXLocalizedString("Follow success")
                                               : KXLocalizedString("Cancel follow success"));
        m_table->reloadData();
    });
}

void BrowseTableViewController::followStatusChanged(bool follow, qint64 userId) {
    // Ids of 0 or below are ignored. Only the models change here; the table is not reloaded.
    if (userId <= 0)
        return;
    for (const auto& comic : m_data)
        if (comic && comic->author_id.value_or(0) == userId)
            comic->has_follow = follow ? 1 : 0;
}

// Share.

void BrowseTableViewController::tapShare(int row) {
    KXLog("tap share");
    // With an empty feed the previous share comic is kept; a row out of range sets it to null, and
    // managerWillShare then does nothing.
    if (!m_data.isEmpty())
        m_shareComic = m_data.value(row);
    KXFeedShare::popUpPanel(this, m_shareManager, m_sharePopView);
}

void BrowseTableViewController::managerWillShare(int shareType) {
    if (!m_shareComic || !m_shareManager)
        return;
    const Feed kind = feed();
    if (kind == Feed::Topic || kind == Feed::Latest) {
        // Topic maps to 1 and Latest to 0.
        const QString id = KXBrowseAnalyticsEvent::shareEventId(kind == Feed::Topic ? 1 : 0, shareType);
        // Only the four platforms of the feed's table have an event here; QZone has none.
        if (!id.isEmpty() && shareType != 6)
            KXUtil::clickEvent(id);
    }
    // The share callback may run after the controller is gone; the QPointer turns the reload into
    // a no-op then.
    const QPointer<BrowseTableViewController> self(this);
    KXFeedShare::share(*m_shareManager, m_shareComic, shareType, view(), [self] {
        if (self)
            self->m_table->reloadData();
    });
}
