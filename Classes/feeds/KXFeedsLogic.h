#pragma once
// The home feeds' rules without widgets: section kinds and the gathering of the Featured page, the
// sizes of its rows, the order of the activity tiles, where "more" and the banner lead, the day
// sections of the section grid, the browse feed's analytics ids and the cleaning
// of a comment text. The screens call these; tests run them without a window.
#include "api/KXAPISearch.h"
#include "store/JSCategory.h"
#include "store/JSComic.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace KXFeaturedSections {

// Section kinds by the whole-number value of JSCategory::category ("03" is 3; missing or not a
// number is 0).
enum Kind : int {
    kHotComics = 1,
    kActivities = 2,
    kHotAuthors = 3,
    kOneSeries = 4,
    kLikeGrid = 5,
    kSeriesGrid = 6,
    kTopics = 7,
};
int kindOf(const JSCategory& category);
int kindOf(const std::shared_ptr<JSCategory>& category);
// Kinds 1 to 3 are gathered into the activity section.
bool isGathered(int kind);

// One section of the page after the banner: a section of its own, or the gathered activity tiles.
struct Entry {
    std::shared_ptr<JSCategory> category;        // null for the gathered section
    QList<std::shared_ptr<JSCategory>> gathered; // the sections of kinds 1 to 3, in server order
    bool isGathered() const { return !category; }
};
// Sections in server order, those of kinds 1 to 3 gathered into one last entry (when there are any).
QList<Entry> parse(const QList<std::shared_ptr<JSCategory>>& sections);

// The row that shows a section.
enum class Row { Banner, Status, LikeGrid, OneSeries, Topics, SeriesGrid, ComicGrid, Activities };
Row rowFor(const Entry& entry);

// What "more" on a section does.
enum class More { Nothing, Subfield, CloudSubfield, DrawTopics, SeriesList };
More moreFor(const Entry& entry);
// The analytics id "more" sends (empty for Nothing).
QString moreEvent(const Entry& entry);

// The activity tiles: hot comics, then activities, then hot authors; sections of other kinds are
// left out, so the number of tiles is the sum of the three lists.
QList<std::shared_ptr<JSCategory>> activityTiles(const QList<std::shared_ptr<JSCategory>>& gathered);

} // namespace KXFeaturedSections

// Sizes of the Featured page's rows for a screen width W (points).
namespace KXFeaturedSizes {
inline constexpr double kTitleHeight = 52;
inline constexpr double kFooterHeight = 30;
inline constexpr double kSearchHeight = 45;
inline constexpr double kSeriesRowHeight = 90;
inline constexpr double kTopicRowHeight = 90;
inline constexpr double kStatusGap = 32;

// The banner: W by W / 750 × 394.
QSizeF adViewSize(double W);
// The comic grid with likes (and the section grid): (W − 26) / 3 wide, width / 220 × 190 high.
QSizeF containerItemSize(double W);
// The comic grid: (W − 33) / 3 wide, width × 128 / 228 + 33 high.
QSizeF recomComicItemSize(double W);
// r rows of three (r = n / 3 rounded up): r × 20 − 20 + r × item height + 2; 0 below one item.
double recomComicHeight(int count, double W);
// The series grid: (W − 35) / 2 wide, width × 19 / 34 + 55 high; two rows + 20; 0 below one item.
QSizeF serialItemSize(double W);
double serialHeight(int count, double W);
// The activity tiles: (W − 35) / 2 wide, width / 34 × 19 high; two rows + 15.
QSizeF activityItemSize(double W);
double activityHeight(double W);
// The carousel banner row's middle image and height.
QSizeF middleImageSize(double W);
// The row height of a section's content row.
double rowHeight(const KXFeaturedSections::Entry& entry, double W);
// The status row: what the table leaves below the banner, less 32.
double statusRowHeight(double tableHeight, double W);
} // namespace KXFeaturedSizes

// Where a banner item leads.
namespace KXBannerRoute {
enum class Kind {
    Nothing,
    Reader,
    CloudReader,
    HotComics,
    Activity,
    Subfield,
    HotAuthors,
    Topic,
    Package,
    DIYPackage,
    News
};
struct Target {
    Kind kind = Kind::Nothing;
    qint64 id = 0; // comic, topic or package id
};
// A comic opens the reader; a position by its kind; a news item by its "type".
Target routeFor(const KXFeaturedEntry& entry);
// The image of an item: the user file base joined with its "feature_image"; empty when the item
// has none (the banner then shows its placeholder for it).
QString imageFor(const KXFeaturedEntry& entry, const QString& fileBase);
} // namespace KXBannerRoute

// The section grid's day sections: within one page, a new section starts with every change of the
// first 10 characters of the date text (pos_comics_created for a comic with a document, else
// created); a comic whose date text is shorter than 10 characters is left out.
namespace KXDaySections {
QString dateTextOf(const JSComic& comic);
QList<QList<std::shared_ptr<JSComic>>> group(const QList<std::shared_ptr<JSComic>>& page);
// The heading of a section: the first 10 characters of its first comic's pos_comics_created, or of
// its created when that is absent.
QString heading(const QList<std::shared_ptr<JSComic>>& section);
} // namespace KXDaySections

// Analytics ids of the browse feed by browse type (0 Square latest, 1 topic, 2 category; any other
// as 0). Empty when the action sends none.
namespace KXBrowseAnalyticsEvent {
QString followUserEventId(quint64 browseType);
QString likeEventId(quint64 browseType);
QString toSomeoneEventId(quint64 browseType);
QString toComicEventId(quint64 browseType);
QString shareEventId(quint64 browseType, int shareType);
// The same ids, sent when there is one.
void followUserEventWith(quint64 browseType);
void likeEventWith(quint64 browseType);
void toSomeoneEventWith(quint64 browseType);
void toComicEventWith(quint64 browseType);
void shareEventWith(quint64 browseType, int shareType);
} // namespace KXBrowseAnalyticsEvent

namespace KXCommentText {
// Trimmed of blanks and line breaks, each double quote made two single quotes.
QString clean(const QString& text);
} // namespace KXCommentText

namespace KXFeedText {
// "MM-dd HH:mm" of a server date text; empty when it is not one.
QString shortDate(const QString& serverDate);
// The nickname, or the translated "Anonymous" when there is none.
QString nameOrAnonymous(const std::optional<QString>& nickname);
// "#%@#" of a topic name, empty without one.
QString topicTag(const std::optional<QString>& topic);
// A count as decimal text; empty when missing.
QString count(const std::optional<qint64>& value);
// The place of a comic without a final "市" ("杭州市" → "杭州").
QString place(const QString& location);
} // namespace KXFeedText
