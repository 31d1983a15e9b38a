#pragma once
// The ways out that the reader's screens share: the sign-in screen, another user's page, pushing a
// screen, a bar button with its picture, a comic report, and the log line of a finished share.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class BarButtonItem;
struct KXError;
class QObject;
class ViewController;

namespace KXReaderRoutes {

// Pushes the screen on the navigation controller of `from`; without one the screen is deleted.
void push(ViewController* from, ViewController* screen);
// The sign-in screen in a new navigation controller, presented over `from`.
void presentLogin(ViewController* from);
// Pushes another user's page (nothing when the storyboard has none).
void openUserPage(ViewController* from, qint64 userId);
// A bar button with the app picture `image`, or with `title` when there is no such picture.
BarButtonItem* barButton(const QString& image, const QString& title, std::function<void()> action);
// Reports a comic (the id as the server is to get it); the answer is shown as a toast.
void reportComic(const QVariant& comicId, const QObject* owner);
// Logs how a share ended: success with the page's name, a failure with its error.
void logShareResult(const char* page, int state, const std::optional<KXError>& error);

} // namespace KXReaderRoutes
