#pragma once
// A material section: one package, or a list of material shown as one icon in the editor's section
// strip and one run of pages in its material grid. This base class is the section of a locally
// imported package (or of the base packages merged into one); the editor panels derive the sections
// of server packages, effects, characters and recent picks from it.
#include "core/KXError.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class KXPackage;
class KXRes;

class KXResourceData : public std::enable_shared_from_this<KXResourceData> {
  public:
    // The lazy-load state of sections whose items come from the server.
    enum Status : qint64 { Idle = 0, Loading = 1, Failed = 2 };
    using LoadCompletion = std::function<void(std::optional<KXError> error)>;

    virtual ~KXResourceData() = default;

    // A local section: a package, or a list of base packages shown as one section.
    static std::shared_ptr<KXResourceData> resourceDataWithData(const std::shared_ptr<KXPackage>& package,
                                                                const QString& resInfo,
                                                                const QList<qint64>& categoryIDs);
    static std::shared_ptr<KXResourceData>
    resourceDataWithData(const QList<std::shared_ptr<KXPackage>>& basePackages, const QString& resInfo,
                         const QList<qint64>& categoryIDs);

    virtual qint64 resourcesCount();
    virtual QString resourcesTitle() const;
    // The strip icon: an address, an absolute file path or the name of an app picture.
    virtual QString resourcesImage() const;
    // The picture of one item (a full path in the resources folder); empty when it has none or the
    // index is outside the items.
    virtual QString resourceImageAtIndex(qint64 index);
    // True when a load started (the completion then runs exactly once); local sections never load.
    virtual bool loadDataFromServerWithCompletion(const LoadCompletion& completion);
    void shouldReload() { m_status = Idle; }

    // The items of a local section: the package's resources of the section's categories in the
    // package's order (base packages: each resource once, where first met), read once and kept.
    const QList<std::shared_ptr<KXRes>>& resArr();

    const QList<qint64>& categoryIDs() const { return m_categoryIDs; }
    std::shared_ptr<KXPackage> package() const { return m_package; }
    const std::optional<QList<std::shared_ptr<KXPackage>>>& basePackages() const { return m_basePackages; }
    QString resInfo() const { return m_resInfo; }
    void setResInfo(const QString& info) { m_resInfo = info; }
    qint64 status() const { return m_status; }
    void setStatus(qint64 status) { m_status = status; }

  protected:
    QList<qint64> m_categoryIDs;
    bool m_hasCategoryIDs = false;
    std::shared_ptr<KXPackage> m_package;
    std::optional<QList<std::shared_ptr<KXPackage>>> m_basePackages;
    QString m_resInfo;
    qint64 m_status = Idle;
    std::optional<QList<std::shared_ptr<KXRes>>> m_resArr;
};
