/*
 * Pure functions for the series screens, each computing its result only from its arguments and
 * localized strings, with no shared state. Scroll formulas take the current offset and cover
 * height and return alphas, positions or nothing when the layout is not yet usable. Several
 * functions pair up: coverUploadSize produces the two sizes that findLayoutType recognises, and
 * contributeLook takes the text made by showTitle.
 */
#include "series/KXSeriesRules.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "store/JSComicGroup.h"

#include <QTimeZone>
#include <cmath>

namespace KXSeriesRules {

QString viewsText(qint64 views) {
    // For example, 12345 becomes "1.2345" plus the ten-thousands word, while exactly 10000 stays
    // "10000". The remainder is zero-padded, so 10005 gives "1.0005".
    QString number;
    if (views > 10000)
        number = QStringLiteral("%1.%2%3")
                     .arg(views / 10000)
                     .arg(views % 10000, 4, 10, QLatin1Char('0'))
                     .arg(KXLocalizedString("tenThousands"));
    else
        number = QString::number(views);
    return number + KXLocalizedString("Views");
}

QString trackDay(const QDateTime& created) {
    // The display format itself is a localized string, so the day's layout can differ by language;
    // the conversion to UTC does not.
    return created.isValid() ? created.toTimeZone(QTimeZone::utc()).toString(KXLocalizedString("MM'月'dd"))
                             : QString();
}

QString trackHour(const QDateTime& created) {
    return created.isValid() ? created.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("HH:mm"))
                             : QString();
}

QString trackIconName(qint64 spType) {
    switch (spType) {
    case 2:
        return QStringLiteral("views_icon");
    case 3:
        return QStringLiteral("like_icon");
    default:
        return QString::fromLatin1(kDefaultTrackIcon);
    }
}

QString comicDateLabel(const QString& lastUpdated) {
    // For a string of the form "yyyy-MM-dd HH:mm:ss", mid(5, 5) takes the "MM-dd" part.
    return lastUpdated.size() > 10 ? lastUpdated.mid(5, 5) : QString();
}

int findLayoutType(const QSizeF& size) {
    if (size.height() <= 0 || size.width() <= 0)
        return -1;
    // The two upload sizes map here: 640 × 400 gives 16, so 1, and 640 × 800 gives 8, so 2. A zero
    // or negative side returns −1 before any division.
    const long ratio = std::lround(size.width() * 10 / size.height());
    if (ratio == 16)
        return 1;
    if (ratio == 8)
        return 2;
    return -1;
}

QSize coverUploadSize(bool horizontal) {
    return horizontal ? QSize(640, 400) : QSize(640, 800);
}

QList<Groups> groupByDay(const Groups& page) {
    QList<Groups> sections;
    Groups current;
    QString day;
    // Only the whole pos_created string is compared with the previous one. Equal values that are
    // not adjacent start new sections: A, A, B, A gives [A, A], [B], [A]. Null series are skipped
    // without breaking a run.
    for (const auto& group : page) {
        if (!group)
            continue;
        const QString placed = group->pos_created.value_or(QString());
        if (placed.size() <= 9)
            continue;
        if (!current.isEmpty() && placed != day) {
            sections.append(current);
            current.clear();
        }
        day = placed;
        current.append(group);
    }
    if (!current.isEmpty())
        sections.append(current);
    return sections;
}

QSizeF gridItemSize(double screenWidth) {
    // The values are narrowed to float before ceil. For a 375-wide screen, 335 / 2 = 167.5 gives
    // width 168, and 168 × 0.625 + 44 = 149 gives height 149.
    const double width = std::ceil(static_cast<float>((screenWidth - 40) / 2));
    const double height = std::ceil(static_cast<float>(width * 0.625 + 44));
    return {width, height};
}

std::optional<BarFade> navigationBarFade(double y, double coverHeight) {
    if (y < 0 || coverHeight <= 0)
        return std::nullopt;
    BarFade fade;
    const double room = coverHeight - 150 - 12;
    // Without room to fade in, the bar is simply full.
    double t = room > 0 ? (y - 150) / room : 1;
    // A full bar is capped at 0.99 rather than 1, and the hairline is set only in this branch.
    if (t >= 1) {
        fade.hairline = true;
        t = 0.99;
    }
    fade.barAlpha = t;
    // For example, with y = 200 and cover 262, left ≈ 0.237 gives buttonAlpha ≈ 0.118.
    const double left = 1 - y / coverHeight;
    fade.buttonAlpha = left * 0.5;
    fade.buttonHighlightedAlpha = left * 0.7;
    return fade;
}

std::optional<double> barTitleAlpha(double y, double coverHeight) {
    if (y < 0)
        return std::nullopt;
    // For a cover 200 high, y = 175 gives 0 and y = 225 gives 1, and values outside that range are
    // clamped.
    return std::clamp((y + 25 - coverHeight) / 50, 0.0, 1.0);
}

CoverPlacement coverPlacement(double y) {
    // For example, y = 40 gives top 10, and y = −40 gives c = −10, so top 0 and sideGrow 30.
    const double c = y * 0.25;
    if (c >= 0)
        return {c, 0};
    return {0, 3 * std::abs(c)};
}

TitleSlide titleSlide(double y, double coverHeight, double rowWidth, double textWidth) {
    TitleSlide slide;
    const double a = coverHeight - 28;
    slide.ratio = (y > 0 && a > 0) ? y / a : 0;
    // countsAlpha is left empty once the ratio passes 1, so the caller keeps whatever alpha it
    // last set.
    if (1 - slide.ratio >= 0)
        slide.countsAlpha = 1 - slide.ratio;
    // The text width is capped at the row width, so a long title cannot push the leading edge past
    // the row's start.
    const double w = std::min(textWidth, rowWidth);
    slide.leading = slide.ratio * (rowWidth / 2 - (w / 2 + 10)) + 10;
    return slide;
}

ContributeLook contributeLook(qint64 status, const QString& showTitle) {
    switch (status) {
    case 2:
        return {KXLocalizedString("Publishing"), QStringLiteral("FFAFB3"), QStringLiteral("FFAFB3")};
    case 3:
        return {KXLocalizedString("Recommending"), QStringLiteral("FFAFB3"), QStringLiteral("FFAFB3")};
    case 4:
        // An approved series without a show date still reads as approved rather than showing an empty title.
        return {showTitle.isEmpty() ? KXLocalizedString("Recommending") : showTitle, QStringLiteral("fc6970"),
                QStringLiteral("E25E65")};
    // Every status other than 2, 3 and 4, including 0, 1 and anything above 4, gets the plain
    // "Contribute" look.
    default:
        return {KXLocalizedString("Contribute"), QStringLiteral("fc6970"), QStringLiteral("E25E65")};
    }
}

QString showTitle(const QDateTime& featuredTime) {
    if (!featuredTime.isValid())
        return {};
    return KXLocalizedString("%@ Show").replace(
        QStringLiteral("%@"), featuredTime.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("MM-dd")));
}

Contribute editorContribute(qint64 status, bool hasFeaturedTime) {
    if (status == 4 && hasFeaturedTime)
        return Contribute::ApprovalAlert;
    // Status 4 without a featured time falls through to Nothing, as do 2 and 3. Only 1 and below
    // send.
    return status > 1 ? Contribute::Nothing : Contribute::Send;
}

QString cleanUserText(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    // Only spaces and tabs are trimmed, so newlines at either end are kept.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    QString cleaned = text.mid(from, to - from);
    return KXUtil::replaceDoubleQuotes(cleaned);
}

QString limitText(const QString& text, int limit) {
    if (text.size() <= limit)
        return text;
    qsizetype end = limit;
    // For example, with limit 15, a high surrogate at index 14 and its low half at 15 leaves 14
    // units, so the pair is dropped whole instead of being split.
    if (end > 0 && text.at(end - 1).isHighSurrogate() && end < text.size() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

QString tipText(const QString& progress) {
    // Any text other than exactly 25, 50, 75 or 100 (such as "30" or non-numeric text, which toInt
    // turns into 0) gets the zero-percent tip.
    const int value = progress.toInt();
    const char* format = nullptr;
    switch (value) {
    case 25:
        format = "资料完整度%@ %%,这样的连载作品无法登上首页哦！";
        break;
    case 50:
        format = "资料完整度%@ %%,不错哟~请继续补全信息吧！";
        break;
    case 75:
        format = "资料完整度%@ %%,差一步就能达到完美啦！";
        break;
    case 100:
        format = "资料完整度%@ %%,完美！Tessel娘一定会青睐你的大作！";
        break;
    default:
        return KXLocalizedString("资料完整度0% ,请开始补充大作的内容吧！");
    }
    // The template is localized first and filled in afterwards, so a translation has to keep both
    // "%@" and "%%". "%@" is replaced before "%%" is turned into "%".
    QString text = KXLocalizedString(format);
    text.replace(QStringLiteral("%@"), progress);
    text.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return text;
}

double swipeConstant(double startConstant, double deltaX, double totalWidth) {
    // Starting closed (constant 0), a drag to the right with deltaX = 30 gives −30, which is
    // clamped to 0. A drag to the left with deltaX = −50 gives 50, capped at totalWidth. Starting
    // from 80, deltaX = 20 gives 60.
    const double base = startConstant == 0 ? -deltaX : startConstant - deltaX;
    if (deltaX < 0)
        return std::min(base, totalWidth);
    return std::max(base, 0.0);
}

bool swipeEndsOpen(double startConstant, double rightConstant, double deleteWidth, double editWidth) {
    // From closed, with delete 80, the row ends open at 40 or more. From an already open row, the
    // threshold adds half the edit width to the delete width.
    const double threshold = startConstant == 0 ? deleteWidth / 2 : deleteWidth + editWidth / 2;
    return rightConstant >= threshold;
}

} // namespace KXSeriesRules
