#pragma once
// A shown key window of a chosen screen size on a manual animation clock, and small helpers
// to look at what the kit's modal widgets put into it.
#include "core/AnimationClock.h"
#include "core/KXLog.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "uikit/KXModalHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRectF>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class PopupFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimationClock::setManual(true);
        logToken = KXLogging::addSink([this](const QString& line) { logLines.append(line); });
    }
    void TearDown() override {
        KXLogging::removeSink(logToken);
        AnimationClock::finishAll();
        window.reset();
        flushDeletes();
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
        Screen::setSize(Screen::kPhoneSize);
    }
    // Opens the key window on a screen of this size.
    QWidget* openWindow(QSize size = Screen::kPhoneSize, bool makeKey = true) {
        Screen::setSize(size);
        window = std::make_unique<Window>(size);
        if (makeKey)
            window->makeKeyAndVisible();
        else
            window->show();
        return window.get();
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static void advance(qint64 ms) { AnimationClock::advance(ms); }
    static QRectF frameOf(const QWidget* w) { return KXModalHost::frame(w); }
    // The frame of a view in the window's coordinates (exact where its parents keep their frames).
    QRectF frameInWindow(const QWidget* w) const {
        QRectF f = KXModalHost::frame(w);
        for (const QWidget* p = w->parentWidget(); p && p != window.get(); p = p->parentWidget())
            f.translate(KXModalHost::frame(p).topLeft());
        return f;
    }
    static double alphaOf(const QWidget* w) { return ViewAnimation::alpha(w); }

    std::unique_ptr<Window> window;
    QStringList logLines;
    int logToken = 0;
};
