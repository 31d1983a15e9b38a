// The main of every test binary: the user's folders moved to a temporary folder of its own
// (PrivateUserFolders), an offscreen application, a temporary app home folder, the file secret store,
// and the resources of the build. A hand-off that misses its screen, and a painter warning (a widget's
// drawing lost), fail the running test.
#include "core/AppPaths.h"
#include "core/Handoff.h"
#include "support/PainterWarnings.h"
#include "support/PrivateUserFolders.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv) {
    // First, and gone last: nothing the tests do lands in the desktop user's home, pictures or documents.
    TestSupport::PrivateUserFolders userFolders;
    if (!userFolders.isValid())
        return 2;
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("TESSEL_SECRETS", "file");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("TesselTests");
    QCoreApplication::setApplicationName("tessel-tests");

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    AppPaths::setHome(home.path());

    ::testing::InitGoogleTest(&argc, argv);
    // A screen that lost a value its route handed it is a fault wherever it happens.
    Handoff::setMissObserver([](const QString& description) {
        ADD_FAILURE() << "Missed hand-off: " << description.toStdString();
    });
    PainterWarnings::installGuard();
    const int result = RUN_ALL_TESTS();
    // End as the app ends, through its event loop: requests still open are cancelled at quit and their
    // deferred deletion runs, instead of being torn down with the application object.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    return result;
}
