#pragma once
// What the material select panel asks its data source and tells its delegate, and how a picked
// material reaches the editor. Sections and items are plain indexes.
#include <QString>
#include <QVariant>

class KXMaterialSelectPanel;

// Section status as a data source reports it: idle, loading, failed.
enum class KXSectionStatus : qint64 { Idle = 0, Loading = 1, Failed = 2 };

class KXMaterialSelectPanelDataSource {
  public:
    virtual ~KXMaterialSelectPanelDataSource() = default;
    virtual qint64 numberOfMaterialTypeInMaterialSelectPanel(KXMaterialSelectPanel* panel) = 0;
    virtual qint64 numberOfMaterialItemInSection(KXMaterialSelectPanel* panel, qint64 section) = 0;
    virtual QString titleForSection(KXMaterialSelectPanel* panel, qint64 section) = 0;
    // Image references: an address, an absolute file path, or the name of an app picture.
    virtual QString sectionImageForSection(KXMaterialSelectPanel* panel, qint64 section) = 0;
    virtual bool sectionShowRedDotForSection(KXMaterialSelectPanel* panel, qint64 section) = 0;
    virtual QString materialImageAtIndexPath(KXMaterialSelectPanel* panel, qint64 section, qint64 item) = 0;
    virtual qint64 statusOfSection(KXMaterialSelectPanel* panel, qint64 section) = 0;
};

class KXMaterialSelectPanelDelegate {
  public:
    virtual ~KXMaterialSelectPanelDelegate() = default;
    virtual void didSelectMaterialItemAtIndexPath(KXMaterialSelectPanel* panel, qint64 section,
                                                  qint64 item) = 0;
    virtual void didSelectSection(KXMaterialSelectPanel* panel, qint64 section) = 0;
    virtual void didHideMaterialSelectPanel(KXMaterialSelectPanel* panel) = 0;
    virtual void didTapReloadAtSectionIndex(KXMaterialSelectPanel* panel, qint64 section) = 0;
};

// The receiver of picks (the editor's material tabs model). The record is a material record
// (QVariantMap), a character document (QVariantMap) or, for "COLOR", a QColor.
class KXMaterialDataSourceProtocol {
  public:
    virtual ~KXMaterialDataSourceProtocol() = default;
    virtual void didSelectedDrawEntity(const QVariant& record, const QString& info) = 0;
};
