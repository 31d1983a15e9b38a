#pragma once
// The page counting the social lists share, without widgets: the next page to ask for, one request
// at a time, the end of the list (a short page), and the "That's all." toast that the end shows
// once. Each list keeps its own rule for when the page counter moves (KXListPaging::succeed).
#include <QString>

struct KXListPaging {
    enum class EndAction {
        LoadNext, // ask for the next page
        ShowEnd,  // the end is known: show "That's all." (once) and hide the footer
        Nothing,  // the end was told already
    };

    explicit KXListPaging(int size) : pageSize(size) {}

    int pageSize;
    int page = 1;
    bool isAll = false;
    bool showOnce = false;
    bool inFlight = false;

    // Starts a request; false (drop it) while one is under way.
    bool begin();
    // A failed reply: rows, page and flags stay.
    void fail() { inFlight = false; }
    // A reply of `count` entries; the page counter moves when `advance` (the list's own rule).
    void succeed(int count, bool advance);
    // The user reached the end of the table.
    EndAction reachEnd();
    // Back to page 1 (the next reply replaces the rows).
    void restart() { page = 1; }
};
