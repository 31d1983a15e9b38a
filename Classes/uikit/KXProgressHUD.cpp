/*
 * Drives the shared ProgressHUD. Each toast calls reset() to restore the house style, then shows
 * one kind of message. The spinner then overrides that style with a transparent box, a size chosen
 * by device and a black mask. hide() pops one pending activity, and the last one takes the HUD
 * away.
 */
#include "uikit/KXProgressHUD.h"

#include "ui/Screen.h"
#include "uikit/ProgressHUD.h"

#include <QColor>
#include <QImage>

void KXProgressHUD::reset() {
    ProgressHUD* hud = ProgressHUD::shared();
    hud->setMinimumSize(QSizeF(0, 0));
    QColor box(0, 0, 0);
    box.setAlphaF(kBoxAlpha);
    hud->setBackgroundColor(box);
    hud->setForegroundColor(Qt::white);
    hud->setMinimumDismissTimeInterval(kMinimumDisplaySeconds);
    hud->setMaskType(ProgressHUD::MaskType::None);
    hud->setOffsetFromCenter(QPointF(0, 0));
}

void KXProgressHUD::showErrorWithMessage(const QString& message) {
    reset();
    ProgressHUD::shared()->showError(message);
}

void KXProgressHUD::showAlertMessage(const QString& message) {
    reset();
    ProgressHUD::shared()->showInfo(message);
}

void KXProgressHUD::showSuccessWithmessage(const QString& message) {
    reset();
    ProgressHUD::shared()->showSuccess(message);
}

void KXProgressHUD::showMessage(const QString& message) {
    reset();
    ProgressHUD::shared()->showImage(QImage(), message);
}

void KXProgressHUD::showMessage(const QString& message, double duration) {
    (void)duration;
    showMessage(message);
}

void KXProgressHUD::showActivityWithMessage(const QString& message) {
    (void)message;
    reset();
    ProgressHUD* hud = ProgressHUD::shared();
    // The house box colour is replaced with transparent, and the black mask blocks taps while the
    // spinner runs.
    hud->setBackgroundColor(Qt::transparent);
    hud->setMinimumSize(Screen::isTablet() ? kTabletActivitySize : kActivitySize);
    hud->setMaskType(ProgressHUD::MaskType::Black);
    hud->show();
}

void KXProgressHUD::showActivityWithMessage(const QString& message, double duration) {
    showActivityWithMessage(message);
    // Dismissal is scheduled after show(), so it applies to this spinner.
    ProgressHUD::shared()->dismissWithDelay(duration);
}

void KXProgressHUD::showActivityWithDuration(double duration) {
    showActivityWithMessage(QString(), duration);
}

void KXProgressHUD::show() {
    reset();
    showActivityWithMessage(QString());
}

void KXProgressHUD::hide() {
    ProgressHUD::shared()->popActivity();
}
