#pragma once
// Small pieces the benchmark binaries share: the user's folders of their own, the platform they draw
// on and a drawn test picture.
#include "support/PrivateUserFolders.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace BenchSupport {

// The first thing of every benchmark's main, kept until it returns: the user's folders moved to a
// temporary folder of the process (tests/support/PrivateUserFolders.h) and the file secret store, so
// a run writes nothing into the desktop user's home, pictures or keyring.
struct UserFolders : TestSupport::PrivateUserFolders {
    UserFolders() { qputenv("TESSEL_SECRETS", "file"); }
};

// Offscreen unless QT_QPA_PLATFORM names another platform; before the application is made.
inline void useOffscreenByDefault() {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
}

// A disc filled with a diagonal gradient from `a` to `b` on a transparent w × h picture.
inline QImage gradientDisc(int w, int h, QColor a, QColor b) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, w - 4, h - 4));
    p.end();
    return img;
}

} // namespace BenchSupport
