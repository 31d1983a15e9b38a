// Icon grids and tag clouds built from plain data, with the worked geometry, and taps reported
// to the delegate with the entry's index.
#include "ViewsTestSupport.h"

#include "foundation/KXLinks.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/UiDriver.h"
#include "uikit/KXButtonGenerator.h"

#include <QLabel>

using TestSupport::waitUntil;

namespace {

// Records each tap as its kind plus the button's tag, so both the order and the view that reported
// the tap can be checked.
class Recorder : public QObject, public KXButtonsViewDelegate {
  public:
    QStringList taps;
    void onButtons(Button* button) override { taps << QStringLiteral("button %1").arg(button->tag()); }
    void onTags(Button* button) override { taps << QStringLiteral("tag %1").arg(button->tag()); }
};

// Takes direct children only, sorted by tag, so position i in the list is the button with tag i,
// which the tests use as the entry's index.
QList<Button*> buttonsOf(QWidget* view) {
    QList<Button*> list = view->findChildren<Button*>(Qt::FindDirectChildrenOnly);
    std::sort(list.begin(), list.end(), [](Button* a, Button* b) { return a->tag() < b->tag(); });
    return list;
}

// Icon paths here are relative ("icons/0.png"). The icon test shows that such a path is fetched
// below the file base, as "/files/icons/0.png".
QList<QVariantMap> entries(int n) {
    QList<QVariantMap> list;
    for (int i = 0; i < n; ++i)
        list.append(
            {{"icon", QStringLiteral("icons/%1.png").arg(i)}, {"name", QStringLiteral("Item %1").arg(i)}});
    return list;
}

class ButtonGeneratorTest : public ViewsTest::ResourcesFixture {
  protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        // The geometry checks below all work from a 320-point screen.
        Screen::setSize(QSize(320, 568));
        // Points the users' file base at the local picture server's "/files/" path.
        KXLinks::server().qiniuServer = [this]() { return pictures.url("/files/").toString(); };
    }
    void TearDown() override {
        // Undoes the file-base replacement made in SetUp.
        KXLinks::reset();
        ResourcesFixture::TearDown();
    }
    KXButtonGenerator generator;
    Recorder recorder;
};

} // namespace

TEST_F(ButtonGeneratorTest, GridColumnsOnA320PointScreen) {
    std::unique_ptr<QWidget> view(generator.buttonsViewWith(entries(3), 3, false));
    const QList<Button*> buttons = buttonsOf(view.get());
    ASSERT_EQ(buttons.size(), 3);
    // Three 50-point icons in a 310-point view (the 320 screen less 10) leave 160 points. Each
    // column gets two half-gaps, so the space splits into 6 parts: 160 / 6 = 26.67.
    const double gap = (320.0 - 150 - 10) / 6; // 26.67
    for (int i = 0; i < 3; ++i) {
        Button* b = buttons[i];
        const double w = b->width();
        const double h = b->height();
        EXPECT_GE(w, 50);
        // A button's height is its title's height plus the 50-point icon plus the title spacing.
        EXPECT_EQ(h, b->titleSize().height() + 50 + KXButtonGenerator::kTitleSpacing);
        const QPointF centre = QRectF(b->geometry()).center();
        // With w = 50 the centres fall at 51.67, 155 and 258.33: gap + w/2, then one step of 2·gap
        // + w for each further column.
        EXPECT_NEAR(centre.x(), gap + w / 2 + (2 * gap + w) * i, 1.0) << i;
        // Rows start 15 points below the top.
        EXPECT_NEAR(centre.y(), 15 + h / 2, 1.0) << i;
        EXPECT_EQ(b->titleColorForState(Button::Normal), QColor(126, 126, 126));
        EXPECT_EQ(b->currentTitle(), QStringLiteral("Item %1").arg(i));
    }
    EXPECT_EQ(view->width(), 310);
    // One row, with 15 points above and 15 below.
    EXPECT_NEAR(view->height(), buttons.last()->height() + 30, 1.0);
}

// Five entries in two columns fill ceil(5/2) = 3 rows.
TEST_F(ButtonGeneratorTest, FiveEntriesInTwoColumnsMakeThreeRows) {
    std::unique_ptr<QWidget> view(generator.buttonsViewWith(entries(5), 2, true));
    const QList<Button*> buttons = buttonsOf(view.get());
    ASSERT_EQ(buttons.size(), 5);
    const double h = buttons[0]->height();
    EXPECT_EQ(buttons[4]->geometry().center().x(), buttons[0]->geometry().center().x()); // first column
    // Each further row adds h + 15, so row index 2 is centred at 15 + h/2 + 2(h + 15).
    EXPECT_NEAR(QRectF(buttons[4]->geometry()).center().y(), 15 + h / 2 + 2 * (h + 15), 1.0);
    EXPECT_NEAR(view->height(), h + 30 + 2 * (h + 15), 1.0);
    // The background form paints white.
    view->resize(view->size());
    const QImage shot = view->grab().toImage();
    // The sample point lies 2 points down, in the 15-point top margin above any button, so it
    // shows the background itself.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 2), QColor(Qt::white));

    // Degenerate input gives an empty view.
    std::unique_ptr<QWidget> empty(generator.buttonsViewWith({}, 3, false));
    // No entries gives a view of zero height.
    EXPECT_EQ(empty->height(), 0);
    std::unique_ptr<QWidget> noColumns(generator.buttonsViewWith(entries(2), 0, false));
    // Zero columns gives no buttons at all.
    EXPECT_TRUE(buttonsOf(noColumns.get()).isEmpty());
}

TEST_F(ButtonGeneratorTest, GridIconsComeFromTheUsersFileBaseOrAnAbsoluteAddress) {
    pictures.add("/files/icons/0.png", ViewsTest::picture(Qt::red, 50, 50));
    pictures.add("/abs/1.png", ViewsTest::picture(Qt::blue, 50, 50));
    QList<QVariantMap> list = entries(2);
    // "https://" counts as absolute like "http://": it is not joined to the base.
    list[1]["icon"] = pictures.url("/abs/1.png").toString();
    std::unique_ptr<QWidget> view(generator.buttonsViewWith(list, 2, false));
    const QList<Button*> buttons = buttonsOf(view.get());
    // Icons arrive asynchronously, so both images must be set before their colours are checked.
    ASSERT_TRUE(waitUntil(
        [&] { return !buttons[0]->currentImage().isNull() && !buttons[1]->currentImage().isNull(); }));
    EXPECT_EQ(buttons[0]->currentImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(buttons[1]->currentImage().pixelColor(1, 1), QColor(Qt::blue));
    // Each address is fetched once: the relative path joined to the base, and the absolute one as
    // it stands.
    EXPECT_EQ(pictures.requestsFor("/files/icons/0.png"), 1);
    EXPECT_EQ(pictures.requestsFor("/abs/1.png"), 1);
    // The first icon ends up in the shared downloader's disk cache under the key "icon_0.png".
    EXPECT_FALSE(ImageDownloader::shared().cache().imageFromDisk("icon_0.png").isNull());
}

TEST_F(ButtonGeneratorTest, TagsWrapExactlyWhenTheLineIsFull) {
    const QFont font = Fonts::font("HelveticaNeue-Light", 13);
    // Measure one tag, then make the available width hold exactly four with their gaps.
    std::unique_ptr<QWidget> probe(generator.tagsViewWith({"abcd"}, font));
    const double w = buttonsOf(probe.get()).first()->width();
    const double h = buttonsOf(probe.get()).first()->height();
    // A single line has 15 points above it and 15 below.
    EXPECT_EQ(probe->height(), int(15 + h + 15));

    // Four tags plus the three gaps between them.
    const double exact = 4 * w + 3 * generator.interval;
    for (const auto& [extra, lines] : {std::pair{0.0, 1}, std::pair{-1.0, 2}}) {
        // Margins are chosen so that 320 less both margins equals the tested width. With extra −1
        // the line is one point short of the four tags, so the fourth must wrap.
        generator.margin = (320 - (exact + extra)) / 2;
        std::unique_ptr<QWidget> view(generator.tagsViewWith({"abcd", "abcd", "abcd", "abcd"}, font));
        const QList<Button*> tags = buttonsOf(view.get());
        ASSERT_EQ(tags.size(), 4);
        EXPECT_EQ(tags[3]->y() == tags[0]->y(), lines == 1) << extra;
        if (lines == 2) {
            // A wrapped tag starts at x 0 of the view, below the 15-point top margin, the first
            // line and a 15-point line gap.
            EXPECT_EQ(tags[3]->x(), 0);
            EXPECT_EQ(tags[3]->y(), int(15 + 15 + h));
        }
        // Two lines give 15 + (15 + h) + h + 15.
        EXPECT_EQ(view->height(), int(15 + (lines - 1) * (15 + h) + h + 15)) << extra;
    }
    generator.margin = 5;
    // No tags and no font gives a view of zero height.
    std::unique_ptr<QWidget> none(generator.tagsViewWith({}, std::nullopt));
    EXPECT_EQ(none->height(), 0);
}

TEST_F(ButtonGeneratorTest, TwoColourEntriesAlternate) {
    const QList<KXTagColors> colors{{Qt::red, Qt::green, Qt::blue}, {Qt::black, Qt::yellow, Qt::cyan}};
    std::unique_ptr<QWidget> view(generator.tagsViewWith({"a", "b", "c", "d", "e"}, std::nullopt, colors));
    const QList<Button*> tags = buttonsOf(view.get());
    ASSERT_EQ(tags.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // Entry i takes colour set i % 2, so tags 0, 2 and 4 use the first set and tags 1 and 3
        // the second.
        const KXTagColors& c = colors[i % 2];
        EXPECT_EQ(tags[i]->titleColorForState(Button::Normal), c.title) << i;
        EXPECT_EQ(tags[i]->borderColor(), c.border) << i;
        EXPECT_EQ(tags[i]->backgroundColor(), c.bg) << i;
        // Border width and corner radius are the same whichever colour set applies.
        EXPECT_EQ(tags[i]->borderWidth(), 0.5);
        EXPECT_EQ(tags[i]->cornerRadius(), 3);
    }
    // Without colours the system look stays.
    std::unique_ptr<QWidget> plain(generator.tagsViewWith({"a"}, std::nullopt));
    EXPECT_EQ(buttonsOf(plain.get()).first()->titleColorForState(Button::Normal), Button::systemTint());
}

TEST_F(ButtonGeneratorTest, TapsReachTheDelegateWithTheIndex) {
    QWidget host;
    host.resize(320, 568);
    QWidget* grid = generator.buttonsViewWith(entries(4), 4, false);
    // Both views are parented to the host so they are shown and can take taps. The cloud is moved
    // to y 200 so it does not overlap the grid.
    grid->setParent(&host);
    QWidget* cloud = generator.tagsViewWith({"one", "two", "three"}, std::nullopt);
    cloud->setParent(&host);
    cloud->move(0, 200);
    host.show();

    // No delegate, and a delegate that does not answer: nothing happens, nothing breaks.
    QObject mute;
    // A null delegate, then a QObject that is not a KXButtonsViewDelegate. Taps on grid button 1
    // must neither crash nor be recorded.
    for (QObject* delegate : {static_cast<QObject*>(nullptr), &mute}) {
        generator.setDelegate(delegate);
        UiDriver::tapAt(buttonsOf(grid)[1], QPoint(10, 10));
    }
    generator.setDelegate(&recorder);
    UiDriver::tapAt(buttonsOf(grid)[2], QPoint(10, 10));
    UiDriver::tapAt(buttonsOf(cloud)[1], QPoint(5, 5));
    // Only the two taps made after the recorder became the delegate are recorded, in order; the
    // earlier taps on button 1 are absent.
    EXPECT_EQ(recorder.taps, QStringList({"button 2", "tag 1"}));
}
