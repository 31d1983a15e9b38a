#pragma once
// The built-in material packages, the app's category list and the reader application archive.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace Packages {

// The names of the built-in package archives ("diy_male_01", …, "diy_patch_01").
QStringList builtInNames();
// Writes "<name>.zip" into the folder: the seven tables under app/jsons, the drawn parts under
// app/resources. False with a message on failure.
bool writePackage(const QString& name, const QString& folder, QString* message);
// The app's category list: the material roots and the character-part categories.
QJsonArray categoryList();
// The material record of one drawn part (`partKey` as in the package, variant from 1), as the
// material panels make it from the part's atom row; empty when the package has no such part.
QJsonObject partRecord(const QString& package, const QString& partKey, int variant);
// The reader application archive "mobile.zip": the files of the reader's source folder (written by
// hand: HTML, script, style), index.html at its top.
bool writeReaderArchive(const QString& sources, const QString& folder, QString* message);

} // namespace Packages
