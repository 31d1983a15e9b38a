#pragma once
// The one-time merge of the built-in character packages before the editor or the classic character
// list opens: one merge at a time behind a cover; once the progress passes 99 the merge is recorded
// (Settings::setDIYMergeStatus) and the action that asked runs again; a failed merge uncovers, shows
// the error and runs only the caller's failure block (to let go of what waited), so the next try merges
// again. The flow is widget-free; what it shows
// goes through its host. KXPackageMergeCover is the app's host: the full-window KXResLoadingView.
//
//   if (!Settings::getDIYMergeStatus()) {
//       m_merge.merge([self] { if (self) self->openEditor(); },
//                     [self] { if (self) self->releaseSelection(); });
//       return;
//   }
#include "core/KXError.h"
#include "materials/KXResLoadingView.h"

#include <QObject>
#include <QPointer>
#include <functional>

class KXPackageMergeHost {
  public:
    virtual ~KXPackageMergeHost() = default;
    // Starts the merge: progress values 0 to 100, then, on a failure, failed instead of 100. Both are
    // called on the main thread.
    virtual void mergePackages(std::function<void(int value)> progress,
                               std::function<void(const KXError& error)> failed) = 0;
    // The full-window cover during a merge, and its progress (0 to 1).
    virtual void showMergeCover() = 0;
    virtual void setMergeProgress(double fraction) = 0;
    virtual void hideMergeCover() = 0;
    virtual void showError(const QString& message) = 0;
};

class KXPackageMerge : public QObject {
  public:
    explicit KXPackageMerge(KXPackageMergeHost& host, QObject* parent = nullptr);

    // Merges, then runs `again`, or `failed` when the merge failed; while a merge runs a further call
    // does nothing (neither of its blocks ever runs).
    void merge(std::function<void()> again, std::function<void()> failed = {});
    bool isMerging() const { return m_merging; }

  private:
    void progressed(int value, const std::function<void()>& again);
    void failed(const KXError& error, const std::function<void()>& then);
    void end();

    KXPackageMergeHost& m_host;
    bool m_merging = false;
};

// The app's merge host: the resource manager's merge, the loading view over the key window, the
// error HUD.
class KXPackageMergeCover : public QObject, public KXPackageMergeHost {
  public:
    using QObject::QObject;
    void mergePackages(std::function<void(int value)> progress,
                       std::function<void(const KXError& error)> failed) override;
    void showMergeCover() override;
    void setMergeProgress(double fraction) override;
    void hideMergeCover() override;
    void showError(const QString& message) override;
    KXResLoadingView* loadingView() const { return m_loadingView; }

  private:
    QPointer<KXResLoadingView> m_loadingView;
};
