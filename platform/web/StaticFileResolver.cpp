/*
 * Maps request targets to files under an allow-list of folders. The constructor and
 * setNamePattern() normalise folder names the same way, so they key and prefix-match alike.
 * resolve() strips query and fragment, percent-decodes, and rejects bad bytes, invalid UTF-8 and
 * dot segments. It then takes the first allowed folder that prefixes the path, applies that
 * folder's name pattern, and checks through canonical paths that the file stays inside the folder.
 */
#include "web/StaticFileResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// "/app/fonts/" becomes "app/fonts"; "/" and "" become empty.
QString normalisedFolder(QString folder) {
    while (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

StaticFileResolver::StaticFileResolver(QString root, QStringList folders) : m_root(std::move(root)) {
    for (const QString& folder : folders) {
        const QString normalised = normalisedFolder(folder);
        // A folder that normalises to empty, such as "/", is dropped rather than kept as an entry.
        if (!normalised.isEmpty())
            m_folders.append(normalised);
    }
}

void StaticFileResolver::setNamePattern(const QString& folder, const QRegularExpression& pattern) {
    // Rebuilt anchored with the same options; a second call for one folder replaces the first.
    // "[a-z]+\\.js" then matches "app.js" but neither "x/app.js" nor "app.js.map".
    m_namePatterns.insert(
        normalisedFolder(folder),
        QRegularExpression(QRegularExpression::anchoredPattern(pattern.pattern()), pattern.patternOptions()));
}

QString StaticFileResolver::resolve(const QByteArray& target) const {
    if (m_root.isEmpty() || !target.startsWith('/'))
        return {};
    QByteArray rawPath = target;
    // Query and fragment are cut before decoding, so an encoded %3F or %23 stays part of the path.
    const qsizetype cut = rawPath.indexOf('?');
    if (cut >= 0)
        rawPath.truncate(cut);
    const qsizetype hash = rawPath.indexOf('#');
    if (hash >= 0)
        rawPath.truncate(hash);

    // Decoding comes before the checks, so "%2e%2e" becomes ".." and "%5c" becomes a backslash,
    // and both are refused.
    const QByteArray decoded = QByteArray::fromPercentEncoding(rawPath);
    for (char c : decoded) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\')
            return {};
    }
    const QString path = QString::fromUtf8(decoded);
    // Invalid sequences decode to replacement characters, which re-encode to different bytes, so
    // the round trip fails.
    if (path.toUtf8() != decoded) // not valid UTF-8
        return {};

    QStringList segments;
    // Empty parts are skipped, so "/mobile//a.html/" gives "mobile/a.html".
    for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return {};
        segments.append(segment);
    }
    const QString relative = segments.join(QLatin1Char('/'));

    for (const QString& folder : m_folders) {
        // The trailing slash keeps "mobile" from matching "mobile2/x" and leaves the bare
        // "/mobile" unserved.
        if (!relative.startsWith(folder + QLatin1Char('/')))
            continue;
        const auto rule = m_namePatterns.constFind(folder);
        // Only the part below the folder is matched: for "app/fonts/x.ttf" that is "x.ttf".
        if (rule != m_namePatterns.constEnd() && !rule->match(relative.mid(folder.size() + 1)).hasMatch())
            return {};
        const QString folderPath = QDir(m_root).filePath(folder);
        const QString candidate = QDir(m_root).filePath(relative);
        const QFileInfo info(candidate);
        if (!info.exists() || !info.isFile())
            return {};
        // Canonical paths resolve links, so a link inside the folder that leads elsewhere no
        // longer starts with the folder's path; a missing folder yields an empty path and is
        // refused.
        const QString canonicalFolder = QFileInfo(folderPath).canonicalFilePath();
        const QString canonicalFile = info.canonicalFilePath();
        if (canonicalFolder.isEmpty() || canonicalFile.isEmpty() ||
            !canonicalFile.startsWith(canonicalFolder + QLatin1Char('/')))
            return {};
        return canonicalFile;
    }
    return {};
}

QByteArray StaticFileResolver::mimeType(const QString& path) {
    static const QHash<QString, QByteArray> types = {
        {QStringLiteral("html"), "text/html; charset=UTF-8"},
        {QStringLiteral("js"), "text/javascript"},
        {QStringLiteral("json"), "application/json"},
        {QStringLiteral("css"), "text/css"},
        {QStringLiteral("txt"), "text/plain"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("ico"), "image/ico"},
        {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("svg"), "image/svg+xml"},
        {QStringLiteral("ttf"), "application/x-font-ttf"},
        {QStringLiteral("eot"), "application/vnd.ms-fontobject"},
        {QStringLiteral("woff"), "application/x-font-woff"},
        {QStringLiteral("otf"), "application/x-font-otf"},
    };
    // Only the file name is searched, so a dot in a directory name is ignored; "a.tar.gz" looks up
    // "gz", and "PNG" misses because case counts.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return "application/octet-stream";
    return types.value(name.mid(dot + 1), "application/octet-stream");
}
