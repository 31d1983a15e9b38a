#include "social/KXListPaging.h"

bool KXListPaging::begin() {
    if (inFlight)
        return false;
    inFlight = true;
    return true;
}

void KXListPaging::succeed(int count, bool advance) {
    inFlight = false;
    if (count < pageSize) {
        isAll = true;
        showOnce = true;
    } else {
        isAll = false;
    }
    if (advance)
        ++page;
}

KXListPaging::EndAction KXListPaging::reachEnd() {
    if (!isAll)
        return EndAction::LoadNext;
    if (showOnce) {
        showOnce = false;
        return EndAction::ShowEnd;
    }
    return EndAction::Nothing;
}
