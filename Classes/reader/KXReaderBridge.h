#pragma once
// The reader bridge as data: the message names the page may post, the calls into the page, the
// comment objects they carry, and the export of a picture the page sends in pieces. No web view:
// the reader screen (H5ViewController) dispatches with these.
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class JSComicComment;

namespace KXReaderBridge {

// The 17 names the page may post to, in registration order; no other name reaches the app.
const QStringList& messageNames();

// ---- calls into the page ----
QString startCall(); // "Jstart()"
// JupdateGroupInfo("<has previous>", "<has next>")
QString groupInfoCall(bool hasPrevious, bool hasNext);
// JupdateComments("<count>", <compact JSON array of comment objects>);
QString updateCommentsCall(qint64 count, const QList<std::shared_ptr<JSComicComment>>& comments);
QString likeCall(); // "JonLike()"
// JonFollow("<true: show the author as not followed>")
QString followCall(bool showAsNotFollowed);

// ---- comments ----
// The comments the page previews: all of them when there are fewer than 3, else the first 2.
QList<std::shared_ptr<JSComicComment>> commentPreview(const QList<std::shared_ptr<JSComicComment>>& all);
// One comment as the page reads it ("reply_to" as decimal text, "nickname" "" when none).
QJsonObject commentObject(const JSComicComment& comment);
// The array of comment objects as compact JSON, written by the JSON writer (texts keep their blanks).
QString commentsJson(const QList<std::shared_ptr<JSComicComment>>& comments);

// ---- pictures ----
// The picture in a text the page sends: every "data:image/jpeg;base64," removed, the rest strict
// Base64 of an image. None when it is not.
std::optional<QImage> decodePicture(const QString& text);

} // namespace KXReaderBridge

// The pieces of a picture the page sends one message at a time ("JIExportPNGPart"), joined on
// "JIExportPNGPartComplete". Kept for one comic only (the screen clears them when it moves on) and
// capped: pieces beyond the cap throw the picture away, and nothing is joined until the next
// complete message starts afresh.
class KXReaderExportPieces {
  public:
    static constexpr qsizetype kDefaultCapBytes = 50 * 1024 * 1024;

    explicit KXReaderExportPieces(qsizetype capBytes = kDefaultCapBytes) : m_cap(capBytes) {}

    void append(const QString& piece);
    // The joined picture text, and the pieces are gone; none when there were none or they went over
    // the cap.
    std::optional<QString> complete();
    void clear();
    bool isEmpty() const { return m_pieces.isEmpty(); }
    qsizetype size() const { return m_bytes; }

  private:
    qsizetype m_cap;
    QStringList m_pieces;
    qsizetype m_bytes = 0;
    bool m_overflowed = false;
};
