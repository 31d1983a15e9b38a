#pragma once
// Sharing a series: the platform sheet "Share to", the content (name, summary, the series' share page, for
// Sina Weibo the name and summary cut to 100 characters with the app's handle and the address), the
// platform's answer, and the report of a share that went through (share_group, "Share success!"). A cancelled
// share reports nothing; a failed one shows its error.
#include "services/ShareClient.h"

#include <memory>

class JSComicGroup;
class ViewController;

namespace KXSeriesShare {
void showSheet(ViewController* from, const std::shared_ptr<JSComicGroup>& group);
ShareContent contentFor(const JSComicGroup& group, SharePlatform platform);
void share(ViewController* from, const std::shared_ptr<JSComicGroup>& group, SharePlatform platform);
} // namespace KXSeriesShare
