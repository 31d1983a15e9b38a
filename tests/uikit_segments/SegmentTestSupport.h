#pragma once
// Shared bits of the segment, list, carousel and menu tests: a manual animation clock and
// solid-colour pictures that can be told apart on screen.
#include "core/AnimationClock.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace SegmentTest {

inline QImage solid(const QColor& color, int w = 20, int h = 20) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Runs the test on a manual clock and leaves nothing animating behind it.
class ManualClockTest : public ::testing::Test {
  protected:
    void SetUp() override { AnimationClock::setManual(true); }
    void TearDown() override {
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
    }
};

inline bool sameColor(const QColor& a, const QColor& b, int tolerance = 8) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace SegmentTest
