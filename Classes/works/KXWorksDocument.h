#pragma once
// The works screens open a comic in the editor or the reader only once its document is on the device:
// a work listed from the server has none until it is fetched.
#include <QString>

#include <functional>

class QObject;

namespace KXWorksDocument {

// Fetches the comic document at `dataJson` into the comic documents folder (at once when it is there
// already). `done` runs once with whether the document is there, unless `owner` went meanwhile; a failure
// is toasted.
void fetch(QObject* owner, const QString& dataJson, std::function<void(bool fetched)> done);

} // namespace KXWorksDocument
