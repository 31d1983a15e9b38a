// Drags that start on a scroll view's children, through the window: a button in a list (also by the
// window system's own pointer events and after a double click), a horizontal pager inside the list and a
// button on the pager, a card with a swipe and a long press, and a table row that swipes inside a pager. The
// scroll view that scrolls the pointer's way takes the drag past the slop; a press released within it is
// still the child's tap.
#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/GestureRecognizers.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UiDriver.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

// A widget that takes presses, as a card does.
class Card : public QWidget {
  public:
    using QWidget::QWidget;
    int taps = 0;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_down = true;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_down && rect().contains(event->position().toPoint()))
            ++taps;
        m_down = false;
    }

  private:
    bool m_down = false;
};

// A list 400 points high over 1200 points of content: a button at the top, a card below it, and a
// pager of three 375-point pages (a button on the first) 300 points down.
class ScrollDragHandoffTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        list = new ScrollView(window.get());
        list->setGeometry(0, 100, 375, 400);
        list->setContentSize(QSizeF(375, 1200));
        button = new Button(Button::Type::System, list->contentView());
        button->setTitle(QStringLiteral("Like"));
        button->setGeometry(20, 20, 200, 60);
        QObject::connect(button, &Button::clicked, [this] { ++clicks; });
        card = new Card(list->contentView());
        card->setGeometry(20, 120, 335, 120);
        pager = new ScrollView(list->contentView());
        pager->setGeometry(0, 300, 375, 150);
        pager->setPagingEnabled(true);
        pager->setContentSize(QSizeF(3 * 375, 150));
        pageButton = new Button(Button::Type::System, pager->contentView());
        pageButton->setTitle(QStringLiteral("Open"));
        pageButton->setGeometry(40, 40, 200, 60);
        QObject::connect(pageButton, &Button::clicked, [this] { ++pageClicks; });
        QObject::connect(list, &ScrollView::willBeginDragging, [this] { phases << "begin"; });
        QObject::connect(list, &ScrollView::didEndDragging, [this](bool) { phases << "end"; });
        window->makeKeyAndVisible();
    }
    // A point of a widget in the window's coordinates.
    QPoint at(QWidget* w, const QPoint& local) const { return w->mapTo(window.get(), local); }
    QPoint centreOf(QWidget* w) const { return at(w, w->rect().center()); }
    // Drags in the window by `by`, resting before the lift (no glide), and lets the clock settle.
    void drag(const QPoint& from, const QPoint& by, int steps = 5) {
        UiDriver::drag(window.get(), from, from + by, 100, steps, 300);
        AnimationClock::finishAll();
    }

    ScrollView* list = nullptr;
    Button* button = nullptr;
    Card* card = nullptr;
    ScrollView* pager = nullptr;
    Button* pageButton = nullptr;
    int clicks = 0;
    int pageClicks = 0;
    QStringList phases;
};

} // namespace

TEST_F(ScrollDragHandoffTest, ADragThatStartsOnAButtonOrACardScrollsTheListAndATapStaysTheirs) {
    struct Case {
        const char* name;
        QPoint by;
        double scrolled; // the list's offset afterwards
        bool dragged;    // the list went through its drag phases
        int clicks;
    };
    const Case cases[] = {
        {"up past the slop", {0, -200}, 200, true, 0},
        {"down past the top, which springs back", {0, 100}, 0, true, 0},
        {"within the slop", {0, -3}, 0, false, 1},
        {"sideways, which the list does not scroll", {60, 0}, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->setContentOffset(QPointF(0, 0));
        clicks = 0;
        phases.clear();
        drag(centreOf(button), c.by);
        EXPECT_EQ(list->contentOffset(), QPointF(0, c.scrolled));
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->isDown());
        EXPECT_EQ(phases, c.dragged ? QStringList({"begin", "end"}) : QStringList());
        EXPECT_FALSE(list->isTracking());
    }
    // The card likewise, and a plain tap on either is theirs.
    list->setContentOffset(QPointF(0, 0));
    drag(centreOf(card), {0, -120});
    EXPECT_EQ(list->contentOffset(), QPointF(0, 120));
    EXPECT_EQ(card->taps, 0);
    list->setContentOffset(QPointF(0, 0));
    clicks = 0;
    UiDriver::tapAt(window.get(), centreOf(card));
    UiDriver::tapAt(window.get(), centreOf(button));
    EXPECT_EQ(card->taps, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->contentOffset(), QPointF(0, 0));
}

TEST_F(ScrollDragHandoffTest, TheSecondPressOfADoubleClickDragsTheListToo) {
    // A real pointer's second press comes as a double click: a drag that follows it scrolls as well.
    UiDriver::tapAt(window.get(), centreOf(button));
    const QPointF start = window->mapToGlobal(QPointF(centreOf(button)));
    quint64 time = 9'000'000;
    const auto send = [this, &time](QEvent::Type type, const QPointF& global) {
        QMouseEvent event(type, button->mapFromGlobal(global), global, global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(time += 20);
        QCoreApplication::sendEvent(button, &event);
    };
    send(QEvent::MouseButtonDblClick, start);
    for (int dy : {40, 80, 120})
        send(QEvent::MouseMove, start - QPointF(0, dy));
    time += 300;
    send(QEvent::MouseButtonRelease, start - QPointF(0, 120));
    AnimationClock::finishAll();
    EXPECT_EQ(list->contentOffset(), QPointF(0, 120));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollDragHandoffTest, ARealPointerDragsFromTheButtonAndClicksItWithoutMoving) {
    // Through the window system, as the pointer's events come in the app (the pressed widget keeps them).
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QPoint start = centreOf(button);
    QWindow* handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (int dy : {30, 60, 90})
        QTest::mouseMove(handle, start - QPoint(0, dy), 20);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(0, 90), 300);
    AnimationClock::finishAll();
    EXPECT_EQ(list->contentOffset(), QPointF(0, 90));
    EXPECT_EQ(clicks, 0);
    list->setContentOffset(QPointF(0, 0));
    QTest::mouseClick(handle, Qt::LeftButton, {}, centreOf(button), 400);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->contentOffset(), QPointF(0, 0));
}

TEST_F(ScrollDragHandoffTest, APagerInsideTheListPagesSidewaysAndTheListScrollsUpright) {
    struct Case {
        const char* name;
        bool onButton;
        QPoint by;
        QPointF list;
        QPointF pager;
    };
    const Case cases[] = {
        {"sideways on the pager's button", true, {-200, 10}, {0, 0}, {375, 0}},
        {"upright on the pager's button", true, {10, -200}, {0, 200}, {0, 0}},
        {"sideways on the pager", false, {-200, 10}, {0, 0}, {375, 0}},
        {"upright on the pager", false, {10, -200}, {0, 200}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->setContentOffset(QPointF(0, 0));
        pager->setContentOffset(QPointF(0, 0));
        drag(c.onButton ? centreOf(pageButton) : at(pager, QPoint(300, 20)), c.by);
        EXPECT_EQ(list->contentOffset(), c.list);
        EXPECT_EQ(pager->contentOffset(), c.pager);
        EXPECT_EQ(pageClicks, 0);
        EXPECT_FALSE(pager->isTracking());
    }
    UiDriver::tapAt(window.get(), centreOf(pageButton));
    EXPECT_EQ(pageClicks, 1);
}

TEST_F(ScrollDragHandoffTest, ADragTheListTookIsNoSwipeOrLongPressOfTheCardUnderIt) {
    auto* swipe = new SwipeGestureRecognizer(card);
    swipe->setDirection(SwipeGestureRecognizer::Up);
    auto* press = new LongPressGestureRecognizer(card);
    int swipes = 0;
    int began = 0;
    swipe->addTarget([&swipes](GestureRecognizer*) { ++swipes; });
    press->addTarget([&began](GestureRecognizer* g) {
        if (g->state() == GestureRecognizer::State::Began)
            ++began;
    });
    // Moves of five points: the list takes the press before the long press would give up on it.
    drag(centreOf(card), {0, -200}, 40);
    EXPECT_EQ(list->contentOffset(), QPointF(0, 200));
    AnimationClock::advance(600);
    EXPECT_EQ(swipes, 0);
    EXPECT_EQ(began, 0);
    EXPECT_EQ(press->state(), GestureRecognizer::State::Possible);
    // Held still, the card's long press comes as before.
    list->setContentOffset(QPointF(0, 0));
    const QPointF global = window->mapToGlobal(QPointF(centreOf(card)));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, card->mapFromGlobal(global), global, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(type == QEvent::MouseButtonPress ? 5'000'000 : 5'000'700);
        QCoreApplication::sendEvent(card, &event);
        if (type == QEvent::MouseButtonPress)
            AnimationClock::advance(600);
    }
    EXPECT_EQ(began, 1);
    EXPECT_EQ(list->contentOffset(), QPointF(0, 0));
}

namespace {

// Thirty rows that may be deleted.
class EditableRows : public QObject, public TableViewDataSource, public TableViewDelegate {
  public:
    int numberOfRowsInSection(TableView*, int) override { return 30; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override {
        auto* cell = table->dequeueReusableCellWithIdentifier("row");
        cell->textLabel()->setText(QString::number(ip.row));
        return cell;
    }
    bool canEditRowAtIndexPath(TableView*, const IndexPath&) override { return true; }
};

} // namespace

TEST_F(ScrollDragHandoffTest, ARowOfAListInsideAPagerSwipesLeftAndTheOtherWayPages) {
    auto* outer = new ScrollView(window.get());
    outer->setGeometry(0, 100, 375, 400);
    outer->setPagingEnabled(true);
    outer->setContentSize(QSizeF(2 * 375, 400));
    outer->setContentOffset(QPointF(375, 0));
    auto* table = new TableView(TableView::Style::Plain, outer->contentView());
    table->setGeometry(375, 0, 375, 400);
    table->registerCell("row", [] { return new TableViewCell(TableViewCell::Style::Default); });
    EditableRows rows;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    outer->raise();
    outer->show();
    const QPoint row = table->mapTo(window.get(), QPoint(200, 66));

    UiDriver::drag(window.get(), row, row + QPoint(-120, 0), 100, 5, 0);
    AnimationClock::finishAll();
    EXPECT_EQ(table->deleteConfirmationIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(outer->contentOffset(), QPointF(375, 0));
    table->hideDeleteConfirmation();

    UiDriver::drag(window.get(), row, row + QPoint(250, 0), 100, 5, 0);
    AnimationClock::finishAll();
    EXPECT_EQ(outer->contentOffset(), QPointF(0, 0));
    EXPECT_FALSE(table->deleteConfirmationIndexPath().has_value());
}
