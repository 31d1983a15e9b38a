/*
 * Holds discovery's rules that need no widgets: the beaten percentage, the geometry of rows, items
 * and buttons, and text cleaning for keywords, titles, times and summaries. It also holds the
 * lookup tables of categories and ranking keys. The functions keep no state apart from the
 * category list, which is built on the first call and returned by reference after that. The text
 * rules rely on KXUtil's quote replacement, its category-tag lookup and the localisation table, so
 * their output follows those tables.
 */
#include "discovery/KXDiscoveryLogic.h"

#include "core/Localization.h"
#include "core/NumberCast.h"
#include "foundation/KXUtil.h"
#include "services/ShareClient.h"
#include "store/JSComic.h"
#include "store/JSUserInfo.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace KXDiscoveryLogic {

int beatenPercentage(double place, double amount) {
    // Writing `!(amount > 0)` also catches NaN, which `amount <= 0` would let through.
    if (!(amount > 0))
        return 80;
    // Place 120 of 20000 gives 19880 / 20000 * 100 = 99.4, floored to 99; place 5000 gives 75,
    // which is raised to 80.
    const float share = float((amount - place) / amount * 100.0);
    const int value = NumberCast::saturated<int>(std::floor(share));
    return value <= 80 ? 80 : value;
}

QString searchKeyword(const QString& barText) {
    QString text = barText.trimmed();
    // Quotes are replaced in place before splitting, so the keyword carries the replaced form.
    KXUtil::replaceDoubleQuotes(text);
    QStringList words;
    // Splitting on single spaces leaves empty pieces for runs of spaces, and dropping them turns
    // "a  b" into "a,b"; tabs inside the text are not separators.
    for (const QString& word : text.split(QLatin1Char(' ')))
        if (!word.isEmpty())
            words.append(word);
    return words.join(QLatin1Char(','));
}

QString cleanedTitle(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only spaces and tabs count as blank here, unlike trimmed(), so newlines at either end
    // survive.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    QString title = text.mid(begin, end - begin);
    return KXUtil::replaceDoubleQuotes(title);
}

double topicRowHeight(double tableWidth) {
    // At width 320: 294 * 0.336 + 102 = 200.784, rounded up to 201.
    return std::ceil(float((tableWidth - 26) * 0.336 + 102));
}

QSizeF comicRankItemSize(double screenWidth, int index) {
    // At screen width 320, item 0 is 306 by 310 / 320 * 200 = 193.75; every other item is 149 wide
    // and about 128.7 high.
    if (index == 0)
        return {screenWidth - 14, (screenWidth - 10) / 320 * 200};
    const double width = (screenWidth - 20) * 0.5 - 1;
    return {width, width / 220 * 190};
}

double rankMenuCardHeight(double tableWidth, QSize picture) {
    // An empty size (either side 0 or less) avoids dividing by a zero width.
    if (picture.isEmpty())
        return 150;
    return (tableWidth - 20) * picture.height() / double(picture.width()) + 10;
}

QPointF categoryButtonCentre(double viewWidth, int index) {
    // Four 50-point buttons share the width, and the gap is an eighth of what is left. At width
    // 320 the gap is 15, so the columns centre at 40, 120, 200 and 280, and indices 8 to 11 sit at
    // 262.5.
    const double gap = float((viewWidth - 200) * 0.125);
    return {gap + 25 + (2 * gap + 50) * (index % 4), (index / 4) * 100 + 62.5};
}

QString shortPublished(const QString& published) {
    // Takes positions 5 to 15, the part after the year and its dash up to the minutes.
    return published.size() >= 16 ? published.mid(5, 11) : published;
}

QString displaySummary(const QString& summary) {
    QList<qsizetype> ends; // the end of each character (grapheme cluster)
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, summary);
    // Boundaries are collected only until there are 33 ends, so a long summary is never walked in
    // full. Having 33 ends means more than 32 characters, and ends[30] is the end of the 31st.
    while (finder.toNextBoundary() > 0 && ends.size() <= 32)
        ends.append(finder.position());
    if (ends.size() <= 32)
        return summary;
    return summary.left(ends.at(30));
}

std::optional<qint64> positiveId(std::optional<qint64> id) {
    if (id && *id > 0)
        return id;
    return std::nullopt;
}

QStringList initialTopicTags(const QString& tags) {
    // Tags are compared by their localised display text, not the tag itself, so any tag that shows
    // as the general tag's text is dropped. Empty pieces from stray commas are skipped.
    const QString general =
        KXLocalizedString(KXUtil::getStringByCategoryTagWithoutLocalized("category:manga"));
    QStringList selected;
    for (const QString& tag : tags.split(QLatin1Char(','))) {
        if (tag.isEmpty())
            continue;
        if (KXLocalizedString(KXUtil::getStringByCategoryTagWithoutLocalized(tag)) != general)
            selected.append(tag);
    }
    return selected;
}

QString tagLine(const QStringList& tags) {
    QStringList parts;
    for (const QString& tag : tags)
        parts.append(QStringLiteral("#") + KXUtil::getStringByCategoryTag(tag));
    return parts.join(QLatin1Char(' '));
}

QStringList defaultTopicTags() {
    return QStringLiteral("category:original,category:cos,category:doujinshi,category:game,category:serial,"
                          "category:movie,category:star,category:school,category:adventure,category:joke,"
                          "category:daily,category:vintage,category:mood,category:otaku,category:love")
        .split(QLatin1Char(','));
}

const QList<Category>& categories() {
    // The order here is the order of the chooser and of the feed's pages; the first entry is
    // "hot", not a category: tag.
    static const QList<Category> list = {
        {"hot", "classification_hot"},
        {"category:original", "classification_original"},
        {"category:serial", "classification_Serial"},
        {"category:star", "classification_idol"},
        {"category:doujinshi", "classification_fan"},
        {"category:movie", "classification_movie"},
        {"category:joke", "classification_funny"},
        {"category:adventure", "classification_adventure"},
        {"category:school", "classification_school"},
        {"category:mood", "classification_mood"},
        {"category:vintage", "classification_antique"},
        {"category:love", "classification_love"},
        {"category:daily", "classification_daily"},
        {"category:otaku", "classification_House"},
        {"category:game", "classification_game"},
        {"category:cos", "classification_cos"},
    };
    return list;
}

RankSort rankSort(const QString& sort) {
    // Types 1 to 3 go to the followed ranking. An unknown key reuses the comments entry's page
    // name and event, but has no subtitle and type -1, so scoreLine gives empty text for it.
    if (sort == QLatin1String("rating"))
        return {sort, KX_TEXT("Get {VALUE} points"), "作者排行", "UM_AURANK_TO_SOMEONE", 1};
    if (sort == QLatin1String("likes"))
        return {sort, KX_TEXT("Total {VALUE} likes"), "点赞排行", "UM_LIKERANK_TO_SOMEONE", 2};
    if (sort == QLatin1String("comments"))
        return {sort, KX_TEXT("Total {VALUE} comments"), "吐槽排行", "UM_COMRANK_TO_SOMEONE", 3};
    return {sort, {}, "吐槽排行", "UM_COMRANK_TO_SOMEONE", -1};
}

qint64 scoreOf(const JSUserInfo& user, const QString& sort) {
    if (sort == QLatin1String("likes"))
        return user.likes.value_or(0);
    if (sort == QLatin1String("comments"))
        return user.comments.value_or(0);
    // Any key other than likes and comments, including an unknown one, reads the rating.
    return user.rating.value_or(0);
}

qint64 comicPoints(const JSComic& comic) {
    return NumberCast::saturated<qint64>(comic.rating.value_or(0));
}

qint64 placeOf(const JSUserInfo& user, const QString& sort) {
    if (sort == QLatin1String("rating"))
        return user.rank_rating.value_or(0);
    if (sort == QLatin1String("likes"))
        return user.rank_likes.value_or(0);
    if (sort == QLatin1String("comments"))
        return user.rank_comments.value_or(0);
    return 0;
}

QString scoreLine(const JSUserInfo& user, const QString& sort) {
    const RankSort table = rankSort(sort);
    return table.subtitleKey.isEmpty()
               ? QString()
               : withValue(table.subtitleKey.toUtf8().constData(), QString::number(scoreOf(user, sort)));
}

QString displayName(const QString& nickname) {
    return nickname.isEmpty() ? KXLocalizedString("Anonymous") : nickname;
}

QString withValue(const char* key, const QString& value) {
    // QString::replace swaps every "{VALUE}" in the localised text, not only the first.
    return KXLocalizedString(key).replace(QStringLiteral("{VALUE}"), value);
}

QString rankingSharePicture(int rankingType, int shareType) {
    // Ranking types outside 0 to 3 are clamped, so type -1 takes picture 01 and type 7 takes 04;
    // 's' or 'l' picks the small or the large file.
    const bool thumbnail = shareType == ShareType::WechatSession || shareType == ShareType::WechatTimeline;
    return QStringLiteral("shareRanking_%1_0%2")
        .arg(thumbnail ? QLatin1Char('s') : QLatin1Char('l'))
        .arg(std::clamp(rankingType, 0, 3) + 1);
}

QString comicRankString(qint64 place) {
    // Place 0 means the user has no comic in the ranking, and gets an invitation instead of a
    // rank.
    if (place == 0)
        return KXLocalizedString("You don't have any comic, just start!");
    return KXLocalizedString("Your comic are RANKED {RANK}!")
        .replace(QStringLiteral("{RANK}"), QString::number(place));
}

QString userRankString(qint64 place) {
    return KXLocalizedString("You are RANKED {RANK}!")
        .replace(QStringLiteral("{RANK}"), QString::number(place));
}

} // namespace KXDiscoveryLogic
