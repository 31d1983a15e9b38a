// KXUtil's screen wrappers: toasts and the activity HUD, alerts, server images, storyboards and
// analytics. They live in the UI kit because they need widgets and the platform services.
#include "uikit/KXUtilUI.h"

#include "core/AnimationClock.h"
#include "core/Bundle.h"
#include "core/Localization.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "services/Analytics.h"
#include "ui/AlertController.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

namespace {

const QString kAvatarSuffix = QStringLiteral("?imageView2/1/w/100/h/100/q/90");

bool isAbsolute(const QString& text) {
    // "https:" counts as absolute wherever "http:" does.
    return text.contains(QLatin1String("http:")) || text.contains(QLatin1String("https:"));
}

QString userFileBase() {
    const auto& base = KXLinks::server().qiniuServer;
    return base ? base() : QString();
}

void loadInto(QWidget* view, const QString& urlString, const QString& placeholder, bool avatar,
              ImageDownloader::Options options = ImageDownloader::NoOptions) {
    auto* imageView = qobject_cast<ImageView*>(view);
    if (!imageView)
        return;
    const QImage placeholderImage = placeholder.isEmpty() ? QImage() : KXAppImage::named(placeholder);
    if (!placeholder.isEmpty())
        imageView->setImage(placeholderImage);
    if (urlString.isEmpty())
        return;
    imageView->setImageWithURL(QUrl(KXUtil::imageURLFor(urlString, avatar)), placeholderImage, {}, options);
}

AlertController* blockAlert(const QString& message, const QString& title, const QString& cancelTitle,
                            const QStringList& others, KXUtil::AlertHandler handler) {
    auto* alert = new AlertController(title, message);
    const QStringList titles = QStringList{cancelTitle} + others;
    for (int i = 0; i < titles.size(); ++i) {
        AlertAction action;
        action.title = titles.at(i);
        action.style = i == 0 ? AlertAction::Style::Cancel : AlertAction::Style::Default;
        action.handler = [handler, i, title = titles.at(i)](const AlertAction&) {
            if (handler)
                handler(i, title, i == 0);
        };
        alert->addAction(action);
    }
    return alert;
}

} // namespace

void KXUtil::showAlertToastWithMessage(const QString& message, const QString&) {
    KXProgressHUD::showAlertMessage(message);
}
void KXUtil::showTostWithMessage(const QString& message, const QString&) {
    KXProgressHUD::showMessage(message);
}
void KXUtil::showActivityToastWithDuration(double seconds, const QString& message) {
    KXProgressHUD::showActivityWithMessage(message, seconds);
}
void KXUtil::showActivityToastWithDuration(double seconds) {
    showActivityToastWithDuration(seconds, KXLocalizedString("Please wait ..."));
}
void KXUtil::hideActivityToast() {
    KXProgressHUD::hide();
}
void KXUtil::showActivityToastInView(QWidget*) {
    KXProgressHUD::show();
}
void KXUtil::hideActivityToastInView(QWidget*) {
    KXProgressHUD::hide();
}

AlertController* KXUtil::showAlertWithCancel(const QString& message, const QString& title,
                                             const QString& cancelTitle) {
    AlertController* alert = blockAlert(message, title, cancelTitle, {}, {});
    AlertController::show(alert);
    return alert;
}

AlertController* KXUtil::showBAlertWithCancel(const QString& message, const QString& title,
                                              const QString& cancelTitle, AlertHandler handler) {
    AlertController* alert = blockAlert(message, title, cancelTitle, {}, std::move(handler));
    AlertController::show(alert);
    return alert;
}

AlertController* KXUtil::showBAlertWith(const QString& message, const QString& title,
                                        const QString& cancelTitle, const QString& otherTitle,
                                        AlertHandler handler) {
    AlertController* alert = blockAlert(message, title, cancelTitle, {otherTitle}, std::move(handler));
    AlertController::show(alert);
    return alert;
}

AlertController* KXUtil::showBAlertWithTextField(const QString& placeholder, const QString& title,
                                                 const QString& cancelTitle, const QString& otherTitle) {
    AlertController* alert = blockAlert(QString(), title, cancelTitle, {otherTitle}, {});
    alert->addTextField([placeholder](QLineEdit* field) { field->setPlaceholderText(placeholder); });
    return alert;
}

QString KXUtil::imageURLFor(const QString& urlString, bool avatar) {
    if (isAbsolute(urlString))
        return urlString;
    return makeURL(avatar ? urlString + kAvatarSuffix : urlString, userFileBase());
}

void KXUtil::setImageView(QWidget* imageView, const QString& urlString, const QString& placeholder) {
    loadInto(imageView, urlString, placeholder, false);
}

void KXUtil::setAvatarImageView(QWidget* imageView, const QString& urlString, const QString& placeholder) {
    loadInto(imageView, urlString, placeholder, true);
}

void KXUtil::setImageView(QWidget* imageView, const QString& urlString, double, const QString& placeholder) {
    loadInto(imageView, urlString, placeholder, false,
             ImageDownloader::Options(ImageDownloader::LowPriority));
}

void KXUtil::setCoverImageView(QWidget* view, const QString& titleImage, const QString& placeholder) {
    if (!titleImage.isEmpty()) {
        const QFileInfo file(QDir(Settings::getTitlesDirectory()).filePath(QFileInfo(titleImage).fileName()));
        if (file.isFile()) {
            if (auto* imageView = qobject_cast<ImageView*>(view))
                imageView->setImage(QImage(file.filePath()));
            return;
        }
    }
    setImageView(view, titleImage, placeholder);
}

void KXUtil::updateImageView(QWidget* view, const QImage& image, bool fading) {
    auto* imageView = qobject_cast<ImageView*>(view);
    if (!imageView)
        return;
    if (!fading) {
        imageView->setImage(image);
        return;
    }
    QPointer<ImageView> target(imageView);
    AnimationClock::instance()->start(
        imageView,
        [target, image, swapped = false](qint64 elapsed) mutable {
            const double t = std::min<double>(elapsed, 400) / 200.0; // 0.2 s out, 0.2 s in
            if (t >= 1.0 && !swapped && target) {
                target->setImage(image);
                swapped = true;
            }
            ViewAnimation::setAlpha(target, t < 1.0 ? 1.0 - t : t - 1.0);
            return elapsed < 400;
        },
        [target](bool) { ViewAnimation::setAlpha(target, 1); });
}

QList<QImage> KXUtil::imageArrayWithImageAssets(const QStringList& names) {
    QList<QImage> images;
    for (const QString& name : names) {
        const QImage image = KXAppImage::named(name);
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

void KXUtil::rotateView(QWidget* view, double seconds, bool clockwise, int repeatCount) {
    if (!view || seconds <= 0)
        return;
    const qint64 period = qint64(seconds * 1000);
    const qint64 total = period * std::max(1, repeatCount);
    QPointer<QWidget> target(view);
    AnimationClock::instance()->start(view, [target, period, total, clockwise](qint64 elapsed) {
        if (!target)
            return false;
        const double turn = double(std::min(elapsed, total) % std::max<qint64>(1, period)) / double(period);
        target->setProperty("rotationAnimation", (clockwise ? 360.0 : -360.0) * turn);
        target->update();
        return elapsed < total;
    });
}

void KXUtil::openSafari(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}

ViewController* KXUtil::getViewControllerFromStoryboard(const QString& storyboard,
                                                        const QString& identifier) {
    const Storyboard board = Storyboard::storyboardWithName(storyboard);
    return board.isValid() ? board.instantiateViewController(identifier) : nullptr;
}

NavigationController* KXUtil::getMallNavigationController() {
    ViewController* controller =
        getViewControllerFromStoryboard(KXScreenIds::kMallStoryboard, KXScreenIds::kMallNavigation);
    auto* navigation = qobject_cast<NavigationController*>(controller);
    if (!navigation && controller)
        controller->deleteLater();
    return navigation;
}

void KXUtil::dismissOrPop(ViewController* screen) {
    NavigationController* navigation = screen->navigationController();
    if (!navigation)
        return;
    if (navigation->viewControllers().value(0) == screen)
        navigation->dismissViewController(true);
    else
        navigation->popViewController(true);
}

QList<ViewController*> KXUtil::filterClass(const QMetaObject* type, const QList<ViewController*>& stack) {
    QList<ViewController*> kept;
    for (ViewController* controller : stack) {
        bool matches = false;
        for (const QMetaObject* meta = controller ? controller->metaObject() : nullptr; meta && type;
             meta = meta->superClass())
            if (meta == type || qstrcmp(meta->className(), type->className()) == 0)
                matches = true;
        if (!matches)
            kept.append(controller);
    }
    return kept;
}

void KXUtil::beginLogPageView(const QString& page) {
    Analytics::beginLogPageView(page);
}
void KXUtil::endLogPageView(const QString& page) {
    Analytics::endLogPageView(page);
}
void KXUtil::clickEvent(const QString& eventId) {
    Analytics::event(eventId);
}
void KXUtil::clickEvent(const QString& eventId, const QVariantMap& attributes) {
    Analytics::event(eventId, attributes);
}

// The feedback conversation is a screen of the main storyboard.
ViewController* KXUtil::getFeedbackViewController() {
    return getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                           KXScreenIds::kFeedbackViewController);
}
ViewController* KXUtil::getFeedbackModalViewController() {
    return getFeedbackViewController();
}
void KXUtil::getFeedbackReply() {}
