#pragma once
// What the series editor is told by the screens it opens: the form after a save (updateGroup), the
// add-and-sort screen and the comic editor after a change of the comics (reloadComicList). Held weakly by its
// senders.
#include <QVariant>
#include <memory>

class JSComicGroup;

class KXComicGroupEditViewUpdateDelegate {
  public:
    virtual ~KXComicGroupEditViewUpdateDelegate() = default;
    virtual void updateGroup(const std::shared_ptr<JSComicGroup>& group) { (void)group; }
    virtual void reloadGroupInfo(const QVariant& sender) { (void)sender; }
    virtual void reloadComicList() {}
};
