#pragma once
// Maps the path of a request to a file under an allow-list of folders of one root folder.
// Pure: used by the local web server on its thread and by tests without sockets.
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class StaticFileResolver {
  public:
    StaticFileResolver() = default;
    // root: the served folder; folders: relative folders under it that may be served
    // ("mobile", "app/fonts"); an empty list serves nothing.
    StaticFileResolver(QString root, QStringList folders);
    // A folder whose files must also have names matching the pattern (anchored, so a name below a
    // sub-folder never matches a pattern without "/"); other folders take any name.
    void setNamePattern(const QString& folder, const QRegularExpression& pattern);

    // The absolute path of the file a request target ("/mobile/index.html?x=1") names, or an
    // empty string when it must not be served: outside the allow-list, "." or ".." segments
    // (also percent-encoded), control characters or backslashes, a directory, a missing file,
    // or a link that leads out of its allowed folder.
    QString resolve(const QByteArray& target) const;

    // The Content-Type of a file by its extension (compared exactly).
    static QByteArray mimeType(const QString& path);

    const QString& root() const { return m_root; }

  private:
    QString m_root;
    QStringList m_folders; // normalised, without leading or trailing slashes
    QHash<QString, QRegularExpression> m_namePatterns;
};
