// The feeds' rules without a window: how the Featured sections are gathered and sized, where "more"
// and the banner lead, the activity tiles' order, the section grid's day sections, the browse
// feed's analytics ids and the cleaning of a comment.
#include "feeds/KXFeedsLogic.h"
#include "support/AnalyticsRecorder.h"

#include <QJsonObject>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the feed rules that run without a window: which Featured sections are gathered into one
// entry and in what order, the row and "more" target chosen for each section kind, the sizes on
// phone widths, where a banner item leads, how comics split into day sections, the browse-type
// analytics ids, and how a comment or a place is cleaned. The helpers in the anonymous namespace
// build categories and comics with only the fields these rules read. A null kind leaves `category`
// unset, which the tests treat apart from any string kind.
std::shared_ptr<JSCategory> section(qint64 id, const char* kind, const char* name = "") {
    auto category = std::make_shared<JSCategory>();
    category->category_id = id;
    if (kind)
        category->category = QString::fromUtf8(kind);
    category->name = QString::fromUtf8(name);
    return category;
}

// A category without an id shows as -1, so a missing id stays visible in the compared list.
QList<qint64> idsOf(const QList<std::shared_ptr<JSCategory>>& list) {
    QList<qint64> ids;
    for (const auto& c : list)
        ids << c->category_id.value_or(-1);
    return ids;
}

// With a document, the comic gets a JSON path and is dated by `pos_comics_created`; without one,
// as for a cloud comic, only `created` holds the date.
std::shared_ptr<JSComic> dated(qint64 id, const QString& date, bool withDocument = true) {
    auto comic = std::make_shared<JSComic>();
    comic->comic_id = id;
    if (withDocument) {
        comic->data_json = QStringLiteral("app/comics/jsons/c%1.json").arg(id);
        comic->pos_comics_created = date;
    } else {
        comic->created = date;
    }
    return comic;
}

} // namespace

// Kinds whose whole-number value is 1 to 3 ("1", "2", "03") go into one gathered entry placed
// last; every other kind, including a null one and "x", stays as its own entry in reply order. So
// ids 2, 4, 6 and 7 come first, and 1, 3, 5 are gathered.
TEST(FeaturedSections, KindsOfOneToThreeAreGatheredLastInServerOrder) {
    const QList<std::shared_ptr<JSCategory>> reply{section(1, "2"), section(2, "0"),  section(3, "1"),
                                                   section(4, "5"), section(5, "03"), section(6, nullptr),
                                                   section(7, "x")};
    const auto entries = KXFeaturedSections::parse(reply);
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0].category->category_id, 2);
    EXPECT_EQ(entries[1].category->category_id, 4);
    EXPECT_EQ(entries[2].category->category_id, 6);
    EXPECT_EQ(entries[3].category->category_id, 7);
    ASSERT_TRUE(entries[4].isGathered());
    // "03" has the whole-number value 3: a hot-author tile like "3".
    EXPECT_EQ(idsOf(entries[4].gathered), (QList<qint64>{1, 3, 5}));
    // Tiles are ordered kind 1, then 2, then 3: section 3 (kind "1"), section 1 (kind "2"),
    // section 5 (kind "03").
    EXPECT_EQ(idsOf(KXFeaturedSections::activityTiles(entries[4].gathered)), (QList<qint64>{3, 1, 5}));

    // Only gathered kinds: a single section; none of them: no gathered section at all.
    EXPECT_EQ(KXFeaturedSections::parse({section(1, "3"), section(2, "1")}).size(), 1);
    for (const auto& entry : KXFeaturedSections::parse({section(1, "4"), section(2, "7")}))
        EXPECT_FALSE(entry.isGathered());
}

// Kind 1 sections lead in reply order (2, then 5), then kind 2 (1), then kind 3 (3); kind 9 has no
// tile.
TEST(FeaturedSections, TilesComeHotComicsActivitiesHotAuthorsAndOthersAreLeftOut) {
    const auto tiles = KXFeaturedSections::activityTiles(
        {section(1, "2"), section(2, "1"), section(3, "3"), section(4, "9"), section(5, "1")});
    EXPECT_EQ(idsOf(tiles), (QList<qint64>{2, 5, 1, 3}));
}

TEST(FeaturedSections, RowsAndMoreFollowTheKind) {
    struct Case {
        const char* kind;
        const char* name;
        KXFeaturedSections::Row row;
        KXFeaturedSections::More more;
        const char* event;
    };
    using R = KXFeaturedSections::Row;
    using M = KXFeaturedSections::More;
    // A null kind is handled like "0". Kinds "4" and "8" share the hot "more" event but get
    // different rows, and kind "5" shares the recommended event while opening the cloud list.
    const Case cases[] = {
        {"0", "推荐", R::ComicGrid, M::Subfield, "UM_RECOM_MORE"},
        {nullptr, "推荐", R::ComicGrid, M::Subfield, "UM_RECOM_MORE"},
        {"5", "云漫画", R::LikeGrid, M::CloudSubfield, "UM_RECOM_MORE"},
        {"7", "话题", R::Topics, M::DrawTopics, "UM_H_TOPIC_MORE"},
        {"4", "人气 series", R::OneSeries, M::SeriesList, "UM_H_HOT_MORE"},
        {"6", "达人连载", R::SeriesGrid, M::SeriesList, "UM_H_DR_MORE"},
        {"8", "人气王", R::ComicGrid, M::SeriesList, "UM_H_HOT_MORE"},
    };
    for (const Case& c : cases) {
        const KXFeaturedSections::Entry entry{section(1, c.kind, c.name), {}};
        EXPECT_EQ(KXFeaturedSections::rowFor(entry), c.row) << c.name;
        EXPECT_EQ(KXFeaturedSections::moreFor(entry), c.more) << c.name;
        EXPECT_EQ(KXFeaturedSections::moreEvent(entry), QString::fromUtf8(c.event)) << c.name;
    }
    // A gathered entry has no category of its own, so it gets no "more" target and an empty event
    // id.
    const KXFeaturedSections::Entry gathered{nullptr, {section(1, "1")}};
    EXPECT_EQ(KXFeaturedSections::moreFor(gathered), M::Nothing);
    EXPECT_TRUE(KXFeaturedSections::moreEvent(gathered).isEmpty());
}

// On 375 points, three items of 97 fill one row, giving 99. Four items take a second row, giving
// 216, and no items give 0.
TEST(FeaturedSizes, RowsOnPhoneWidths) {
    // A comic grid of 4 on 375 points: rows of 3 items of 114 × 97, 2 rows.
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::recomComicItemSize(375).width(), 114);
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::recomComicItemSize(375).height(), 97);
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::recomComicHeight(4, 375), 216);
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::recomComicHeight(3, 375), 99);
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::recomComicHeight(0, 375), 0);
    // The series grid keeps two rows for one series, and nothing for none.
    const double serial = KXFeaturedSizes::serialItemSize(375).height();
    // A single series still reserves two item rows plus 20 of spacing.
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::serialHeight(1, 375), 2 * serial + 20);
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::serialHeight(0, 375), 0);
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::activityItemSize(375).width(), 170);
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::activityHeight(375), 205);
    EXPECT_NEAR(KXFeaturedSizes::adViewSize(375).height(), 197, 1e-9);
    // The status row gets whatever the 600 height leaves after the 197 ad view and another 32.
    EXPECT_NEAR(KXFeaturedSizes::statusRowHeight(600, 375), 600 - 197 - 32, 1e-9);
    // The section grid's items on a 320-point screen.
    EXPECT_DOUBLE_EQ(KXFeaturedSizes::containerItemSize(320).width(), 98);
    EXPECT_NEAR(KXFeaturedSizes::containerItemSize(320).height(), 84.636, 1e-3);
}

// A comic with a document opens the reader, and one without opens the cloud reader. JSON items
// route by "type": 3 to a topic, 4 and 5 to packages, all with "type_id", and 1 to news, which
// takes "id" instead. Type 2 leads nowhere, with id 0. Ids and types may be numbers or strings.
TEST(BannerRoute, EachKindOfItemLeadsToItsScreen) {
    auto comic = std::make_shared<JSComic>();
    comic->comic_id = 21;
    comic->data_json = QStringLiteral("app/comics/jsons/c21.json");
    comic->feature_image = QStringLiteral("f.jpg");
    auto cloud = std::make_shared<JSComic>();
    cloud->comic_id = 22;
    using K = KXBannerRoute::Kind;
    struct Case {
        KXFeaturedEntry entry;
        K kind;
        qint64 id;
    };
    // Categories route by kind: "2" to activities, "1" to hot comics, "3" to hot authors, a null
    // kind to a subfield, and "6" nowhere.
    const Case cases[] = {
        {comic, K::Reader, 21},
        {cloud, K::CloudReader, 22},
        {QJsonObject{{"type", 3}, {"type_id", 12}}, K::Topic, 12},
        {QJsonObject{{"type", "3"}, {"type_id", "12"}}, K::Topic, 12},
        {QJsonObject{{"type", 2}, {"type_id", 12}}, K::Nothing, 0},
        {QJsonObject{{"type", 4}, {"type_id", 7}}, K::Package, 7},
        {QJsonObject{{"type", 5}, {"type_id", 8}}, K::DIYPackage, 8},
        {QJsonObject{{"type", 1}, {"id", 40}}, K::News, 40},
        {section(9, "2", "Acts"), K::Activity, 9},
        {section(9, "1"), K::HotComics, 9},
        {section(9, "3"), K::HotAuthors, 9},
        {section(9, nullptr), K::Subfield, 9},
        {section(9, "6"), K::Nothing, 0},
        // Hostile numbers: the lenient integer value, saturated.
        {QJsonObject{{"type", 3}, {"type_id", 1e300}}, K::Topic, std::numeric_limits<qint64>::max()},
        {QJsonObject{{"type", 4}, {"type_id", -5e9}}, K::Package, -5000000000LL},
        {QJsonObject{{"type", 1e300}, {"id", 40}}, K::News, 40},
        {QJsonObject{{"type", " 5"}, {"type_id", "8abc"}}, K::DIYPackage, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const KXBannerRoute::Target target = KXBannerRoute::routeFor(c.entry);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.id, c.id);
    }
    // The feature image path is appended to the given base.
    EXPECT_EQ(KXBannerRoute::imageFor(comic, QStringLiteral("http://files/")),
              QStringLiteral("http://files/f.jpg"));
    // Without a feature image the banner shows its placeholder for the item, not the bare base.
    EXPECT_TRUE(KXBannerRoute::imageFor(cloud, QStringLiteral("http://files/")).isEmpty());
    EXPECT_TRUE(KXBannerRoute::imageFor(QJsonObject{{"type", 3}}, QStringLiteral("http://files/")).isEmpty());
}

// A section starts each time the date's day part changes from the previous kept comic. Item 4's
// date is too short to have a day part, so it is dropped, and item 5 joins item 3's section even
// though item 4 came between them. That gives two sections of two.
TEST(DaySections, AChangeOfDateStartsASectionAndShortDatesAreLeftOut) {
    const auto sections = KXDaySections::group(
        {dated(1, "2016-05-02 10:00:00"), dated(2, "2016-05-02 09:00:00"), dated(3, "2016-05-01 20:00:00"),
         dated(4, "2016"), dated(5, "2016-05-01 08:00:00")});
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].size(), 2);
    EXPECT_EQ(sections[1].size(), 2);
    EXPECT_EQ(sections[1][1]->comicId(), 5);
    EXPECT_EQ(KXDaySections::heading(sections[0]), QStringLiteral("2016-05-02"));
    // A cloud comic (no document) is dated by "created".
    const auto cloud = KXDaySections::group({dated(6, "2016-04-30 08:00:00", false)});
    ASSERT_EQ(cloud.size(), 1);
    EXPECT_EQ(KXDaySections::heading(cloud[0]), QStringLiteral("2016-04-30"));
    // An empty date leaves nothing to group, so there are no sections.
    EXPECT_TRUE(KXDaySections::group({dated(7, "")}).isEmpty());
}

// Browse type 1 has its own ids for every action. Type 2 differs from the default only for like
// and to-comic. Any other type, such as 0 or 9, falls back to the default ids. The to-someone id
// is the same for every type.
TEST(BrowseAnalytics, OneTableByBrowseTypeAndAction) {
    struct Case {
        quint64 type;
        const char* follow;
        const char* like;
        const char* comic;
    };
    const Case cases[] = {
        {0, "S_FOLLOW_USER", "S_LIKE", "UM_LATEST_TO_COMIC"},
        {1, "SD_FOLLOW_USER", "SD_LIKE", "SD_TAPINTO_H5"},
        {2, "S_FOLLOW_USER", "UM_CATESUB_LIKE", "UM_CATESUB_TO_COMIC"},
        {9, "S_FOLLOW_USER", "S_LIKE", "UM_LATEST_TO_COMIC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KXBrowseAnalyticsEvent::followUserEventId(c.type), QString::fromLatin1(c.follow));
        EXPECT_EQ(KXBrowseAnalyticsEvent::likeEventId(c.type), QString::fromLatin1(c.like));
        EXPECT_EQ(KXBrowseAnalyticsEvent::toComicEventId(c.type), QString::fromLatin1(c.comic));
        EXPECT_EQ(KXBrowseAnalyticsEvent::toSomeoneEventId(c.type), QStringLiteral("UM_MAINNEW_TO_SOMEONE"));
    }
    struct Share {
        quint64 type;
        int platform;
        const char* id;
    };
    // Platforms 6 and 24 both map to the QQ id. Platforms 10 and 11 have no id and return an empty
    // string.
    const Share shares[] = {
        {1, 6, "SD_SHARE_QQ"},      {1, 24, "SD_SHARE_QQ"},    {0, 24, "S_SHARE_QQ"}, {2, 1, "S_SHARE_SINA"},
        {1, 22, "SD_SHARE_WECHAT"}, {0, 23, "S_SHARE_FRIEND"}, {1, 10, ""},           {0, 11, ""}};
    for (const Share& s : shares)
        EXPECT_EQ(KXBrowseAnalyticsEvent::shareEventId(s.type, s.platform), QString::fromLatin1(s.id))
            << s.type << " " << s.platform;

    // The recorder is built before both calls. The share for platform 10 has an empty id and
    // records nothing, so only the type 1 like is seen.
    AnalyticsRecorder analytics;
    KXBrowseAnalyticsEvent::shareEventWith(0, 10);
    KXBrowseAnalyticsEvent::likeEventWith(1);
    EXPECT_EQ(analytics.names(), (QStringList{"SD_LIKE"}));
}

// Whitespace is trimmed from both ends, newlines included, and each double quote becomes two
// single quotes. A newline inside the text is kept.
TEST(CommentText, TrimmedAndDoubleQuotesDoubledAsSingleQuotes) {
    EXPECT_EQ(KXCommentText::clean(QStringLiteral(" he said \"hi\"\n")), QStringLiteral("he said ''hi''"));
    EXPECT_TRUE(KXCommentText::clean(QStringLiteral(" \n\t \n")).isEmpty());
    EXPECT_EQ(KXCommentText::clean(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
}

// Only a trailing city mark is removed. One at the start, text without it, and a null string all
// pass through unchanged.
TEST(FeedText, APlaceLosesOnlyAFinalCityMark) {
    const struct {
        QString location;
        QString shown;
    } cases[] = {
        {QStringLiteral("杭州市"), QStringLiteral("杭州")},
        {QStringLiteral("市中心"), QStringLiteral("市中心")},
        {QStringLiteral("Hangzhou"), QStringLiteral("Hangzhou")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXFeedText::place(c.location), c.shown) << c.location.toStdString();
}
