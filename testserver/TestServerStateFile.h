#pragma once
// The test server's state kept in a file between runs (`tessel-testserver --state FILE`, which
// `scripts/run` passes for a kept home), so a second start finds the same users, comics, purchases
// and sessions. The file is one JSON object: {"version": 1, "tables", "installs", "values" (as
// TestServerState::snapshot() gives them), "removed_demo_files": [keys]}.
//
// Writes are atomic: the bytes go to a temporary file beside the state file, which then takes its
// place in one rename, so a process killed in between leaves the old state whole. A file that cannot
// be read as a state is damaged: the server sets it aside and starts from the seeds (TestServer.cpp).
#include <QJsonObject>
#include <QString>
#include <functional>

namespace TestServerStateFile {

inline constexpr int kVersion = 1;

struct ReadResult {
    enum class Outcome { Absent, Read, Damaged };
    Outcome outcome = Outcome::Absent;
    QJsonObject contents; // when Read
    QString error;        // when Damaged: what is wrong
};

// Reads the file: Absent when there is none, Damaged unless it is a JSON object of this version.
ReadResult read(const QString& path);

// Writes the contents (the version added) atomically; false when the file could not be written, the
// old one then unchanged. beforeRename runs once the bytes are written and before they replace the
// file (tests end the process there).
bool write(const QString& path, QJsonObject contents, const std::function<void()>& beforeRename = {});

// Moves a damaged file aside, beside it as "<name>.damaged-<UTC date and time>"; the new path, or
// empty when it could not be moved (it is then removed, so the next write does not meet it).
QString setAside(const QString& path);

} // namespace TestServerStateFile
