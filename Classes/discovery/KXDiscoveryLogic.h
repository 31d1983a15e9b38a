#pragma once
// The arithmetic and text rules of discovery, without widgets: the beaten percentage, keywords and
// titles from user text, the sizes of ranking and topic rows, the category list, the ranking keys.
#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class JSComic;
class JSUserInfo;

namespace KXDiscoveryLogic {

// The place the server reports for a user without a place in a ranking.
inline constexpr qint64 kNoPlace = 999999999;
// The population the comic ranking computes its percentage against, whatever the server reports.
inline constexpr double kComicPopulation = 20000;
// A ranking page, a search page and most list pages.
inline constexpr int kPageSize = 20;

// The share of people a place beats: floor((n - r) / n * 100) taken through single precision, never
// below 80; an empty population gives 80. Both numbers come from the server: a share beyond int
// saturates (core/NumberCast.h), and one that is not a number gives 80.
int beatenPercentage(double place, double amount);

// The search keyword from the bar's text: trimmed, each '"' as two single quotes, the words between
// single spaces joined with ","; empty when nothing is left.
QString searchKeyword(const QString& barText);
// A title typed into a form: spaces and tabs trimmed at both ends, each '"' as two single quotes.
QString cleanedTitle(const QString& text);

// A topic card's height for a table width: ceil((w - 26) * 0.336 + 102) in single precision.
double topicRowHeight(double tableWidth);
// The comic ranking grid's items: item 0 large, the others two to a row.
QSizeF comicRankItemSize(double screenWidth, int index);
// A ranking menu card's height: its picture keeps its proportions across the table's width less 20,
// plus 10; without a picture a fixed 150.
double rankMenuCardHeight(double tableWidth, QSize picture);
// The category chooser's button centres: four to a row, 100 points apart.
QPointF categoryButtonCentre(double viewWidth, int index);

// "MM-dd HH:mm" of a "yyyy-MM-dd HH:mm:ss" time; a shorter text shows as it is.
QString shortPublished(const QString& published);
// A summary for display: its first 31 characters when it has more than 32 (cut between characters,
// never inside one); the model keeps the whole text.
QString displaySummary(const QString& summary);

// A nickname for display: the localised "Anonymous" when it is empty.
QString displayName(const QString& nickname);

// An id from the server as a positive number, else none.
std::optional<qint64> positiveId(std::optional<qint64> id);

// The tags of an own comic that start selected in the add-to-topic form: every tag but those that
// show as the general comics tag (that one and the unknown ones).
QStringList initialTopicTags(const QString& tags);
// The form's tag line: "#<display name>" of each, joined with one space.
QString tagLine(const QStringList& tags);
// The tag chooser's list.
QStringList defaultTopicTags();

// The sixteen categories of the chooser and the category feed, in order.
struct Category {
    QString tag;
    QString imageBase;
};
const QList<Category>& categories();

// One ranking key of the author rankings.
struct RankSort {
    QString sort;        // "rating", "likes", "comments"
    QString subtitleKey; // "Get {VALUE} points" …; empty: the label keeps its text
    QString pageName;    // analytics page
    QString avatarEvent; // analytics event of an avatar tap
    int rankingType;     // handed to the followed-users ranking; -1 none
};
RankSort rankSort(const QString& sort);
// A user's count and place for a ranking key (rating and place 0 for an unknown key).
qint64 scoreOf(const JSUserInfo& user, const QString& sort);
qint64 placeOf(const JSUserInfo& user, const QString& sort);
// A comic's rating as the whole points its row shows: truncated, saturated at the 64-bit range.
qint64 comicPoints(const JSComic& comic);
// A user's score line for a ranking key ("Get {VALUE} points" …); empty for an unknown key.
QString scoreLine(const JSUserInfo& user, const QString& sort);
// "{VALUE}" of a localised text replaced by a number.
QString withValue(const char* key, const QString& value);
// The picture a followed ranking shares: the small one for WeChat and Moments (22, 23), which take
// only thumbnails, the large one elsewhere; numbered by ranking type + 1.
QString rankingSharePicture(int rankingType, int shareType);

// The rank list page's place lines.
QString comicRankString(qint64 place);
QString userRankString(qint64 place);

} // namespace KXDiscoveryLogic
