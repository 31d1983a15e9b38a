// The paged container: the title bar's arithmetic without widgets, then the container in a window
// (a tap on a title shows its page, only the page on show loads and appears), and the search bar
// (return, clear, Cancel, and a delegate that refuses editing).
#include "UiTestSupport.h"

#include "ui/Button.h"
#include "ui/LayoutAudit.h"
#include "ui/NavigationController.h"
#include "ui/PagedContainerController.h"
#include "ui/PagedTitleLayout.h"
#include "ui/ScrollView.h"
#include "ui/SearchBar.h"
#include "ui/UiDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TEST(PagedTitleLayout, PlacesTitlesUnderlinesAndTheBarOffset) {
    struct Case {
        const char* name;
        QList<double> widths;
        double barWidth;
        int index;
        QRectF title;
        QRectF underline;
        double offset;
    };
    // Shared bar: 100 + (100 − 30)/2 = 135 centres the 30-point underline. For index 9 centring
    // would need 475 − 187.5 = 287.5, but the offset is capped at content minus bar width, 500 −
    // 375 = 125.
    const QList<Case> cases{
        // 3 titles of 30 + 2·10 fit 300: each gets a third.
        {"fitting titles share the bar", {30, 30, 30}, 300, 1, {100, 0, 100, 40}, {135, 38, 30, 2}, 0},
        // 8 titles of 30 + 20 = 400 > 375: natural widths, the bar scrolls.
        {"the first title of a wide bar needs no offset",
         {30, 30, 30, 30, 30, 30, 30, 30},
         375,
         0,
         {0, 0, 50, 40},
         {10, 38, 30, 2},
         0},
        // 10 titles: 500 wide.
        {"a middle title is centred",
         {30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
         375,
         5,
         {250, 0, 50, 40},
         {260, 38, 30, 2},
         275 - 187.5},
        {"the last title's offset stops at the end",
         {30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
         375,
         9,
         {450, 0, 50, 40},
         {460, 38, 30, 2},
         500 - 375},
        {"an index out of range has no frames", {30}, 300, 3, {}, {}, 0},
    };
    for (const Case& c : cases) {
        // The arguments after the bar width are the title height 40, the padding of 10 on each
        // side of a title and the underline thickness 2, as the expected frames show: natural
        // width 30 + 2·10 = 50.
        const PagedTitleLayout layout(c.widths, c.barWidth, 40, 10, 2);
        EXPECT_EQ(layout.titleFrame(c.index), c.title) << c.name;
        EXPECT_EQ(layout.underlineFrame(c.index), c.underline) << c.name;
        EXPECT_DOUBLE_EQ(layout.offsetToShow(c.index), c.offset) << c.name;
    }
    // Eight natural 50-point titles make 400; x 205 falls in title 4 (200–250), while x 400, the
    // right edge, belongs to no title, so the end is exclusive.
    const PagedTitleLayout wide({30, 30, 30, 30, 30, 30, 30, 30}, 375, 40, 10, 2);
    EXPECT_EQ(wide.contentWidth(), 400);
    EXPECT_EQ(wide.indexAt(205), 4);
    EXPECT_EQ(wide.indexAt(400), -1);
}

class PagedContainer : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        container = new PagedContainerController;
        for (const char* name : {"one", "two", "three"})
            container->addChildViewController(make(QString::fromLatin1(name)));
        window->setRootViewController(new NavigationController(container));
        window->makeKeyAndVisible();
        // Clearing after showing drops page one's load and appearance entries, so each test sees
        // only its own calls.
        log.clear();
    }
    PagedContainerController* container = nullptr;
};

// Page two is never loaded, since the tap jumps from the first page to the third; the log follows
// push order: outgoing will-disappear, new page load and will-appear, then both did-calls.
TEST_F(PagedContainer, OnlyTheSelectedPageLoadsAndATitleTapSwitchesWithAppearanceCalls) {
    EXPECT_EQ(container->selectedIndex(), 0);
    auto pages = container->childViewControllers();
    EXPECT_TRUE(pages.at(0)->isViewLoaded());
    EXPECT_FALSE(pages.at(1)->isViewLoaded());
    EXPECT_TRUE(pages.at(0)->view()->isVisible());

    // "pageTitle2" names the title button for index 2, the third page.
    ASSERT_TRUE(UiDriver::tap(window.get(), "pageTitle2"));
    EXPECT_EQ(container->selectedIndex(), 2);
    EXPECT_FALSE(pages.at(1)->isViewLoaded());
    EXPECT_TRUE(pages.at(2)->view()->isVisible());
    EXPECT_FALSE(pages.at(0)->view()->isVisible());
    EXPECT_EQ(log, QStringList({"one.viewWillDisappear", "three.viewDidLoad", "three.viewWillAppear",
                                "one.viewDidDisappear", "three.viewDidAppear"}));
    EXPECT_TRUE(container->titleButtons().at(2)->isChecked());
    EXPECT_FALSE(container->titleButtons().at(0)->isChecked());
    // The page fills the area under the bar.
    EXPECT_EQ(pages.at(2)->view()->geometry(), container->contentArea()->rect());

    // Tapping the shown title again changes nothing; arrow keys on the bar step.
    log.clear();
    ASSERT_TRUE(UiDriver::tap(window.get(), "pageTitle2"));
    EXPECT_TRUE(log.isEmpty());
    // Keys go straight to the title bar: Left steps from 2 to 1, and two Rights reach 2 and stay,
    // as there is no index 3.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(container->titleBar(), &left);
    EXPECT_EQ(container->selectedIndex(), 1);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(container->titleBar(), &right);
    QApplication::sendEvent(container->titleBar(), &right);
    EXPECT_EQ(container->selectedIndex(), 2); // no page past the last
}

TEST_F(PagedContainer, APageRenamedLaterRenamesItsTitle) {
    container->childViewControllers().at(1)->setTitle("renamed");
    // The button frame must equal the layout's frame for index 1, converted to integers by toRect,
    // after the longer title.
    EXPECT_EQ(container->titleButtons().at(1)->currentTitle(), "renamed");
    // The bar is laid out again for the longer title.
    EXPECT_EQ(container->titleButtons().at(1)->geometry(), container->titleLayout().titleFrame(1).toRect());
}

namespace {

// Records each delegate callback as a string; allowEditing is what the should-begin hook returns,
// so a test can refuse editing.
class SearchRecorder : public QObject, public SearchBarDelegate {
  public:
    bool allowEditing = true;
    QStringList events;
    bool searchBarShouldBeginEditing(SearchBar*) override {
        events.append("should");
        return allowEditing;
    }
    void searchBarTextDidBeginEditing(SearchBar*) override { events.append("begin"); }
    void searchBarSearchButtonClicked(SearchBar* bar) override { events.append("search:" + bar->text()); }
    void searchBarCancelButtonClicked(SearchBar*) override { events.append("cancel"); }
};

} // namespace

TEST_F(UiFixture, SearchBarReturnSearchesClearEmptiesAndCancelReports) {
    auto* root = new ViewController;
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto* bar = new SearchBar(root->view());
    bar->setGeometry(0, 0, 300, 44);
    bar->setPlaceholder("Search");
    bar->setShowsCancelButton(true);
    bar->show();
    SearchRecorder recorder;
    bar->setDelegate(&recorder);

    // The clear button is shown only while the field holds text; returnPressed is emitted directly
    // to reach the search callback with "cats".
    EXPECT_FALSE(bar->clearButton()->isVisible());
    ASSERT_TRUE(UiDriver::typeText(window.get(), "Search", "cats"));
    EXPECT_TRUE(bar->clearButton()->isVisible());
    emit bar->textField()->returnPressed();
    ASSERT_TRUE(UiDriver::tap(window.get(), "searchClear"));
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->clearButton()->isVisible());
    // Cancel is tapped last, so "cancel" must be the final event, after the search recorded
    // earlier.
    ASSERT_TRUE(UiDriver::tap(window.get(), "searchCancel"));
    EXPECT_TRUE(recorder.events.contains("search:cats"));
    EXPECT_EQ(recorder.events.last(), "cancel");
}

TEST_F(UiFixture, ASearchBarWhoseDelegateRefusesEditingNeverTakesFocus) {
    auto* root = new ViewController;
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto* bar = new SearchBar(root->view());
    bar->setGeometry(0, 0, 300, 44);
    bar->show();
    SearchRecorder recorder;
    recorder.allowEditing = false;
    bar->setDelegate(&recorder);

    // The refused tap and the refused becomeFirstResponder each ask the delegate once, hence two
    // "should" entries and no "begin".
    UiDriver::tapAt(bar->textField(), QPoint(10, 10));
    EXPECT_FALSE(bar->isEditing());
    EXPECT_FALSE(bar->becomeFirstResponder());
    EXPECT_EQ(recorder.events, QStringList({"should", "should"}));
}

// A search begins when the field is touched, also when the window had focused it on its own (which
// begins nothing); a hint wider than the field shrinks to show whole, typed text keeps the font.
TEST_F(UiFixture, ASearchBarBeginsWhenTouchedAndItsHintFitsTheField) {
    auto* root = new ViewController;
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto* bar = new SearchBar(root->view());
    bar->setGeometry(0, 0, 300, 44);
    bar->setPlaceholder("Please input words to search comic or user");
    bar->show();
    SearchRecorder recorder;
    bar->setDelegate(&recorder);

    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // Focus given with ActiveWindowFocusReason must ask the delegate nothing; only the tap that
    // follows asks and begins, and a second tap while editing adds no event.
    bar->textField()->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(bar->textField()->hasFocus());
    EXPECT_TRUE(recorder.events.isEmpty());
    UiDriver::tapAt(bar->textField(), QPoint(10, 10));
    EXPECT_EQ(recorder.events, QStringList({"should", "begin"}));
    UiDriver::tapAt(bar->textField(), QPoint(20, 10));
    EXPECT_EQ(recorder.events.size(), 2); // begun once

    // A clean audit shows the long placeholder is not reported as elided; its font drops below 14
    // pixels to fit and returns to 14 once there is typed text.
    const QList<LayoutAudit::Finding> findings = LayoutAudit::audit(root->view());
    EXPECT_TRUE(findings.isEmpty()) << LayoutAudit::describe(findings).toStdString();
    EXPECT_LT(bar->textField()->font().pixelSize(), 14);
    bar->setText("cats");
    EXPECT_EQ(bar->textField()->font().pixelSize(), 14);
}
