#include "core/AppConfig.h"
#include "core/Bundle.h"
#include "core/Device.h"
#include "services/AudioSession.h"
#include "services/DesktopShareClient.h"
#include "services/LocationManager.h"
#include "services/ServiceKeys.h"
#include "services/SoundPlayer.h"
#include "support/FakeShareClient.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

TEST(DesktopShareClient, NothingIsInstalledAndEveryCallSaysNotAvailable) {
    DesktopShareClient client;
    ServiceKeys::configureShareClient(client);
    // Sina counts as configured once keys are registered, yet no platform is installed.
    EXPECT_TRUE(client.isConfigured(SharePlatform::Sina));
    for (SharePlatform p : {SharePlatform::WechatSession, SharePlatform::QQ, SharePlatform::Sina})
        EXPECT_FALSE(client.isInstalled(p));

    std::optional<KXError> shareError;
    bool shareDone = false;
    client.share(SharePlatform::WechatSession,
                 {QStringLiteral("t"), QStringLiteral("x"), QUrl("http://127.0.0.1/c/1"), {}},
                 [&](std::optional<KXError> error) {
                     shareError = error;
                     shareDone = true;
                 });
    EXPECT_FALSE(shareDone); // answered later, never inside the call
    ASSERT_TRUE(TestSupport::waitUntil([&shareDone]() { return shareDone; }));
    ASSERT_TRUE(shareError.has_value()); // a share that did not happen is no share
    EXPECT_EQ(shareError->domain, ShareClient::kErrorDomain);
    EXPECT_EQ(shareError->code, ShareClient::NotAvailable);

    bool authDone = false;
    std::optional<ShareUser> user;
    std::optional<KXError> authError;
    client.authorize(SharePlatform::QQ, [&](std::optional<ShareUser> u, std::optional<KXError> e) {
        user = u;
        authError = e;
        authDone = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&authDone]() { return authDone; }));
    EXPECT_FALSE(user.has_value());
    ASSERT_TRUE(authError.has_value());
    EXPECT_EQ(authError->code, ShareClient::NotAvailable);
    EXPECT_EQ(authError->localizedDescription, QStringLiteral("QQ is not available on this device."));

    // Signing in through QZone's number is signing in with the QQ account: the text names QQ.
    authDone = false;
    client.authorize(SharePlatform::QZone, [&](std::optional<ShareUser>, std::optional<KXError> e) {
        authError = e;
        authDone = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&authDone]() { return authDone; }));
    EXPECT_EQ(authError->localizedDescription, QStringLiteral("QQ is not available on this device."));
    EXPECT_FALSE(client.isAuthorized(SharePlatform::QQ));
    // A redirect URL for a platform that is not installed is not handled.
    EXPECT_FALSE(client.handleOpenURL(QUrl("wx0123://oauth?code=1")));
}

TEST(ShareType, NumbersAndPlatformsGoBothWays) {
    const QList<QPair<SharePlatform, int>> table = {{SharePlatform::Sina, 1},
                                                    {SharePlatform::QZone, 6},
                                                    {SharePlatform::Facebook, 10},
                                                    {SharePlatform::Twitter, 11},
                                                    {SharePlatform::Google, 14},
                                                    {SharePlatform::WechatSession, 22},
                                                    {SharePlatform::WechatTimeline, 23},
                                                    {SharePlatform::QQ, 24}};
    // Each pair must hold in both directions. Numbers outside the table, such as 2 or -1, map to
    // no platform.
    for (const auto& [platform, number] : table) {
        EXPECT_EQ(ShareType::of(platform), number);
        EXPECT_EQ(ShareType::platform(number), platform);
    }
    for (int other : {0, 2, 99, -1})
        EXPECT_FALSE(ShareType::platform(other).has_value()) << other;
}

TEST(FakeShareClient, HoldsAnAuthorizationUntilItIsCancelled) {
    FakeShareClient fake;
    fake.authUser = ShareUser{QStringLiteral("u1"), QStringLiteral("Nick"), {}, QStringLiteral("tok"), 1};
    bool done = false;
    // The fake finishes authorize in a later event. After that it counts only the platform it was
    // called for as authorized, until cancelAuthorization.
    fake.authorize(SharePlatform::Sina, [&done](auto, auto) { done = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&done]() { return done; }));
    EXPECT_TRUE(fake.isAuthorized(SharePlatform::Sina));
    EXPECT_FALSE(fake.isAuthorized(SharePlatform::QQ));
    fake.cancelAuthorization(SharePlatform::Sina);
    EXPECT_FALSE(fake.isAuthorized(SharePlatform::Sina));
}

TEST(ServiceKeys, RegistrationFollowsSettingsAndLaunchOrder) {
    AppConfig::setOverride(QStringLiteral("weibo/appKey"), QStringLiteral("987654321"));
    AppConfig::setOverride(QStringLiteral("share/appKey"), QStringLiteral("abcdefabcdef"));
    FakeShareClient fake;
    ServiceKeys::configureShareClient(fake);
    // Overrides are cleared right after configuring. The keys checked below were already copied
    // into the fake when it was configured, so clearing does not change them.
    AppConfig::clearOverrides();

    EXPECT_EQ(fake.appKey, QStringLiteral("abcdefabcdef"));
    QList<SharePlatform> order;
    for (const auto& call : fake.platforms)
        order.append(call.platform);
    // Platforms are registered in this fixed order, so index 1 is Sina with the weibo key and
    // index 2 is QZone.
    EXPECT_EQ(order,
              (QList<SharePlatform>{SharePlatform::WechatSession, SharePlatform::Sina, SharePlatform::QZone,
                                    SharePlatform::QQ, SharePlatform::Facebook, SharePlatform::Twitter}));
    EXPECT_EQ(fake.platforms.at(1).keys.appKey, QStringLiteral("987654321"));
    EXPECT_FALSE(fake.platforms.at(1).keys.redirectUrl.isEmpty());
    EXPECT_EQ(fake.platforms.at(2).keys.appKey, ServiceKeys::qqAppId()); // QZone uses the QQ app id
}

TEST(LocationManager, AnswersTheLocaleCountryLikeAFix) {
    struct Case {
        const char* locale;
        const char* code;
    } cases[] = {{"zh_CN", "CN"}, {"en_US", "US"}, {"zh_Hant_TW", "TW"}};
    for (const Case& c : cases) {
        Device::setLocaleIdentifier(QString::fromLatin1(c.locale));
        bool done = false;
        QList<Placemark> placemarks;
        std::optional<KXError> error;
        // With a null owner, the answer comes in a later event: one placemark whose country is the
        // locale's region and whose locality is empty. For example, zh_Hant_TW gives TW.
        LocationManager::requestPlacemark(nullptr, [&](QList<Placemark> p, std::optional<KXError> e) {
            placemarks = p;
            error = e;
            done = true;
        });
        EXPECT_FALSE(done);
        ASSERT_TRUE(TestSupport::waitUntil([&done]() { return done; })) << c.locale;
        EXPECT_EQ(error, std::nullopt) << c.locale;
        ASSERT_EQ(placemarks.size(), 1) << c.locale;
        EXPECT_EQ(placemarks.first().isoCountryCode, QString::fromLatin1(c.code));
        EXPECT_TRUE(placemarks.first().locality.isEmpty());
    }

    // The C locale names no country, so the answer is an empty list with an error.
    Device::setLocaleIdentifier(QStringLiteral("C"));
    std::optional<KXError> error;
    bool done = false;
    LocationManager::requestPlacemark(nullptr, [&](QList<Placemark> p, std::optional<KXError> e) {
        EXPECT_TRUE(p.isEmpty());
        error = e;
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&done]() { return done; }));
    EXPECT_TRUE(error.has_value());

    // The owner went away before the answer: nothing is called.
    Device::setLocaleIdentifier(QStringLiteral("en_GB"));
    bool called = false;
    auto* owner = new QObject;
    LocationManager::requestPlacemark(owner,
                                      [&called](QList<Placemark>, std::optional<KXError>) { called = true; });
    delete owner;
    // The second request acts as a flush. The test relies on answers coming in request order, so
    // once the second answer has run, the first would already have been delivered if it were going
    // to be.
    bool flushed = false;
    LocationManager::requestPlacemark(
        nullptr, [&flushed](QList<Placemark>, std::optional<KXError>) { flushed = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&flushed]() { return flushed; }));
    EXPECT_FALSE(called);
    // Clears the locale set above so that later tests do not see en_GB.
    Device::setLocaleIdentifier(QString());
}

// Builds a 16-bit mono PCM WAV in memory: a 44-byte header, then 800 silent samples at 8000 Hz,
// which is 0.1 s. The RIFF size is the file length minus 8, so 44 + 1600 − 8 = 36 + 1600. The byte
// rate is 8000 × 2 = 16000, with 2-byte blocks.
QByteArray tinyWav() {
    const int samples = 800;
    QByteArray data(44 + samples * 2, '\0');
    char* d = data.data();
    memcpy(d, "RIFF", 4);
    qToLittleEndian<quint32>(36 + samples * 2, d + 4);
    memcpy(d + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, d + 16);
    qToLittleEndian<quint16>(1, d + 20);
    qToLittleEndian<quint16>(1, d + 22);
    qToLittleEndian<quint32>(8000, d + 24);
    qToLittleEndian<quint32>(16000, d + 28);
    qToLittleEndian<quint16>(2, d + 32);
    qToLittleEndian<quint16>(16, d + 34);
    memcpy(d + 36, "data", 4);
    qToLittleEndian<quint32>(samples * 2, d + 40);
    return data;
}

class SoundPlayerTest : public ::testing::Test {
  protected:
    // Points Bundle's resources at a fresh temporary directory that holds only
    // sounds/savesuccess.wav, and saves the previous path for TearDown.
    void SetUp() override {
        saved = Bundle::resourcesPath();
        Bundle::setResourcesPath(resources.path());
        QDir(resources.path()).mkpath(QStringLiteral("sounds"));
        QFile file(resources.filePath(QStringLiteral("sounds/savesuccess.wav")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tinyWav());
    }
    // Unmutes and restores the resources path, so neither the muting nor the temporary directory
    // carries over to other tests.
    void TearDown() override {
        SoundPlayer::setMuted(false);
        Bundle::setResourcesPath(saved);
    }
    QTemporaryDir resources;
    QString saved;
};

TEST_F(SoundPlayerTest, SilentWhenMutedMissingOrOutsideTheResources) {
    // A bare name resolves inside the sounds folder. Missing files, names that climb out with ..
    // and absolute paths give an empty path.
    EXPECT_FALSE(SoundPlayer::resolve(QStringLiteral("savesuccess.wav")).isEmpty());
    EXPECT_TRUE(SoundPlayer::resolve(QStringLiteral("missing.mp3")).isEmpty());
    EXPECT_TRUE(SoundPlayer::resolve(QStringLiteral("../sounds/savesuccess.wav")).isEmpty());
    EXPECT_TRUE(SoundPlayer::resolve(QStringLiteral("/etc/passwd")).isEmpty());
    // play returns false for a missing file, for an empty name and while muted.
    EXPECT_FALSE(SoundPlayer::play(QStringLiteral("missing.mp3")));
    EXPECT_FALSE(SoundPlayer::play(QString()));
    SoundPlayer::setMuted(true);
    EXPECT_FALSE(SoundPlayer::play(QStringLiteral("savesuccess.wav")));
    SoundPlayer::setMuted(false);
    // With or without an audio device here, playing a real file must not fail the process.
    SoundPlayer::play(QStringLiteral("savesuccess.wav"));
    // Runs queued events so that any work play has scheduled happens inside the test. Its result
    // is not checked, since the machine may have no audio device.
    QCoreApplication::processEvents();
}

TEST(AudioSession, CategoryAndActivationAreKept) {
    // No other audio is reported, setCategory and setActive return no error, and the values read
    // back match what was set.
    EXPECT_FALSE(AudioSession::isOtherAudioPlaying());
    EXPECT_EQ(AudioSession::setCategory(AudioSession::Category::Ambient), std::nullopt);
    EXPECT_EQ(AudioSession::category(), AudioSession::Category::Ambient);
    EXPECT_EQ(AudioSession::categoryName(AudioSession::category()),
              QStringLiteral("AVAudioSessionCategoryAmbient"));
    EXPECT_EQ(AudioSession::setActive(true), std::nullopt);
    EXPECT_TRUE(AudioSession::isActive());
    EXPECT_EQ(AudioSession::setActive(false), std::nullopt);
    EXPECT_FALSE(AudioSession::isActive());
}

} // namespace
