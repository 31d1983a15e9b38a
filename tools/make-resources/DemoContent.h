#pragma once
// The demo content the test server serves as users' files: a comic document for every comic of the
// server's demo data, a character document for every character its fixtures list, and the photo
// backgrounds those comics show. Built from the drawn material packages and the beauty part records
// of the fixtures, and written by the document library itself.
#include <QString>

namespace DemoContent {

// Writes <demoFolder>/user/<cloud key> for every document the fixtures (testserver/fixtures) name,
// replacing what an earlier run wrote. False with a message on failure.
bool write(const QString& demoFolder, const QString& fixtures, QString* message);

} // namespace DemoContent
