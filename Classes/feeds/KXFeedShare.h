#pragma once
// A feed's share of one comic on a chosen platform: the comic's text, cover and web link through the
// share manager; a share that went through is reported to the server (which thanks with "Share
// success!"), counted on the comic and in analytics; a failed or cancelled one only ends.
#include "social/KXShareManager.h"
#include "uikit/KXPopupView.h"

#include <QPointer>
#include <functional>
#include <memory>

class JSComic;
class QWidget;

namespace KXFeedShare {

void share(KXShareManager& manager, const std::shared_ptr<JSComic>& comic, int shareType, QWidget* container,
           std::function<void()> done);

// Pops up a feed's "Share to" panel: the manager is made once, as a child of `screen` (a QObject
// implementing KXShareManagerProtocol) and reporting to it; the panel is made again when gone.
void popUpPanel(QObject* screen, KXShareManager*& manager, QPointer<KXPopupView>& panel);

} // namespace KXFeedShare
