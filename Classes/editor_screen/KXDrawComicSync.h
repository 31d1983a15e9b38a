#pragma once
// The editor's sync of a draft with the server: the comic document's upload, then the comic update
// request (the editor's variant, api/KXComicUpdateRequest.h), then the reply stored on the draft
// record. The completion is called exactly once.
//
// What the record takes from a reply: the server's id and token whenever the reply carries a
// non-zero id (mode 0 then), state 1 when publishing, dates and counts; never "data_json" or
// "title_image", which name this device's files. The first save of a local-only draft lowers the
// local-only count and raises the user's comic count.
#include "store/ManagedObjectContext.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class JSAchievement;
class JSComic;
class KXComic;

namespace KXDrawComicSync {

struct Options {
    bool publish = false;
    std::optional<qint64> topicId;
    std::optional<qint64> groupId;
    const QObject* owner = nullptr;
};

struct Outcome {
    bool ok = false;
    std::shared_ptr<JSComic> comic;
    std::shared_ptr<JSAchievement> reward;
};

void sync(const std::shared_ptr<KXComic>& record, const ManagedObjectContextPtr& context,
          const Options& options, std::function<void(const Outcome&)> completion);

} // namespace KXDrawComicSync
