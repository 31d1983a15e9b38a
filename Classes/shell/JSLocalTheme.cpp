/*
 * Lets callers read and write a skin's fields by property name. Both getters and both setters go
 * through two private lookups that return a pointer to the matching field, or null for an unknown
 * name. A null makes a read return an empty value and makes a write do nothing.
 */
#include "shell/JSLocalTheme.h"

#include "foundation/JSTheme.h"

// Forwards to JSTheme so that both classes use the same property names.
QStringList JSLocalTheme::getDownloadImagePropertyNames() {
    return JSTheme::getDownloadImagePropertyNames();
}

QStringList JSLocalTheme::getNormalStringPropertyNames() {
    return JSTheme::getNormalStringPropertyNames();
}

QImage* JSLocalTheme::imageField(const QString& name) {
    // Each entry pairs a name with a pointer to a member. The loop dereferences the matched member
    // on this object, so "bg_img" yields &bg_img. Matching is exact and case-sensitive.
    const std::pair<const char*, QImage JSLocalTheme::*> fields[] = {
        {"works_check", &JSLocalTheme::works_check},
        {"works_uncheck", &JSLocalTheme::works_uncheck},
        {"create_check", &JSLocalTheme::create_check},
        {"create_uncheck", &JSLocalTheme::create_uncheck},
        {"me_check", &JSLocalTheme::me_check},
        {"me_uncheck", &JSLocalTheme::me_uncheck},
        {"me_notice", &JSLocalTheme::me_notice},
        {"type_img", &JSLocalTheme::type_img},
        {"home_img", &JSLocalTheme::home_img},
        {"home_title_img", &JSLocalTheme::home_title_img},
        {"me_title_img", &JSLocalTheme::me_title_img},
        {"tag_img", &JSLocalTheme::tag_img},
        {"bg_img", &JSLocalTheme::bg_img},
        {"bg_tessel", &JSLocalTheme::bg_tessel},
    };
    for (const auto& [key, member] : fields) {
        if (name == QLatin1String(key))
            return &(this->*member);
    }
    return nullptr;
}

// Only these four names resolve to a text field; every other name yields null.
QString* JSLocalTheme::textField(const QString& name) {
    if (name == QLatin1String("t_id"))
        return &t_id;
    if (name == QLatin1String("t_name"))
        return &t_name;
    if (name == QLatin1String("check_color"))
        return &check_color;
    if (name == QLatin1String("uncheck_color"))
        return &uncheck_color;
    return nullptr;
}

QImage JSLocalTheme::imageForKey(const QString& name) const {
    // The const_cast lets the const getter reuse the non-const lookup; the field is only read
    // through the const pointer.
    const QImage* field = const_cast<JSLocalTheme*>(this)->imageField(name);
    return field ? *field : QImage();
}

void JSLocalTheme::setImage(const QImage& image, const QString& name) {
    if (QImage* field = imageField(name))
        *field = image;
}

QString JSLocalTheme::textForKey(const QString& name) const {
    const QString* field = const_cast<JSLocalTheme*>(this)->textField(name);
    return field ? *field : QString();
}

void JSLocalTheme::setText(const QString& text, const QString& name) {
    if (QString* field = textField(name))
        *field = text;
}
