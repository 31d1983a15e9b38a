/*
 * Builds the gallery's HTML index from the list of shots and writes it as index.html. html() joins
 * a fixed head with its styles, a title with the shot count, four summaries that each filter the
 * same list with their own test, and then one card per shot in the list's order. Every text taken
 * from a shot goes through escaped() before it enters the markup. nameOf() is both a card's
 * element id and the fragment that the summary links point at, so the two must stay the same.
 */
#include "GalleryIndex.h"

#include <QDir>
#include <QSaveFile>

namespace {

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Two shots with the same storyboard and identifier would share one anchor, and their links would
// reach only the first card.
QString nameOf(const GalleryShot& shot) {
    return shot.storyboard + QLatin1Char('/') + shot.identifier;
}

// A list of links to the shots that match, under a heading with their count.
QString summary(const QString& heading, const QList<GalleryShot>& shots,
                const std::function<bool(const GalleryShot&)>& match) {
    QString items;
    int count = 0;
    for (const GalleryShot& shot : shots) {
        if (!match(shot))
            continue;
        ++count;
        items += QStringLiteral("<li><a href=\"#%1\">%2</a> (%3)</li>\n")
                     .arg(escaped(nameOf(shot)), escaped(nameOf(shot)), escaped(shot.className));
    }
    // A heading with no matching shots still appears, showing (0) above an empty list.
    return QStringLiteral("<h2>%1 (%2)</h2>\n<ul>\n%3</ul>\n").arg(escaped(heading)).arg(count).arg(items);
}

QString lines(const QString& heading, const QStringList& texts) {
    // An empty list adds nothing, not even its heading, so a card shows only the sections that
    // have entries.
    if (texts.isEmpty())
        return {};
    QString out = QStringLiteral("<p class=\"k\">%1</p><ul>").arg(escaped(heading));
    for (const QString& text : texts)
        out += QStringLiteral("<li>%1</li>").arg(escaped(text));
    return out + QStringLiteral("</ul>");
}

QString card(const GalleryShot& shot) {
    QString out = QStringLiteral("<div class=\"card\" id=\"%1\">\n").arg(escaped(nameOf(shot)));
    // A shot with no saved file gets no picture, only its text.
    if (!shot.file.isEmpty())
        out += QStringLiteral("<a href=\"%1\"><img src=\"%1\" width=\"375\" height=\"667\" alt=\"%2\"></a>\n")
                   .arg(escaped(shot.file), escaped(nameOf(shot)));
    out += QStringLiteral("<h3>%1</h3><p>%2, %3</p>\n")
               .arg(escaped(nameOf(shot)), escaped(shot.className), escaped(shot.opened));
    if (!shot.problem.isEmpty())
        out += QStringLiteral("<p class=\"bad\">%1</p>\n").arg(escaped(shot.problem));
    out += lines(QStringLiteral("Handed"), shot.handed);
    out += lines(QStringLiteral("Warnings"), shot.warnings);
    out += lines(QStringLiteral("Failed calls"), shot.failedCalls);
    out += lines(QStringLiteral("Layout faults"), shot.layoutFaults);
    return out + QStringLiteral("</div>\n");
}

} // namespace

namespace GalleryIndex {

// The summaries come before the cards, in a fixed order: warnings, failed calls, layout faults,
// then shots that were not shot or did not settle.
QString html(const QList<GalleryShot>& shots) {
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Tessel screens</title>\n"
        "<style>body{font-family:sans-serif;margin:16px}.cards{display:flex;flex-wrap:wrap;gap:16px}"
        ".card{width:375px}.card img{border:1px solid #ccc}"
        ".bad{color:#b00}.k{font-weight:bold;margin:4px 0}h3{margin:4px 0;font-size:15px}"
        "ul{margin:2px 0;padding-left:18px;font-size:12px}</style></head><body>\n");
    page += QStringLiteral("<h1>Tessel screens (%1)</h1>\n").arg(shots.size());
    page += summary(QStringLiteral("Logged warnings while shown"), shots,
                    [](const GalleryShot& s) { return !s.warnings.isEmpty(); });
    page += summary(QStringLiteral("Had failed calls while shown"), shots,
                    [](const GalleryShot& s) { return !s.failedCalls.isEmpty(); });
    page += summary(QStringLiteral("Layout faults"), shots,
                    [](const GalleryShot& s) { return !s.layoutFaults.isEmpty(); });
    page += summary(QStringLiteral("Not shot or not settled"), shots,
                    [](const GalleryShot& s) { return !s.problem.isEmpty(); });
    page += QStringLiteral("<div class=\"cards\">\n");
    for (const GalleryShot& shot : shots)
        page += card(shot);
    return page + QStringLiteral("</div>\n</body></html>\n");
}

bool write(const QString& outDir, const QList<GalleryShot>& shots) {
    // QSaveFile writes to a temporary file and replaces index.html only when commit() succeeds, so
    // a failed run keeps the previous page.
    QSaveFile file(QDir(outDir).filePath(QStringLiteral("index.html")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(html(shots).toUtf8());
    // commit() also returns false if the earlier write failed.
    return file.commit();
}

} // namespace GalleryIndex
