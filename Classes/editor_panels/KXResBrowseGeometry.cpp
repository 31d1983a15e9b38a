/*
 * Gives a link-row text a scheme when it has none, then checks its form in one pass over the
 * characters after the scheme.
 */
#include "editor_panels/KXResBrowseGeometry.h"

namespace KXBlockListGeometry {

QString withScheme(const QString& text) {
    if (text.contains(QLatin1String("http://")) || text.contains(QLatin1String("https://")))
        return text;
    return QStringLiteral("http://") + text;
}

bool validateURL(const QString& text) {
    // Checked by hand in one pass (the pattern's nested repetitions would backtrack on long input).
    const QString url = withScheme(text);
    QString rest;
    if (url.startsWith(QLatin1String("http://")))
        rest = url.mid(7);
    else if (url.startsWith(QLatin1String("https://")))
        rest = url.mid(8);
    else
        return false;
    bool separator = false;
    for (const QChar c : rest) {
        if (c == u'.' || c == u'/' || c == u'|')
            separator = true;
        else if (!(c.isLetterOrNumber() || c == u'_' || c == u'-'))
            return false;
    }
    return separator;
}

} // namespace KXBlockListGeometry
