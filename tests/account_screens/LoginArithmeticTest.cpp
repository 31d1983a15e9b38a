// The account screens' arithmetic without widgets: the sign-in form's edit rule, the start
// screen's limit, the social row and strips by screen, the follow suggestions' rows and the intro
// animation's scale, places and pages.
#include "account/KXAnimeLayout.h"
#include "account/KXLoginFieldEdit.h"
#include "account/KXLoginGeometry.h"

#include <gtest/gtest.h>

namespace {

using KXLoginFieldEdit::Edit;

// The edit is the common prefix and suffix taken away: "abcd" to "aXYd" keeps "a" and "d", so it
// starts at 1, removes 2 and inserts "XY". In "aaa" to "aaaa" the prefix takes all three letters,
// so the insert lands at 3.
TEST(LoginFieldEditTest, TheDifferenceIsTheOneReplacedRange) {
    struct Case {
        const char* before;
        const char* after;
        int start;
        int removed;
        const char* inserted;
    };
    const Case cases[] = {{"", "1", 0, 0, "1"},         {"123", "1234", 3, 0, "4"}, {"1234", "124", 2, 1, ""},
                          {"abcd", "aXYd", 1, 2, "XY"}, {"aaa", "aaaa", 3, 0, "a"}, {"abc", "", 0, 3, ""}};
    for (const Case& c : cases) {
        // Failures are labelled by the after text.
        SCOPED_TRACE(c.after);
        const Edit edit =
            KXLoginFieldEdit::difference(QString::fromUtf8(c.before), QString::fromUtf8(c.after));
        EXPECT_EQ(edit.start, c.start);
        EXPECT_EQ(edit.removed, c.removed);
        EXPECT_EQ(edit.inserted, QString::fromUtf8(c.inserted));
    }
}

// The arguments are the text before, the edit, the length at which cutting starts and the length
// kept after the cut.
TEST(LoginFieldEditTest, ALongTextIsCutBeforeTheEditApplies) {
    struct Case {
        const char* before;
        Edit edit;
        int threshold;
        int keep;
        const char* after;
    };
    const Case cases[] = {
        // Typing at the end stops at 15 in the password field and 11 in the phone field.
        {"abcdefghijklmn", {14, 0, "o"}, 15, 14, "abcdefghijklmno"},
        {"abcdefghijklmno", {15, 0, "p"}, 15, 14, "abcdefghijklmnp"},
        {"0123456789", {10, 0, "0"}, 11, 10, "01234567890"},
        {"01234567890", {11, 0, "1"}, 11, 10, "01234567891"},
        // Blanks count out of the length and are cut away with the rest.
        {"  abc  ", {7, 0, "d"}, 15, 14, "  abc  d"},
        {" 0123456789 ", {12, 0, "9"}, 11, 10, "01234567899"},
        // A short text is left alone; deleting is always possible.
        {"abc", {1, 1, ""}, 15, 14, "ac"},
        // A paste into an empty field is not cut: the cut applies to the text before it.
        {"", {0, 0, "0123456789012345"}, 11, 10, "0123456789012345"},
        // No edit, nothing changes.
        {"01234567890", {11, 0, ""}, 11, 10, "01234567890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        EXPECT_EQ(KXLoginFieldEdit::apply(QString::fromUtf8(c.before), c.edit, c.threshold, c.keep),
                  QString::fromUtf8(c.after));
    }
}

// 43 + 1 = 44 characters is allowed, while 44 + 1 and a 45-character paste into an empty field are
// refused.
TEST(LoginFieldEditTest, TheStartScreensNumberNeverReaches45Characters) {
    const QString forty3(43, QLatin1Char('1'));
    EXPECT_TRUE(KXLoginFieldEdit::startPhoneEditAllowed(forty3, {43, 0, "2"}));
    EXPECT_FALSE(KXLoginFieldEdit::startPhoneEditAllowed(forty3 + "2", {44, 0, "3"}));
    EXPECT_FALSE(KXLoginFieldEdit::startPhoneEditAllowed(QString(), {0, 0, QString(45, QLatin1Char('9'))}));
    // Replacing 2 characters with 1 brings 44 down to 43, so it is allowed.
    EXPECT_TRUE(KXLoginFieldEdit::startPhoneEditAllowed(forty3 + "2", {0, 2, "9"}));
}

TEST(LoginFieldEditTest, TrimsOfBlanksAndOfWhiteSpace) {
    // trimBlanks drops the leading space and tab but keeps the trailing " \n"; trimWhite strips
    // all white space at both ends.
    EXPECT_EQ(KXLoginFieldEdit::trimBlanks(QStringLiteral(" \t138 \n")), QStringLiteral("138 \n"));
    EXPECT_EQ(KXLoginFieldEdit::trimWhite(QStringLiteral(" \t138 \n")), QStringLiteral("138"));
}

TEST(LoginGeometryTest, SocialButtonsAreCentredFiftyPointsApart) {
    // Two 44-point buttons and a 50-point gap take 138 points, so the first centre is (375 - 138)
    // / 2 + 22 = 140.5 and the next is 44 + 50 = 94 further on; y is half the 100-point height.
    const QList<QPointF> two = KXLoginGeometry::socialButtonCentres(2, 44, 375, 100);
    ASSERT_EQ(two.size(), 2);
    EXPECT_DOUBLE_EQ(two[0].x(), (375 - 88 - 50) / 2.0 + 22);
    EXPECT_DOUBLE_EQ(two[1].x() - two[0].x(), 94);
    EXPECT_DOUBLE_EQ(two[0].y(), 50);
    const QList<QPointF> three = KXLoginGeometry::socialButtonCentres(3, 44, 375, 100);
    // With three buttons the middle one sits at the width's centre, 375 / 2.
    EXPECT_DOUBLE_EQ(three[1].x(), 187.5);
    // No buttons gives an empty list.
    EXPECT_TRUE(KXLoginGeometry::socialButtonCentres(0, 44, 375, 100).isEmpty());
}

TEST(LoginGeometryTest, TheSocialStripsFollowTheScreen) {
    struct Case {
        QSize screen;
        double viewHeight;
        bool barShown;
        double signInTop, signInHeight;
        double startTop, startHeight;
    };
    // The 480-point screen alone gets a 70-point start strip; with the bar shown the start strip
    // ends at the view's bottom: 603 - 100 = 503 and 960 - 120 = 840.
    const Case cases[] = {
        {{320, 480}, 416, false, 336, 80, 410, 70},   {{320, 568}, 504, false, 424, 80, 424, 80},
        {{375, 667}, 603, false, 452, 100, 452, 100}, {{375, 667}, 603, true, 452, 100, 503, 100},
        {{414, 736}, 672, false, 481, 120, 481, 120}, {{768, 1024}, 960, true, 769, 120, 840, 120},
    };
    for (const Case& c : cases) {
        // Failures are labelled by screen height; two cases share 667 and differ only in barShown.
        SCOPED_TRACE(c.screen.height());
        const QSizeF view(c.screen.width(), c.viewHeight);
        const QRectF signIn = KXLoginGeometry::signInSocialStrip(c.screen, view);
        EXPECT_DOUBLE_EQ(signIn.top(), c.signInTop);
        EXPECT_DOUBLE_EQ(signIn.height(), c.signInHeight);
        EXPECT_DOUBLE_EQ(signIn.width(), c.screen.width());
        const QRectF start = KXLoginGeometry::startSocialStrip(c.screen, view, c.barShown);
        EXPECT_DOUBLE_EQ(start.top(), c.startTop);
        EXPECT_DOUBLE_EQ(start.height(), c.startHeight);
    }
}

TEST(LoginGeometryTest, TheSignInFormHangsFromThePicture) {
    const KXLoginGeometry::SignInForm form =
        KXLoginGeometry::signInForm(QSize(375, 667), QSizeF(375, 603), QSizeF(170, 50), QSizeF(220, 130), 60);
    EXPECT_EQ(form.titleIcon, QRectF(102.5, 25, 170, 50));
    EXPECT_DOUBLE_EQ(form.person.bottom(), 216);
    EXPECT_EQ(form.box, QRectF(47, 216, 281, 90));
    EXPECT_EQ(form.forget, QRectF(268, 321, 60, 15));
    EXPECT_EQ(form.login, QRectF(47, 351, 281, 44));
    // The 480-point screen lifts the logo above the top and the picture with it.
    const KXLoginGeometry::SignInForm small =
        KXLoginGeometry::signInForm(QSize(320, 480), QSizeF(320, 416), QSizeF(170, 50), QSizeF(220, 130), 60);
    // On the 480 screen the logo starts at -25 and the picture ends at 146, 70 points higher than
    // the 216 of the 667 screen.
    EXPECT_DOUBLE_EQ(small.titleIcon.top(), -25);
    EXPECT_DOUBLE_EQ(small.person.bottom(), 146);
}

TEST(LoginGeometryTest, TheFollowSuggestionsShowThreeUsersALine) {
    const QSizeF item = KXLoginGeometry::guessLikeItemSize(QSize(375, 667));
    EXPECT_DOUBLE_EQ(item.width(), 55);
    // The height scales with the screen's aspect: 55 * 667 / 375.
    EXPECT_DOUBLE_EQ(item.height(), 55 * 667 / 375.0);
    EXPECT_DOUBLE_EQ(KXLoginGeometry::guessLikeCellSize(QSize(375, 667)).height(), item.height() - 20);
    // A cell is its column (the avatar in its middle): the name below gets the column's width.
    EXPECT_DOUBLE_EQ(KXLoginGeometry::guessLikeCellSize(QSize(375, 667)).width(), 88);
    // Three item heights plus 140.
    EXPECT_DOUBLE_EQ(KXLoginGeometry::guessLikeGridRowHeight(QSize(375, 667)), 3 * item.height() + 140);
    EXPECT_DOUBLE_EQ(KXLoginGeometry::guessLikeTopicRowHeight(QSize(414, 736)), 35);
    EXPECT_DOUBLE_EQ(KXLoginGeometry::guessLikeTopicRowHeight(QSize(768, 1024)), 70);
}

TEST(AnimeLayoutTest, TheScaleFollowsTheWidthUpToOneAndAHalf) {
    // The scale is width / 375: 414 gives 1.104, while 768 would give 2.048 and is held at 1.5.
    EXPECT_DOUBLE_EQ(KXAnimeLayout::scaleFor(375), 1);
    EXPECT_NEAR(KXAnimeLayout::scaleFor(414), 1.104, 1e-9);
    EXPECT_DOUBLE_EQ(KXAnimeLayout::scaleFor(768), 1.5);
}

TEST(AnimeLayoutTest, PicturesRestWhereTheirPagesPutThem) {
    std::array<QSizeF, KXAnimeLayout::kFigureCount> natural;
    natural.fill(QSizeF(100, 40));
    natural[KXAnimeLayout::Foothold] = QSizeF(300, 120);
    // At scale 1.5 a 100 by 40 picture becomes 150 by 60, while the Foothold takes the full 768
    // width and keeps its 120 height.
    const KXAnimeLayout::Sizes sizes = KXAnimeLayout::shownSizes(natural, 1.5, 768);
    EXPECT_EQ(sizes[KXAnimeLayout::Ufo], QSizeF(150, 60));
    EXPECT_EQ(sizes[KXAnimeLayout::Foothold], QSizeF(768, 120));
    const auto rest = KXAnimeLayout::restingCentres(QSizeF(768, 1024), sizes);
    // The UFO sits half its 150 width left of the centre, at a quarter of the 1024 height.
    EXPECT_EQ(rest[KXAnimeLayout::Ufo], QPointF(384 - 75, 256));
    EXPECT_EQ(rest[KXAnimeLayout::ChuShou], QPointF(384, 256 + 30 + 30));
    EXPECT_EQ(rest[KXAnimeLayout::Foothold], QPointF(384, 1024 - 60));
    EXPECT_EQ(rest[KXAnimeLayout::TSGirl03], QPointF(384, 1024 - 60 - 30 - 30));
    EXPECT_EQ(rest[KXAnimeLayout::AnimeText05], QPointF(384, 512 - 30 - 30 - 30 + 10));
    // Below means half the Foothold's height past the bottom: 1024 + 60 = 1084.
    EXPECT_EQ(KXAnimeLayout::footholdBelow(QSizeF(768, 1024), sizes[KXAnimeLayout::Foothold]),
              QPointF(384, 1084));
}

TEST(AnimeLayoutTest, GoingBackToPageTwoUndoesPageThree) {
    using KXAnimeLayout::Step;
    using KXAnimeLayout::Target;
    const QList<Step> two = KXAnimeLayout::stepsOfPage(2);
    // Any figure without a step of page 2 counts as resting.
    const auto targetOf = [&two](KXAnimeLayout::Figure figure) {
        for (const Step& s : two)
            if (s.figure == figure)
                return s.target;
        return Target::Rest;
    };
    EXPECT_EQ(targetOf(KXAnimeLayout::AnimeText02), Target::Rest);
    EXPECT_EQ(targetOf(KXAnimeLayout::Earth), Target::Show);
    EXPECT_EQ(targetOf(KXAnimeLayout::TSGirl03), Target::OutRight);
    EXPECT_EQ(targetOf(KXAnimeLayout::AnimeText03), Target::OutRight);
    EXPECT_EQ(targetOf(KXAnimeLayout::Foothold), Target::Below);
    // Page 6 moves no figure.
    EXPECT_TRUE(KXAnimeLayout::stepsOfPage(6).isEmpty());
    EXPECT_EQ(KXAnimeLayout::backgroundOfPage(5), QStringLiteral("BG_Spotlight"));
    EXPECT_EQ(KXAnimeLayout::backgroundOfPage(4), QStringLiteral("BG_Starry"));
}

} // namespace
