/*
 * Holds the helpers the account screens share. After a sign-in, recordSignIn stores the user id
 * and the signed-in flag before it posts, so observers of the notifications can read them, and it
 * asks for the purchased list last. endEditingOnTap, pictureView and plainLabel work together:
 * pictures ignore the mouse, so a press on them reaches the parent view, where the installed
 * filter takes the focus from a line edit. The other functions build stock widgets in the house
 * style: the back button, the filled button, the failure text and the follow suggestions.
 */
#include "account/KXAccountScreens.h"

#include "account/KXGuessLikeController.h"
#include "ui/NavigationController.h"

#include "account/KXAccountManager.h"
#include "account/KXAccountNotifications.h"
#include "api/KXAPINotifications.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// Ends editing when the view itself (or a label or picture on it) is pressed.
class EndEditingFilter : public QObject {
  public:
    explicit EndEditingFilter(QWidget* view) : QObject(view), m_view(view) {}

  protected:
    // Presses that a child ignores or passes through also reach the filter, because they arrive at
    // the view itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_view && event->type() == QEvent::MouseButtonPress) {
            QWidget* focused = QApplication::focusWidget();
            // Only a line edit inside this view loses focus; a focused widget elsewhere in the
            // window keeps it.
            if (focused && m_view->isAncestorOf(focused) && qobject_cast<QLineEdit*>(focused))
                focused->clearFocus();
        }
        // The press is never consumed, so the view still handles it as usual.
        return false;
    }

  private:
    QWidget* m_view;
};

} // namespace

namespace KXAccountScreens {

void recordSignIn(bool postReloadDaily) {
    KXAccountManager& manager = KXAccountManager::sharedManager();
    // A profile without a user id stores 0 as the id.
    Settings::setUserId(manager.currentUserInfo()->detailProfile()->user_id.value_or(0));
    Settings::setLogin(true);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (postReloadDaily)
        center.post(KXAPINotification::ReloadDaily);
    center.post(KXFoundationNotification::UserProfileChanged);
    center.post(KXAccountNotification::Login);
    manager.getPurchasedList();
}

void endEditingOnTap(QWidget* view) {
    // The filter's parent is the view, so it is deleted along with it.
    if (view)
        view->installEventFilter(new EndEditingFilter(view));
}

BarButtonItem* backItem(const QString& objectName, std::function<void()> action) {
    const QImage picture = KXAppImage::named(QStringLiteral("BackButton"));
    // When the "BackButton" picture cannot be loaded, the item shows the localised text "Back"
    // instead.
    auto* item = picture.isNull() ? new BarButtonItem(KXLocalizedString("Back"), std::move(action))
                                  : new BarButtonItem(QIcon(QPixmap::fromImage(picture)), std::move(action));
    item->setObjectName(objectName);
    return item;
}

bool pushFollowSuggestions(ViewController* screen, QObject* delegate) {
    NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    // No suggestions screen is created when there is nothing to push it onto.
    if (!navigation)
        return false;
    auto* suggestions = new KXGuessLikeController();
    suggestions->setDelegate(delegate);
    navigation->pushViewController(suggestions, true);
    return true;
}

QString failureText(const std::optional<KXError>& error, const char* fallback) {
    // An error whose description is empty gets the fallback text, the same as no error at all.
    if (error && !error->localizedDescription.isEmpty())
        return error->localizedDescription;
    return KXLocalizedString(fallback);
}

KXPlainButton* filledButton(const QString& title, const QColor& fill, const char* fontName, double pointSize,
                            double radius, QWidget* parent) {
    auto* button = new KXPlainButton(title, parent);
    button->setTitleFont(fontName, pointSize);
    button->setTitleColor(QColor(QStringLiteral("#ffffff")));
    button->setHighlightedTitleColor(QColor(QStringLiteral("#dddddd")));
    button->setDisabledTitleColor(QColor(QStringLiteral("#dddddd")));
    button->setBackgroundColor(fill);
    button->setCornerRadius(radius);
    return button;
}

ImageView* pictureView(const QString& name, QWidget* parent) {
    auto* view = new ImageView(parent);
    const QImage picture = KXAppImage::named(name);
    view->setImage(picture);
    view->setProperty(kPictureNameProperty, name);
    view->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // A picture that fails to load is a null image, so the view is sized 0 by 0.
    view->resize(picture.size());
    // Presses pass through to the parent, which lets endEditingOnTap see them.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

QLabel* plainLabel(const QString& text, double pointSize, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::systemFont(pointSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace KXAccountScreens
