#pragma once
// One image request of ImageDownloader, as seen by its caller. A view registers the load it waits for
// with setCurrentLoad(); a reused cell calls cancelCurrentLoad() before asking for its next picture, and
// the cancelled load's completion is never called. A view that is destroyed cancels its load too.
#include "core/KXError.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

using ImageCompletion =
    std::function<void(const QImage& image, std::optional<KXError> error, bool fromCache)>;

class ImageLoad : public QObject {
    Q_OBJECT
  public:
    QUrl url() const { return m_url; }
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }
    // The completion will not be called; the shared transfer stops when no load waits for it any more.
    void cancel();

    // Per-view loads (main thread).
    static void setCurrentLoad(QObject* view, ImageLoad* load);
    static void cancelCurrentLoad(QObject* view);
    static ImageLoad* currentLoad(QObject* view);

  private:
    friend class ImageDownloader;
    ImageLoad(QUrl url, ImageCompletion completion, QObject* parent);
    void deliver(const QImage& image, std::optional<KXError> error, bool fromCache);

    QUrl m_url;
    ImageCompletion m_completion;
    std::function<void(ImageLoad*)> m_onCancel;
    bool m_cancelled = false;
    bool m_finished = false;
};
