/*
 * Pure helpers for the publish forms, with no widgets and no shared state. They trim and quote-fix
 * a typed title, pick the opening tag selection, filter tags to the default list, build the
 * "#Name" tag line and do the second form's frame arithmetic.
 */
#include "publish_form/KXComicInfoRules.h"

#include "foundation/KXUtil.h"

namespace KXComicInfoRules {

std::optional<QString> cleanTitle(const QString& typed) {
    // Only space and tab count as blank, so "  a\n " becomes "a\n".
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0, end = typed.size();
    while (start < end && blank(typed[start]))
        ++start;
    while (end > start && blank(typed[end - 1]))
        --end;
    QString title = typed.mid(start, end - start);
    KXUtil::replaceDoubleQuotes(title);
    // The check runs after trimming, so a title made only of spaces and tabs gives none.
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

QStringList selectedTags(const QString& tags, const QStringList& defaultTags) {
    if (tags.isEmpty())
        return defaultTags.isEmpty() ? QStringList{} : QStringList{defaultTags.first()};
    // The string is split as it is, so "a,,b" keeps an empty middle entry.
    return tags.split(QLatin1Char(','));
}

QStringList keepDefaultTags(const QStringList& selected, const QStringList& defaultTags) {
    QStringList kept;
    for (const QString& tag : selected)
        if (defaultTags.contains(tag))
            kept.append(tag);
    return kept;
}

QString tagsLine(const QStringList& tags) {
    QStringList names;
    for (const QString& tag : tags)
        names.append(QStringLiteral("#%1").arg(KXUtil::getStringByCategoryTag(tag)));
    return names.join(QLatin1Char(' '));
}

InfoEditFrames infoEditFrames(QSize size, bool lowered) {
    const int w = size.width();
    const int m = kInfoEditMargin;
    // lowered moves the bands 64 down. The hint sits 30 above the title band, at 74 or 10.
    const int top = lowered ? 104 : 40;
    InfoEditFrames f;
    f.titleBand = QRect(0, top, w, 50);
    f.titleLabel = QRect(m, 10, 50, 30);
    // For a 375-wide view the field starts at 60 and is 300 wide (375 - 15 - 60). qMax keeps the
    // width from going negative on very narrow views.
    f.titleField = QRect(60, 10, qMax(0, w - m - 60), 30);
    f.hint = QRect(m, top - 30, qMax(0, w - 2 * m), 30);
    f.tagsBand = QRect(0, top + 50, w, 50);
    f.tagsTitle = QRect(m, 15, 50, 25);
    f.tagsLabel = QRect(m + 50, 15, 200, 25);
    // The choose button is pinned to the right margin: at width 375 it starts at x 300.
    f.chooseTags = QRect(w - m - 60, 15, 60, 25);
    f.sharePanel = QRect(0, size.height() / 2, w, 200);
    f.sharePrompt = QRect(0, size.height() / 2 - 30, w, 30);
    return f;
}

} // namespace KXComicInfoRules
