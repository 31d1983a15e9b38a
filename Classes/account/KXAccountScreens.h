#pragma once
// What the account screens share: the steps every screen takes after a successful sign-in, the
// tap outside the fields that ends editing, the back button, the failure text, the house buttons
// and pictures, and the registration of the account screens in the "Main" storyboard.
#include "core/KXError.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class BarButtonItem;
class ViewController;
class ImageView;
class KXPlainButton;
class QLabel;
class QWidget;

namespace KXAccountScreens {

inline QColor brandColor() {
    return QColor(QStringLiteral("#fc6970"));
}
inline QColor fieldGrey() {
    return QColor(QStringLiteral("#acacac"));
}

// After a successful sign-in: the profile's user id and the signed-in flag are stored, then
// "ReloadDaily_notification" (when asked), "UserProfileChangedNotificaiton" and
// "LoginNotification" are posted in that order, and the purchased list is asked for.
void recordSignIn(bool postReloadDaily);

// A press on the view outside its fields takes the focus away (the keyboard goes).
void endEditingOnTap(QWidget* view);

// The navigation bar's back button (the picture "BackButton"), named for tests.
BarButtonItem* backItem(const QString& objectName, std::function<void()> action);

// The text of a failure: the error's description, else the localised fallback ("Login Failed" for a
// sign-in; the social screens pass their own).
QString failureText(const std::optional<KXError>& error, const char* fallback = "Login Failed");

// The filled house button: a white title (highlighted "#dddddd") on a colour, rounded.
KXPlainButton* filledButton(const QString& title, const QColor& fill, const char* fontName, double pointSize,
                            double radius, QWidget* parent);
// A picture of the app in an image view sized to it (aspect fit); the view keeps the picture's name
// under this property.
inline constexpr const char* kPictureNameProperty = "pictureName";
// A picture of the app in an image view sized to it (aspect fit).
ImageView* pictureView(const QString& name, QWidget* parent);
// A label in the system font, clear.
QLabel* plainLabel(const QString& text, double pointSize, const QColor& color, QWidget* parent);

// After a first sign-in through a social platform: pushes the follow suggestions (answering `delegate`)
// onto the screen's navigation. False when the screen has no navigation, and nothing is shown.
bool pushFollowSuggestions(ViewController* screen, QObject* delegate);

// Registers the screens of this library in the "Main" storyboard (the older sign-in form under
// its scene identifier, the older e-mail registration, the registration start screen, the
// settings table and its binding form) and their segues.
void registerScreens();

} // namespace KXAccountScreens
