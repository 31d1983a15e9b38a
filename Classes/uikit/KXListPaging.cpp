/*
 * Keeps at most one awaited request, with a serial that each new request raises; replies are
 * matched by serial, so only the latest request can be taken. arrived moves the page counter and
 * the end state, and reachEnd turns that state into an end notice given once.
 */
#include "uikit/KXListPaging.h"

KXListPaging::KXListPaging(int pageSize, int firstPage)
    : m_pageSize(pageSize), m_firstPage(firstPage), m_next(firstPage) {}

std::optional<KXListPaging::Request> KXListPaging::startRefresh() {
    // Always asked anew: a reply to an earlier refresh may predate what made the user refresh.
    m_awaited = Request{++m_serial, m_firstPage, true};
    return m_awaited;
}

std::optional<KXListPaging::Request> KXListPaging::startNext() {
    // Only one next-page request at a time, and none while a refresh is out.
    if (m_awaited)
        return std::nullopt;
    m_awaited = Request{++m_serial, m_next, false};
    return m_awaited;
}

bool KXListPaging::isCurrent(const Request& request) const {
    return m_awaited && m_awaited->serial == request.serial;
}

bool KXListPaging::take(const Request& request) {
    if (!isCurrent(request))
        return false;
    m_awaited.reset();
    return true;
}

void KXListPaging::arrived(const Request& request, bool end, bool advance) {
    m_hasArrived = true;
    // Without advance, the same page is asked for again; for example, page 3 arriving short with
    // advance false leaves the counter at 3.
    m_next = advance ? request.page + 1 : request.page;
    m_isAll = end;
    if (end)
        m_showOnce = true;
}

KXListPaging::EndAction KXListPaging::reachEnd() {
    if (!m_isAll)
        return EndAction::LoadNext;
    // The notice is due once for each ending page that arrives; later calls return Nothing until
    // another arrived call with end sets it again.
    if (m_showOnce) {
        m_showOnce = false;
        return EndAction::ShowEnd;
    }
    return EndAction::Nothing;
}

void KXListPaging::cancel() {
    m_awaited.reset();
}

void KXListPaging::reset() {
    // Dropping the awaited request makes isCurrent, and so take, refuse any reply still in flight.
    m_awaited.reset();
    ++m_serial;
    m_next = m_firstPage;
    m_isAll = false;
    m_showOnce = false;
    m_hasArrived = false;
}
