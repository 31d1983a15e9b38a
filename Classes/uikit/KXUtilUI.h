#pragma once
// KXUtil's screen wrappers: toasts and the activity HUD, block alerts and the text-field alert,
// server images into image views, rotation, opening a URL, storyboard look-ups, the mall's
// navigation controller, and page and click analytics. They need widgets and the platform
// services, so they belong to the UI kit; they join the foundation's KXUtil namespace
// (foundation/KXUtil.h), so callers write KXUtil::showTostWithMessage(...) as before.
#include "foundation/KXUtil.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class AlertController;
class NavigationController;
class QWidget;
class ViewController;
struct QMetaObject;

namespace KXUtil {

void showAlertToastWithMessage(const QString& message, const QString& identifier = {});
void showTostWithMessage(const QString& message, const QString& identifier = {});
void showActivityToastWithDuration(double seconds, const QString& message);
void showActivityToastWithDuration(double seconds);
void hideActivityToast();
void showActivityToastInView(QWidget* view);
void hideActivityToastInView(QWidget* view);
AlertController* showAlertWithCancel(const QString& message, const QString& title,
                                     const QString& cancelTitle);
using AlertHandler = std::function<void(int buttonIndex, const QString& buttonTitle, bool cancelled)>;
AlertController* showBAlertWithCancel(const QString& message, const QString& title,
                                      const QString& cancelTitle, AlertHandler handler);
AlertController* showBAlertWith(const QString& message, const QString& title, const QString& cancelTitle,
                                const QString& otherTitle, AlertHandler handler);
// Not shown: the caller shows it with its own handler and reads the text field.
AlertController* showBAlertWithTextField(const QString& placeholder, const QString& title,
                                         const QString& cancelTitle, const QString& otherTitle);
// imageView is an ImageView; any other widget is left alone.
void setImageView(QWidget* imageView, const QString& urlString, const QString& placeholder);
void setAvatarImageView(QWidget* imageView, const QString& urlString, const QString& placeholder);
void setImageView(QWidget* imageView, const QString& urlString, double radius, const QString& placeholder);
// A comic's cover: the file of that name in the titles folder when it is there (the device's own
// copy), else the picture at the address.
void setCoverImageView(QWidget* imageView, const QString& titleImage, const QString& placeholder);
// The address an image text loads from: absolute ("http:"/"https:") as it is, else on the
// user file base (with the avatar thumbnail suffix when asked).
QString imageURLFor(const QString& urlString, bool avatar);
void updateImageView(QWidget* imageView, const QImage& image, bool fading);
QList<QImage> imageArrayWithImageAssets(const QStringList& names);
void rotateView(QWidget* view, double seconds, bool clockwise, int repeatCount);
void openSafari(const QString& url);
ViewController* getViewControllerFromStoryboard(const QString& storyboard, const QString& identifier);
NavigationController* getMallNavigationController();
// Leaves a screen: its navigation is dismissed when the screen is the first one there, else the
// screen is popped; nothing happens without a navigation.
void dismissOrPop(ViewController* screen);
QList<ViewController*> filterClass(const QMetaObject* type, const QList<ViewController*>& stack);
void beginLogPageView(const QString& page);
void endLogPageView(const QString& page);
void clickEvent(const QString& eventId);
void clickEvent(const QString& eventId, const QVariantMap& attributes);
ViewController* getFeedbackViewController();
ViewController* getFeedbackModalViewController();
void getFeedbackReply();

} // namespace KXUtil
