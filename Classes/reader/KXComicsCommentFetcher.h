#pragma once
// Fetches one page of a comic's comments and hands it to a delegate with the paging it was asked
// for. Made with KXComicsCommentFetcher::initWithComicId and held by shared_ptr; a pending request
// keeps the fetcher alive until its answer has been delivered. Page numbering is the caller's.
#include "core/KXError.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class JSComicComment;
class KXComicsCommentFetcher;

// Implemented by a QObject (held weakly).
class KXComicsCommentFetcherDelegate {
  public:
    virtual ~KXComicsCommentFetcherDelegate() = default;
    // Declared for a delegate that wants to know when a fetch starts; the fetcher does not send it.
    virtual void commentFetcherDidStart(KXComicsCommentFetcher* fetcher, qint64 comicId, quint64 pageIndex,
                                        quint64 pageSize) {
        (void)fetcher, (void)comicId, (void)pageIndex, (void)pageSize;
    }
    // The comments and the server's total (0 when absent) on success; no comments, 0 and the error on
    // failure.
    virtual void commentFetcherDidFetch(KXComicsCommentFetcher* fetcher,
                                        const std::optional<QList<std::shared_ptr<JSComicComment>>>& comments,
                                        qint64 totalCount, qint64 comicId, quint64 pageIndex,
                                        quint64 pageSize, const std::optional<KXError>& error) = 0;
};

class KXComicsCommentFetcher : public std::enable_shared_from_this<KXComicsCommentFetcher> {
  public:
    static std::shared_ptr<KXComicsCommentFetcher> initWithComicId(qint64 comicId);

    qint64 comicId() const { return m_comicId; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void fetchCommentsWithPageIndex(quint64 pageIndex, quint64 pageSize);

  private:
    explicit KXComicsCommentFetcher(qint64 comicId) : m_comicId(comicId) {}

    qint64 m_comicId;
    QPointer<QObject> m_delegate;
};
