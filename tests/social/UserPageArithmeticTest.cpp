// The arithmetic of the user page's rows without a window: where the tags go and how tall their row
// is, the chart's geometry, when the ability row redraws, the star sign of a birthday, and the page's
// header frames and title bar.
#include "core/AnimationClock.h"
#include "foundation/ConstellationManager.h"
#include "social/KXShowLabelLayout.h"
#include "social/KXUserPageCells.h"
#include "social/KXUserPageLayout.h"
#include "store/JSUserProperty.h"
#include "ui/LayoutAudit.h"
#include "ui/Screen.h"
#include "uikit/KXAbilityGraph.h"

#include <QColor>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Fixed text metrics: ten points a UTF-16 unit.
double tenPerUnit(const QString& text) {
    return 10.0 * text.size();
}

QList<QRectF> framesOf(const KXShowLabelLayout& layout) {
    QList<QRectF> out;
    for (const auto& box : layout.boxes)
        out << box.frame;
    return out;
}

TEST(ShowLabelLayout, PlacesTheFirstThreeTagsAndChoosesTheRowHeight) {
    struct Case {
        const char* name;
        QStringList tags;
        double width;
        QList<QRectF> frames; // empty: not checked
        double height;
    };
    const QList<Case> cases = {
        {"three short tags stay on line one and move to y 12",
         {"abc", "de", "f"},
         320,
         {QRectF(90, 12, 60, 20), QRectF(160, 12, 60, 20), QRectF(230, 12, 60, 20)},
         44},
        // The two empty slots flow like 60-point tags: the last one spills onto line 2.
        {"one 120-point tag",
         {"abcdefghijkl"},
         320,
         {QRectF(90, 5, 120, 20), QRectF(220, 5, 60, 20), QRectF(90, 30, 60, 20)},
         55},
        {"a tag wider than line one's room starts line 2 at x 90",
         {QString(23, QLatin1Char('x')), "a", "b"},
         320,
         {QRectF(90, 30, 230, 20), QRectF(330, 30, 60, 20), QRectF(400, 30, 60, 20)},
         55},
        // A running total of exactly S - 100 counts as line 3; the empty slots after it flow back to
        // line 2, and the row still holds the tag on line 3.
        {"a tag of exactly the first line's room",
         {QString(22, QLatin1Char('x'))},
         320,
         {QRectF(90, 55, 220, 20), QRectF(90, 30, 60, 20), QRectF(160, 30, 60, 20)},
         80},
        {"only the first three of four are shown",
         {"a", "b", "c", "d"},
         320,
         {QRectF(90, 12, 60, 20), QRectF(160, 12, 60, 20), QRectF(230, 12, 60, 20)},
         44},
        {"a wider screen keeps more on line one", {"abcdefghijkl", "mn"}, 414, {}, 44},
        {"no tags", {}, 320, {}, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KXShowLabelLayout layout = KXShowLabelLayout::layout(c.tags, c.width, &tenPerUnit);
        EXPECT_EQ(layout.height, c.height);
        if (!c.frames.isEmpty())
            EXPECT_EQ(framesOf(layout), c.frames);
    }
    EXPECT_TRUE(KXShowLabelLayout::layout({}, 320, &tenPerUnit).empty);
    EXPECT_EQ(KXShowLabelLayout::layout({"a", "b", "c", "d"}, 320, &tenPerUnit).boxes.at(2).text, "c");
}

TEST(ShowLabelLayout, CountsCharactersAsAReaderDoes) {
    // Three emoji are six UTF-16 units but three characters: a short tag of 60 points.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(KXShowLabelLayout::characterCount(emoji), 3);
    EXPECT_EQ(KXShowLabelLayout::layout({emoji}, 320, &tenPerUnit).boxes.at(0).frame.width(), 60);
    EXPECT_EQ(KXShowLabelLayout::layout({"abcd"}, 320, &tenPerUnit).boxes.at(0).frame.width(), 40);
}

class TagsCell : public ::testing::Test {
  protected:
    void SetUp() override { Screen::setSize(QSize(320, 568)); }
    void TearDown() override { Screen::setSize(Screen::kPhoneSize); }
};

TEST_F(TagsCell, ShowsTheTagsInItsBoxesAndReportsTheHeight) {
    KXShowLabelCell cell;
    cell.resize(320, 44);
    EXPECT_EQ(cell.createLabelsWith({"abc", "de", "f"}), 44);
    EXPECT_EQ(cell.tag1()->geometry(), QRect(90, 12, 60, 20));
    EXPECT_EQ(cell.tag2()->geometry(), QRect(160, 12, 60, 20));
    EXPECT_EQ(cell.tag3()->geometry(), QRect(230, 12, 60, 20));
    EXPECT_EQ(cell.tagWithViewTag(101), cell.tag2());
    EXPECT_EQ(cell.tag3()->text(), "f");
    for (KXTagLabel* tag : {cell.tag1(), cell.tag2(), cell.tag3()})
        EXPECT_TRUE(KXShowLabelCell::palette().contains(tag->background().name()))
            << tag->text().toStdString();

    // One tag: the empty boxes are clear; nothing at all: every box empty and clear.
    cell.createLabelsWith({"abc"});
    EXPECT_EQ(cell.tag2()->text(), QString());
    EXPECT_EQ(cell.tag2()->background(), QColor(Qt::transparent));
    EXPECT_EQ(cell.createLabelsWith({}), 44);
    EXPECT_EQ(cell.tag1()->text(), QString());
    EXPECT_EQ(cell.tag1()->background(), QColor(Qt::transparent));
}

TEST(AbilityGraphGeometry, PlacesScoresOnTheWayToTheFrameHexagon) {
    const QPointF c(75, 75);
    EXPECT_DOUBLE_EQ(KXAbilityGraphGeometry::frameRadius(140), 63);
    EXPECT_DOUBLE_EQ(KXAbilityGraphGeometry::frameRadius(250), 112.5);
    const QPointF half = KXAbilityGraphGeometry::scorePoint(0, 5, 140, c);
    EXPECT_DOUBLE_EQ(std::hypot(half.x() - c.x(), half.y() - c.y()), 31.5);
    EXPECT_EQ(KXAbilityGraphGeometry::scorePoint(0, 5, 250, c), QPointF(75 - 56.25, 75));
    EXPECT_EQ(KXAbilityGraphGeometry::scorePoint(3, 0, 140, c), c);
    EXPECT_EQ(KXAbilityGraphGeometry::corner(7, 63, c), c);
    // Every score 10: the score hexagon is the frame hexagon.
    const QPolygonF full = KXAbilityGraphGeometry::scoreHexagon(QList<double>(6, 10.0), 250, c);
    for (int i = 0; i < 6; ++i) {
        const QPointF expected = KXAbilityGraphGeometry::corner(i, 112.5, c);
        EXPECT_NEAR(full.at(i).x(), expected.x(), 1e-9);
        EXPECT_NEAR(full.at(i).y(), expected.y(), 1e-9);
        EXPECT_NEAR(std::hypot(full.at(i).x() - c.x(), full.at(i).y() - c.y()), 112.5, 1e-9);
    }
}

std::shared_ptr<JSUserProperty> score(const QString& name, qint64 value) {
    auto property = std::make_shared<JSUserProperty>();
    property->p_name = name;
    property->p_score = value;
    return property;
}

QList<std::shared_ptr<JSUserProperty>> scores(const QList<qint64>& values) {
    QList<std::shared_ptr<JSUserProperty>> out;
    for (qsizetype i = 0; i < values.size(); ++i)
        out << score(QStringLiteral("n%1").arg(i), values.at(i));
    return out;
}

class AbilityRow : public ::testing::Test {
  protected:
    void SetUp() override { AnimationClock::setManual(true); }
    void TearDown() override {
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
    }
};

TEST_F(AbilityRow, DrawsOnceAndRedrawsOnlyForChangedScores) {
    KXUserAbilityCell cell;
    KXAbilityGraph* graph = cell.abilityGraphView();
    cell.setProperties(scores({1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(graph->isDrawn());
    EXPECT_TRUE(graph->showed());
    EXPECT_TRUE(graph->isAnimating());
    EXPECT_EQ(graph->abilityHexagonBuilds(), 1);
    EXPECT_EQ(cell.abilityNames(), (QStringList{"n0", "n1", "n2", "n3", "n4", "n5"}));
    // A score of 5 on corner 4 lies half-way to the frame hexagon of radius 63.
    const QPointF c = graph->centerOfCircle();
    const QPointF p = graph->abilityHexagon().at(4);
    EXPECT_DOUBLE_EQ(std::hypot(p.x() - c.x(), p.y() - c.y()), 31.5);

    // While the build-up runs, a changed score waits; after it, it redraws the polygon once.
    cell.setProperties(scores({9, 2, 3, 4, 5, 6}));
    EXPECT_EQ(graph->abilityHexagonBuilds(), 1);
    AnimationClock::advance(KXAbilityGraph::kShowMs);
    EXPECT_FALSE(graph->isAnimating());
    cell.setProperties(scores({8, 2, 3, 4, 5, 6}));
    EXPECT_EQ(graph->abilityHexagonBuilds(), 2);

    struct Case {
        const char* name;
        QList<std::shared_ptr<JSUserProperty>> next;
        int builds; // added builds
    };
    const QList<Case> cases = {
        {"the same scores", scores({8, 2, 3, 4, 5, 6}), 0},
        {"an empty list counts as the same", {}, 0},
        {"a six-entry list after the empty one counts as changed", scores({8, 2, 3, 4, 5, 6}), 1},
        {"one score changed", scores({8, 2, 3, 4, 5, 7}), 1},
        {"five entries: the chart keeps its last six values", scores({1, 1, 1, 1, 1}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = graph->abilityHexagonBuilds();
        cell.setProperties(c.next);
        EXPECT_EQ(graph->abilityHexagonBuilds(), before + c.builds);
        AnimationClock::finishAll();
    }
    EXPECT_EQ(cell.abilityValues(), (QList<double>{8, 2, 3, 4, 5, 7}));
}

TEST_F(AbilityRow, WithoutSixScoresTheChartUsesItsOwnNames) {
    KXUserAbilityCell cell;
    cell.setProperties(scores({1, 2, 3}));
    EXPECT_EQ(cell.abilityGraphView()->abilities(), KXAbilityGraph::defaultAbilities());
    EXPECT_EQ(cell.abilityGraphView()->abilityValues(), QList<double>(6, 0.0));
    EXPECT_EQ(KXUserAbilityCell::cellHeight(), 170);
}

// The corner labels are squares centred on the chart's corners: the chart's view gives them their
// whole room (a 150-point view cut the side labels by 3.5 points), and the row gives the view its own.
TEST_F(AbilityRow, TheChartsViewHoldsEveryCornerLabelWhole) {
    for (int width : {320, 375, 414}) {
        SCOPED_TRACE(width);
        KXUserAbilityCell cell;
        cell.resize(width, KXUserAbilityCell::cellHeight());
        cell.show(); // lays the content out at that size
        cell.setProperties(scores({1, 2, 3, 4, 5, 6}));
        const KXAbilityGraph* graph = cell.abilityGraphView();
        const double length = KXUserAbilityCell::kGraphLength;
        const double side = KXAbilityGraphGeometry::labelSide(length);
        for (int i = 0; i < 6; ++i) {
            const QPointF at = KXAbilityGraphGeometry::corner(i, length / 2, graph->centerOfCircle());
            const QRectF label(at.x() - side / 2, at.y() - side / 2, side, side);
            EXPECT_TRUE(LayoutAudit::fitsInside(label, QRectF(graph->rect()), 0, 0))
                << "label " << i << " at " << label.x() << "," << label.y() << " in " << graph->width() << "x"
                << graph->height();
        }
        EXPECT_TRUE(cell.contentView()->rect().contains(graph->geometry()));
        EXPECT_NEAR(QRectF(graph->geometry()).center().x(), width / 2.0, 0.5); // centred in the row
    }
}

TEST(StarSign, OfABirthday) {
    const struct {
        const char* birthday;
        const char* sign;
    } cases[] = {
        {"2000-3-15", "Pisces"},
        {"3-21", "Aries"},
        {"", "Capricorn"},
        {"1990-12-22", "Capricorn"},
        {"1-19", "Capricorn"},
        {"1-20", "Aquarius"},
        {"2001-02-29", "Pisces"},
        {"11-23", "Sagittarius"},
        {"12-21", "Sagittarius"},
        {"10-24", "Scorpio"},
        {"2-30", ""},
        {"13-1", ""},
        {"abc", ""},
        {"2000-3", ""},
        {"1-2-3-4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birthday);
        EXPECT_EQ(ConstellationManager::shareManager().judgeConstellationBy(QString::fromLatin1(c.birthday)),
                  QString::fromLatin1(c.sign));
    }
    EXPECT_EQ(ConstellationManager::shareManager().constellationImageBy("7-23"), "H_leo");
}

TEST(UserPageLayout, PutsThePagerUnderTheHeaderWithItsTwoPagesSideBySide) {
    const auto frames = KXUserPageLayout::headerFrames(QSize(375, 667));
    EXPECT_EQ(frames.container, QRect(0, 0, 375, 220));
    EXPECT_EQ(frames.segments, QRect(0, 176, 375, 44)); // the title bar sits at the header's foot
    EXPECT_EQ(frames.avatar, QRect(152, 30, 70, 70));
    EXPECT_EQ(frames.pager, QRect(0, 220, 375, 447));
    EXPECT_EQ(frames.pagerContent, QSize(750, 447));
    EXPECT_EQ(frames.worksPage, QRect(0, 0, 375, 447));
    EXPECT_EQ(frames.infoPage, QRect(375, 0, 375, 447));
    // A view shorter than the header leaves an empty pager, never a negative one.
    EXPECT_EQ(KXUserPageLayout::headerFrames(QSize(375, 100)).pager, QRect(0, 220, 375, 0));
    EXPECT_EQ(KXUserPageLayout::enlargedAvatarFrame(QSize(375, 667)), QRect(0, 146, 375, 375));
}

TEST(UserPageLayout, HitsTheTitleBarsSegmentsBetweenItsInsets) {
    // Two titles on 220 points: 10-point insets, segments of 100.
    EXPECT_EQ(KXUserPageLayout::segmentBox(1, 2, QSizeF(220, 44)), QRectF(110, 0, 100, 41));
    EXPECT_EQ(KXUserPageLayout::segmentUnderline(1, 2, QSizeF(220, 44)), QRectF(110, 41, 100, 3));
    struct Case {
        double x;
        int segment;
    };
    for (const Case& c : {Case{15, 0}, Case{109, 0}, Case{110, 1}, Case{209, 1}, Case{215, 2}, Case{-95, -1}})
        EXPECT_EQ(KXUserPageLayout::segmentAt(c.x, 2, 220), c.segment) << c.x;
    EXPECT_FALSE(KXUserPageLayout::segmentsHittable(0, 220));
    EXPECT_FALSE(KXUserPageLayout::segmentsHittable(2, 20)); // nothing between the insets
    EXPECT_TRUE(KXUserPageLayout::segmentsHittable(2, 21));
}

TEST(UserPageLayout, GivesTheTagsRowAtLeastARowsHeight) {
    EXPECT_EQ(KXUserPageLayout::infoRowHeight(0, 180, 80), 180);
    EXPECT_EQ(KXUserPageLayout::infoRowHeight(1, 180, 80), 80);
    EXPECT_EQ(KXUserPageLayout::infoRowHeight(1, 180, 30), 44);
    EXPECT_EQ(KXUserPageLayout::infoRowHeight(4, 180, 80), 44);
}

} // namespace
