// tessel-screen-gallery [--out DIR] [--only IDENTIFIER]...: shoots every screen the storyboards
// register (ScreenGallery.h) into DIR (default: <build>/gallery) as one PNG each, with index.html,
// and the app's log as app.log. Run by scripts/gallery; prints the screens that logged warnings,
// had failed calls or layout faults. Exit code 1 when the app could not be started signed in.
#include "GalleryIndex.h"
#include "ScreenGallery.h"
#include "core/AppPaths.h"
#include "core/KXLog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

void printList(const char* heading, const QList<GalleryShot>& shots, bool (*match)(const GalleryShot&)) {
    QStringList names;
    for (const GalleryShot& shot : shots) {
        if (match(shot))
            names << shot.storyboard + QLatin1Char('/') + shot.identifier;
    }
    std::printf("%s (%lld):%s%s\n", heading, static_cast<long long>(names.size()), names.isEmpty() ? "" : " ",
                qPrintable(names.join(QStringLiteral(", "))));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A throw-away home: no keyring, no sandbox for the reader's web view when run as root.
    qputenv("TESSEL_SECRETS", "file");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessel-screen-gallery"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shoots every screen of the app against the demo data."));
    parser.addHelpOption();
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("DIR"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../gallery")));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Shoot only this screen (repeatable)."),
                                        QStringLiteral("IDENTIFIER"));
    parser.addOptions({outOption, onlyOption});
    parser.process(app);
    const QString out = QDir::cleanPath(QDir(parser.value(outOption)).absolutePath());

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    AppPaths::setHome(home.path());
    // Last run's pictures go, so a screen that is no longer registered does not linger.
    QDir outDir(out);
    outDir.mkpath(QStringLiteral("."));
    for (const QString& name :
         outDir.entryList({QStringLiteral("*.png"), QStringLiteral("index.html")}, QDir::Files))
        outDir.remove(name);
    QFile::remove(outDir.filePath(QStringLiteral("app.log")));
    KXLogging::setEchoToStderr(false);
    KXLogging::setLogFile(outDir.filePath(QStringLiteral("app.log")));

    ScreenGallery gallery(out);
    if (!gallery.run(parser.values(onlyOption))) {
        std::fprintf(stderr, "tessel-screen-gallery: %s\n", qPrintable(gallery.failure()));
        return 1;
    }
    const QList<GalleryShot> shots = gallery.shots();
    if (!GalleryIndex::write(out, shots)) {
        std::fprintf(stderr, "tessel-screen-gallery: cannot write %s/index.html\n", qPrintable(out));
        return 1;
    }
    std::printf("Screens shot: %lld (%s/index.html)\n", static_cast<long long>(shots.size()),
                qPrintable(out));
    printList("Logged warnings while shown", shots,
              [](const GalleryShot& s) { return !s.warnings.isEmpty(); });
    printList("Had failed calls while shown", shots,
              [](const GalleryShot& s) { return !s.failedCalls.isEmpty(); });
    printList("Layout faults", shots, [](const GalleryShot& s) { return !s.layoutFaults.isEmpty(); });
    printList("Not shot or not settled", shots, [](const GalleryShot& s) { return !s.problem.isEmpty(); });
    return 0;
}
