// The layout audit finds what a user would take for a layout fault, and nothing in a sound layout.
#include "ui/LayoutAudit.h"
#include "core/AnimationClock.h"
#include "ui/ElidingLabel.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"
#include "ui/ViewAnimation.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Kind = LayoutAudit::Finding::Kind;

// Builds a label in the 13-point font used by every case at the given frame; the parent owns it
// through Qt's parent-child ownership, so a case's widgets are deleted with its root.
QLabel* label(QWidget* parent, const QString& text, const QRect& frame) {
    auto* l = new QLabel(text, parent);
    l->setFont(Fonts::font(QStringLiteral("HelveticaNeue"), 13));
    l->setGeometry(frame);
    return l;
}

// A list of three 60-point rows, the first at the top of the list.
ScrollView* listOfRows(QWidget* root) {
    // The list sits 100 points down and is 400 tall, but its content is 180 high, exactly three
    // 60-point rows, so everything below y 180 of the content holds no row.
    auto* list = new ScrollView(root);
    list->setGeometry(0, 100, 375, 400);
    list->setContentSize(QSizeF(375, 180));
    for (int i = 0; i < 3; ++i) {
        auto* row = new QWidget(list->contentView());
        // Row i starts at i·60, so the rows cover 0–60, 60–120 and 120–180, each with its label 20
        // to 40 points down; the footer cases below rely on these bands.
        row->setGeometry(0, i * 60, 375, 60);
        label(row, QStringLiteral("Row %1").arg(i), QRect(10, 20, 200, 20));
    }
    return list;
}

} // namespace

// Each case builds widgets under a fresh 375×667 root and lists the finding kinds the audit should
// report, in order; an empty list means the layout must pass untouched.
TEST(LayoutAudit, FindsWhatAUserTakesForAFault) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> build;
        QList<Kind> expected;
    };
    const Case cases[] = {
        {"a text in room enough",
         [](QWidget* r) { label(r, QStringLiteral("Followed"), QRect(10, 100, 80, 20)); },
         {}},
        {"a text wider than its label",
         [](QWidget* r) { label(r, QStringLiteral("Followed"), QRect(10, 100, 40, 20)); },
         {Kind::CutText}},
        {"a label cut by what holds it",
         [](QWidget* r) {
             // The label is 100 wide but its 30×30 parent shows only its first 30 points, so the
             // text is cut by its holder even though the label itself would show it whole.
             auto* box = new QWidget(r);
             box->setGeometry(10, 100, 30, 30);
             label(box, QStringLiteral("Doujinshi"), QRect(0, 0, 100, 20));
         },
         {Kind::CutText}},
        {"an elided text",
         [](QWidget* r) { label(r, QStringLiteral("Copy li…"), QRect(10, 100, 100, 20)); },
         {Kind::ElidedText}},
        {"a text its label ends in an ellipsis by design",
         [](QWidget* r) {
             // The text and frame are the same as in the previous case, but the property marks the
             // trailing ellipsis as intended, so no finding is expected.
             label(r, QStringLiteral("Copy li…"), QRect(10, 100, 100, 20))
                 ->setProperty(LayoutAudit::kElidesByDesign, true);
         },
         {}},
        {"a text cut by its label that ends in an ellipsis by design",
         [](QWidget* r) {
             // The property excuses only the ellipsis in the text; the text is still wider than
             // the 40-point frame, so CutText is still expected.
             label(r, QStringLiteral("Followed a long way…"), QRect(10, 100, 40, 20))
                 ->setProperty(LayoutAudit::kElidesByDesign, true);
         },
         {Kind::CutText}},
        {"a long value in a label that ends it in an ellipsis itself",
         [](QWidget* r) {
             // ElidingLabel shortens what it shows on its own (see its test below), so this long
             // value in a 150-wide frame passes, unlike the plain label with the same text in the
             // next case.
             auto* value = new ElidingLabel(r);
             value->setFont(Fonts::font(QStringLiteral("HelveticaNeue"), 13));
             value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             value->setText(QStringLiteral("I draw on Sundays and read comics all week long"));
             value->setGeometry(180, 100, 150, 44);
         },
         {}},
        {"the same value in a plain label, cut at its start",
         [](QWidget* r) {
             // Right-aligned, the plain label keeps the end of the overlong text in view and loses
             // its start, which is expected as CutText.
             QLabel* value = label(r, QStringLiteral("I draw on Sundays and read comics all week long"),
                                   QRect(180, 100, 150, 44));
             value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
         },
         {Kind::CutText}},
        {"a hint longer than its field",
         [](QWidget* r) {
             // A placeholder wider than the 120-point field is expected as ElidedText, not as
             // CutText.
             auto* edit = new QLineEdit(r);
             edit->setPlaceholderText(QStringLiteral("Please input words to search comic or user"));
             edit->setGeometry(10, 100, 120, 28);
         },
         {Kind::ElidedText}},
        {"two texts over one another",
         [](QWidget* r) {
             // The second label starts 30 right and 5 down of the first, so their 100×20 frames
             // share a 70×15 area (x 40–110, y 105–120).
             label(r, QStringLiteral("Load more"), QRect(10, 100, 100, 20));
             label(r, QStringLiteral("A title"), QRect(40, 105, 100, 20));
         },
         {Kind::Overlap}},
        {"a text passing under a bar that fills its background",
         [](QWidget* r) {
             // The title is created first, so the later sibling bar is stacked above it; the bar's
             // filled background hides the title, so no overlap is expected.
             label(r, QStringLiteral("A title"), QRect(40, 105, 100, 20));
             auto* bar = new QWidget(r);
             bar->setAutoFillBackground(true);
             bar->setGeometry(0, 95, 375, 40);
             label(bar, QStringLiteral("Your place"), QRect(10, 5, 100, 20));
         },
         {}},
        {"a text over a bar that fills its background",
         [](QWidget* r) {
             auto* bar = new QWidget(r);
             bar->setAutoFillBackground(true);
             bar->setGeometry(0, 95, 375, 40);
             label(bar, QStringLiteral("Your place"), QRect(10, 5, 100, 20));
             // Created after the bar, this title is drawn above it and crosses the bar's label,
             // which sits at 10,100 to 110,120 in root coordinates; expected as Overlap.
             label(r, QStringLiteral("A title"), QRect(40, 105, 100, 20));
         },
         {Kind::Overlap}},
        {"a text under a card that paints its own opaque background",
         [](QWidget* r) {
             label(r, QStringLiteral("Comic Preview"), QRect(10, 105, 120, 20));
             auto* card = new QWidget(r);
             card->setObjectName(QStringLiteral("card"));
             // A plain QWidget draws its style-sheet background only with WA_StyledBackground;
             // with it, the card's nearly opaque fill (alpha 242 of 255) is expected to hide the
             // label beneath.
             card->setAttribute(Qt::WA_StyledBackground);
             card->setStyleSheet(
                 QStringLiteral("#card { background: rgba(255,255,255,242); border-radius: 5px; }"));
             card->setGeometry(40, 90, 300, 60);
             label(card, QStringLiteral("Original"), QRect(20, 15, 80, 20));
         },
         {}},
        {"a text under a see-through panel",
         [](QWidget* r) {
             label(r, QStringLiteral("Comic Preview"), QRect(10, 105, 120, 20));
             // Without fill or style the panel is see-through, so the earlier label shows under
             // the panel's own label and Overlap is expected.
             auto* panel = new QWidget(r);
             panel->setGeometry(40, 90, 300, 60);
             label(panel, QStringLiteral("Original"), QRect(20, 15, 80, 20));
         },
         {Kind::Overlap}},
        {"two bubbles that cross by design",
         [](QWidget* r) {
             for (int i = 0; i < 2; ++i) {
                 auto* bubble = new QWidget(r);
                 bubble->setProperty(LayoutAudit::kOverlapsByDesign, true);
                 // The bubbles are 150 wide at x 40 and 70, so they cross for 120 points;
                 // kOverlapsByDesign on each is expected to excuse it.
                 bubble->setGeometry(40 + 30 * i, 100, 150, 24);
                 label(bubble, QStringLiteral("Cute cat"), QRect(0, 2, 100, 20));
             }
         },
         {}},
        {"a footer laid over the list's first row",
         [](QWidget* r) {
             ScrollView* list = listOfRows(r);
             // The footer is a child of the list itself, not of its content view, at y 20, level
             // with row 0 and its label at 20–40.
             label(list, QStringLiteral("Load more"), QRect(150, 20, 100, 20));
         },
         {Kind::Overlap}},
        {"a footer under the list's last row",
         [](QWidget* r) {
             ScrollView* list = listOfRows(r);
             // At y 190 the footer starts past the 180-point end of the rows, so it clears the
             // last row.
             label(list, QStringLiteral("Load more"), QRect(150, 190, 100, 20));
         },
         {}},
        {"a row scrolled partly out of sight",
         [](QWidget* r) {
             ScrollView* list = listOfRows(r);
             // The content is made taller than the 400-point list so it can scroll, and the
             // 30-point offset moves half of row 0 past the list's top edge; a clip caused by
             // scrolling must raise nothing.
             list->setContentSize(QSizeF(375, 800));
             list->setContentOffset(QPointF(0, 30));
         },
         {}},
        {"a text under the status bar",
         [](QWidget* r) { label(r, QStringLiteral("Shop"), QRect(10, 5, 80, 20)); },
         {Kind::UnderStatusBar}},
        {"an untitled button drawn under the status bar",
         [](QWidget* r) { (new QPushButton(r))->setGeometry(10, 0, 80, 30); },
         {Kind::UnderStatusBar}},
        {"a clear untitled button over a row that reaches under the status bar",
         [](QWidget* r) {
             auto* clear = new QPushButton(r);
             clear->setFlat(true);
             clear->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
             // The button covers the top 400 points, status bar band included, but is flat,
             // transparent, borderless and untitled, and is expected not to count.
             clear->setGeometry(0, 0, 375, 400);
         },
         {}},
        {"a text padded with spaces wider than its label",
         [](QWidget* r) {
             QLabel* l = label(r, QStringLiteral("    Manga    "), QRect(10, 100, 60, 20));
             // The padded string is wider than 60, but centred its visible word fits, so the
             // spaces around it are expected not to count as cut text.
             l->setAlignment(Qt::AlignCenter);
         },
         {}},
        {"a title that shrinks to fit its button",
         [](QWidget* r) {
             auto* button = new QPushButton(QStringLiteral("Cloth Shop"), r);
             button->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 13));
             // kShrinksToFitProperty lets the title's font shrink to fit the 58-point button; this
             // title is expected to fit once shrunk.
             button->setProperty(Fonts::kShrinksToFitProperty, true);
             button->setGeometry(10, 200, 58, 30);
         },
         {}},
        {"a title that does not fit even shrunk",
         [](QWidget* r) {
             auto* button = new QPushButton(QStringLiteral("A very long button title"), r);
             button->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 13));
             // This title does not fit 58 points even shrunk, so ElidedText is expected.
             button->setProperty(Fonts::kShrinksToFitProperty, true);
             button->setGeometry(10, 200, 58, 30);
         },
         {Kind::ElidedText}},
        {"a circle masked before the picture had its size",
         [](QWidget* r) {
             auto* image = new ImageView(r);
             image->setGeometry(10, 100, 100, 30);
             QImage picture(40, 40, QImage::Format_ARGB32);
             picture.fill(Qt::green);
             image->setImage(picture);
             image->setContentMode(ImageView::ContentMode::ScaleAspectFill);
             // The ellipse mask is sized for the view's 100×30 frame, then the view is resized to
             // 40×40; the stale mask clips the picture, expected as CutPicture, which depends on
             // this order of calls.
             image->setMask(QRegion(0, 0, 100, 30, QRegion::Ellipse));
             image->resize(40, 40);
         },
         {Kind::CutPicture}},
        {"a picture past its holder",
         [](QWidget* r) {
             auto* box = new QWidget(r);
             box->setGeometry(0, 100, 40, 40);
             auto* image = new ImageView(box);
             // The image starts at x −10 in a 40-wide box, so its left 10 points lie outside the
             // box.
             image->setGeometry(-10, 0, 40, 40);
             QImage picture(40, 40, QImage::Format_ARGB32);
             picture.fill(Qt::red);
             image->setImage(picture);
         },
         {Kind::CutPicture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root per case keeps each case's widgets out of the next; the unique_ptr deletes
        // the root and, through Qt parenting, everything the case built.
        auto root = std::make_unique<QWidget>();
        root->resize(375, 667);
        c.build(root.get());
        root->show();
        // The rect passed as the second argument is the status bar area, the top 20 points of the
        // 375-wide screen, which the UnderStatusBar cases rely on.
        const QList<LayoutAudit::Finding> findings = LayoutAudit::audit(root.get(), QRect(0, 0, 375, 20));
        QList<Kind> kinds;
        for (const LayoutAudit::Finding& f : findings)
            kinds << f.kind;
        // Comparing whole lists checks both count and order, so an extra finding fails a case; the
        // described findings are printed when it does.
        EXPECT_EQ(kinds, c.expected) << LayoutAudit::describe(findings).toStdString();
    }
}

// An eliding label keeps the whole text and shows its start, ending in "…"; a text that fits shows whole.
TEST(ElidingLabel, ShowsTheStartOfATextTooLongForIt) {
    ElidingLabel value;
    value.setFont(Fonts::font(QStringLiteral("HelveticaNeue"), 13));
    value.resize(150, 44);
    value.setText(QStringLiteral("I draw on Sundays and read comics all week long"));
    EXPECT_EQ(value.text(), QStringLiteral("I draw on Sundays and read comics all week long"));
    EXPECT_TRUE(value.shownText().startsWith(QStringLiteral("I draw"))) << value.shownText().toStdString();
    EXPECT_TRUE(value.shownText().endsWith(QChar(0x2026))) << value.shownText().toStdString();
    // A short text set after a long one must show whole, so the shown text cannot stay elided from
    // the earlier value.
    value.setText(QStringLiteral("Sundays"));
    EXPECT_EQ(value.shownText(), QStringLiteral("Sundays"));
}

// The real load-more footer of a list whose rows came after it showed keeps off the rows.
TEST(LayoutAudit, LoadMoreFooterOfAFilledList) {
    auto root = std::make_unique<QWidget>();
    root->resize(375, 667);
    ScrollView* list = listOfRows(root.get());
    // The order mirrors a list filled after its footer: the content is empty when the
    // LoadMoreControl is added and shown, then no-more-data is set, then the rows' 180 points
    // arrive; the audit expects the footer to end up clear of them.
    list->setContentSize(QSizeF(375, 0));
    auto* more = new LoadMoreControl(list);
    root->show();
    more->setNoMoreData();
    list->setContentSize(QSizeF(375, 180));
    // The audit runs a second time only to print its findings when the first run was not empty.
    EXPECT_TRUE(LayoutAudit::audit(root.get()).isEmpty())
        << LayoutAudit::describe(LayoutAudit::audit(root.get())).toStdString();
}

// A menu flying in over a title is no fault on its way; where it stops over the title, it is.
TEST(LayoutAudit, JudgesWhatMovesWhereItComesToRest) {
    // In manual mode time moves only through advance(), so the checks below see the animation at
    // chosen moments; manual mode is switched off at the end so the clock runs normally again.
    AnimationClock::setManual(true);
    auto root = std::make_unique<QWidget>();
    root->resize(375, 667);
    label(root.get(), QStringLiteral("A title"), QRect(40, 300, 100, 20));
    auto* menu = new QWidget(root.get());
    menu->setGeometry(0, 600, 375, 60);
    label(menu, QStringLiteral("Comic"), QRect(40, 5, 100, 20));
    root->show();
    // Moves the menu over 300 ms after a 100 ms delay, linearly, from y 600 to y 290, where its
    // label at y 295–315 will cover the title at 300–320.
    ViewAnimation::animate(300, {ViewAnimation::frameTo(menu, QRect(0, 290, 375, 60))}, {}, 100,
                           ViewAnimation::Curve::Linear);
    const auto findings = [&] { return LayoutAudit::describe(LayoutAudit::audit(root.get())).toStdString(); };
    AnimationClock::advance(50); // waiting out its delay below the screen
    EXPECT_EQ(findings(), "");
    // At 390 ms the menu is 290 of 300 ms in, at about y 600 − 310·290/300 ≈ 300, already over the
    // title, yet no finding is expected while it moves.
    AnimationClock::advance(340); // nearly there, over the title
    EXPECT_EQ(findings(), "");
    // At 490 ms the animation has ended with the menu at y 290, and the overlap now counts.
    AnimationClock::advance(100);
    QList<Kind> kinds;
    for (const LayoutAudit::Finding& f : LayoutAudit::audit(root.get()))
        kinds << f.kind;
    EXPECT_EQ(kinds, QList<Kind>{Kind::Overlap});
    AnimationClock::setManual(false);
}

// By default a rect may reach 1 point past the left edge but not 2; with the extra arguments 1 and
// 3, reaching 3 points above and below passes while 4 above fails, so the second argument governs
// vertical slack.
TEST(LayoutAudit, FitsInsideAllowsItsSlack) {
    const QRectF outer(0, 0, 100, 20);
    EXPECT_TRUE(LayoutAudit::fitsInside(QRectF(0, 0, 100, 20), outer));
    EXPECT_TRUE(LayoutAudit::fitsInside(QRectF(-1, 0, 101, 20), outer));
    EXPECT_FALSE(LayoutAudit::fitsInside(QRectF(-2, 0, 101, 20), outer));
    EXPECT_TRUE(LayoutAudit::fitsInside(QRectF(0, -3, 100, 26), outer, 1, 3));
    EXPECT_FALSE(LayoutAudit::fitsInside(QRectF(0, -4, 100, 24), outer, 1, 3));
}
