/*
 * KXPackageMerge keeps one merge at a time with m_merging and reaches the host only through
 * callbacks that hold a QPointer to it, so a merge ending after this object is gone does nothing.
 * Both a final progress and a failure call end() before the caller's block. KXPackageMergeCover
 * puts the resource manager's progress onto the main thread and lays a loading view over the key
 * window.
 */
#include "materials/KXPackageMerge.h"

#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "foundation/Settings.h"
#include "materials/KXResLoadingView.h"
#include "materials/KXResManager.h"
#include "ui/Screen.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXProgressHUD.h"

KXPackageMerge::KXPackageMerge(KXPackageMergeHost& host, QObject* parent) : QObject(parent), m_host(host) {}

void KXPackageMerge::merge(std::function<void()> again, std::function<void()> failed) {
    if (m_merging)
        return; // the cover stays until the running merge ends
    m_merging = true;
    m_host.showMergeCover();
    QPointer<KXPackageMerge> self(this);
    m_host.mergePackages(
        [self, again = std::move(again)](int value) {
            if (self)
                self->progressed(value, again);
        },
        [self, failed = std::move(failed)](const KXError& error) {
            if (self)
                self->failed(error, failed);
        });
}

void KXPackageMerge::progressed(int value, const std::function<void()>& again) {
    // After end() has cleared the flag, a repeated 100 or a late failure does nothing.
    if (!m_merging)
        return;
    m_host.setMergeProgress(value / 100.0);
    // 42 shows 0.42 and returns; 99 shows 0.99 and returns; 100 ends the merge.
    if (value <= 99)
        return;
    // The flag is cleared before `again` runs, so `again` may start a new merge.
    end();
    Settings::setDIYMergeStatus(true);
    if (again)
        again();
}

void KXPackageMerge::failed(const KXError& error, const std::function<void()>& then) {
    if (!m_merging)
        return;
    // A failed merge must not leave the window covered: the user may try again.
    KXLog("HomeTabController merge failed %@", error);
    end();
    m_host.showError(error.localizedDescription);
    if (then)
        then();
}

void KXPackageMerge::end() {
    m_host.hideMergeCover();
    m_merging = false;
}

void KXPackageMergeCover::mergePackages(std::function<void(int)> progress,
                                        std::function<void(const KXError&)> failed) {
    QPointer<KXPackageMergeCover> self(this);
    KXResManager::sharedInstance()->mergePackages(
        [self, progress](qint32 value) { Dispatch::main(self, [progress, value]() { progress(value); }); },
        [failed](std::optional<KXError> error) {
            if (error)
                failed(*error);
        });
}

void KXPackageMergeCover::showMergeCover() {
    auto* view = new KXResLoadingView();
    view->setObjectName(QStringLiteral("resLoadingView"));
    // With no key window the view stays unparented and hidden, but it is still kept so
    // hideMergeCover() can delete it.
    if (QWidget* window = KXModalHost::keyWindow()) {
        view->setParent(window);
        view->setGeometry(Screen::bounds());
        view->show();
        view->raise();
    }
    m_loadingView = view;
}

void KXPackageMergeCover::setMergeProgress(double fraction) {
    if (m_loadingView)
        m_loadingView->setProgress(fraction);
}

void KXPackageMergeCover::hideMergeCover() {
    if (m_loadingView) {
        m_loadingView->hide();
        m_loadingView->deleteLater();
    }
    m_loadingView = nullptr;
}

void KXPackageMergeCover::showError(const QString& message) {
    KXProgressHUD::showErrorWithMessage(message);
}
