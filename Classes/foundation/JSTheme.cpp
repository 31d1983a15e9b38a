/*
 * Describes a skin as eighteen text properties. The static descriptor binds each JSON key to its
 * member, and loadFromDictionary fills those members from a server reply by calling setValue once
 * per non-null key. The two name lists split the same eighteen keys into the fourteen images to
 * download and the four plain texts, so between them they cover every descriptor key. The download
 * list keeps bg_img and bg_tessel ahead of home_title_img, which is not declaration order.
 */
#include "foundation/JSTheme.h"

#include "core/KXLog.h"
#include "net/FieldTable.h"

const ModelDescriptor& JSTheme::staticDescriptor() {
    using C = JSTheme;
    // A function-local static, so the descriptor is built once, on the first call, and every later
    // call returns the same object.
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSTheme", {
                                              field("t_id", &C::t_id),
                                              field("t_name", &C::t_name),
                                              field("works_check", &C::works_check),
                                              field("works_uncheck", &C::works_uncheck),
                                              field("create_check", &C::create_check),
                                              field("create_uncheck", &C::create_uncheck),
                                              field("me_check", &C::me_check),
                                              field("me_uncheck", &C::me_uncheck),
                                              field("me_notice", &C::me_notice),
                                              field("type_img", &C::type_img),
                                              field("home_img", &C::home_img),
                                              field("home_title_img", &C::home_title_img),
                                              field("me_title_img", &C::me_title_img),
                                              field("tag_img", &C::tag_img),
                                              field("bg_img", &C::bg_img),
                                              field("bg_tessel", &C::bg_tessel),
                                              field("check_color", &C::check_color),
                                              field("uncheck_color", &C::uncheck_color),
                                          });
    return d;
}

QStringList JSTheme::allPropertyNames() {
    // Gives the descriptor's own keys, so this list stays in step with the field table above
    // rather than being kept by hand.
    return staticDescriptor().keys();
}

QStringList JSTheme::getDownloadImagePropertyNames() {
    return {
        QStringLiteral("works_check"),    QStringLiteral("works_uncheck"), QStringLiteral("create_check"),
        QStringLiteral("create_uncheck"), QStringLiteral("me_check"),      QStringLiteral("me_uncheck"),
        QStringLiteral("me_notice"),      QStringLiteral("type_img"),      QStringLiteral("home_img"),
        QStringLiteral("bg_img"),         QStringLiteral("bg_tessel"),     QStringLiteral("home_title_img"),
        QStringLiteral("me_title_img"),   QStringLiteral("tag_img")};
}

QStringList JSTheme::getNormalStringPropertyNames() {
    return {QStringLiteral("t_id"), QStringLiteral("t_name"), QStringLiteral("uncheck_color"),
            QStringLiteral("check_color")};
}

void JSTheme::loadFromDictionary(const QJsonObject& dictionary) {
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        // Skipping a null leaves the member's current value in place instead of overwriting it
        // with an empty one.
        if (it.value().isNull()) {
            KXLog("key %@ is Null", it.key());
            continue;
        }
        // Note the argument order: the value comes first and the key second.
        setValue(it.value(), it.key());
    }
}
