// The series screens' arithmetic and texts, without a window.
#include "core/Localization.h"
#include "series/KXMyGroupLayout.h"
#include "series/KXNewComicFormLayout.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesRules.h"
#include "store/JSComicGroup.h"

#include <QBuffer>
#include <QImageReader>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace KXSeriesRules;

// Up to 10000 the count is printed as is; above it the count is divided by 10000 with four
// decimals, so 123456 gives 12.3456 plus the ten-thousands word.
TEST(SeriesRulesTest, ViewsUpToTenThousandAreThePlainNumberAboveItTenThousandsWithFourDigits) {
    const QString views = KXLocalizedString("Views");
    const QString tenThousands = KXLocalizedString("tenThousands");
    const struct {
        qint64 views;
        QString expected;
    } cases[] = {
        {0, "0" + views},
        {9999, "9999" + views},
        {10000, "10000" + views},
        {10500, "1.0500" + tenThousands + views},
        {123456, "12.3456" + tenThousands + views},
        {10001, "1.0001" + tenThousands + views},
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewsText(c.views), c.expected) << c.views;
}

// 23:30 UTC on 31 January is 07:30 on 1 February at +8 and 18:30 on 31 January at -5; all three
// print 01月31 and 23:30, so the zone is dropped before formatting.
TEST(SeriesRulesTest, TrackDatesAreUtcWhateverTheZoneTheyArriveIn) {
    const QDateTime utc(QDate(2016, 1, 31), QTime(23, 30), QTimeZone::utc());
    // The same instant written in three zones.
    for (const QDateTime& instant :
         {utc, utc.toTimeZone(QTimeZone(8 * 3600)), utc.toTimeZone(QTimeZone(-5 * 3600))}) {
        EXPECT_EQ(trackDay(instant), QStringLiteral("01月31")) << instant.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(trackHour(instant), QStringLiteral("23:30"));
    }
    // An invalid date gives an empty day.
    EXPECT_EQ(trackDay(QDateTime()), QString());
}

// Kinds 1 to 3 have their own icons; zero, negative and larger kinds all fall back to the default.
TEST(SeriesRulesTest, TrackIconsByKindWithADefaultForUnknownKinds) {
    EXPECT_EQ(trackIconName(1), "home_icon");
    EXPECT_EQ(trackIconName(2), "views_icon");
    EXPECT_EQ(trackIconName(3), "like_icon");
    for (qint64 unknown : {0, 4, 99, -1})
        EXPECT_EQ(trackIconName(unknown), kDefaultTrackIcon) << unknown;
}

// Month and day are taken only from the full date-and-time text; a bare date or an empty string
// gives an empty label.
TEST(SeriesRulesTest, ComicDateIsMonthAndDayOfTheServerText) {
    EXPECT_EQ(comicDateLabel("2016-03-05 10:20:30"), "03-05");
    EXPECT_EQ(comicDateLabel("2016-03-05"), "");
    EXPECT_EQ(comicDateLabel(""), "");
}

// 8:5 crops give type 1 and 4:5 gives type 2; square, 4:3 and empty sizes give -1.
TEST(SeriesRulesTest, OnlyAnEightToFiveCropIsAcceptedAndUploadedAt640By400) {
    const struct {
        QSize size;
        int type;
    } cases[] = {{{1600, 1000}, 1}, {{640, 400}, 1},   {{1000, 1000}, -1},
                 {{800, 1000}, 2},  {{1200, 900}, -1}, {{0, 0}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(findLayoutType(QSizeF(c.size)), c.type) << c.size.width() << "x" << c.size.height();

    QImage crop(1600, 1000, QImage::Format_RGB32);
    crop.fill(Qt::darkCyan);
    // The 1600 by 1000 crop comes back as a JPEG scaled to 640 by 400.
    const QByteArray jpeg = KXSeriesCoverPicker::coverJpeg(crop);
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "JPG");
    EXPECT_EQ(reader.size(), QSize(640, 400));

    // Each call gives a new name: groupTitleImage_, 32 hex digits and .jpg.
    const QString first = KXSeriesCoverPicker::coverFileName();
    const QString second = KXSeriesCoverPicker::coverFileName();
    EXPECT_NE(first, second);
    EXPECT_TRUE(QRegularExpression("^groupTitleImage_[0-9a-f]{32}\\.jpg$").match(first).hasMatch())
        << first.toStdString();
}

TEST(SeriesRulesTest, GridSectionsFollowTheDaysAndDropUnusableDays) {
    const auto series = [](qint64 id, const QString& placed) {
        auto group = std::make_shared<JSComicGroup>();
        group->group_id = id;
        group->pos_created = placed;
        return group;
    };
    // Sections follow the days in page order: the 11th, then the 10th; "2026-1-10" has only nine
    // characters and is dropped.
    const Groups page{series(1, "2026-12-11 09:00:00"), series(2, "2026-12-11 09:00:00"),
                      series(3, "2026-1-10"), series(4, "2026-12-10 09:00:00"),
                      series(5, "2026-12-10 09:00:00")};
    const QList<Groups> sections = groupByDay(page);
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections.at(0).size(), 2);
    ASSERT_EQ(sections.at(1).size(), 2); // the 9-character day is left out and does not split the day
    EXPECT_EQ(sections.at(1).at(0)->group_id.value_or(0), 4);
    // A page whose days are all unusable, here a short day and an empty one, gives no sections at
    // all.
    EXPECT_EQ(groupByDay({series(6, "2026-1-10"), series(7, {})}).size(), 0);
}

TEST(SeriesRulesTest, BarFadeCoverParallaxAndTitleSlide) {
    // cover height 234 (a 375-point screen): the bar fades from y 150 over 72 points.
    const struct {
        double y;
        double cover;
        std::optional<double> barAlpha;
        bool hairline;
        std::optional<double> titleAlpha;
    } fades[] = {
        {-1, 234, std::nullopt, false, std::nullopt}, // pulled down: nothing changes
        {100, 0, std::nullopt, false, 1.0},           // not laid out yet: the bar stays as it is
        {0, 234, -150.0 / 72, false, 0.0},            // clear
        {150, 234, 0.0, false, 0.0},
        {186, 234, 0.5, false, 0.0},
        {222, 234, 0.99, true, 0.26},
        {300, 234, 0.99, true, 1.0},
        {10, 162, 0.99, true, 0.0}, // no room to fade: full at once
        {0, 100, 0.99, true, 0.0},
    };
    // With a 234 cover the bar alpha is (y - 150) / 72: y 186 gives 36 / 72 = 0.5. It shows as
    // 0.99 with the hairline once the fade is complete.
    for (const auto& f : fades) {
        const auto fade = navigationBarFade(f.y, f.cover);
        ASSERT_EQ(fade.has_value(), f.barAlpha.has_value()) << f.y << " " << f.cover;
        if (fade) {
            EXPECT_NEAR(fade->barAlpha, *f.barAlpha, 1e-9) << f.y << " " << f.cover;
            EXPECT_EQ(fade->hairline, f.hairline) << f.y << " " << f.cover;
            // Button alpha is half of one minus y over the cover height: y 150 with cover 234
            // gives (1 - 150/234) * 0.5.
            EXPECT_NEAR(fade->buttonAlpha, (1 - f.y / f.cover) * 0.5, 1e-9);
        }
        const auto title = barTitleAlpha(f.y, f.cover);
        ASSERT_EQ(title.has_value(), f.titleAlpha.has_value()) << f.y;
        if (title)
            EXPECT_NEAR(*title, *f.titleAlpha, 1e-9) << f.y << " " << f.cover;
    }

    // A scroll of 100 lowers the cover's top by 25; a pull of 40 widens its sides by 30 and leaves
    // the top at 0.
    const struct {
        double y;
        double top;
        double grow;
    } covers[] = {{0, 0, 0}, {100, 25, 0}, {-40, 0, 30}};
    for (const auto& c : covers) {
        EXPECT_DOUBLE_EQ(coverPlacement(c.y).top, c.top) << c.y;
        EXPECT_DOUBLE_EQ(coverPlacement(c.y).sideGrow, c.grow) << c.y;
    }

    // Title of 100 points on a 375-point row under a 234-point cover (a = 206).
    const struct {
        // The ratio is y / 206, floored at 0; leading goes from 10 toward 137.5, and the counts'
        // alpha is 1 minus the ratio.
        double y;
        double cover;
        double ratio;
        double leading;
        std::optional<double> counts;
    } slides[] = {
        {0, 234, 0, 10, 1.0},
        {-20, 234, 0, 10, 1.0},
        {103, 234, 0.5, 0.5 * (187.5 - 60) + 10, 0.5},
        {206, 234, 1, 137.5, 0.0}, // centred: (375 − 100) / 2
        {412, 234, 2, 2 * 127.5 + 10, std::nullopt},
        {50, 28, 0, 10, 1.0}, // no room to slide
    };
    // At y 103 the ratio is 0.5, so leading is 0.5 * 127.5 + 10 = 73.75. At ratio 2 the counts'
    // alpha is absent, and a cover of 28 leaves no room to slide.
    for (const auto& s : slides) {
        const TitleSlide slide = titleSlide(s.y, s.cover, 375, 100);
        EXPECT_DOUBLE_EQ(slide.ratio, s.ratio) << s.y;
        EXPECT_DOUBLE_EQ(slide.leading, s.leading) << s.y;
        ASSERT_EQ(slide.countsAlpha.has_value(), s.counts.has_value()) << s.y;
        if (s.counts)
            EXPECT_DOUBLE_EQ(*slide.countsAlpha, *s.counts) << s.y;
    }
}

TEST(SeriesRulesTest, ContributeButtonAndActionByStatus) {
    // 23:00 at -3 is 02:00 on 21 May in UTC, so the show title reads 05-21.
    const QDateTime may20(QDate(2026, 5, 20), QTime(23, 0), QTimeZone(-3 * 3600)); // 21 May in UTC
    const QString show = showTitle(may20);
    EXPECT_EQ(show, KXLocalizedString("%@ Show").replace("%@", "05-21"));
    // Statuses 0, 1 and -3 offer Contribute and send. 2 and 3 take the pale colour and do nothing.
    // 4 shows the date when dated and otherwise reads Recommending. 7 reads Contribute but does
    // nothing.
    const struct {
        qint64 status;
        bool dated;
        QString title;
        QString normal;
        Contribute action;
    } cases[] = {
        {0, false, KXLocalizedString("Contribute"), "fc6970", Contribute::Send},
        {1, false, KXLocalizedString("Contribute"), "fc6970", Contribute::Send},
        {-3, false, KXLocalizedString("Contribute"), "fc6970", Contribute::Send},
        {2, false, KXLocalizedString("Publishing"), "FFAFB3", Contribute::Nothing},
        {3, false, KXLocalizedString("Recommending"), "FFAFB3", Contribute::Nothing},
        {4, true, show, "fc6970", Contribute::ApprovalAlert},
        {4, false, KXLocalizedString("Recommending"), "fc6970", Contribute::Nothing},
        {7, false, KXLocalizedString("Contribute"), "fc6970", Contribute::Nothing},
    };
    for (const auto& c : cases) {
        // An undated case passes an empty show title.
        const ContributeLook look = contributeLook(c.status, c.dated ? show : QString());
        EXPECT_EQ(look.title, c.title) << c.status;
        EXPECT_EQ(look.normal, c.normal) << c.status;
        EXPECT_EQ(editorContribute(c.status, c.dated), c.action) << c.status << " " << c.dated;
    }
}

TEST(SeriesRulesTest, UserTextIsTrimmedQuotedAndCutWithoutSplittingAPair) {
    // Spaces and tabs are trimmed, and each double quote becomes two single quotes; two quotes
    // give four.
    EXPECT_EQ(cleanUserText("  a\"b\t"), "a''b");
    EXPECT_EQ(cleanUserText(" \t "), "");
    EXPECT_EQ(cleanUserText("\"\""), "''''");

    // limitText counts UTF-16 units: 14 x's plus the face make 16, and keeping 15 would split the
    // pair, so the face goes; 13 x's plus the face fit in 15 and only the y is cut.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    EXPECT_EQ(limitText("abc", 15), "abc");
    EXPECT_EQ(limitText(QString(14, 'x') + face, 15), QString(14, 'x'));
    EXPECT_EQ(limitText(QString(13, 'x') + face + "y", 15), QString(13, 'x') + face);
    // kSummaryLimit cuts a summary to 200 units.
    EXPECT_EQ(limitText(QString(300, 's'), kSummaryLimit).size(), 200);
}

TEST(SeriesRulesTest, SwipeDragsSnapByDistance) {
    // Edit and Delete 70 points each: 140 in all.
    const struct {
        // Each case gives the starting offset, a drag, the expected clamped offset and whether the
        // row ends open.
        double start;
        double deltaX;
        double constant;
        bool open;
    } drags[] = {
        {0, -20, 20, false},                       // less than half the Delete button
        {0, -34, 34, false},   {0, -35, 35, true}, // half of Delete
        {0, -200, 140, true},                      // stops at the buttons' width
        {0, 30, 0, false},                         // a right drag of a closed row
        {140, 20, 120, true},                      // open, dragged back a little
        {140, 35, 105, true},                      // exactly Delete + half of Edit
        {140, 36, 104, false}, {140, 300, 0, false},
    };
    // The offset is start minus deltaX, clamped to 0..140: 140 dragged right by 20 gives 120. A
    // closed row opens from 35, half of Delete. An open row stays open down to 105, Delete plus
    // half of Edit.
    for (const auto& d : drags) {
        const double c = swipeConstant(d.start, d.deltaX, 140);
        EXPECT_DOUBLE_EQ(c, d.constant) << d.start << " " << d.deltaX;
        EXPECT_EQ(swipeEndsOpen(d.start, c, 70, 70), d.open) << d.start << " " << d.deltaX;
    }
}

// A tip for 0 is an exact text, and 30 gets the same text; 50 and 100 print their number followed
// by a space and %.
TEST(SeriesRulesTest, CompletenessTips) {
    EXPECT_EQ(tipText("0"), KXLocalizedString("资料完整度0% ,请开始补充大作的内容吧！"));
    EXPECT_TRUE(tipText("50").contains("50 %")) << tipText("50").toStdString();
    EXPECT_TRUE(tipText("100").contains("100 %"));
    EXPECT_EQ(tipText("30"), tipText("0"));
}

TEST(SeriesRulesTest, RowGeometryStaysInsideItsRowAtAnyWidth) {
    // Width 0 is included so that no layout rectangle may take a negative width.
    for (const int width : {0, 150, 320, 768}) {
        const QSize row(width, KXMyGroupLayout::kComicRowHeight);
        for (const bool selecting : {false, true}) {
            const KXMyGroupLayout::ComicRow comic = KXMyGroupLayout::comicRow(row, selecting, 0);
            EXPECT_GE(comic.title.width(), 0) << width;
            // Select mode makes room at the left; the number column stays at the right.
            EXPECT_EQ(comic.cover.x(), selecting ? 12 + KXMyGroupLayout::kSelectShift : 12);
            // The number column always ends 23 points from the row's right edge.
            EXPECT_EQ(comic.index.right(), width - 23);
        }
        // Delete is right-most with Edit beside it: together the distance a row slides open.
        EXPECT_EQ(KXMyGroupLayout::deleteButton(row).right(), width - 1);
        EXPECT_EQ(KXMyGroupLayout::editButton(row).right() + 1, KXMyGroupLayout::deleteButton(row).x());
        // An offset of 140 moves the slide 140 points to the left.
        EXPECT_EQ(KXMyGroupLayout::comicRow(row, false, 140).slide.x(), -140);
        const KXMyGroupLayout::TitleRow title = KXMyGroupLayout::titleRow(width, QSize(80, 26));
        EXPECT_GE(title.title.width(), 0);
        // The contribute button, 26 points high, ends 12 points above the title row's bottom.
        EXPECT_EQ(title.contribute.y() + 26, KXMyGroupLayout::kTitleRowHeight - 12);
        for (const bool forName : {true, false}) {
            const auto editor = KXNewComicFormLayout::textEditor(QSize(width, 200), forName);
            EXPECT_GE(editor.field.height(), 50);
            // The summary's counter sits inside its field, the name's under it.
            EXPECT_EQ(editor.field.contains(editor.counter), !forName && width >= 90) << width;
        }
    }
    // A form row is 320 * 0.625 = 200 high plus 30, 230 in all; the top row's background alone is
    // those 200.
    EXPECT_DOUBLE_EQ(KXNewComicFormLayout::rowHeight(0, 320), 320 * 0.625 + 30);
    EXPECT_EQ(KXNewComicFormLayout::topRow(320).background.height(), 200);
}
