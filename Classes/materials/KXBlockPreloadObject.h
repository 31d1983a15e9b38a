#pragma once
// Makes every picture a comic page names local before the editor shows the page: photo backgrounds
// into the background cache (copied from the user's own backgrounds, else fetched from the user file
// base) and resource files into the resources cache (unless installed; else fetched from the public
// file base), then tells its delegate once how many fetches failed.
//
// One object serves one page load; the fetches in flight keep it alive until the delegate has been
// told. Paths come from documents: a file that would land outside its cache folder, a path that is
// not a relative path of safe components and a photo background that is not named as one are not
// fetched but count as failed fetches, as does a fetched file that cannot be written.
#include "core/KXError.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

class KXBlockPreloadObject;
class KXComicPage;

class KXBlockPreloadProtocol {
  public:
    virtual ~KXBlockPreloadProtocol() = default;
    // Told once, on the main thread: the failed count, and error 778 (no data) or 777 (failures).
    virtual void preloadObjectFinishWithFailedResCount(KXBlockPreloadObject* object, qint64 failedCount,
                                                       std::optional<KXError> error) = 0;
};

class KXBlockPreloadObject : public std::enable_shared_from_this<KXBlockPreloadObject> {
  public:
    static inline const QString kErrorDomain = QStringLiteral("Preload");
    enum ErrorCode { PreloadFailed = 777, NoBlockData = 778 };

    // The delegate is a QObject implementing KXBlockPreloadProtocol, held weakly.
    static std::shared_ptr<KXBlockPreloadObject> initWithDelegate(QObject* delegate);

    qint64 blockIndex() const { return m_blockIndex; }
    void setBlockIndex(qint64 index) { m_blockIndex = index; }
    qint64 preloadFailed() const { return m_preloadFailed; }
    qint64 predownloading() const { return m_predownloading; }
    qint64 preloadTotal() const { return m_preloadTotal; }

    // Walks the page's block and fetches what is missing; the delegate is told at once when nothing
    // has to be fetched (and when there is no data: error 778).
    void startPreloadWithData(const std::optional<QJsonObject>& data);
    // A page of the document library, as it writes it.
    void startPreloadWithPage(const KXComicPage& page);
    // The walk over any value of the block.
    void preloadBlockData(const QJsonValue& value);
    // Deletes a file (not a folder) of zero bytes, so that it is fetched again.
    static void checkProblemFile(const QString& path);
    void checkFinishStatus();

    // The folders it fills.
    static QString backgroundCacheDirectory();

  private:
    explicit KXBlockPreloadObject(QObject* delegate) : m_delegate(delegate) {}
    void preloadPhotoBackground(const QJsonObject& object);
    void preloadResourceFile(const QJsonObject& object);
    void fetch(const QString& url, const QString& target);
    void countRefused(const QString& key);
    void tell(qint64 failed, std::optional<KXError> error);

    QPointer<QObject> m_delegate;
    qint64 m_blockIndex = 0;
    qint64 m_preloadFailed = 0;
    qint64 m_predownloading = 0;
    qint64 m_preloadTotal = 0;
    bool m_walkEnded = false;
    bool m_told = false;
    QSet<QString> m_fetched; // URLs (and refused paths) met in this preload
};
