#pragma once
// What a user would take for a layout fault in the widgets on show: a text cut by its own frame or
// by what holds it, a text field's hint elided, two texts drawn over one another, a text a list lays
// over its rows (a load-more footer over the first row), a picture cut by what holds it or drawn past
// its frame, content under the status bar. For screen and road tests
// and the screen gallery, which walk what a screen shows:
//
//     const auto findings = LayoutAudit::auditWindow(window);  // or audit(aScreensView)
//     EXPECT_TRUE(findings.isEmpty()) << LayoutAudit::describe(findings).toStdString();
//
// A list (a ScrollView) scrolling a row partly out of sight cuts nothing: only the clip of what is
// not a list counts; a text under a widget painted above it that hides it (a bar or a floating button that
// fills its background, a card or a veil that paints itself opaque there) is covered, not overlapped. Texts
// are measured with QFontMetrics of the widget's font against the room the widget gives them; texts a widget
// paints itself are not seen. What a view animation moves or fades now (a menu flying open, a panel sliding
// in) is judged once it rests. The arithmetic (where a text lands in its box, whether it is cut) is in the
// free functions below, testable without widgets.
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace LayoutAudit {

// A widget whose texts may lie over others by design (bullet comments at random places) sets this
// property (true); texts in it are not reported over one another.
inline constexpr const char* kOverlapsByDesign = "_tesselOverlapsByDesign";
// A label that ends a text too long for it with an ellipsis by design (a comic's title in a tile of a
// fixed size) sets this property (true); its ellipsis is not reported.
inline constexpr const char* kElidesByDesign = "_tesselElidesByDesign";

struct Finding {
    enum class Kind { CutText, ElidedText, Overlap, UnderStatusBar, CutPicture };
    Kind kind;
    QString text;  // the text concerned ("a" / "b" for an overlap), or a picture's object name
    QString where; // object names and classes of the widget and its parents
    QRect rect;    // in the root's coordinates
};

// Walks the visible widgets under `root`. `statusBar` is the status bar's rect in root coordinates
// (empty: not checked); the widgets of `ignore` (e.g. the status bar strip itself) are skipped.
QList<Finding> audit(QWidget* root, const QRect& statusBar = {}, const QList<QWidget*>& ignore = {});
// A whole window as the user sees it: the status bar (while shown) is checked for content under it,
// its own strip is skipped.
QList<Finding> auditWindow(QWidget* window);
QString describe(const Finding& finding);
QString describe(const QList<Finding>& findings);
const char* kindName(Finding::Kind kind);

// Whether `inner` lies inside `outer`, allowing `slackX` and `slackY` points of overhang a side.
bool fitsInside(const QRectF& inner, const QRectF& outer, double slackX = 1, double slackY = 1);

} // namespace LayoutAudit
