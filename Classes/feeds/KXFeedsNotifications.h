#pragma once
// Names of the notifications the home feeds post (the follow changes they post and observe are the
// foundation's, KXFoundationNotification::FollowUser and UnfollowUser).
#include "store/JSCategory.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"

#include <QMetaType>
#include <QString>
#include <memory>

namespace KXFeedsNotification {

// A tap inside a Featured row: the object is the tapped std::shared_ptr<JSComic>, <JSComicGroup> or
// <JSCategory>. Posted by the rows' data sources; the Featured page turns it into a push.
inline const QString SelectCollectionView = QStringLiteral("SelectCollectionViewNotification");
// A comic grid liked a comic; the object is the std::shared_ptr<JSComic>. Nobody observes it.
inline const QString ComicBeLiked = QStringLiteral("ComicBeLikedNotification");

} // namespace KXFeedsNotification

Q_DECLARE_METATYPE(std::shared_ptr<JSComic>)
Q_DECLARE_METATYPE(std::shared_ptr<JSComicGroup>)
Q_DECLARE_METATYPE(std::shared_ptr<JSCategory>)
