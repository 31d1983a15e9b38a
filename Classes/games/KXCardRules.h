#pragma once
// The card game's rules and layout arithmetic, apart from its nodes: the play-limit texts, the
// four card faces and what is dealt after a draw, the prize icons, the coin-hit rate of the
// count-up, the background's cover size and the game-house menu buttons. Pure functions.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace KXCardRules {

// Design width of the card scene, in points.
inline constexpr double kDefaultGameWidth = 375;
// Frames of the spin before the cards may come, and of the coin count-up.
inline constexpr int kLookingFrames = 90;
inline constexpr int kCountUpFrames = 90;
// The first reveal of state 3 and the frames between two.
inline constexpr int kFirstReveal = 10;
inline constexpr int kRevealStep = 9;

// What the idle scene says about today's games: the help text, the play button's label and
// whether the button shows at all.
struct PlayTexts {
    QString help;
    QString button;
    bool showButton = false;
};
PlayTexts playTexts(qint64 freeGames, qint64 paidGames, qint64 price);

// The four faces in their fixed order (coins).
QList<qint64> faces();
// The faces left to deal after a draw of `number`: the first equal face removed (none when no
// face equals it), then shuffled with the app's random source.
QList<qint64> facesToDeal(qint64 number);
// The prize's picture: 20 the middle sack, 1 the small one, anything else the large one.
QString iconNameWithNumber(qint64 number);
// The face's text: the number, or "ZERO".
QString faceText(qint64 number);
// Every how many count-up frames the coin hit sounds for a prize; 0: never.
int coinHitRate(qint64 prize);

// The background picture covering the scene at the aspect 750 : 1334.
QSizeF backgroundSize(const QSizeF& scene);

// The menu's two buttons (frames in scene points, y up) for a scene width and the table's half
// height: scaled by min(width ÷ 375, 1.6) and set symmetrically about the middle.
double menuScale(double width);
struct MenuButtons {
    QRectF horoscope;
    QRectF cardGame;
};
MenuButtons menuButtons(double width, double tableHalfHeight);

} // namespace KXCardRules
