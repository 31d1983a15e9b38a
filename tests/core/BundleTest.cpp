/*
 * Checks how Bundle chooses its resources folder and how pathForResource turns a name and
 * extension into a file inside it. The first test walks the three sources in order: the folder
 * beside the executable, then the TESSEL_RESOURCES variable, then an explicit setResourcesPath. It
 * restores the variable at the end. The second test builds a resources tree and one file outside
 * it. It expects an empty result for missing files, empty names, any "..", absolute names, and
 * extensions that try to climb out.
 */
#include "core/Bundle.h"
#include "Printers.h"
#include "core/FileUtil.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Bundle, ResourcesPathPrecedence) {
    const QByteArray savedEnv = qgetenv("TESSEL_RESOURCES");
    qunsetenv("TESSEL_RESOURCES");
    EXPECT_EQ(Bundle::resourcesPath(), QCoreApplication::applicationDirPath() + "/resources");
    QTemporaryDir fromEnv;
    qputenv("TESSEL_RESOURCES", fromEnv.path().toUtf8());
    EXPECT_EQ(Bundle::resourcesPath(), fromEnv.path());
    QTemporaryDir set;
    Bundle::setResourcesPath(set.path());
    EXPECT_EQ(Bundle::resourcesPath(), set.path());
    // An empty path clears the explicit setting, so the environment variable takes over again.
    Bundle::setResourcesPath({});
    EXPECT_EQ(Bundle::resourcesPath(), fromEnv.path());
    if (savedEnv.isNull())
        qunsetenv("TESSEL_RESOURCES");
    else
        qputenv("TESSEL_RESOURCES", savedEnv);
}

TEST(Bundle, PathForResourceStaysInTheFolder) {
    QTemporaryDir dir;
    const QString root = dir.filePath("resources");
    ASSERT_TRUE(FileUtil::writeAtomically(root + "/icon.svg", "<svg/>"));
    ASSERT_TRUE(FileUtil::writeAtomically(root + "/sounds/tap.wav", "RIFF"));
    ASSERT_TRUE(FileUtil::writeAtomically(root + "/README", "x"));
    // A file beside the resources folder, which none of the escaping cases below may reach.
    ASSERT_TRUE(FileUtil::writeAtomically(dir.filePath("secret.txt"), "outside"));
    Bundle::setResourcesPath(root);
    struct Case {
        QString name, ext, expected;
    };
    const std::vector<Case> cases = {
        {"icon", "svg", root + "/icon.svg"},
        {"icon.svg", "", root + "/icon.svg"},
        {"sounds/tap", "wav", root + "/sounds/tap.wav"},
        {"README", "", root + "/README"},
        {"missing", "png", ""},
        {"", "svg", ""},
        {"../secret", "txt", ""},
        {"sounds/../../secret", "txt", ""},
        {"sounds/../icon", "svg", ""}, // any ".." is refused
        {dir.filePath("secret"), "txt", ""},
        {"icon", "svg/../../secret.txt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bundle::pathForResource(c.name, c.ext), c.expected)
            << c.name.toStdString() << "." << c.ext.toStdString();
    // Clears the override so later tests see the default resolution.
    Bundle::setResourcesPath({});
}
