/*
 * Shared pieces for the UI tests: a controller whose lifecycle callbacks append "Name.event"
 * entries to a string list, and a gtest fixture that puts AnimationClock in manual mode and
 * creates a fresh Window per test. Controllers from make() write into the fixture's `log`, so a
 * test can check the exact order of appearance calls across several controllers.
 */
#pragma once
// Controllers that write their life cycle into a shared log, and a fixture with a window.
#include "core/AnimationClock.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class LoggingController : public ViewController {
    Q_OBJECT
  public:
    // The name is also set as the title; the tab tests read it back as item titles and tap by it.
    LoggingController(const QString& name, QStringList* log) : m_name(name), m_log(log) { setTitle(name); }
    // How many times viewDidLoad ran.
    int loads = 0;

  protected:
    void viewDidLoad() override {
        ++loads;
        add("viewDidLoad");
    }
    void viewWillAppear(bool) override { add("viewWillAppear"); }
    void viewDidAppear(bool) override { add("viewDidAppear"); }
    void viewWillDisappear(bool) override { add("viewWillDisappear"); }
    void viewDidDisappear(bool) override { add("viewDidDisappear"); }

  private:
    void add(const char* event) {
        // A null log turns logging off.
        if (m_log)
            m_log->append(m_name + QLatin1Char('.') + QLatin1String(event));
    }
    QString m_name;
    QStringList* m_log;
};

// Same constructor and logging as LoggingController, under a distinct class.
class OtherController : public LoggingController {
    Q_OBJECT
  public:
    using LoggingController::LoggingController;
};

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimationClock::setManual(true);
        window = std::make_unique<Window>();
    }
    void TearDown() override {
        // The window is destroyed before the flush, so deferred deletions queued up to then run;
        // finishing animations afterwards settles the clock before it leaves manual mode.
        window.reset();
        flushDeletes();
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
    }
    // Delivers only DeferredDelete events, for every receiver.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The controller keeps a pointer to `log`, which therefore must outlive it.
    LoggingController* make(const QString& name) { return new LoggingController(name, &log); }

    // Declared before `window`, so it is destroyed after it and outlives any controller the window
    // still holds.
    QStringList log;
    std::unique_ptr<Window> window;
};
