/*
 * Computes frames, in points, for the account screens from the screen size, the view size and the
 * picture sizes passed in, without creating any widgets. Each form function builds its rectangles
 * from top to bottom, placing each one from the bottom of the one above. Changing one size or gap
 * therefore shifts everything below it. The social-platform strip is picked by matching exact
 * screen sizes, with a default for any size not matched. The follow-suggestion sizes come from the
 * screen's width and its height-to-width ratio.
 */
#include "account/KXLoginGeometry.h"

#include <cmath>

#include <QtGlobal>

namespace KXLoginGeometry {

namespace {

// Uses the longer side so a screen matches the same case in portrait and landscape.
int longerSide(const QSize& screen) {
    return qMax(screen.width(), screen.height());
}

// A screen counts as a tablet when its shorter side is at least 768; anything smaller is treated
// as a phone.
bool isTabletScreen(const QSize& screen) {
    return qMin(screen.width(), screen.height()) >= 768;
}

// Builds a full-width band whose bottom edge sits at `bottom`. For example, a view 600 high with
// bottom 529 and height 100 gives a band at y = 429.
QRectF strip(const QSizeF& view, double bottom, double height) {
    return QRectF(0, bottom - height, view.width(), height);
}

// Centres `size` across the view's width with its top at `top`. A 100-wide logo in a 375-wide view
// starts at x = 137.5, and a size wider than the view gets a negative x.
QRectF centredAtTop(const QSizeF& size, double viewWidth, double top) {
    return QRectF((viewWidth - size.width()) / 2, top, size.width(), size.height());
}

} // namespace

QList<QPointF> socialButtonCentres(int count, double buttonWidth, double screenWidth, double rowHeight) {
    QList<QPointF> centres;
    if (count <= 0)
        return centres;
    // Finds the left edge of the first button so that the buttons and the gaps between them are
    // centred together. For 3 buttons 50 wide on a 375 screen, the start is (375 − 150 − 100) / 2
    // = 62.5, giving centres at 87.5, 187.5 and 287.5.
    const double start = (screenWidth - count * buttonWidth - (count - 1) * kSocialButtonGap) / 2;
    for (int i = 0; i < count; ++i)
        centres.append(
            QPointF(start + i * (buttonWidth + kSocialButtonGap) + buttonWidth / 2, rowHeight / 2));
    return centres;
}

QRectF signInSocialStrip(const QSize& screen, const QSizeF& view) {
    const bool phone = !isTabletScreen(screen);
    // Cases are tested in order. A screen exactly 480 high, or a phone whose longer side is 568,
    // gets an 80-point strip flush with the view's bottom. A 667 phone gets 100 points ending 51
    // above the bottom, and every other screen, tablets included, gets 120 points ending 71 above
    // it.
    if (screen.height() == 480 || (phone && longerSide(screen) == 568))
        return strip(view, view.height(), 80);
    if (phone && longerSide(screen) == 667)
        return strip(view, view.height() - 51, 100);
    return strip(view, view.height() - 71, 120);
}

QRectF startSocialStrip(const QSize& screen, const QSizeF& view, bool barShown) {
    const int side = longerSide(screen);
    // With the bar shown, the 480 and 568 phones put the strip's bottom 60 points below the view's
    // bottom. The hidden-bar 480 case uses a fixed y of 410 instead of anything taken from the
    // view height.
    if (!isTabletScreen(screen) && side == 480)
        return barShown ? strip(view, view.height() + 60, 70) : QRectF(0, 410, view.width(), 70);
    if (!isTabletScreen(screen) && side == 568)
        return strip(view, barShown ? view.height() + 60 : view.height(), 80);
    if (!isTabletScreen(screen) && side == 667)
        return strip(view, barShown ? view.height() : view.height() - 51, 100);
    return strip(view, barShown ? view.height() : view.height() - 71, 120);
}

SignInForm signInForm(const QSize& screen, const QSizeF& view, const QSizeF& logo, const QSizeF& person,
                      double forgetWidth) {
    const bool short480 = screen.height() == 480;
    SignInForm f;
    // A screen exactly 480 high moves the logo up to −25 and the person picture's bottom up to 146
    // instead of 216. The bottom is fixed, so a taller person picture grows upward.
    f.titleIcon = centredAtTop(logo, view.width(), short480 ? -25 : 25);
    const double personBottom = short480 ? 146 : 216;
    f.person = centredAtTop(person, view.width(), personBottom - person.height());
    // The box hangs directly below the person picture. The fields and the line use the box's own
    // coordinates: two 44-point fields are stacked from y 0, and a 0.5-point line is centred at y
    // 44.75 in the 90-point box.
    f.box = centredAtTop(kFieldBoxSize, view.width(), f.person.bottom());
    f.phoneField = QRectF(0, 0, kFieldBoxSize.width(), kFieldHeight);
    f.passwordField = QRectF(0, f.phoneField.bottom(), kFieldBoxSize.width(), kFieldHeight);
    f.line = QRectF(0, kFieldBoxSize.height() / 2 - 0.25, kFieldBoxSize.width(), 0.5);
    // The forget link is right-aligned to the box and sits 15 points below it. The login button
    // shares the box's left edge and width and sits 15 points below the forget link.
    f.forget = QRectF(f.box.right() - forgetWidth, f.box.bottom() + kSignInGap, forgetWidth, kForgetHeight);
    f.login = QRectF(f.box.left(), f.forget.bottom() + kSignInGap, kFieldBoxSize.width(), kFieldHeight);
    f.social = signInSocialStrip(screen, view);
    return f;
}

StartScreen startScreen(const QSize& screen, const QSizeF& view, const QSizeF& logo,
                        const QSizeF& illustration, double linkWidth, bool barShown) {
    StartScreen s;
    s.browse = QRectF(view.width() - 10 - kBrowseSize.width(), 54 - kBrowseSize.height(), kBrowseSize.width(),
                      kBrowseSize.height());
    s.logo = centredAtTop(logo, view.width(), 89);
    // The illustration's bottom is fixed at 288. The phone field hangs from it, the register
    // button sits 15 points lower, and the login link is right-aligned 15 points under the button.
    s.illustration = centredAtTop(illustration, view.width(), 288 - illustration.height());
    s.phoneField = centredAtTop(kStartFieldSize, view.width(), s.illustration.bottom());
    s.registerButton = centredAtTop(kStartFieldSize, view.width(), s.phoneField.bottom() + 15);
    s.loginLink = QRectF(s.registerButton.right() - linkWidth, s.registerButton.bottom() + 15, linkWidth, 15);
    s.social = startSocialStrip(screen, view, barShown);
    return s;
}

CodeForm codeForm(double viewWidth) {
    // Each form spans the view less 47 points on each side, so a 375-wide view gives 281-wide
    // fields.
    const double width = viewWidth - 2 * kFormSide;
    CodeForm f;
    f.codeField = QRectF(kFormSide, kFormTop, width, kFieldHeight);
    f.passwordField = QRectF(kFormSide, f.codeField.bottom() + kFormFieldGap, width, kFieldHeight);
    f.button = QRectF(kFormSide, f.passwordField.bottom() + kFormButtonGap, width, kFieldHeight);
    return f;
}

PhoneForm phoneForm(double viewWidth) {
    const double width = viewWidth - 2 * kFormSide;
    PhoneForm f;
    f.phoneField = QRectF(kFormSide, kFormTop, width, kFieldHeight);
    f.button = QRectF(kFormSide, f.phoneField.bottom() + kFormButtonGap, width, kFieldHeight);
    return f;
}

QSizeF guessLikeItemSize(const QSize& screen) {
    const double w = screen.width();
    // Items are (W − 210) / 3 wide and scaled by the screen's height-to-width ratio. A 375×667
    // screen gives items 55 wide and about 97.8 high. A zero width gives height 0 so nothing is
    // divided by zero.
    const double itemWidth = (w - 100 - 110) / 3;
    return QSizeF(itemWidth, w > 0 ? itemWidth * screen.height() / w : 0);
}

QSizeF guessLikeCellSize(const QSize& screen) {
    const QSizeF item = guessLikeItemSize(screen);
    // Cell width is a floored third of the width less 55 points on each side. At 375×667 that is
    // floor(265 / 3) = 88 wide and about 77.8 high.
    return QSizeF(std::floor((screen.width() - 2 * kGuessLikeGridSide) / 3), item.height() - 20);
}

double guessLikeGridRowHeight(const QSize& screen) {
    // At 375×667 the row height is 3 × 97.8 + 140, about 433.5.
    return 3 * guessLikeItemSize(screen).height() + 140;
}

double guessLikeTopicRowHeight(const QSize& screen) {
    return screen.width() > 414 ? 70 : 35;
}

} // namespace KXLoginGeometry
