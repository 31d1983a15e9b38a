#pragma once
// The built-in material packages, the app's category list and the reader application archive.
#include <QJsonArray>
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
// The reader application archive "mobile.zip" with its start page.
bool writeReaderArchive(const QString& folder, QString* message);

} // namespace Packages
