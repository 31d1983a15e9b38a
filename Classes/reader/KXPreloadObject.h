#pragma once
// Fetches the pictures of a comic whose document is on the device: every material picture and
// photo background the pages name that is neither in the material library nor in the download
// cache, then reports once to its delegate whether all arrived.
//
// The walk runs at once; the downloads complete on the main thread, where they are counted, and the
// report comes after the walk has queued everything (at once when nothing was missing). Names from
// the document are used only as safe relative paths, and every file lands inside its cache folder.
//
//   auto* preloader = new KXPreloadObject(comicId, dataJson, this);
//   preloader->setDelegate(this); // a KXPreloadObjectProtocol
//   preloader->startPreload();    // false: no document, nothing reported
#include "core/KXError.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class KXPreloadObject;

class KXPreloadObjectProtocol {
  public:
    virtual ~KXPreloadObjectProtocol() = default;
    // error: none when every picture is on the device; else domain "Preload", code 777.
    virtual void preloadObjectFinishWithComicId(KXPreloadObject* preloader, qint64 comicId,
                                                const std::optional<KXError>& error) {
        (void)preloader, (void)comicId, (void)error;
    }
};

class KXPreloadObject : public QObject {
    Q_OBJECT
  public:
    static inline const QString kErrorDomain = QStringLiteral("Preload");
    static constexpr int kErrorCode = 777;
    // A picture larger than this is a failed download: nothing of a comic is that large, and a
    // reply without end must not fill the memory.
    static constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

    // initWithComicId:andDataJson: the comic and its document path as its record stores it (only the
    // last component is used).
    KXPreloadObject(std::optional<qint64> comicId, const QString& dataJson, QObject* parent = nullptr);
    ~KXPreloadObject() override;

    // Held weakly; a KXPreloadObjectProtocol.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    std::optional<qint64> comicId() const { return m_comicId; }

    // False when there is no comic id or document path, or the document is not in the comic documents
    // folder; else the result of preload().
    bool startPreload();
    // Reads the document and walks its "blocks"; false when it does not read as JSON.
    bool preload(const QString& filePath);
    // Deletes a file of 0 bytes (an interrupted download), so that it is fetched again.
    static void checkProblemFile(const QString& path);

    // The largest picture accepted (kMaxPictureBytes unless set).
    void setMaxPictureBytes(qint64 bytes) { m_maxPictureBytes = bytes; }

    int preloadTotal() const { return m_total; }
    int predownloading() const { return m_done; }
    int preloadFailed() const { return m_failed; }

  signals:
    void finished(qint64 comicId, std::optional<KXError> error);

  private:
    void preloadBlockData(const QJsonValue& value);
    void preloadPhoto(const QJsonObject& object);
    void preloadResource(const QString& path, const QString& filename);
    void download(const QString& url, const QString& target);
    void checkFinishStatus();
    void report(const std::optional<KXError>& error);

    std::optional<qint64> m_comicId;
    QString m_dataJson;
    QPointer<QObject> m_delegate;
    int m_total = 0;
    int m_done = 0;
    int m_failed = 0;
    bool m_walking = false;
    bool m_reported = false;
    qint64 m_maxPictureBytes = kMaxPictureBytes;
};
