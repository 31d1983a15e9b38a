#pragma once
// Makes sure the server has a comic in its current state before something needs the server's comic
// (above all a share): the comic document's upload, then the comic update request (the helper's
// variant, api/KXComicUpdateRequest.h). The completion is called exactly once: (no error, the
// server's comic) or (the error, null).
//
// installAsShareSync() puts the sync in front of the share manager's comic shares. There a comic
// new to the server gets the server's id and token on its stored record, so a second share does not
// make a second server comic.
#include "core/KXError.h"

#include <functional>
#include <memory>
#include <optional>

class JSComic;
class KXComic;

class KXSyncModelHelper {
  public:
    using Completion = std::function<void(std::optional<KXError> error, std::shared_ptr<JSComic> comic)>;
    static constexpr const char* kErrorDomain = "KXSyncModelHelper";

    // A comic with a server id and needUpdate false completes at once with the same object.
    static void syncComic(const std::shared_ptr<JSComic>& comic, bool publishNow, bool needUpdate,
                          Completion completion);
    // A stored comic: publishes unless its state is 0.
    static void syncComic(const std::shared_ptr<KXComic>& comic, bool needUpdate, Completion completion);

    static void installAsShareSync();
};
