// tessel-make-resources OUTPUT_FOLDER --mobile READER_SOURCES [--demo DEMO_FOLDER --fixtures FIXTURE_FOLDER]
// Writes the app resources that are made, not written by hand: the built-in material packages,
// the category list, the reader application archive (packed from the reader's sources), the drawn
// particle images and the app's full-width pictures (bars, intro pages, backgrounds), the pictures of
// the account screens and the reward presentation (ScreenPictures.h), the editor's sounds
// (EditorSounds.h), the quiz's and the wallet's pictures (QuizWalletPictures.h); with --demo, also what the
// test server serves as cloud storage: the demo documents (DemoContent.h), the cloud material packages and
// every picture its fixtures name (PublicContent.h).
#include "DemoContent.h"
#include "DrawnImages.h"
#include "EditorSounds.h"
#include "GamePictures.h"
#include "MallOrderPictures.h"
#include "Packages.h"
#include "PublicContent.h"
#include "QuizWalletPictures.h"
#include "ScreenPictures.h"
#include "SocialPictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QJsonDocument>
#include <QSaveFile>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "tessel-make-resources: %s\n", qPrintable(message));
    return 1;
}

// The particle images of the effect list and the thumbnails beside them.
bool writeParticles(const QString& images) {
    const QStringList named{"rain", "snow", "starglow", "starwhite", "bubble", "bubbleyellow"};
    for (const QString& name : named)
        if (!DrawnImages::savePng(DrawnImages::particle(name), QDir(images).filePath(name + ".png")))
            return false;
    if (!DrawnImages::savePng(DrawnImages::fireballSheet(), QDir(images).filePath("fireball.png")))
        return false;
    QStringList codes{"0201", "0203", "0101", "0202", "0102", "0103", "0104"};
    for (int family = 3; family <= 7; ++family)
        for (int variant = 1; variant <= 4; ++variant) {
            const QString code = QStringLiteral("%1%2")
                                     .arg(family, 2, 10, QLatin1Char('0'))
                                     .arg(variant, 2, 10, QLatin1Char('0'));
            codes.append(code);
            if (!DrawnImages::savePng(DrawnImages::particle("dongtu-" + code + "dg"),
                                      QDir(images).filePath("dongtu-" + code + "dg.png")))
                return false;
        }
    int seed = 0;
    for (const QString& code : codes)
        if (!DrawnImages::savePng(DrawnImages::thumbnail(++seed),
                                  QDir(images).filePath("dongtu-" + code + "xs.png")))
            return false;
    return true;
}

// The bars, intro pages and backgrounds, beside the other resources where every picture lookup
// finds them by name.
bool writeAppPictures(const QString& out) {
    const QList<std::pair<QString, QImage>> pictures{
        {"NavBar", DrawnImages::navigationBar(false)},
        {"shop_search_background", DrawnImages::navigationBar(true)},
        {"C_centerNav", DrawnImages::tabBar(false)},
        {"TabBar", DrawnImages::tabBar(true)},
        {"S_BG_01", DrawnImages::introPage(1)},
        {"S_BG_02", DrawnImages::introPage(2)},
        {"S_BG_03", DrawnImages::introPage(3)},
        {"S_BG_04", DrawnImages::introPage(4)},
        {"StartBackground", DrawnImages::startBackground()},
        {"BG_Starry", DrawnImages::starrySky()},
        {"testImage", DrawnImages::tiledBackground()},
    };
    for (const auto& [name, image] : pictures)
        if (!DrawnImages::savePng(image, QDir(out).filePath(name + ".png")))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Caption pictures draw text, which needs a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString usage = QStringLiteral("usage: tessel-make-resources OUTPUT_FOLDER --mobile READER_SOURCES "
                                         "[--demo DEMO_FOLDER --fixtures FIXTURE_FOLDER]");
    QHash<QString, QString> options;
    for (int i = 2; i + 1 < args.size(); i += 2)
        options.insert(args.at(i), args.at(i + 1));
    const QStringList known{"--mobile", "--demo", "--fixtures"};
    if (args.size() < 4 || args.size() % 2 != 0 || !options.contains("--mobile") ||
        options.contains("--demo") != options.contains("--fixtures"))
        return fail(usage);
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        if (!known.contains(it.key()))
            return fail(usage);
    const QString out = args.at(1);
    if (!QDir().mkpath(out))
        return fail(QStringLiteral("cannot create %1").arg(out));

    QString message;
    for (const QString& name : Packages::builtInNames())
        if (!Packages::writePackage(name, out, &message))
            return fail(message);
    if (!Packages::writeReaderArchive(options.value("--mobile"), out, &message))
        return fail(message);

    QSaveFile categories(QDir(out).filePath("category.json"));
    if (!categories.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write category.json"));
    categories.write(QJsonDocument(Packages::categoryList()).toJson(QJsonDocument::Indented));
    if (!categories.commit())
        return fail(QStringLiteral("cannot write category.json"));

    if (!writeParticles(QDir(out).filePath("images")))
        return fail(QStringLiteral("cannot write the particle images"));
    if (!writeAppPictures(out))
        return fail(QStringLiteral("cannot write the app pictures"));
    if (!ScreenPictures::writeAll(out))
        return fail(QStringLiteral("cannot write the screens' pictures"));
    if (!EditorSounds::writeAll(out))
        return fail(QStringLiteral("cannot write the editor's sounds"));
    if (!SocialPictures::writeAll(out))
        return fail(QStringLiteral("cannot write the social screens' pictures"));
    if (!MallOrderPictures::writeAll(out))
        return fail(QStringLiteral("cannot write the mall order screens' pictures"));
    if (!QuizWalletPictures::writeAll(out))
        return fail(QStringLiteral("cannot write the quiz's and the wallet's pictures"));
    if (!GamePictures::writeAll(out))
        return fail(QStringLiteral("cannot write the game house's pictures"));
    if (!EditorSounds::writeGameSounds(out))
        return fail(QStringLiteral("cannot write the game house's sounds"));
    if (options.contains("--demo")) {
        const QString demo = options.value("--demo");
        const QString fixtures = options.value("--fixtures");
        if (!DemoContent::write(demo, fixtures, &message) ||
            !PublicContent::write(out, demo, fixtures, &message))
            return fail(message);
    }
    return 0;
}
