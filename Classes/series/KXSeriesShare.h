#pragma once
// Sharing a series: the sheet "Share to" with the platforms, then the share manager's series share (name,
// summary or its default, cover, the series' share page; for Sina Weibo the name and summary cut to 100
// characters with the app's handle and the address) and, for a share that went through, its report
// (share_group, "Share success!"). A cancelled share reports nothing; a failed one shows its error.
#include <memory>

class JSComicGroup;
class ViewController;

namespace KXSeriesShare {
void showSheet(ViewController* from, const std::shared_ptr<JSComicGroup>& group);
// Shares on the platform of share type `shareType` (ShareType).
void share(ViewController* from, const std::shared_ptr<JSComicGroup>& group, int shareType);
} // namespace KXSeriesShare
