#pragma once
// The material panels over the test server: user 1001 signed in, an object store in a temporary
// folder installed as the app's, the public and user file bases on the server, and empty resource,
// cache and character folders.
#include "core/AppConfig.h"
#include "core/Localization.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"
#include "store/StoreCoordinator.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace PanelsTest {

class PanelsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        for (const char* key : {"api/production_api", "api/domestic_base", "api/overseas_base"})
            AppConfig::setOverride(QLatin1String(key), server.apiBase());
        AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl());
        Settings::setInstallToken(server.signIn(1001));
        Settings::setUserId(1001);
        KXLinks::server().qiniuPubilc = [this]() { return server.publicFilesBase(); };
        KXLinks::server().qiniuServer = [this]() { return server.userFilesBase(); };
        ASSERT_TRUE(dir.isValid());
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        ASSERT_TRUE(coordinator->addStore(dir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error));
        context = coordinator->mainContext();
        KXCoreDataController::setMainContext(context);
        for (const QString& folder :
             {Settings::getResourcesDirectory(), Settings::getResourcesCacheDirectory(),
              Settings::getCharacterTitlesDirectory(), Settings::getCharacterJsonsDirectory(),
              Settings::getUserBGDirectory()}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
        Settings::clearDefaults();
        for (const char* kind : {"CHAR", "BG", "FG", "EFFECT", "PROP", "FREETEXT", "DIALOG"})
            Preferences::standard().remove(QStringLiteral("Recent_%1").arg(QLatin1String(kind)));
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        QCoreApplication::processEvents();
        KXCoreDataController::setMainContext(nullptr);
        AppConfig::clearOverrides();
        KXLinks::reset();
        Settings::removeInstallToken();
        server.stop();
    }

    static QByteArray pngBytes(QSize size, QColor colour) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    TestServer server;
    QTemporaryDir dir;
    std::shared_ptr<StoreCoordinator> coordinator;
    ManagedObjectContextPtr context;
};

} // namespace PanelsTest
