// The cloud file store: safe keys, files under the store's folders, and the upload route.
#include "testserver/TestServerShared.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace TestFileStore {

// E.g. "user/1001/a.png" passes; "/a", "a\b", "user/../x", "a//b" and a trailing "/" fail. Keys
// are limited to 1024 UTF-16 units and may hold no control characters.
bool isSafeKey(const QString& key) {
    if (key.isEmpty() || key.size() > 1024 || key.startsWith(QLatin1Char('/')) ||
        key.contains(QLatin1Char('\\')))
        return false;
    for (const QChar ch : key) {
        if (ch.unicode() < 32 || ch.unicode() == 127)
            return false;
    }
    const QStringList segments = key.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

QString pathFor(const QString& root, const QString& key) {
    // The empty path is the refusal signal that read, write and remove all test.
    if (root.isEmpty() || !isSafeKey(key))
        return {};
    return root + QLatin1Char('/') + key;
}

std::optional<QByteArray> read(const QString& root, const QString& key) {
    const QString path = pathFor(root, key);
    // nullopt for an unsafe key, a missing file, a directory or a file that cannot be opened.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool write(const QString& root, const QString& key, const QByteArray& bytes) {
    const QString path = pathFor(root, key);
    // An existing directory at the key is refused; missing parent folders are created.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and only replaces the target on commit, so a failed
    // write leaves any earlier file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

bool remove(const QString& root, const QString& key) {
    const QString path = pathFor(root, key);
    // Only regular files are removed; a directory at the key gives false.
    return !path.isEmpty() && QFileInfo(path).isFile() && QFile::remove(path);
}

QByteArray contentType(const QString& key) {
    // Chosen by the lower-cased suffix, so "A.PNG" is image/png; any other suffix, or none, is
    // application/octet-stream.
    const QString suffix = QFileInfo(key).suffix().toLower();
    if (suffix == QLatin1String("json"))
        return "application/json";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("zip"))
        return "application/zip";
    if (suffix == QLatin1String("html"))
        return "text/html; charset=utf-8";
    return "application/octet-stream";
}

} // namespace TestFileStore

namespace {

struct Part {
    QString name;
    // Set when the part's Content-Disposition carries filename=.
    bool isFile = false;
    QByteArray body;
};

// A parameter of a header value, e.g. name="token" in a Content-Disposition.
QByteArray headerParameter(const QByteArray& value, const QByteArray& parameter) {
    for (QByteArray piece : value.split(';')) {
        piece = piece.trimmed();
        const qsizetype eq = piece.indexOf('=');
        // Only the parameter name is lower-cased, so callers must pass the parameter in lower
        // case, as "name" and "boundary" are; the value is split on every ';'.
        if (eq < 0 || piece.left(eq).trimmed().toLower() != parameter)
            continue;
        QByteArray v = piece.mid(eq + 1).trimmed();
        // Quotes are stripped only when they stand at both ends.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

// Splits a multipart/form-data body; false when it is malformed.
bool parseMultipart(const QByteArray& body, const QByteArray& boundary, QList<Part>* parts) {
    if (boundary.isEmpty() || boundary.size() > 200)
        return false;
    const QByteArray delimiter = "--" + boundary;
    // Anything before the first delimiter is skipped.
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return false;
    for (;;) {
        pos += delimiter.size();
        // Whatever follows the closing delimiter is ignored.
        if (body.mid(pos, 2) == "--")
            return true; // closing delimiter
        if (body.mid(pos, 2) != "\r\n")
            return false;
        pos += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            return false;
        Part part;
        // Lines are split on '\n' and trimmed, which drops the '\r'; a line without a colon before
        // its first byte, an empty header block included, fails the whole body.
        for (const QByteArray& line : body.mid(pos, headEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon <= 0)
                return false;
            if (trimmed.left(colon).trimmed().toLower() == "content-disposition") {
                const QByteArray value = trimmed.mid(colon + 1);
                // A part without Content-Disposition keeps an empty name and so matches none of
                // the fields routeUpload reads.
                part.name = QString::fromUtf8(headerParameter(value, "name"));
                part.isFile = value.contains("filename=");
            }
        }
        const qsizetype dataStart = headEnd + 4;
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0)
            return false;
        part.body = body.mid(dataStart, next - dataStart);
        parts->append(part);
        // Skips the CRLF, so pos points at the next delimiter when the loop adds its size.
        pos = next + 2;
    }
}

TestReply uploadError(RecordedRequest& request, int status, const QString& message) {
    // The reason is kept on the recorded request, so a test can see why the upload was refused.
    request.refusal = message;
    return TestReply::json(QJsonObject{{"error", message}}, status);
}

} // namespace

std::optional<QByteArray> TestServer::Shared::readUserFile(const QString& key) const {
    // The test's own stored copy wins; the demo copy is read only while a demo folder is set and
    // the key has not been removed.
    if (auto bytes = TestFileStore::read(filesDir + QStringLiteral("/user"), key))
        return bytes;
    {
        QMutexLocker lock(&mutex);
        if (demoDir.isEmpty() || removedDemoKeys.contains(key))
            return std::nullopt;
    }
    return TestFileStore::read(demoDir + QStringLiteral("/user"), key);
}

std::optional<QByteArray> TestServer::Shared::readPublicFile(const QString& path) const {
    if (auto bytes = TestFileStore::read(filesDir + QStringLiteral("/public"), path))
        return bytes;
    QString drawn;
    {
        QMutexLocker lock(&mutex);
        drawn = demoDir;
    }
    if (!drawn.isEmpty()) {
        if (auto bytes = TestFileStore::read(drawn + QStringLiteral("/public"), path))
            return bytes;
    }
    return TestFileStore::read(dataDir + QStringLiteral("/_public"), path);
}

bool TestServer::Shared::isDemoUserFile(const QString& key) const {
    const QString stored = TestFileStore::pathFor(filesDir + QStringLiteral("/user"), key);
    // An unsafe key, or a key with a stored copy, is never a demo file.
    if (stored.isEmpty() || QFileInfo(stored).isFile())
        return false;
    QMutexLocker lock(&mutex);
    return !demoDir.isEmpty() && !removedDemoKeys.contains(key) &&
           QFileInfo(TestFileStore::pathFor(demoDir + QStringLiteral("/user"), key)).isFile();
}

bool TestServer::Shared::writeUserFile(const QString& key, const QByteArray& bytes) {
    // Writes only under filesDir/user, leaving the demo folder as it is.
    return TestFileStore::write(filesDir + QStringLiteral("/user"), key, bytes);
}

bool TestServer::Shared::removeUserFile(const QString& key) {
    bool removed = TestFileStore::remove(filesDir + QStringLiteral("/user"), key);
    QMutexLocker lock(&mutex);
    // A demo file cannot be deleted from its folder, so it is marked removed instead, and the
    // revision is bumped so readers can notice; the result is true when either the stored copy or
    // the demo copy went away.
    if (!demoDir.isEmpty() && !removedDemoKeys.contains(key) &&
        TestFileStore::read(demoDir + QStringLiteral("/user"), key)) {
        removedDemoKeys.insert(key);
        ++removedDemoRevision;
        removed = true;
    }
    return removed;
}

TestReply TestServer::Shared::routeUpload(RecordedRequest& request) {
    if (request.method != "POST")
        return uploadError(request, 405, QStringLiteral("method not allowed"));
    const QByteArray contentType = request.header("Content-Type");
    if (!contentType.toLower().startsWith("multipart/form-data"))
        return uploadError(request, 400, QStringLiteral("not a multipart upload"));
    QList<Part> parts;
    if (!parseMultipart(request.body, headerParameter(contentType, "boundary"), &parts))
        return uploadError(request, 400, QStringLiteral("malformed multipart body"));
    QString token, key;
    std::optional<QByteArray> bytes;
    // When a field appears twice, the last part of that name wins.
    for (const Part& part : std::as_const(parts)) {
        if (part.name == QLatin1String("token"))
            token = QString::fromUtf8(part.body);
        else if (part.name == QLatin1String("key"))
            key = QString::fromUtf8(part.body);
        else if (part.name == QLatin1String("file"))
            bytes = part.body;
    }
    if (token.isEmpty() || key.isEmpty() || !bytes)
        return uploadError(request, 400, QStringLiteral("token, key and file are required"));
    // The token must be a row of the state's upload_tokens table; that row supplies the user and
    // the action.
    const auto grant = state.findFirst(QStringLiteral("upload_tokens"), [&token](const QJsonObject& row) {
        return row.value(QStringLiteral("token")).toString() == token;
    });
    if (!grant)
        return uploadError(request, 401, QStringLiteral("invalid token"));
    // Recorded before the key check, so even a refused key is attributed to the granting user.
    request.installToken = grant->value(QStringLiteral("install_token")).toString();
    request.userId = grant->value(QStringLiteral("user_id")).toInteger();
    if (!TestFileStore::isSafeKey(key))
        return uploadError(request, 400, QStringLiteral("invalid key"));
    const bool deletion = grant->value(QStringLiteral("action")).toString() == QLatin1String("delete");
    // A deletion still needs a file part but ignores its bytes, and succeeds even when nothing was
    // there to remove.
    if (deletion) {
        removeUserFile(key);
    } else if (!writeUserFile(key, *bytes)) {
        return uploadError(request, 500, QStringLiteral("cannot store the file"));
    }
    const QByteArray hash =
        QCryptographicHash::hash(deletion ? QByteArray() : *bytes, QCryptographicHash::Md5);
    return TestReply::json(QJsonObject{{"key", key}, {"hash", QString::fromLatin1(hash.toHex())}});
}
