// tessel-make-resources OUTPUT_FOLDER
// Writes the app resources that are made, not written by hand: the built-in material packages,
// the category list, the reader application archive and the drawn particle images.
#include "DrawnImages.h"
#include "Packages.h"

#include <QCoreApplication>
#include <QDir>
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return fail(QStringLiteral("usage: tessel-make-resources OUTPUT_FOLDER"));
    const QString out = args.at(1);
    if (!QDir().mkpath(out))
        return fail(QStringLiteral("cannot create %1").arg(out));

    QString message;
    for (const QString& name : Packages::builtInNames())
        if (!Packages::writePackage(name, out, &message))
            return fail(message);
    if (!Packages::writeReaderArchive(out, &message))
        return fail(message);

    QSaveFile categories(QDir(out).filePath("category.json"));
    if (!categories.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write category.json"));
    categories.write(QJsonDocument(Packages::categoryList()).toJson(QJsonDocument::Indented));
    if (!categories.commit())
        return fail(QStringLiteral("cannot write category.json"));

    if (!writeParticles(QDir(out).filePath("images")))
        return fail(QStringLiteral("cannot write the particle images"));
    return 0;
}
