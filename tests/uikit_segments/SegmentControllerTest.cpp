/*
 * Tests the segment controllers. The base controller stores a target and action pair plus title,
 * icon and info lists. The icon controller loads images by name through Bundle and drives a
 * SubSegmentedControl. The icon fixture points Bundle's resource path at a temporary folder of
 * solid-colour PNGs and restores the old path in TearDown, so each icon name resolves to a known
 * colour. Names ending in "_s" act as the selected images, and tests tap points in a 375-wide
 * control to check what reaches the action.
 */
#include "SegmentTestSupport.h"

#include "uikit/KXIconSegmentController.h"
#include "uikit/SubSegmentedControl.h"

#include "core/Bundle.h"
#include "ui/UiDriver.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

using namespace SegmentTest;

namespace {

// Only a call with both a target and an action replaces the stored pair. A null target or an empty
// action leaves the first pair in place, so "wrong" is never heard.
TEST(BaseSegmentControllerTest, TargetAndActionAreReplacedOnlyByACompletePair) {
    KXBaseSegmentController controller;
    QObject first;
    QObject second;
    QStringList heard;
    controller.addTarget(&first, [&heard](const QVariant& info) { heard.append(info.toString()); });
    controller.addTarget(nullptr, [&heard](const QVariant&) { heard.append(QStringLiteral("wrong")); });
    controller.addTarget(&second, {});
    EXPECT_EQ(controller.target(), &first);
    controller.action()(QStringLiteral("kept"));
    EXPECT_EQ(heard, QStringList{QStringLiteral("kept")});
}

TEST(BaseSegmentControllerTest, MissingArgumentsKeepTheStoredArraysWhichAreCopies) {
    KXBaseSegmentController controller;
    QStringList titles{QStringLiteral("A"), QStringLiteral("B")};
    controller.updateSegmentWithTitles(titles, QStringList{QStringLiteral("i")}, QVariantList{1, 2});
    // The controller keeps its own copy of the list, so appending to the caller's list afterwards
    // does not change titles().
    titles.append(QStringLiteral("C")); // the caller's later change does not reach the controller
    // std::nullopt keeps the stored titles and info list, while the given icon list replaces the
    // old one.
    controller.updateSegmentWithTitles(std::nullopt, QStringList{QStringLiteral("j")}, std::nullopt);
    EXPECT_EQ(controller.titles(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(controller.icons(), QStringList{QStringLiteral("j")});
    EXPECT_EQ(controller.infoArray(), (QVariantList{1, 2}));

    // Each call returns a new widget, and the test owns both through unique_ptr so they are freed.
    std::unique_ptr<QWidget> a(controller.segmentControl());
    std::unique_ptr<QWidget> b(controller.segmentControl());
    EXPECT_NE(a.get(), b.get());
}

class IconSegmentControllerTest : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        ASSERT_TRUE(resources.isValid());
        // The old path is saved before it is replaced so TearDown can restore it for later tests.
        previousResources = Bundle::resourcesPath();
        Bundle::setResourcesPath(resources.path());
        // tab_c has no "_s" file; the second test relies on that gap.
        for (const auto& [name, color] :
             QList<QPair<QString, QColor>>{{QStringLiteral("tab_a"), Qt::red},
                                           {QStringLiteral("tab_a_s"), Qt::darkRed},
                                           {QStringLiteral("tab_b"), Qt::blue},
                                           {QStringLiteral("tab_b_s"), Qt::darkBlue},
                                           {QStringLiteral("tab_c"), Qt::green}}) {
            ASSERT_TRUE(solid(color).save(QDir(resources.path()).filePath(name + QStringLiteral(".png"))));
        }
        host = std::make_unique<QWidget>();
        host->resize(375, 100);
    }
    void TearDown() override {
        Bundle::setResourcesPath(previousResources);
        ManualClockTest::TearDown();
    }
    QTemporaryDir resources;
    QString previousResources;
    std::unique_ptr<QWidget> host;
};

TEST_F(IconSegmentControllerTest, EmptyIconNamesPinTheLastIconsAndTapsSendTheirInfo) {
    KXIconSegmentController controller;
    QObject target;
    QVariantList sent;
    controller.addTarget(&target, [&sent](const QVariant& info) { sent.append(info); });
    // Four icon names with an empty last entry give three images and a suffix count of 1. The
    // control starts on segment 0 with the indicator colour #fc6970.
    controller.updateSegmentWithTitles(
        QStringList{}, QStringList{"tab_a", "tab_b", "tab_c", ""},
        QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    SubSegmentedControl* control = controller.segmentedControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->suffixCount(), 1);
    EXPECT_EQ(control->sectionImages().size(), 3);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    EXPECT_EQ(control->selectionIndicatorColor(), QColor(QStringLiteral("#fc6970")));

    control->setParent(host.get());
    controller.updateSegmentFrame(QRect(0, 0, 375, 44));
    host->show();
    // With one suffix in 375 points, the pinned cell spans 295 to 375. A tap at 330 picks index 2
    // and sends its info "c"; the second tap hits the already selected segment and sends nothing.
    UiDriver::tapAt(control, QPoint(330, 20)); // the pinned third icon: cell 295…375
    UiDriver::tapAt(control, QPoint(330, 20)); // selected already: nothing
    EXPECT_EQ(sent, QVariantList{QStringLiteral("c")});

    // selectIndex moves the control without calling the action. An index past the segments, such
    // as 7, leaves the selection at 1.
    controller.selectIndex(1); // follows a change made elsewhere: no report
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(sent.size(), 1);
    controller.selectIndex(7); // outside the segments: ignored
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
}

TEST_F(IconSegmentControllerTest, OneMissingSelectedIconMakesEverySegmentUseItsNormalIcon) {
    KXIconSegmentController controller;
    // Because tab_c has no selected file, both segments use their normal images as selected
    // images: red and green. Once every name has an "_s" file, segment 1 shows dark blue when
    // selected.
    controller.updateSegmentWithTitles(std::nullopt, QStringList{"tab_a", "tab_c"}, QVariantList{1, 2});
    const SubSegmentedControl* control = controller.segmentedControl();
    ASSERT_EQ(control->sectionSelectedImages().size(), 2);
    EXPECT_EQ(control->sectionSelectedImages().at(0).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(control->sectionSelectedImages().at(1).pixelColor(0, 0), QColor(Qt::green));

    controller.updateSegmentWithTitles(std::nullopt, QStringList{"tab_a", "tab_b"}, std::nullopt);
    EXPECT_EQ(control->sectionSelectedImages().at(1).pixelColor(0, 0), QColor(Qt::darkBlue));
}

TEST_F(IconSegmentControllerTest, AGoneTargetOrAMissingInfoEntryIsNotSent) {
    KXIconSegmentController controller;
    QVariantList sent;
    auto target = std::make_unique<QObject>();
    controller.addTarget(target.get(), [&sent](const QVariant& info) { sent.append(info); });
    // The info list has one entry for three segments, so only segment 0 can send anything.
    controller.updateSegmentWithTitles(std::nullopt, QStringList{"tab_a", "tab_b", "tab_c"},
                                       QVariantList{10});
    SubSegmentedControl* control = controller.segmentedControl();
    control->setParent(host.get());
    controller.updateSegmentFrame(QRect(0, 0, 375, 44));
    host->show();
    // Segment 1 still becomes selected even though no info is sent for it.
    UiDriver::tapAt(control, QPoint(100, 20)); // segment 1 has no info entry
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    UiDriver::tapAt(control, QPoint(10, 20));
    EXPECT_EQ(sent, QVariantList{10});
    target.reset();
    UiDriver::tapAt(control, QPoint(100, 20));
    EXPECT_EQ(sent.size(), 1);
}

} // namespace
