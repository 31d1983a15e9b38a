/*
 * Pure helpers for the featured page and the feeds, keeping no state. Sections are classified by
 * the number in their category text: parse turns them into entries, rowFor and moreFor pick each
 * entry's row and "more" action, and KXFeaturedSizes.rowHeight sizes rows from rowFor and the
 * screen width W. Banner entries are routed by their kind, comics are grouped into day sections by
 * the first ten characters of their date, analytics event ids are chosen by browse type, and short
 * texts are formatted for display.
 */
#include "feeds/KXFeedsLogic.h"

#include "core/Localization.h"
#include "foundation/KXNumber.h"
#include "foundation/KXUtil.h"
#include "uikit/KXUtilUI.h"

#include <QJsonObject>
#include <cmath>

namespace KXFeaturedSections {

// The kind is the category text read as an integer after trimming; a missing or non-numeric text
// is kind 0, so " 3 " gives 3 and "a" gives 0.
int kindOf(const JSCategory& category) {
    if (!category.category)
        return 0;
    bool ok = false;
    const int value = category.category->trimmed().toInt(&ok);
    return ok ? value : 0;
}

int kindOf(const std::shared_ptr<JSCategory>& category) {
    return category ? kindOf(*category) : 0;
}

// Gathered kinds are the inclusive range kHotComics to kHotAuthors.
bool isGathered(int kind) {
    return kind >= kHotComics && kind <= kHotAuthors;
}

// Null sections are skipped; all gathered sections go into one entry appended after every other
// entry, which keeps its input order, and there is no such entry when none was found.
QList<Entry> parse(const QList<std::shared_ptr<JSCategory>>& sections) {
    QList<Entry> entries;
    Entry gathered;
    for (const auto& section : sections) {
        if (!section)
            continue;
        if (isGathered(kindOf(*section)))
            gathered.gathered.append(section);
        else
            entries.append(Entry{section, {}});
    }
    if (!gathered.gathered.isEmpty())
        entries.append(gathered);
    return entries;
}

// Gathered entries are the activity row; kind 0 and any unlisted kind fall to the comic grid.
Row rowFor(const Entry& entry) {
    if (entry.isGathered())
        return Row::Activities;
    switch (kindOf(*entry.category)) {
    case kLikeGrid:
        return Row::LikeGrid;
    case kOneSeries:
        return Row::OneSeries;
    case kTopics:
        return Row::Topics;
    case kSeriesGrid:
        return Row::SeriesGrid;
    default:
        return Row::ComicGrid;
    }
}

// Kind 0 opens the subfield; any kind not listed, including the gathered kinds' range when
// ungathered, opens the series list.
More moreFor(const Entry& entry) {
    if (entry.isGathered())
        return More::Nothing;
    switch (kindOf(*entry.category)) {
    case 0:
        return More::Subfield;
    case kLikeGrid:
        return More::CloudSubfield;
    case kTopics:
        return More::DrawTopics;
    default:
        return More::SeriesList;
    }
}

QString moreEvent(const Entry& entry) {
    switch (moreFor(entry)) {
    case More::Nothing:
        return {};
    case More::Subfield:
    case More::CloudSubfield:
        return QStringLiteral("UM_RECOM_MORE");
    case More::DrawTopics:
        return QStringLiteral("UM_H_TOPIC_MORE");
    // A series list's event depends on whether the section's name contains the literal shown; a
    // missing name gives UM_H_DR_MORE.
    case More::SeriesList:
        return entry.category->name.value_or(QString()).contains(QStringLiteral("人气"))
                   ? QStringLiteral("UM_H_HOT_MORE")
                   : QStringLiteral("UM_H_DR_MORE");
    }
    return {};
}

// Tiles come in kind order HotComics, Activities, HotAuthors, keeping input order within a kind;
// sections of any other kind are dropped.
QList<std::shared_ptr<JSCategory>> activityTiles(const QList<std::shared_ptr<JSCategory>>& gathered) {
    QList<std::shared_ptr<JSCategory>> tiles;
    for (int kind : {kHotComics, kActivities, kHotAuthors})
        for (const auto& section : gathered)
            if (kindOf(section) == kind)
                tiles.append(section);
    return tiles;
}

} // namespace KXFeaturedSections

namespace KXFeaturedSizes {

// Keeps a 750:394 ratio: W=375 gives 375x197.
QSizeF adViewSize(double W) {
    return {W, W / 750 * 394};
}

QSizeF containerItemSize(double W) {
    // Three items share the width after 26 px of gaps, at 220:190; W=375 gives about 116.3x100.5.
    const double width = (W - 10 - 16) / 3;
    return {width, width / 220 * 190};
}

QSizeF recomComicItemSize(double W) {
    const double width = (W - 13 - 20) / 3;
    return {width, width * 128 / 228 + 33};
}

// rows = ceil(count/3), 20 px between rows plus 2; at W=375 an item is 114x97, so 4 comics give 2
// rows and 2*20-20+2*97+2 = 216. Zero or fewer gives 0.
double recomComicHeight(int count, double W) {
    if (count < 1)
        return 0;
    const double rows = std::ceil(float(count) / 3.0f);
    return rows * 20 - 20 + rows * recomComicItemSize(W).height() + 2;
}

// Two items per row after 35 px; W=375 gives 170 wide and 170*19/34+55 = 150 high.
QSizeF serialItemSize(double W) {
    const double width = (W - 20 - 15) * 0.5;
    return {width, width * 19 / 34 + 55};
}

// Any count of one or more gives two rows plus 20 px: 320 at W=375.
double serialHeight(int count, double W) {
    return count < 1 ? 0 : 2 * serialItemSize(W).height() + 20;
}

QSizeF activityItemSize(double W) {
    const double width = (W - 35) * 0.5;
    return {width, width / 34 * 19};
}

// Always two rows plus 15 px: at W=375 items are 170x95, so 205.
double activityHeight(double W) {
    return 2 * activityItemSize(W).height() + 15;
}

QSizeF middleImageSize(double W) {
    return {W * 0.81, W * 0.81 * 0.526};
}

// A missing groups or comics list counts as zero items, which gives a height of 0.
double rowHeight(const KXFeaturedSections::Entry& entry, double W) {
    using KXFeaturedSections::Row;
    switch (KXFeaturedSections::rowFor(entry)) {
    case Row::Activities:
        return activityHeight(W);
    case Row::OneSeries:
        return kSeriesRowHeight;
    case Row::Topics:
        return kTopicRowHeight;
    case Row::SeriesGrid:
        return serialHeight(
            int(entry.category->groups.value_or(QList<std::shared_ptr<JSComicGroup>>()).size()), W);
    case Row::LikeGrid:
    case Row::ComicGrid:
        return recomComicHeight(
            int(entry.category->comics.value_or(QList<std::shared_ptr<JSComic>>()).size()), W);
    default:
        return 0;
    }
}

// The status row fills what the table leaves below the ad view and the gap.
double statusRowHeight(double tableHeight, double W) {
    return tableHeight - adViewSize(W).height() - kStatusGap;
}

} // namespace KXFeaturedSizes

namespace KXBannerRoute {

namespace {

qint64 bannerNumber(const QJsonObject& news, const char* key) {
    return KXNumber::integerValue(news.value(QLatin1String(key)));
}

} // namespace

// A null comic or category gives an empty Target. A comic with a document opens the reader,
// otherwise the cloud reader. Kinds 0 and the three gathered kinds route with the category id;
// others give nothing. A banner's "type" 2 gives nothing, 3 to 5 use "type_id", and any other
// type, missing included, opens news by "id".
Target routeFor(const KXFeaturedEntry& entry) {
    if (const auto* comic = std::get_if<std::shared_ptr<JSComic>>(&entry)) {
        if (!*comic)
            return {};
        const bool hasDocument = !(*comic)->data_json.value_or(QString()).isEmpty();
        return {hasDocument ? Kind::Reader : Kind::CloudReader, (*comic)->comicId()};
    }
    if (const auto* position = std::get_if<std::shared_ptr<JSCategory>>(&entry)) {
        if (!*position)
            return {};
        const qint64 id = (*position)->category_id.value_or(0);
        switch (KXFeaturedSections::kindOf(**position)) {
        case 0:
            return {Kind::Subfield, id};
        case KXFeaturedSections::kHotComics:
            return {Kind::HotComics, id};
        case KXFeaturedSections::kActivities:
            return {Kind::Activity, id};
        case KXFeaturedSections::kHotAuthors:
            return {Kind::HotAuthors, id};
        default:
            return {};
        }
    }
    const QJsonObject& news = std::get<QJsonObject>(entry);
    switch (bannerNumber(news, "type")) {
    case 2:
        return {};
    case 3:
        return {Kind::Topic, bannerNumber(news, "type_id")};
    case 4:
        return {Kind::Package, bannerNumber(news, "type_id")};
    case 5:
        return {Kind::DIYPackage, bannerNumber(news, "type_id")};
    default:
        return {Kind::News, bannerNumber(news, "id")};
    }
}

// An empty image path gives an empty string rather than the bare base.
QString imageFor(const KXFeaturedEntry& entry, const QString& fileBase) {
    QString path;
    if (const auto* comic = std::get_if<std::shared_ptr<JSComic>>(&entry))
        path = *comic ? (*comic)->feature_image.value_or(QString()) : QString();
    else if (const auto* position = std::get_if<std::shared_ptr<JSCategory>>(&entry))
        path = *position ? (*position)->feature_image.value_or(QString()) : QString();
    else
        path = std::get<QJsonObject>(entry).value(QStringLiteral("feature_image")).toString();
    if (path.isEmpty())
        return {};
    return fileBase + path;
}

} // namespace KXBannerRoute

namespace KXDaySections {

// A comic with a document is dated by pos_comics_created, any other by created; a missing one
// gives empty text.
QString dateTextOf(const JSComic& comic) {
    if (!comic.data_json.value_or(QString()).isEmpty())
        return comic.pos_comics_created.value_or(QString());
    return comic.created.value_or(QString());
}

// Consecutive comics with the same first ten characters share a section; a date that comes back
// later starts a new one, so dates A, A, B, A give [A, A], [B], [A]. Null comics and dates shorter
// than ten characters are skipped.
QList<QList<std::shared_ptr<JSComic>>> group(const QList<std::shared_ptr<JSComic>>& page) {
    QList<QList<std::shared_ptr<JSComic>>> sections;
    QList<std::shared_ptr<JSComic>> current;
    QString currentDate;
    for (const auto& comic : page) {
        if (!comic)
            continue;
        const QString text = dateTextOf(*comic);
        if (text.size() < 10)
            continue;
        const QString date = text.left(10);
        if (date != currentDate) {
            if (!current.isEmpty())
                sections.append(current);
            current.clear();
            currentDate = date;
        }
        current.append(comic);
    }
    if (!current.isEmpty())
        sections.append(current);
    return sections;
}

// The heading takes pos_comics_created whenever it is set, without looking at the document, else
// created, cut to ten characters; an empty section or null first comic gives empty text.
QString heading(const QList<std::shared_ptr<JSComic>>& section) {
    if (section.isEmpty() || !section.first())
        return {};
    const JSComic& first = *section.first();
    const QString text =
        first.pos_comics_created ? *first.pos_comics_created : first.created.value_or(QString());
    return text.left(10);
}

} // namespace KXDaySections

namespace KXBrowseAnalyticsEvent {

QString followUserEventId(quint64 browseType) {
    return browseType == 1 ? QStringLiteral("SD_FOLLOW_USER") : QStringLiteral("S_FOLLOW_USER");
}

QString likeEventId(quint64 browseType) {
    switch (browseType) {
    case 1:
        return QStringLiteral("SD_LIKE");
    case 2:
        return QStringLiteral("UM_CATESUB_LIKE");
    default:
        return QStringLiteral("S_LIKE");
    }
}

QString toSomeoneEventId(quint64) {
    return QStringLiteral("UM_MAINNEW_TO_SOMEONE");
}

QString toComicEventId(quint64 browseType) {
    switch (browseType) {
    case 1:
        return QStringLiteral("SD_TAPINTO_H5");
    case 2:
        return QStringLiteral("UM_CATESUB_TO_COMIC");
    default:
        return QStringLiteral("UM_LATEST_TO_COMIC");
    }
}

// Types 6 and 24 both count as QQ; any unlisted type gives an empty id, which shareEventWith then
// does not send. Browse type 1 with 22 gives "SD_SHARE_WECHAT".
QString shareEventId(quint64 browseType, int shareType) {
    QString platform;
    switch (shareType) {
    case 6:
    case 24:
        platform = QStringLiteral("QQ");
        break;
    case 1:
        platform = QStringLiteral("SINA");
        break;
    case 22:
        platform = QStringLiteral("WECHAT");
        break;
    case 23:
        platform = QStringLiteral("FRIEND");
        break;
    default:
        return {};
    }
    return (browseType == 1 ? QStringLiteral("SD_SHARE_") : QStringLiteral("S_SHARE_")) + platform;
}

namespace {
// An empty id sends no event.
void sendBrowseEvent(const QString& id) {
    if (!id.isEmpty())
        KXUtil::clickEvent(id);
}
} // namespace

void followUserEventWith(quint64 browseType) {
    sendBrowseEvent(followUserEventId(browseType));
}
void likeEventWith(quint64 browseType) {
    sendBrowseEvent(likeEventId(browseType));
}
void toSomeoneEventWith(quint64 browseType) {
    sendBrowseEvent(toSomeoneEventId(browseType));
}
void toComicEventWith(quint64 browseType) {
    sendBrowseEvent(toComicEventId(browseType));
}
void shareEventWith(quint64 browseType, int shareType) {
    sendBrowseEvent(shareEventId(browseType, shareType));
}

} // namespace KXBrowseAnalyticsEvent

namespace KXCommentText {

// Trims first, then replaces double quotes in place on the trimmed copy.
QString clean(const QString& text) {
    QString cleaned = text.trimmed();
    KXUtil::replaceDoubleQuotes(cleaned);
    return cleaned;
}

} // namespace KXCommentText

namespace KXFeedText {

// A server date that does not parse gives empty text.
QString shortDate(const QString& serverDate) {
    const QDateTime date = KXUtil::getDateFromString(serverDate);
    return date.isValid() ? KXUtil::getDateString(date, QStringLiteral("MM-dd HH:mm")) : QString();
}

// A missing or empty nickname shows the localized "Anonymous".
QString nameOrAnonymous(const std::optional<QString>& nickname) {
    return nickname && !nickname->isEmpty() ? *nickname : KXLocalizedString("Anonymous");
}

// A topic is wrapped as "#topic#"; missing or empty gives empty text.
QString topicTag(const std::optional<QString>& topic) {
    return topic && !topic->isEmpty() ? QStringLiteral("#%1#").arg(*topic) : QString();
}

// A missing value gives empty text rather than "0".
QString count(const std::optional<qint64>& value) {
    return value ? QString::number(*value) : QString();
}

// Only one trailing 市 is dropped; any other location is kept as it is.
QString place(const QString& location) {
    return location.endsWith(QStringLiteral("市")) ? location.chopped(1) : location;
}

} // namespace KXFeedText
