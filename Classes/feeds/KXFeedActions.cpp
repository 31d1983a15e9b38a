// The like and follow requests of the feeds: their effects beyond the screen, then the screen's part.
#include "feeds/KXFeedActions.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/NotificationCenter.h"
#include "feeds/KXFeedsNotifications.h"
#include "foundation/KXFoundationNotifications.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "uikit/KXUtilUI.h"

namespace KXFeedActions {

namespace {

// The server's answer to a like given before.
constexpr int kAlreadyLikedCode = 118;

// Maps the server's answer to an outcome: no error is a new like, an error whose code is 118
// (kAlreadyLikedCode) is a like given before, and any other error is a refusal.
LikeOutcome likeOutcome(const std::optional<KXError>& error) {
    if (!error)
        return LikeOutcome::Liked;
    return error->code == kAlreadyLikedCode ? LikeOutcome::AlreadyLiked : LikeOutcome::Refused;
}

} // namespace

void like(const std::shared_ptr<JSComic>& comic, const QObject* owner,
          std::function<void(LikeOutcome outcome, std::shared_ptr<JSAchievement> reward)> done,
          LikeNotice notice) {
    // The model half is handed to the request without the owner, so the comic's flag and count,
    // the daily reload and the ComicBeLiked post happen whenever the server answers; an unset
    // likes count starts from zero, so 0 becomes 1.
    auto model = [comic, notice](auto, auto, std::optional<KXError> error) {
        switch (likeOutcome(error)) {
        case LikeOutcome::Liked:
            NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
            comic->has_like = 1;
            comic->likes = comic->likes.value_or(0) + 1;
            if (notice == LikeNotice::ComicBeLiked)
                NotificationCenter::defaultCenter().post(KXFeedsNotification::ComicBeLiked,
                                                         QVariant::fromValue(comic));
            break;
        case LikeOutcome::AlreadyLiked:
            // An earlier like only sets the flag; the count is left alone.
            comic->has_like = 1;
            break;
        case LikeOutcome::Refused:
            break;
        }
    };
    // The screen half gets `done`; only a new like passes the reward on, so AlreadyLiked and
    // Refused give `done` a null reward, and a refusal then shows the server's message after
    // `done` has run.
    auto screen = [done = std::move(done)](auto, std::shared_ptr<JSAchievement> reward,
                                           std::optional<KXError> error) {
        const LikeOutcome outcome = likeOutcome(error);
        done(outcome, outcome == LikeOutcome::Liked ? reward : nullptr);
        if (outcome == LikeOutcome::Refused)
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
    };
    // One request carries both halves; `owner` decides whether the screen half still runs.
    KXAPI::updateComicStauts(QStringLiteral("?m=Api&c=Comic&a=like"),
                             {{"comic_id", QString::number(comic->comicId())}}, {model, screen}, owner);
}

void follow(bool follow, qint64 authorId, const QObject* owner,
            std::function<void(std::shared_ptr<JSAchievement> reward)> done) {
    // On success the follow count moves by one (+1 to follow, -1 to unfollow) from 0 when unset,
    // so an unfollow with no count gives -1; without a signed-in user or a detailed profile the
    // count is skipped but both notifications are still posted; on error nothing changes.
    auto model = [follow, authorId](auto, auto, std::optional<KXError> error) {
        if (error)
            return;
        if (auto user = KXAccountManager::sharedManager().currentUserInfo())
            if (auto profile = user->detailProfile())
                profile->follows_count = profile->follows_count.value_or(0) + (follow ? 1 : -1);
        NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
        // Other screens showing this author follow the change.
        NotificationCenter::defaultCenter().post(
            follow ? KXFoundationNotification::FollowUser : KXFoundationNotification::UnfollowUser, authorId);
    };
    // A refusal shows only the toast and `done` is not called; on success `done` gets the reward
    // as it came.
    auto screen = [done = std::move(done)](auto, std::shared_ptr<JSAchievement> reward,
                                           std::optional<KXError> error) {
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        done(reward);
    };
    // The flag picks the follow or the unfollow query; both send the author under "following_id".
    KXAPI::followOrNot(follow ? KXAPIFollow::kFollowQuery : KXAPIFollow::kUnfollowQuery,
                       {{"following_id", QString::number(authorId)}}, {model, screen}, owner);
}

} // namespace KXFeedActions
