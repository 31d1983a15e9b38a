/*
 * Requests one page of a comic's comments with string parameters and passes the answer, or the
 * error, to a delegate along with the comic id and paging that were asked for. The shared_ptr
 * captured by the request keeps the fetcher alive until the answer arrives.
 */
#include "reader/KXComicsCommentFetcher.h"

#include "api/KXAPI.h"
#include "foundation/KXNumber.h"
#include "store/JSComicComment.h"

std::shared_ptr<KXComicsCommentFetcher> KXComicsCommentFetcher::initWithComicId(qint64 comicId) {
    return std::shared_ptr<KXComicsCommentFetcher>(new KXComicsCommentFetcher(comicId));
}

void KXComicsCommentFetcher::fetchCommentsWithPageIndex(quint64 pageIndex, quint64 pageSize) {
    const QVariantMap parameters{{"comic_id", QString::number(m_comicId)},
                                 {"page", QString::number(pageIndex)},
                                 {"pagesize", QString::number(pageSize)}};
    // The parameter names are passed in sorted order alongside the parameters.
    QStringList keys = parameters.keys();
    keys.sort();
    std::shared_ptr<KXComicsCommentFetcher> self = shared_from_this();
    KXAPI::getComicsComment(
        [self, pageIndex, pageSize](QList<std::shared_ptr<JSComicComment>> comments, QJsonValue count,
                                    std::optional<KXError> error) {
            // The delegate is held weakly. If it is gone or does not implement the interface, the
            // answer is dropped. On error the delegate gets no comments and a total of 0.
            auto* delegate = dynamic_cast<KXComicsCommentFetcherDelegate*>(self->m_delegate.data());
            if (!delegate)
                return;
            if (error)
                delegate->commentFetcherDidFetch(self.get(), std::nullopt, 0, self->m_comicId, pageIndex,
                                                 pageSize, error);
            else
                delegate->commentFetcherDidFetch(self.get(), comments, KXNumber::integerValue(count),
                                                 self->m_comicId, pageIndex, pageSize, std::nullopt);
        },
        parameters, keys);
}
