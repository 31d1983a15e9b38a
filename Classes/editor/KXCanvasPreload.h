#pragma once
// Fetches the pictures a page object needs before they are shown: every path whose picture is
// neither in the resources folder nor in the resources cache is counted first ("missingRes"), then
// fetched from the public file base; each fetch that ends adds to "preloadedRes" or to the failed
// list, on the main thread. The completion runs exactly once, on the main thread after the last
// fetch ended, or at once when nothing is missing; failures are reported, not dropped.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class KXCanvasPreload {
  public:
    // failed: the paths whose pictures could not be fetched (refused paths among them).
    using Completion = std::function<void(const QStringList& failed)>;

    // Returns the number of missing pictures (0: the completion has already run).
    static int preload(const QStringList& paths, Completion completion);
};
