// tessel-render-icons OUTPUT_FOLDER ICON.svg...
// Renders the hand-drawn icons to PNG at the size each declares (one point, one pixel), named
// after the file: every part of the app that looks a picture up by name finds a PNG.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "tessel-render-icons: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // A GUI application: pictures with text need the font database. No window is opened.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return fail(QStringLiteral("usage: tessel-render-icons OUTPUT_FOLDER ICON.svg..."));
    const QDir out(args.at(1));
    if (!QDir().mkpath(out.path()))
        return fail(QStringLiteral("cannot create %1").arg(out.path()));
    for (const QString& source : args.mid(2)) {
        QSvgRenderer renderer(source);
        // A broken or sizeless icon stops the build rather than shipping an empty picture.
        if (!renderer.isValid())
            return fail(QStringLiteral("%1 is not a valid SVG").arg(source));
        const QSize size = renderer.defaultSize();
        if (size.isEmpty())
            return fail(QStringLiteral("%1 declares no width and height").arg(source));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        QSaveFile file(out.filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".png")));
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
            return fail(QStringLiteral("cannot write the picture of %1").arg(source));
    }
    return 0;
}
