#pragma once
// An item of the item store: a whole material package sold for coins or gems. It is an entry
// of the package download queue.
#include "net/JSONModel.h"
#include "store/JSPackage.h"
#include "store/KXDownloadItem.h"

class JSONMapping;
class ManagedObjectContext;

class JSShopItem : public JSModel, public KXDownloadItem {
    TESSEL_JS_MODEL(JSShopItem)
  public:
    JSInt itemId;
    JSText name;
    JSInt price;
    JSText price_type; // the currency, coins or gems
    JSText category;
    JSText created;
    JSText type;
    JSInt count;
    JSText device;
    JSInt is_featured;
    JSText featured_image;
    JSInt sort;
    JSText item_url;
    JSText item_thumb;
    JSText restriction;
    JSText package_thumb;
    JSInt download;
    JSInt purchase_count;
    JSRef<JSPackage> package;

    static QStringList getProperties();
    // Item lists: getProperties, "id" → itemId, "packages" → package (its "id" → packageId).
    // The list's "count" also fills purchase_count: map item lists with mapItemList().
    static JSONMapping itemListMapping();
    static QList<std::shared_ptr<JSShopItem>> mapItemList(const QJsonValue& value);
    // Purchase lists: getProperties, "item_id" → itemId, "package" → package.
    static JSONMapping purchaseListMapping();

    // The download queue's view of the item.
    QString downloadUrl() const override;        // package.package_location unchanged
    QString downloadIdentifier() const override; // itemId as decimal text
    QString packageIdentifier() const override;  // package.packageId as decimal text
    // The package's location, thumb, detail image, intro and id, the item's count, id and name
    // (absent values left out), "hide" 0 and "downloaded" 1.
    QVariantMap generateRelatedItem() const override;

    // Writes the package's location, thumb, detail image and intro into the first stored package
    // row of the same name and saves; no row, no change. Failures are logged.
    void storeDataWithContext(const std::shared_ptr<ManagedObjectContext>& context) const;
};
