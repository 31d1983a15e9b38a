#pragma once
// The comic document's file: its name, opening a draft's document, and writing it.
//
// One file per opening of a comic in the editor: "json_<user id><comic id>_<unique>.json" in
// Documents/app/comics/jsons; the draft record keeps "app/comics/jsons/<name>" in data_json, which is
// also the file's key in cloud storage.
#include "document/KXComicDocument.h"

#include "core/KXError.h"

#include <QString>
#include <optional>

namespace KXComicDocumentFile {

inline constexpr const char* kFolderKey = "app/comics/jsons";
inline constexpr const char* kErrorDomain = "KXComicDocument";
enum ErrorCode { Unreadable = 1, WriteFailed = 2, BadName = 3 };

// Lower-case hexadecimal MD5 (32 digits) of a new UUID text: made afresh at every opening.
QString newUniqueString();
// "json_%ld%@_%@.json": user id, comic id (its text), unique string.
QString fileName(qint64 userId, qint64 comicId, const QString& uniqueString);
// "app/comics/jsons/<name>".
QString relativePath(const QString& fileName);

struct Opened {
    enum class Status {
        Opened,     // the document was read
        StartedNew, // no document: a new comic with one page
        Unreadable, // the document exists but cannot be read: the draft must not open
    };
    Status status = Status::StartedNew;
    KXComicDocument document;
    std::optional<KXError> error; // set with Unreadable; its text is for the user
};

// The document a draft names in data_json, looked up by its last path component in `folder` (the
// comic documents folder when empty). Unset, empty, an unusable name or a missing file start a new
// comic; a file that exists but does not read as a document is refused and left as it is, so nothing
// supersedes or deletes it.
Opened open(const QString& dataJson, const QString& folder = QString());

// Writes the document, pretty-printed, to `folder`/`fileName` in one step (the old file stays whole
// when writing fails). Answers the relative path for data_json.
std::optional<QString> write(const KXComicDocument& document, const QString& fileName,
                             const QString& folder = QString(), KXError* error = nullptr);

} // namespace KXComicDocumentFile
