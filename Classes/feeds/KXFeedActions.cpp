// The like and follow requests of the feeds and their effects beyond the screen.
#include "feeds/KXFeedActions.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "uikit/KXUtilUI.h"

namespace KXFeedActions {

namespace {

// The server's answer to a like given before.
constexpr int kAlreadyLikedCode = 118;

} // namespace

void like(const std::shared_ptr<JSComic>& comic, const QObject* owner,
          std::function<void(LikeOutcome outcome, std::shared_ptr<JSAchievement> reward)> done) {
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=like"), {{"comic_id", QString::number(comic->comicId())}},
        [comic, done = std::move(done)](auto, std::shared_ptr<JSAchievement> reward,
                                        std::optional<KXError> error) {
            if (!error) {
                NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
                comic->has_like = 1;
                comic->likes = comic->likes.value_or(0) + 1;
                done(LikeOutcome::Liked, reward);
            } else if (error->code == kAlreadyLikedCode) {
                comic->has_like = 1;
                done(LikeOutcome::AlreadyLiked, nullptr);
            } else {
                done(LikeOutcome::Refused, nullptr);
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
            }
        },
        owner);
}

void follow(bool follow, qint64 authorId, const QObject* owner,
            std::function<void(std::shared_ptr<JSAchievement> reward)> done) {
    KXAPI::followOrNot(
        follow ? KXAPIFollow::kFollowQuery : KXAPIFollow::kUnfollowQuery,
        {{"following_id", QString::number(authorId)}},
        [follow, authorId, done = std::move(done)](auto, std::shared_ptr<JSAchievement> reward,
                                                   std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (auto user = KXAccountManager::sharedManager().currentUserInfo())
                if (auto profile = user->detailProfile())
                    profile->follows_count = profile->follows_count.value_or(0) + (follow ? 1 : -1);
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
            // Other screens showing this author follow the change.
            NotificationCenter::defaultCenter().post(follow ? KXFoundationNotification::FollowUser
                                                            : KXFoundationNotification::UnfollowUser,
                                                     authorId);
            done(reward);
        },
        owner);
}

} // namespace KXFeedActions
