#pragma once
// One cloud material package of the shop; an entry of the package download queue.
#include "net/JSONModel.h"
#include "store/JSCloudRes.h"
#include "store/JSDIYSubPackage.h"
#include "store/KXDownloadItem.h"

class JSCloudPackage : public JSModel, public KXDownloadItem {
    TESSEL_JS_MODEL(JSCloudPackage)
  public:
    JSInt package_id;
    JSText name;
    JSInt cloud_columns_id;
    JSInt sp_type; // in category 3: 1 bubbles, 2 free texts
    JSInt item_id;
    JSText title_image;
    JSInt price; // coins
    JSText write_image;
    JSText write_name;
    JSInt count;
    JSInt category_id; // 1 backgrounds, 2 characters, 3 bubbles and texts, 4 props, 5 foregrounds
    JSInt has_buy;
    JSList<JSCloudRes> res_list;
    JSRef<JSDIYSubPackage> diy_package;

    static QStringList getProperties();

    // The public storage base followed by the archive path; no value without an archive path.
    QString downloadUrl() const override;
    QString downloadIdentifier() const override;
    QString packageIdentifier() const override;
    QVariantMap generateRelatedItem() const override;

    // The editor's material kind: "BG", "CHAR", "FREETEXT", "DIALOG", "PROP", "FG"; none otherwise.
    QString categoryInfo() const;
};
