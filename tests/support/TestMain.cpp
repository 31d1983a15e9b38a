// The main of every test binary: an offscreen application, a temporary home folder,
// the file secret store, and the resources of the build.
#include "core/AppPaths.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("TESSEL_SECRETS", "file");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("TesselTests");
    QCoreApplication::setApplicationName("tessel-tests");

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    AppPaths::setHome(home.path());

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
