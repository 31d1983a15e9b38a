#include "store/JSSPDIYResInfo.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSSPDIYResInfo::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSSPDIYResInfo>(
        "JSSPDIYResInfo", {
                              field("res_id", &JSSPDIYResInfo::res_id).from("id"),
                              field("category", &JSSPDIYResInfo::category),
                              field("package_id", &JSSPDIYResInfo::package_id),
                              field("sp_type", &JSSPDIYResInfo::sp_type),
                              field("title", &JSSPDIYResInfo::title),
                              field("title_thumb", &JSSPDIYResInfo::title_thumb),
                              field("turn", &JSSPDIYResInfo::turn),
                              field("turn_front", &JSSPDIYResInfo::turn_front),
                              field("turn_right_front", &JSSPDIYResInfo::turn_right_front),
                              field("turn_right_back", &JSSPDIYResInfo::turn_right_back),
                              field("data", &JSSPDIYResInfo::data),
                              field("data_front", &JSSPDIYResInfo::data_front),
                              field("data_right_front", &JSSPDIYResInfo::data_right_front),
                              field("data_right_back", &JSSPDIYResInfo::data_right_back),
                          });
    return d;
}

QStringList JSSPDIYResInfo::getProperties() {
    return {QStringLiteral("category"),
            QStringLiteral("package_id"),
            QStringLiteral("title"),
            QStringLiteral("title_thumb"),
            QStringLiteral("turn"),
            QStringLiteral("turn_front"),
            QStringLiteral("turn_right_front"),
            QStringLiteral("turn_right_back"),
            QStringLiteral("sp_type")};
}

QStringList JSSPDIYResInfo::getPropertiesWithId() {
    return {QStringLiteral("res_id"),          QStringLiteral("category"),
            QStringLiteral("package_id"),      QStringLiteral("title"),
            QStringLiteral("title_thumb"),     QStringLiteral("turn"),
            QStringLiteral("turn_front"),      QStringLiteral("turn_right_front"),
            QStringLiteral("turn_right_back"), QStringLiteral("sp_type")};
}
