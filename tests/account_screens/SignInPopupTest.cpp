// The sign-in popup over a screen: nothing when a user is signed in, the platforms of the market,
// a sign-in that closes the popup and tells its owner, a failure and a cancel.
#include "AccountScreensSupport.h"

#include "account/KXLoginSute.h"
#include "foundation/Settings.h"
#include "uikit/KXPanelView.h"

namespace {

// Records each callback of the popup as a string in heard, in the order the callbacks arrive.
class PopupOwner : public QObject, public KXLoginSuteProtocol {
  public:
    QStringList heard;
    void userLoginSuccess() override { heard << QStringLiteral("success"); }
    void userLoginFailedWithError(const KXError& error) override {
        heard << QStringLiteral("failed ") + error.localizedDescription;
    }
    void userLoginCancel() override { heard << QStringLiteral("cancel"); }
};

class SignInPopup : public AccountScreenTest {
  protected:
    // Destroys the popup before the base teardown and puts the market back to "US" for the next
    // test.
    void TearDown() override {
        sute.reset();
        setCountry("US");
        AccountScreenTest::TearDown();
    }
    // Replaces any earlier popup. The reference stays valid until the next call or teardown.
    KXLoginSute& popupFor(PopupOwner* owner) {
        sute = std::make_unique<KXLoginSute>(owner);
        return *sute;
    }
    // The first stored code stays: the market is changed by replacing it.
    static void setCountry(const char* code) {
        Preferences::standard().remove(QString::fromLatin1(SettingsKey::CountryCode));
        Settings::saveCountryCode(QString::fromLatin1(code));
    }
    // Object names in the order the popup holds its buttons.
    static QStringList buttonNames(KXPopupView* popup) {
        QStringList names;
        for (QAbstractButton* b : popup->buttons())
            names << b->objectName();
        return names;
    }
    // Shown means a popup exists, has a parent widget and is visible.
    bool popupShown() const {
        return sute && sute->popupView()->parentWidget() && sute->popupView()->isVisible();
    }
    std::unique_ptr<KXLoginSute> sute;
    PopupOwner owner;
};

// A signed-in user gets true and no popup at all in the window.
TEST_F(SignInPopup, ASignedInUserPassesWithoutAPopup) {
    Settings::setLogin(true);
    EXPECT_TRUE(popupFor(&owner).checkLoginAndPopup());
    EXPECT_EQ(window->findChild<KXPopupView*>(), nullptr);
}

// Wechat is offered only when share->installed holds WechatSession, and then comes first. The
// other two buttons follow the market: QQ and Weibo for "CN", Facebook and Twitter for "US".
TEST_F(SignInPopup, TheButtonsAreThoseOfTheMarket) {
    struct Case {
        const char* country;
        bool wechat;
        QStringList names;
    };
    const Case cases[] = {{"CN", false, {"QQButton", "WeiboButton"}},
                          {"CN", true, {"WechatButton", "QQButton", "WeiboButton"}},
                          {"US", true, {"WechatButton", "FacebookButton", "TwitterButton"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        setCountry(c.country);
        share->installed.clear();
        if (c.wechat)
            share->installed.insert(SharePlatform::WechatSession);
        KXLoginSute& popup = popupFor(&owner);
        // false means no one is signed in and the popup was shown instead.
        EXPECT_FALSE(popup.checkLoginAndPopup());
        AnimationClock::finishAll();
        EXPECT_TRUE(popupShown());
        EXPECT_EQ(buttonNames(popup.popupView()), c.names);
        EXPECT_EQ(popup.popupView()->title(), QStringLiteral("Please sign in:"));
    }
}

TEST_F(SignInPopup, ASignInOverAScreenClosesThePopupAndTellsItsOwner) {
    installDevice();
    setCountry("CN");
    share->authUser = platformUser("weibo", "weibo_popup_reader", "Popup");
    KXLoginSute& popup = popupFor(&owner);
    popup.checkLoginAndPopup();
    AnimationClock::finishAll();
    // With "CN" and no Wechat, the last button is Weibo, whose sign-in returns the user set above.
    QAbstractButton* weibo = popup.popupView()->buttons().last();
    UiDriver::tapAt(weibo, weibo->rect().center());
    AnimationClock::finishAll();
    EXPECT_TRUE(popup.isSigningIn());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !owner.heard.isEmpty(); }));
    AnimationClock::finishAll();
    EXPECT_EQ(owner.heard, QStringList{"success"});
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserId(), currentUserId());
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("Login success")));
    // The profile change must come first, with the login notification directly after it.
    const int profileAt = int(posted.lastIndexOf(KXFoundationNotification::UserProfileChanged));
    const int loginAt = int(posted.lastIndexOf(QStringLiteral("LoginNotification")));
    EXPECT_GE(profileAt, 0);
    EXPECT_EQ(loginAt, profileAt + 1);
    // The popup announces no daily reload of its own; only the account's sync, answering at any time, may.
    EXPECT_LE(posted.mid(profileAt).count(KXAPINotification::ReloadDaily), 1);
    // Shown again for the next check: the same popup.
    Settings::setLogin(false);
    KXPopupView* first = popup.popupView();
    popup.checkLoginAndPopup();
    EXPECT_EQ(popup.popupView(), first);
}

TEST_F(SignInPopup, AFailureAndACancelAreTold) {
    setCountry("CN");
    // QQ's sign-in is made to fail with this error, and the error's description is expected both
    // in the owner's callback and in a toast.
    share->authError =
        KXError(ShareClient::kErrorDomain, ShareClient::NotAvailable, QStringLiteral("QQ is not here."));
    KXLoginSute& popup = popupFor(&owner);
    popup.checkLoginAndPopup();
    AnimationClock::finishAll();
    QAbstractButton* qq = popup.popupView()->buttons().first();
    UiDriver::tapAt(qq, qq->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !owner.heard.isEmpty(); }));
    AnimationClock::finishAll();
    EXPECT_EQ(owner.heard, QStringList{"failed QQ is not here."});
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("QQ is not here.")));
    EXPECT_FALSE(popupShown());

    owner.heard.clear();
    popup.checkLoginAndPopup();
    AnimationClock::finishAll();
    // Tapping the backdrop is expected to close the popup and report a cancel to the owner.
    popup.popupView()->onTap(); // the backdrop
    AnimationClock::finishAll();
    EXPECT_EQ(owner.heard, QStringList{"cancel"});
    EXPECT_FALSE(popupShown());
}

} // namespace
