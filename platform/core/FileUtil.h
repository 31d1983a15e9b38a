#pragma once
// File helpers: atomic writes and safe names.
#include <QByteArray>
#include <QString>

namespace FileUtil {

// Writes the whole file or leaves the old one untouched (temporary file and rename).
bool writeAtomically(const QString& path, const QByteArray& data);
// The file's bytes, or an empty optional-like null QByteArray when it cannot be read.
QByteArray readAll(const QString& path, bool* ok = nullptr);
// Creates the folder and its parents; true when it exists afterwards.
bool makePath(const QString& path);
// A name taken from outside input, reduced to its last path component; empty when the
// result is empty, ".", "..", or hidden (starts with ".").
QString safeFileName(const QString& name);
// True when candidate (resolved) lies inside folder.
bool isInside(const QString& folder, const QString& candidate);

} // namespace FileUtil
