/*
 * Finds the distinct non-empty paths that have no local picture and starts one fetch for each. One
 * shared counter block is passed to every fetch callback. The completion fires once, when
 * successes plus failures reach the number of missing paths.
 */
#include "editor/KXCanvasPreload.h"

#include "materials/KXResDownloadManager.h"

namespace {

// Held through a shared_ptr, so the counters stay alive until the last callback releases them.
struct CanvasPreloadCounters {
    int missingRes = 0;
    int preloadedRes = 0;
    QStringList failed;
    bool done = false;
    KXCanvasPreload::Completion completion;
};

} // namespace

int KXCanvasPreload::preload(const QStringList& paths, Completion completion) {
    QStringList missing;
    // Empty and repeated paths are skipped, so each path is fetched once and the count matches the
    // number of callbacks.
    for (const QString& path : paths)
        if (!path.isEmpty() && !missing.contains(path) &&
            KXResDownloadManager::getExsitImageFullPathBy(path).isEmpty())
            missing.append(path);
    if (missing.isEmpty()) {
        if (completion)
            completion({});
        return 0;
    }
    // Everything is counted before the first fetch starts, so no early answer can finish the group.
    auto counters = std::make_shared<CanvasPreloadCounters>();
    counters->missingRes = int(missing.size());
    counters->completion = std::move(completion);
    for (const QString& path : missing) {
        KXResDownloadManager::getImageByPath(
            path, [counters, path](const QImage& image, std::optional<KXError> error) {
                if (error || image.isNull())
                    counters->failed.append(path);
                else
                    ++counters->preloadedRes;
                // Example: with 3 missing paths, after 2 successes and 1 failure, 2 + 1 = 3, so
                // the completion runs with that one failed path. done blocks any later firing.
                if (counters->done ||
                    counters->preloadedRes + int(counters->failed.size()) < counters->missingRes)
                    return;
                counters->done = true;
                if (counters->completion)
                    counters->completion(counters->failed);
            });
    }
    return int(missing.size());
}
