#pragma once
// The page counting every paged list shares (feeds, rankings, topics, series, social lists, works,
// comments, messages): which page a pull asks for, which reply still counts, and where the list ends.
// No widgets and no rows: each list keeps its own rows, controls, page size and end rule, and asks
// this helper before it sends and when a reply lands.
//
// The rule it keeps: the page counter moves only when the reply to its own request succeeds. A
// refresh asks for the first page without touching the counter, so a refresh that fails or is
// superseded leaves the next pull asking for the page after the rows on screen, never for page 1
// again. Every request carries a serial; a reply to anything but the latest request is dropped:
// a refresh supersedes whatever is in flight, reset() supersedes everything.
//
// Use (a value member of the list):
//     void MyList::load(bool refresh) {
//         const auto request = refresh ? m_paging.startRefresh() : m_paging.startNext();
//         if (!request)
//             return endTheSpinnerThatAsked();            // a request is out already
//         KXAPI::getSomething({{"page", request->page}, ...}, [this, request = *request](rows, error) {
//             if (!m_paging.take(request))
//                 return;                                  // superseded: touch nothing
//             if (error)
//                 return showError();                      // counter, rows and end stay
//             m_paging.arrived(request, rows.size());      // end: a page shorter than the page size
//             if (request.refresh)
//                 m_rows.clear();
//             m_rows.append(rows);
//             m_table->reloadData();
//         }, this);
//     }
// A list paged by offset (the rows it holds) uses the same calls and sends its own offset; the
// page in the request is then only a count. Cursor lists (after the last row) do the same.
#include <QtGlobal>
#include <optional>

class KXListPaging {
  public:
    struct Request {
        quint64 serial = 0;
        int page = 0;         // the page to ask for
        bool refresh = false; // its reply replaces the rows
    };
    // What the end of the table coming into view calls for.
    enum class EndAction {
        LoadNext, // ask for the next page
        ShowEnd,  // the end is known: tell it ("That's all.") once
        Nothing,  // the end was told already
    };

    explicit KXListPaging(int pageSize, int firstPage = 1);

    int pageSize() const { return m_pageSize; }
    int firstPage() const { return m_firstPage; }
    // The page the next pull asks for: the one after the last page that arrived.
    int nextPage() const { return m_next; }
    // The last page that arrived ended the list.
    bool isAll() const { return m_isAll; }
    bool isLoading() const { return m_awaited.has_value(); }
    bool isRefreshing() const { return m_awaited && m_awaited->refresh; }
    // At least one page arrived since the start (or the last reset).
    bool hasArrived() const { return m_hasArrived; }

    // A refresh (the first page, replacing the rows): supersedes whatever is in flight, an earlier
    // refresh too (its reply may predate what the user refreshes for). Always a request.
    std::optional<Request> startRefresh();
    // The next page: nothing while any request is out (the page it should ask for is not known yet).
    std::optional<Request> startNext();

    // Whether the request is the one awaited (nothing superseded it and no reply was taken for it).
    bool isCurrent(const Request& request) const;
    // A reply came. True: it is the awaited one, and the request is over (a failure changes nothing
    // more). False: it was superseded; drop it and touch nothing.
    bool take(const Request& request);
    // After take(), for a reply that brought its page: the counter moves past that page when
    // `advance` (the list's own rule, e.g. only for full pages), and `end` says whether the list ends
    // there. A page that ends the list makes the end due to be told once. Call it before the table
    // or its controls change: a reload or a footer that ends its spinner can start the next pull at
    // once, which must ask for the page after this one.
    void arrived(const Request& request, bool end, bool advance);
    // The common rule: the counter moves past the page, and a page shorter than the page size ends
    // the list.
    void arrived(const Request& request, qsizetype count) { arrived(request, count < m_pageSize, true); }

    // The end of the table came into view.
    EndAction reachEnd();
    // The request in flight is given up: its reply will be dropped; the counter and the end stay.
    void cancel();
    // A new subject (another keyword, series or order): back to before the first page; any reply in
    // flight is dropped.
    void reset();

  private:
    int m_pageSize;
    int m_firstPage;
    int m_next;
    bool m_isAll = false;
    bool m_showOnce = false;
    bool m_hasArrived = false;
    quint64 m_serial = 0;
    std::optional<Request> m_awaited;
};
