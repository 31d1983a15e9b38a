/*
 * Tests KXUtil's UI helpers: building image addresses on the file-server base, image views given
 * no address, filtering view controllers by class, and the toasts, alerts and analytics events
 * seen by recorders. The fixture replaces KXLinks' qiniuServer provider with a fixed test host and
 * puts the saved one back in TearDown. That way every test builds addresses on the same prefix,
 * and later tests get the previous provider back. ReaderScreen and SpecialReaderScreen give
 * filterClass a class and a subclass of it to tell apart.
 */
#include "uikit/KXUtilUI.h"
#include "core/AnimationClock.h"
#include "foundation/KXLinks.h"
#include "support/AnalyticsRecorder.h"
#include "support/TestHome.h"
#include "ui/AlertController.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/UiRecorder.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// Q_OBJECT gives each screen its own staticMetaObject for filterClass to compare against; the moc
// include at the end of the file supplies it.
class ReaderScreen : public ViewController {
    Q_OBJECT
};
class SpecialReaderScreen : public ReaderScreen {
    Q_OBJECT
};

class KXUtilUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The provider is process-wide state, so it is saved before being replaced, and TearDown
        // restores exactly this value.
        m_previousBase = KXLinks::server().qiniuServer;
        KXLinks::server().qiniuServer = [] { return QStringLiteral("https://files.example.test/"); };
    }
    void TearDown() override { KXLinks::server().qiniuServer = m_previousBase; }
    std::function<QString()> m_previousBase;
};

TEST_F(KXUtilUITest, ServerImageAddresses) {
    // Relative paths get the base prefix; for avatars, a relative path also gets the 100×100,
    // quality-90 thumbnail suffix.
    struct Case {
        const char* text;
        bool avatar;
        const char* url;
    };
    const Case cases[] = {
        {"app/comics/titles/a.png", false, "https://files.example.test/app/comics/titles/a.png"},
        {"app/users/avatars/u.png", true,
         "https://files.example.test/app/users/avatars/u.png?imageView2/1/w/100/h/100/q/90"},
        {"http://cdn.example.test/a.png", false, "http://cdn.example.test/a.png"},
        // Absolute addresses get no thumbnail suffix, and https counts as absolute too.
        {"http://cdn.example.test/u.png", true, "http://cdn.example.test/u.png"},
        {"https://cdn.example.test/u.png", true, "https://cdn.example.test/u.png"},
    };
    for (const Case& c : cases) {
        // A failing comparison is then labelled with the input path.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KXUtil::imageURLFor(QString::fromUtf8(c.text), c.avatar), QString::fromUtf8(c.url));
    }
}

TEST_F(KXUtilUITest, PlaceholderWithoutAddressLoadsNothing) {
    ImageView view;
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    view.setImage(red);
    // With both the address and the placeholder empty, nothing is queued and the image set just
    // before is left alone.
    KXUtil::setImageView(&view, QString(), QString());
    EXPECT_FALSE(view.hasPendingLoad());
    EXPECT_EQ(view.image(), red); // no placeholder name: the image stays
    // A placeholder name with no matching resource still queues no load.
    KXUtil::setAvatarImageView(&view, QString(), QStringLiteral("no-such-picture"));
    EXPECT_FALSE(view.hasPendingLoad());
}

TEST_F(KXUtilUITest, FilterClassDropsSubclassesAndKeepsOrder) {
    ViewController a;
    ReaderScreen reader;
    ViewController b;
    SpecialReaderScreen special;
    const QList<ViewController*> kept =
        KXUtil::filterClass(&ReaderScreen::staticMetaObject, {&a, &reader, &b, &special});
    EXPECT_EQ(kept, (QList<ViewController*>{&a, &b}));
    EXPECT_TRUE(KXUtil::filterClass(&ReaderScreen::staticMetaObject, {}).isEmpty());
}

TEST_F(KXUtilUITest, ToastsAlertsAndEvents) {
    AnimationClock::setManual(true);
    Window window;
    auto* root = new ViewController();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    // The recorders capture only what happens after they are made, so they come after the window
    // is set up and before the first toast.
    UiRecorder recorder;
    AnalyticsRecorder analytics;

    KXUtil::showAlertToastWithMessage(QStringLiteral("Saved"));
    KXUtil::showTostWithMessage(QStringLiteral("Plain"), QStringLiteral("ignored"));
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("Saved")));
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("Plain")));

    int tapped = -1;
    QString tappedTitle;
    // These start at values the callback must overwrite (−1 and true), so the checks after
    // tapAction prove the callback ran.
    bool cancelled = true;
    AlertController* alert = KXUtil::showBAlertWith(QStringLiteral("Delete it?"), QStringLiteral("Comic"),
                                                    QStringLiteral("CANCEL"), QStringLiteral("OK"),
                                                    [&](int index, const QString& title, bool isCancel) {
                                                        tapped = index;
                                                        tappedTitle = title;
                                                        cancelled = isCancel;
                                                    });
    ASSERT_NE(alert, nullptr);
    ASSERT_FALSE(recorder.alerts().isEmpty());
    // The second argument becomes the title.
    EXPECT_EQ(recorder.alerts().last().title, QStringLiteral("Comic"));
    EXPECT_EQ(recorder.alerts().last().actions,
              (QStringList{QStringLiteral("CANCEL"), QStringLiteral("OK")}));
    // Index 1 is OK, listed after CANCEL, so the callback gets 1, "OK" and isCancel false.
    alert->tapAction(1);
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(tappedTitle, QStringLiteral("OK"));
    EXPECT_FALSE(cancelled);

    // The text-field form is returned unshown.
    const qsizetype shown = recorder.alerts().size();
    AlertController* input = KXUtil::showBAlertWithTextField(QStringLiteral("Name"), QStringLiteral("Rename"),
                                                             QStringLiteral("CANCEL"), QStringLiteral("OK"));
    EXPECT_EQ(recorder.alerts().size(), shown);
    // It was never presented, so the test deletes it itself.
    delete input;

    KXUtil::clickEvent(QStringLiteral("TAB_TAP_SQUARE"));
    KXUtil::beginLogPageView(QStringLiteral("启动页"));
    // names() with no argument lists the click events; the page view is recorded separately, under
    // pageBegin.
    EXPECT_EQ(analytics.names(), QStringList{QStringLiteral("TAB_TAP_SQUARE")});
    EXPECT_EQ(analytics.names(QStringLiteral("pageBegin")), QStringList{QStringLiteral("启动页")});
    AnimationClock::finishAll();
    AnimationClock::setManual(false);
}

} // namespace

#include "KXUtilUITest.moc"
