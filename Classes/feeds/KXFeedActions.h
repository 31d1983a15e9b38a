#pragma once
// A feed row's like and follow: the request and what it changes beyond the screen (the comic, the
// daily tasks, the user's follow count, the follow notifications), which takes effect whenever the
// server answers, also after the screen has gone; the screen's own rows and cells follow in `done`,
// which runs only while `owner` lives.
#include <QObject>
#include <functional>
#include <memory>

class JSAchievement;
class JSComic;

namespace KXFeedActions {

enum class LikeOutcome {
    Liked,        // counted and marked liked, the daily tasks reloaded
    AlreadyLiked, // a like given before: marked liked only
    Refused,      // nothing changed; the server's message follows `done`
};

// Whether a new like is announced with KXFeedsNotification::ComicBeLiked (the comic grids do).
enum class LikeNotice { Quiet, ComicBeLiked };

// Likes a comic for the user. `done` hears the outcome (and a new like's reward).
void like(const std::shared_ptr<JSComic>& comic, const QObject* owner,
          std::function<void(LikeOutcome outcome, std::shared_ptr<JSAchievement> reward)> done,
          LikeNotice notice = LikeNotice::Quiet);

// Follows or unfollows an author. Taken: the user's follow count changes and "UserProfileChanged"
// and FollowUser or UnfollowUser (with the author) are posted, then `done` hears the reward. A
// refusal only shows the server's message.
void follow(bool follow, qint64 authorId, const QObject* owner,
            std::function<void(std::shared_ptr<JSAchievement> reward)> done);

} // namespace KXFeedActions
