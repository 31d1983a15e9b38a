/*
 * Computes every frame of the tab bar's centre in one pass from the bar's rectangle and the
 * pictures' sizes, with no widgets involved.
 */
#include "shell/KXCenterButtonFrames.h"

#include <QRectF>

KXCenterButtonFrames KXCenterButtonFrames::forBar(const QRect& bar, const QSize& disc, const QSize& button,
                                                  const QSize& redDot) {
    KXCenterButtonFrames frames;
    // The centre is kept as a double so an odd width is rounded once. For example, a bar at x 0
    // and 375 wide has its centre at 187.5, so a 60-wide disc starts at qRound(157.5) = 158.
    const double centre = bar.x() + bar.width() / 2.0;
    frames.line = QRect(bar.x(), bar.y() - 1, bar.width(), 1);
    frames.disc =
        QRect(QPoint(qRound(centre - disc.width() / 2.0), bar.y() + bar.height() - disc.height()), disc);
    frames.button = QRect(QPoint(qRound((disc.width() - button.width()) / 2.0),
                                 qRound((disc.height() - button.height()) / 2.0)),
                          button);
    frames.redDot = QRect(QPoint(disc.width() - kRedDotTrailing - redDot.width(), kRedDotTop), redDot);
    // A fifth of the width, centred: for a 375-wide bar this is x 150 and width 75.
    frames.mask = QRectF(centre - bar.width() / 10.0, bar.y(), bar.width() / 5.0, bar.height()).toRect();
    return frames;
}
