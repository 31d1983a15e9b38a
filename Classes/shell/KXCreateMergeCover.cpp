/*
 * Runs the package merge through KXResManager and covers the key window with a loading view while
 * it runs. showMergeCover and hideMergeCover are paired. m_loadingView is a QPointer, so it reads
 * as null after a hide or after the view is deleted.
 */
#include "shell/KXCreateMergeCover.h"

#include "core/Dispatch.h"
#include "materials/KXResLoadingView.h"
#include "materials/KXResManager.h"
#include "ui/Screen.h"
#include "uikit/KXModalHost.h"

void KXCreateMergeCover::mergePackages(std::function<void(int)> progress,
                                       std::function<void(const KXError&)> failed) {
    QPointer<KXCreateMergeCover> self(this);
    // Progress values are posted to the main thread with self as the context. failed is called
    // only when an error is present; success produces no failure call.
    KXResManager::sharedInstance()->mergePackages(
        [self, progress](qint32 value) { Dispatch::main(self, [progress, value]() { progress(value); }); },
        [failed](std::optional<KXError> error) {
            if (error)
                failed(*error);
        });
}

void KXCreateMergeCover::showMergeCover() {
    auto* view = new KXResLoadingView();
    view->setObjectName(QStringLiteral("resLoadingView"));
    // The view is parented, sized to the screen and shown only when a key window exists.
    if (QWidget* window = KXModalHost::keyWindow()) {
        view->setParent(window);
        view->setGeometry(Screen::bounds());
        view->show();
        view->raise();
    }
    m_loadingView = view;
}

void KXCreateMergeCover::setMergeProgress(double fraction) {
    if (m_loadingView)
        m_loadingView->setProgress(fraction);
}

void KXCreateMergeCover::hideMergeCover() {
    if (m_loadingView) {
        m_loadingView->hide();
        // deleteLater defers the deletion, and the QPointer is cleared right after.
        m_loadingView->deleteLater();
    }
    m_loadingView = nullptr;
}
