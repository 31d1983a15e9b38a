/*
 * Wraps one caller's pending image request. deliver and cancel each act once and rule out the
 * other, so the completion runs at most once and never after a cancel, and the load deletes itself
 * later either way. A static registry maps each view to the load it currently waits for. It
 * watches each view's destroyed signal, so the view's load is cancelled when the view goes.
 */
#include "net/ImageLoad.h"

#include <QHash>

namespace {

struct Registration {
    QPointer<ImageLoad> load;
    QMetaObject::Connection viewDestroyed;
};

QHash<QObject*, Registration>& registry() {
    static QHash<QObject*, Registration> views;
    return views;
}

} // namespace

ImageLoad::ImageLoad(QUrl url, ImageCompletion completion, QObject* parent)
    : QObject(parent), m_url(std::move(url)), m_completion(std::move(completion)) {}

void ImageLoad::cancel() {
    if (m_cancelled || m_finished)
        return;
    m_cancelled = true;
    // The completion is dropped before the downloader is told, so nothing reached through onCancel
    // can still call it.
    m_completion = nullptr;
    if (auto onCancel = std::move(m_onCancel))
        onCancel(this);
    deleteLater();
}

void ImageLoad::deliver(const QImage& image, std::optional<KXError> error, bool fromCache) {
    if (m_cancelled || m_finished)
        return;
    m_finished = true;
    m_onCancel = nullptr;
    // Moved out before the call, so a completion that re-enters this load finds nothing left to
    // run.
    ImageCompletion completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion)
        completion(image, std::move(error), fromCache);
    deleteLater();
}

void ImageLoad::setCurrentLoad(QObject* view, ImageLoad* load) {
    if (!view)
        return;
    auto& views = registry();
    auto it = views.find(view);
    if (it == views.end()) {
        Registration registration;
        // Connected once per view. Later calls only replace the load, and the load they replace is
        // not cancelled.
        registration.viewDestroyed = QObject::connect(view, &QObject::destroyed, [view]() {
            auto& all = registry();
            const auto found = all.find(view);
            if (found == all.end())
                return;
            QPointer<ImageLoad> pending = found->load;
            // The entry is erased before the cancel, so the registry no longer names a view that
            // is going away.
            all.erase(found);
            if (pending)
                pending->cancel();
        });
        it = views.insert(view, registration);
    }
    it->load = load;
}

void ImageLoad::cancelCurrentLoad(QObject* view) {
    auto& views = registry();
    const auto it = views.find(view);
    if (it == views.end())
        return;
    QPointer<ImageLoad> pending = it->load;
    // Disconnected so that the view's later destruction does not look it up again.
    QObject::disconnect(it->viewDestroyed);
    views.erase(it);
    if (pending)
        pending->cancel();
}

ImageLoad* ImageLoad::currentLoad(QObject* view) {
    const auto& views = registry();
    const auto it = views.constFind(view);
    // Null when the view has no entry or its load was already deleted.
    return it == views.cend() ? nullptr : it->load.data();
}
