#pragma once
// The shop's screens against the test server: the material library's server fixture (store, test
// server with the drawn public folder, Wi-Fi, user 1001 signed in), the signed-in profile as the
// server has it, a phone-sized window on a manual clock, and recorders of toasts, pushes and events.
#include "materials/MaterialsScreenFixture.h"

#include "store/JSUserProfile.h"
#include "ui/UiDriver.h"

#include <QAbstractButton>

namespace ShopTest {

class ShopFixture : public MaterialsTest::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        signIn(1001);
        KXLinks::account().currentProfile = [this]() { return profile; };
        KXLinks::account().isLogin = []() { return true; };
    }

    // Signs the user in and takes the balance the server keeps.
    void signIn(qint64 userId) {
        Settings::setInstallToken(server.signIn(userId));
        profile = std::make_shared<JSUserProfile>();
        profile->coins = server.state().row("users", userId)->value("coins").toInteger();
    }
    bool tap(const QString& name) { return UiDriver::tap(window.get(), name); }
    QAbstractButton* button(const QString& name) const { return UiDriver::findButton(window.get(), name); }
    template <class T> T* topAs() const { return dynamic_cast<T*>(top()); }

    std::shared_ptr<JSUserProfile> profile;
};

} // namespace ShopTest
