#pragma once
// The built-in material packages, the app's category list and the reader application archive.
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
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
// Where a classic part's 128 × 128 picture lies in the character's 512 × 512 box (its top-left
// corner), so that the parts of one character make a person: hair and face above, clothes on the
// body. By part key ("tops-m" as "tops"); (0, 0) for a part of no fixed place (stickers).
QPoint placeInBox(const QString& partKey);
// The material record of one drawn part (`partKey` as in the package, variant from 1), as the
// material panels make it from the part's atom row; empty when the package has no such part.
QJsonObject partRecord(const QString& package, const QString& partKey, int variant);
// The reader application archive "mobile.zip": the files of the reader's source folder (written by
// hand: HTML, script, style), index.html at its top.
bool writeReaderArchive(const QString& sources, const QString& folder, QString* message);

} // namespace Packages
