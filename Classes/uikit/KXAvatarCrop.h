#pragma once
// How an avatar is cropped, for every screen that takes one from a picture (the own profile page and
// the Daily tab's avatar task): the photo editor set up for a square crop with the app's black look
// and its five tools, and the check of what the editor hands back. A crop is an avatar only when its
// width over its height lies within 2 % of 1; anything else asks the user to crop again.
#include <QByteArray>
#include <QImage>
#include <QSizeF>

class QObject;

class PhotoEditViewController;

namespace KXAvatarCrop {

inline constexpr double kTolerance = 0.02;
inline constexpr int kJpegQuality = 90;

// w / h within [1 − 2 %, 1 + 2 %]; an empty size never is.
bool isAcceptable(const QSizeF& size);
// A new editor on the picture: the editors' shared theme black with white text and icons (set before
// the editor is made, as the theme is read then), the square ("Horizontal", 5 : 5) as the only ratio,
// the tools crop, filter, blur, effect and text in that order. delegate: a PhotoEditViewControllerDelegate.
PhotoEditViewController* makeEditor(const QImage& image, QObject* delegate);
// The picture as the JPEG that is uploaded.
QByteArray jpegData(const QImage& image);

} // namespace KXAvatarCrop
