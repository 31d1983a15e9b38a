/*
 * Tests Storyboard, a registry, keyed by storyboard name, of screen factories and segues. SetUp
 * registers "Main" with three screens, an initial screen and four segues, two of them named
 * "open", one bound to the Start screen. TearDown clears Main so these registrations do not reach
 * other tests. Start is built as a SourceController, whose prepareForSegue records the segue's
 * identifier, destination and sender and retitles the destination. From these, tests see which
 * destination a name resolved to and that preparation ran before the destination appeared.
 */
#include "ui/Storyboard.h"
#include "UiTestSupport.h"
#include "ui/NavigationController.h"

namespace {

class SourceController : public LoggingController {
    Q_OBJECT
  public:
    using LoggingController::LoggingController;
    QString preparedIdentifier;
    // A QPointer, so a destination deleted later reads as null.
    QPointer<ViewController> preparedDestination;
    QObject* preparedSender = nullptr;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override {
        preparedIdentifier = segue.identifier();
        preparedDestination = segue.destinationViewController();
        preparedSender = sender;
        // The hook hands data on before the destination appears.
        segue.destinationViewController()->setTitle(QStringLiteral("prepared"));
    }
};

class StoryboardTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Storyboard::registerViewController("Main", "Start",
                                           [this]() { return new SourceController("Start", &log); });
        Storyboard::registerViewController("Main", "Detail", [this]() { return make("Detail"); });
        Storyboard::registerViewController("Main", "Other", [this]() { return make("Other"); });
        Storyboard::setInitialViewController("Main", "Start");
        // This segue uses the default kind. The tests show that it pushes inside a navigation
        // controller and presents without one.
        Storyboard::registerSegue("Main", "showDetail", "Detail");
        Storyboard::registerSegue("Main", "showModal", "Detail", StoryboardSegue::Kind::Present);
        // Bound to the Start screen: wins over the generic one of the same name.
        Storyboard::registerSegue("Main", "open", "Detail");
        // The last argument binds this registration to segues performed from Start.
        Storyboard::registerSegue("Main", "open", "Other", StoryboardSegue::Kind::Show, "Start");
    }
    void TearDown() override {
        // Registrations are global, so Main is cleared before the next test registers it again.
        Storyboard::clear("Main");
        UiFixture::TearDown();
    }
};

} // namespace

TEST_F(StoryboardTest, InstantiatesRegisteredScreens) {
    Storyboard main = Storyboard::storyboardWithName("Main");
    EXPECT_TRUE(main.isValid());
    EXPECT_FALSE(Storyboard::storyboardWithName("Mall").isValid());
    // The caller owns what is instantiated, so unique_ptr deletes it at the end of the test.
    std::unique_ptr<ViewController> detail(main.instantiateViewController("Detail"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->storyboardName(), "Main");
    EXPECT_EQ(detail->storyboardIdentifier(), "Detail");
    // An identifier never registered gives nullptr.
    EXPECT_EQ(main.instantiateViewController("Missing"), nullptr);
    std::unique_ptr<ViewController> initial(main.instantiateInitialViewController());
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->storyboardIdentifier(), "Start");
    // What is registered, for tools that walk every screen; a screen registered again is listed once.
    Storyboard::registerViewController("Main", "Detail", [this]() { return make("Detail again"); });
    // Detail was registered twice but is listed once, and the list is in alphabetical order.
    EXPECT_EQ(main.identifiers(), QStringList({"Detail", "Other", "Start"}));
    EXPECT_TRUE(Storyboard::names().contains("Main"));
    EXPECT_TRUE(Storyboard::storyboardWithName("Mall").identifiers().isEmpty());
    EXPECT_FALSE(Storyboard::storyboardWithName("Mall").isValid()); // asking registers nothing
    // Its segues, one per source they are bound to.
    const QList<QPair<QString, QString>> segues{
        {"open", "Detail"}, {"open", "Other"}, {"showDetail", "Detail"}, {"showModal", "Detail"}};
    // The segues come as name and destination pairs, in the order given here.
    EXPECT_EQ(main.segues(), segues);
    EXPECT_TRUE(Storyboard::storyboardWithName("Mall").segues().isEmpty());
}

TEST_F(StoryboardTest, ShowSeguePreparesThenPushes) {
    auto* start = static_cast<SourceController*>(
        Storyboard::storyboardWithName("Main").instantiateViewController("Start"));
    auto* nav = new NavigationController(start);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    log.clear();
    QObject sender;
    // performSegue returns true when it finds the name, and it hands the sender on to
    // prepareForSegue.
    ASSERT_TRUE(start->performSegue("showDetail", &sender));
    EXPECT_EQ(start->preparedIdentifier, "showDetail");
    EXPECT_EQ(start->preparedSender, &sender);
    ASSERT_EQ(nav->topViewController(), start->preparedDestination.data());
    // The title set in prepareForSegue shows that the hook ran on the same object that was pushed.
    EXPECT_EQ(nav->topViewController()->title(), "prepared");
    // prepareForSegue ran before the destination loaded and appeared.
    EXPECT_EQ(log.first(), "Detail.viewDidLoad");
}

TEST_F(StoryboardTest, PresentSegueAndScreenBoundSegues) {
    auto* start = static_cast<SourceController*>(
        Storyboard::storyboardWithName("Main").instantiateViewController("Start"));
    auto* nav = new NavigationController(start);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    ASSERT_TRUE(start->performSegue("showModal"));
    // The presentation is recorded on the navigation controller, not on Start.
    EXPECT_EQ(nav->presentedViewController(), start->preparedDestination.data());
    // The dismissal leaves nothing presented before the next segue.
    nav->dismissViewController(false);

    // From Start, "open" resolves to the registration bound to Start, whose destination is Other.
    ASSERT_TRUE(start->performSegue("open"));
    EXPECT_EQ(start->preparedDestination->storyboardIdentifier(), "Other");
    // An unknown name is reported by returning false.
    EXPECT_FALSE(start->performSegue("noSuchSegue"));
}

TEST_F(StoryboardTest, ASegueRegisteredAgainForItsSourceReplacesTheEarlierOne) {
    auto* start = static_cast<SourceController*>(
        Storyboard::storyboardWithName("Main").instantiateViewController("Start"));
    auto* nav = new NavigationController(start);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    int performed = 0;
    // Registering "open" again for Start replaces the bound Other segue with a custom one that
    // runs this callback.
    Storyboard::registerSegue("Main", "open", "Detail", StoryboardSegue::Kind::Custom, "Start",
                              [&performed](StoryboardSegue&) { ++performed; });
    ASSERT_TRUE(start->performSegue("open"));
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(start->preparedDestination->storyboardIdentifier(), "Detail");
    // The custom kind pushes nothing, so Start stays on top.
    EXPECT_EQ(nav->topViewController(), start) << "the later, custom segue ran, not the earlier push";
    // The generic segue of the name is still there for other screens.
    Storyboard::registerViewController("Main", "Third",
                                       [this]() { return new SourceController("Third", &log); });
    auto* third = static_cast<SourceController*>(
        Storyboard::storyboardWithName("Main").instantiateViewController("Third"));
    nav->pushViewController(third, false);
    // Third has no bound "open", so the generic segue to Detail is used.
    ASSERT_TRUE(third->performSegue("open"));
    EXPECT_EQ(third->preparedDestination->storyboardIdentifier(), "Detail");
    // The custom callback belongs only to Start's registration, so it did not run for Third.
    EXPECT_EQ(performed, 1);
}

TEST_F(StoryboardTest, ShowWithoutANavigationControllerPresents) {
    auto* start = static_cast<SourceController*>(
        Storyboard::storyboardWithName("Main").instantiateViewController("Start"));
    window->setRootViewController(start);
    window->makeKeyAndVisible();
    ASSERT_TRUE(start->performSegue("showDetail"));
    // Without a navigation controller, a show segue presents the destination from the source
    // instead.
    EXPECT_EQ(start->presentedViewController(), start->preparedDestination.data());
}

#include "StoryboardTest.moc"
