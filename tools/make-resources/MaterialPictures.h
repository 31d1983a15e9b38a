#pragma once
// The pictures of the cloud material packages the demo shop sells or gives away: page backgrounds
// and foregrounds, speech bubbles and free-size text boxes. Drawn in code from a seed, so every
// build draws the same files.
#include <QImage>
#include <QString>

namespace MaterialPictures {

// A night sky with stars and a moon, 640 × 400.
QImage nightSky(int seed);
// A day scene: sky, sun, clouds and a meadow, 640 × 400.
QImage daySky(int seed);
// Hills along the bottom of a transparent page, 640 × 400.
QImage foreground(int seed);

// The bubbles' text area in their 256 × 160 picture (page units): what the resource's data says.
inline constexpr const char* kBubbleBounds = "bounds[24,20,208,96]";
// A speech bubble with cat ears, 256 × 160.
QImage catBubble(int seed);
// A plain bubble, 256 × 160: speech (seed % 3 == 0), thought (1) or shout (2).
QImage plainBubble(int seed);

// A free-size text box of a style ("semi", "opaque" or "transparent"), 200 × 64: the editor draws
// the box itself and hides the picture; the picture is what the panels show.
QImage textBox(const QString& style);

} // namespace MaterialPictures
