// The tag chooser in a window, tapped at its buttons' on-screen points: what a tap selects or
// refuses, what it reports, and how a chosen tag looks (white on the chooser's red).
#include "publish_form/KXTagsPopupView.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "ui/Button.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class TagsReceiver : public QObject, public KXTagsPopupViewDelegate {
  public:
    void tagsDidChange(const QString& tags) override { reports.append(tags); }
    void tagsViewDidCancel() override { ++cancels; }
    QStringList reports;
    int cancels = 0;
};

bool near(QRgb pixel, const QColor& colour, int tolerance = 12) {
    return qAbs(qRed(pixel) - colour.red()) <= tolerance &&
           qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// How a tag button shows in the window: the share of its face in the chooser's red, and whether
// its title draws light on it (the grey title of an unchosen tag never gets all three channels
// above 190; the strokes of a white one do, for all the light font's antialiasing).
struct TagLook {
    double red = 0;
    bool whiteTitle = false;
};

TagLook lookOf(Window* window, const Button* button) {
    const QImage shot = window->grab().toImage();
    const double ratio = shot.devicePixelRatio();
    const QRect face(button->mapTo(window, QPoint(3, 3)), button->size() - QSize(6, 6));
    int red = 0, light = 0, all = 0;
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x) {
            const QRgb pixel = shot.pixel(int(x * ratio), int(y * ratio));
            ++all;
            red += near(pixel, QColor("#fc6970"), 20) ? 1 : 0;
            light += qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel))) > 190 ? 1 : 0;
        }
    return {all ? double(red) / all : 0, light > 0};
}

class TagChooser : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimationClock::setManual(true);
        window = std::make_unique<Window>(QSize(375, 667));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
    }
    // Taps the button of a default tag at its centre, through the window.
    void tap(KXTagsPopupView& chooser, const QString& tag) {
        Button* button = chooser.tagButtons().value(int(KXTagsPopupView::defaultTags().indexOf(tag)));
        ASSERT_TRUE(button) << tag.toStdString();
        const QPoint centre = button->mapTo(window.get(), button->rect().center());
        ASSERT_EQ(window->childAt(centre), button) << "something covers " << tag.toStdString();
        UiDriver::tapAt(window.get(), centre);
        AnimationClock::finishAll();
    }

    std::unique_ptr<Window> window;
    UiRecorder recorder;
};

} // namespace

TEST_F(TagChooser, TapsSelectAndDeselectWithinTheLimitsAndChosenTagsShowWhiteOnRed) {
    struct Case {
        const char* name;
        QString incoming;
        QStringList taps;
        QStringList reports; // one per accepted tap
        QString toast;       // the last refusal, if any
        QStringList selected;
    };
    const QString one = KXLocalizedString("Enter a tag please.");
    const QString many = KXLocalizedString("Already too many tags.");
    const QList<Case> cases{
        {"a tap selects and a second deselects",
         "",
         {"category:game", "category:love", "category:game"},
         {"category:original,category:game", "category:original,category:game,category:love",
          "category:original,category:love"},
         {},
         {"category:original", "category:love"}},
        {"the first tag can be swapped for others",
         "",
         {"category:game", "category:original"},
         {"category:original,category:game", "category:game"},
         {},
         {"category:game"}},
        {"the only tag stays", "category:cos", {"category:cos"}, {}, one, {"category:cos"}},
        {"a fourth is refused",
         "category:game,category:love",
         {"category:original", "category:cos"},
         {"category:game,category:love,category:original"},
         many,
         {"category:game", "category:love", "category:original"}},
        {"the catch-all alone selects nothing",
         "category:manga",
         {"category:love"},
         {"category:love"},
         {},
         {"category:love"}},
        {"custom tags count and stay",
         "foo,category:cos",
         {"category:cos", "category:game", "category:love", "category:mood"},
         {"foo", "foo,category:game", "foo,category:game,category:love"},
         many,
         {"foo", "category:game", "category:love"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagsReceiver receiver;
        KXTagsPopupView chooser(KXTagsPopupView::defaultTags(), c.incoming);
        chooser.setDelegate(&receiver);
        chooser.popup();
        AnimationClock::finishAll();
        ASSERT_TRUE(chooser.isVisible());
        const qsizetype toastsBefore = recorder.toasts().size();
        for (const QString& tag : c.taps)
            tap(chooser, tag);
        EXPECT_EQ(receiver.reports, c.reports);
        EXPECT_EQ(chooser.selectedTags(), c.selected);
        const QStringList toasts = recorder.toasts().mid(toastsBefore);
        EXPECT_EQ(toasts.isEmpty() ? QString() : toasts.last(), c.toast);
        for (int i = 0; i < KXTagsPopupView::defaultTags().size(); ++i) {
            const QString tag = KXTagsPopupView::defaultTags().at(i);
            const bool chosen = c.selected.contains(tag);
            SCOPED_TRACE(tag.toStdString());
            EXPECT_EQ(chooser.isTagSelected(i), chosen);
            const TagLook look = lookOf(window.get(), chooser.tagButtons().at(i));
            if (chosen) {
                EXPECT_GT(look.red, 0.6);
                EXPECT_TRUE(look.whiteTitle);
            } else {
                EXPECT_EQ(look.red, 0);
            }
        }
        // Only the close button closes it: a tap beside the card does nothing.
        UiDriver::tapAt(window.get(), QPoint(6, 6));
        AnimationClock::finishAll();
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_EQ(receiver.reports, c.reports);
        QWidget* close = UiDriver::findWidget(&chooser, QStringLiteral("tagsClose"));
        ASSERT_TRUE(close);
        UiDriver::tapAt(window.get(), close->mapTo(window.get(), close->rect().center()));
        AnimationClock::finishAll();
        EXPECT_FALSE(chooser.isVisible());
        EXPECT_EQ(receiver.cancels, 1);
    }
}
