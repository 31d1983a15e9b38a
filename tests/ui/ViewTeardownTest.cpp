// A controller's view goes with the controller, after the controller's own parts are gone: nothing that
// watches the view or a widget in it may see that teardown, when the controller (or the widget) it would
// reach for is half destroyed.
#include "UiTestSupport.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>

namespace {

// A screen that says when its destruction has begun.
class DyingScreen : public ViewController {
  public:
    explicit DyingScreen(bool* dying) : m_dying(dying) {}
    ~DyingScreen() override { *m_dying = true; }

  private:
    bool* m_dying;
};

// Watches widgets and counts their events before and after `dying` is set, with the class the widget
// had when it was watched and the one it has when the event comes.
class TeardownProbe : public QObject {
  public:
    struct Seen {
        int before = 0;
        int after = 0;
        QStringList lateEvents;
    };
    TeardownProbe(QObject* owner, const bool* dying, Seen* seen)
        : QObject(owner), m_dying(dying), m_seen(seen) {}
    void watch(QWidget* widget) { widget->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!*m_dying) {
            ++m_seen->before;
        } else {
            ++m_seen->after;
            m_seen->lateEvents
                << QStringLiteral("%1 %2").arg(watched->metaObject()->className()).arg(event->type());
        }
        return false;
    }

  private:
    const bool* m_dying;
    Seen* m_seen;
};

// A view with a focused text field, so its teardown has focus and leave events as well as destroy events.
QLineEdit* addFocusedField(QWidget* view) {
    auto* field = new QLineEdit(view);
    field->setGeometry(10, 10, 200, 30);
    field->show();
    field->setFocus();
    return field;
}

} // namespace

TEST_F(UiFixture, AHelperOfAScreenNeverSeesTheScreensViewTornDown) {
    bool dying = false;
    TeardownProbe::Seen seen;
    auto* screen = new DyingScreen(&dying);
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto* probe = new TeardownProbe(screen, &dying, &seen); // a helper the screen owns
    probe->watch(screen->view());
    QLineEdit* field = addFocusedField(screen->view());
    probe->watch(field);
    QResizeEvent resize(QSize(320, 480), screen->view()->size());
    QCoreApplication::sendEvent(screen->view(), &resize);
    EXPECT_GT(seen.before, 0);

    QPointer<QWidget> view(screen->view());
    QPointer<QLineEdit> watchedField(field);
    window.reset(); // the window releases its root screen
    EXPECT_TRUE(dying);
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(watchedField.isNull());
    EXPECT_EQ(seen.after, 0) << seen.lateEvents.join(", ").toStdString();
}

TEST_F(UiFixture, AChildScreenNeverSeesItsViewTornDownWithItsParents) {
    bool parentDying = false;
    TeardownProbe::Seen seen;
    auto* parent = new DyingScreen(&parentDying);
    window->setRootViewController(parent);
    window->makeKeyAndVisible();
    auto* child = make("Child");
    parent->addChildViewController(child);
    child->view()->setParent(parent->view());
    child->view()->setGeometry(parent->view()->rect());
    child->view()->show();
    auto* probe =
        new TeardownProbe(child, &parentDying, &seen); // the child's helper, alive until the child goes
    probe->watch(child->view());
    probe->watch(addFocusedField(child->view()));

    QPointer<ViewController> childGone(child);
    window.reset();
    EXPECT_TRUE(childGone.isNull());
    EXPECT_EQ(seen.after, 0) << seen.lateEvents.join(", ").toStdString();
}

TEST_F(UiFixture, APoppedScreensViewGoesWithoutShowingItsTeardown) {
    bool dying = false;
    TeardownProbe::Seen seen;
    auto* nav = new NavigationController(make("Root"));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto* screen = new DyingScreen(&dying);
    nav->pushViewController(screen, false);
    AnimationClock::finishAll();
    auto* probe = new TeardownProbe(screen, &dying, &seen);
    probe->watch(screen->view());
    probe->watch(addFocusedField(screen->view()));

    nav->popViewController(false);
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_TRUE(dying);
    EXPECT_EQ(seen.after, 0) << seen.lateEvents.join(", ").toStdString();
}

// A child controller deleted on its own leaves its parent's lists; by then it is no ViewController, and
// the lists forget it without casting it back to one.
TEST_F(UiFixture, AChildDeletedOnItsOwnLeavesItsParentsLists) {
    auto* first = make("First");
    auto* nav = new NavigationController(first);
    auto* tabs = new TabBarController;
    auto* tab = make("Tab");
    tabs->setViewControllers({nav, tab});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    auto* pushed = make("Pushed");
    nav->pushViewController(pushed, false);
    AnimationClock::finishAll();
    auto* child = make("Child");
    first->addChildViewController(child);

    delete pushed;
    delete tab;
    delete child;
    EXPECT_EQ(nav->viewControllers(), QList<ViewController*>{first});
    EXPECT_EQ(tabs->viewControllers(), QList<ViewController*>{nav});
    EXPECT_TRUE(first->childViewControllers().isEmpty());
}
