// Without the local web server the reader has nothing to show its comic with: it says so, asks the
// server for nothing and loads no page.
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/Preferences.h"
#include "reader/H5ViewController.h"
#include "store/JSComic.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "web/CommandServer.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Runs the reader in both published and draft modes while the command server is stopped, with API
// calls for the US country setting routed to a local test server that counts requests. For each
// mode it pushes a fresh reader on a comic that has an id and a data path, lets events settle, and
// checks the error label, web view, state and page URL before popping it.
TEST(ReaderWithoutServer, ShowsAnErrorAndLoadsNothing) {
    // The whole test depends on this: with the command server already running, the reader would
    // not take the offline path.
    ASSERT_FALSE(CommandServer::sharedInstance()->isRunning());
    AnimationClock::setManual(true);
    TestServer server;
    ASSERT_TRUE(server.start());
    Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
    // With the country code set to US, the overseas API base now points at the test server, whose
    // requestCount is checked after both modes.
    AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());

    Window window;
    auto* navigation = new NavigationController(new ViewController());
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();

    for (const QString& mode : {H5ViewController::kModePublished, H5ViewController::kModeDraft}) {
        SCOPED_TRACE(mode.toStdString());
        auto* reader = new H5ViewController();
        auto comic = std::make_shared<JSComic>();
        comic->comic_id = 5001;
        comic->data_json = QStringLiteral("app/comics/jsons/c5001_9f2e41.json");
        reader->onJSComicModelUpdated(comic);
        reader->onJSComicModeUpdated(mode);
        navigation->pushViewController(reader, false);
        TestSupport::settle(300);
        auto* error = reader->view()->findChild<QLabel*>(QStringLiteral("readerError"));
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->isVisible());
        EXPECT_FALSE(error->text().isEmpty());
        EXPECT_EQ(reader->webView(), nullptr);
        EXPECT_FALSE(reader->validateState());
        EXPECT_TRUE(reader->pageURL().isEmpty());
        navigation->popViewController(false);
    }
    EXPECT_EQ(server.requestCount(), 0);
    // Undo the global overrides so later tests see the default config, preferences and clock.
    AppConfig::clearOverrides();
    Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
    AnimationClock::setManual(false);
}

} // namespace
