#pragma once
// Where the account screens put their views, in points, without widgets: the social-platform row,
// the sign-in form, the registration start screen, the code-and-password forms and the rows of the
// follow suggestions. Sizes of pictures come in from the caller, since several views are "sized to
// their picture".
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace KXLoginGeometry {

// ---- the social-platform row -------------------------------------------------------------------
inline constexpr double kSocialButtonGap = 50;
inline constexpr double kSocialTitleHeight = 15;
inline constexpr QSizeF kSocialLineSize{280, 1};
inline constexpr double kSocialLineTop = 7.5;
// Centres of `count` buttons of `buttonWidth` in a row `rowHeight` high, centred on the screen's
// width with 50 points between them.
QList<QPointF> socialButtonCentres(int count, double buttonWidth, double screenWidth, double rowHeight);
// The row's frame on the sign-in screen, by the screen and the view's size.
QRectF signInSocialStrip(const QSize& screen, const QSizeF& view);
// The row's frame on the registration start screen, with its navigation bar hidden or shown.
QRectF startSocialStrip(const QSize& screen, const QSizeF& view, bool barShown);

// ---- the sign-in form ----------------------------------------------------------------------------
inline constexpr QSizeF kFieldBoxSize{281, 90};
inline constexpr double kFieldHeight = 44;
inline constexpr double kSignInGap = 15;
inline constexpr double kForgetHeight = 15;
inline constexpr QSizeF kFieldIconSize{45, 20};
struct SignInForm {
    QRectF titleIcon;
    QRectF person;
    QRectF box;
    QRectF phoneField; // in the box
    QRectF passwordField;
    QRectF line;
    QRectF forget;
    QRectF login;
    QRectF social;
};
SignInForm signInForm(const QSize& screen, const QSizeF& view, const QSizeF& logo, const QSizeF& person,
                      double forgetWidth);

// ---- the registration start screen ---------------------------------------------------------------
inline constexpr QSizeF kBrowseSize{80, 15};
inline constexpr QSizeF kStartFieldSize{281, 44};
struct StartScreen {
    QRectF browse;
    QRectF logo;
    QRectF illustration;
    QRectF phoneField;
    QRectF registerButton;
    QRectF loginLink;
    QRectF social;
};
StartScreen startScreen(const QSize& screen, const QSizeF& view, const QSizeF& logo,
                        const QSizeF& illustration, double linkWidth, bool barShown);

// ---- the code-and-password forms (registration, reset) and the reset's phone form ---------------
inline constexpr double kFormTop = 60;
inline constexpr double kFormSide = 47;
inline constexpr double kFormFieldGap = 15;
inline constexpr double kFormButtonGap = 25;
inline constexpr QSizeF kResendSize{92, 44};
struct CodeForm {
    QRectF codeField;
    QRectF passwordField;
    QRectF button;
};
CodeForm codeForm(double viewWidth);
struct PhoneForm {
    QRectF phoneField;
    QRectF button;
};
PhoneForm phoneForm(double viewWidth);

// ---- the follow suggestions ----------------------------------------------------------------------
// Grid items: three a line, (W − 210) / 3 wide, as much higher as the screen is taller than wide.
QSizeF guessLikeItemSize(const QSize& screen);
// A grid cell: a third of the grid's width (the avatar, an item wide, in its middle, so avatars stand at
// least 25 points apart, and the name below it gets the column's width: an item's 55 points cut
// "北极星漫画社"), the item's height less 20 points.
QSizeF guessLikeCellSize(const QSize& screen);
inline constexpr double kGuessLikeGridSide = 55;
inline constexpr double kGuessLikeLineSpacing = 20;
inline constexpr double kGuessLikeInteritemSpacing = 0; // the cells fill their columns
inline constexpr double kGuessLikeGridBottomInset = 10;
double guessLikeGridRowHeight(const QSize& screen);  // 3 item heights + 140
double guessLikeTopicRowHeight(const QSize& screen); // 35, 70 above 414 points wide
inline constexpr double kGuessLikeButtonsRowHeight = 83;

} // namespace KXLoginGeometry
