#pragma once
// An entry of the package download queue.
#include <QString>
#include <QVariantMap>

class KXDownloadItem {
  public:
    virtual ~KXDownloadItem() = default;
    // The full address of the package's zip archive; no value when there is none.
    virtual QString downloadUrl() const = 0;
    // The decimal text of the record's id: the queue lists, unhides and records the item under it.
    virtual QString downloadIdentifier() const = 0;
    // The decimal text of the package id, reported to the server once the import is done.
    virtual QString packageIdentifier() const = 0;
    // The related item that the package import copies onto the package's row.
    virtual QVariantMap generateRelatedItem() const = 0;
};
