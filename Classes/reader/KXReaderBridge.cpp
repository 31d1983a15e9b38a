/*
 * Builds the texts the app runs in the reader page and reads what the page sends back: the message
 * names, the call texts with their arguments, comments as compact JSON, and Base64 picture text as
 * an image. KXReaderExportPieces gathers a picture's text pieces against a size cap and hands them
 * back joined once, after which it is empty again.
 */
#include "reader/KXReaderBridge.h"

#include "core/KXLog.h"
#include "store/JSComicComment.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace KXReaderBridge {

const QStringList& messageNames() {
    // The list is built once on the first call and shared after that.
    static const QStringList names{"JIExportPNG",
                                   "JIopenURL",
                                   "JIsetViewHeight",
                                   "JIgoBack",
                                   "JIgoNext",
                                   "JIgoMore",
                                   "JIcomplete",
                                   "JIgetComments",
                                   "JIshowAuthor",
                                   "JIreplyComment",
                                   "JIfollow",
                                   "JIunfollow",
                                   "JIfavorite",
                                   "JIunfavorite",
                                   "JItrace",
                                   "JIExportPNGPart",
                                   "JIExportPNGPartComplete"};
    return names;
}

QString startCall() {
    return QStringLiteral("Jstart()");
}

QString groupInfoCall(bool hasPrevious, bool hasNext) {
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // Booleans go in as the quoted texts "true" and "false", so groupInfoCall(true, false) gives
    // JupdateGroupInfo("true", "false").
    return QStringLiteral("JupdateGroupInfo(\"%1\", \"%2\")").arg(flag(hasPrevious), flag(hasNext));
}

QString updateCommentsCall(qint64 count, const QList<std::shared_ptr<JSComicComment>>& comments) {
    // The count is quoted while the comments go in as a bare JSON array, so a count of 5 gives
    // JupdateComments("5", [...]);.
    return QStringLiteral("JupdateComments(\"%1\", %2);").arg(count).arg(commentsJson(comments));
}

QString likeCall() {
    return QStringLiteral("JonLike()");
}

QString followCall(bool showAsNotFollowed) {
    return QStringLiteral("JonFollow(\"%1\")")
        .arg(showAsNotFollowed ? QStringLiteral("true") : QStringLiteral("false"));
}

QList<std::shared_ptr<JSComicComment>> commentPreview(const QList<std::shared_ptr<JSComicComment>>& all) {
    // Two or fewer comments are kept whole; three or more are cut to the first two.
    return all.size() < 3 ? all : all.mid(0, 2);
}

QJsonObject commentObject(const JSComicComment& comment) {
    // Missing fields become 0 or "", and reply_to alone is sent as text.
    return QJsonObject{
        {"id", comment.comment_id.value_or(0)},
        {"user_id", comment.user_id.value_or(0)},
        {"message", comment.message.value_or(QString())},
        {"reply_to", QString::number(comment.reply_to.value_or(0))},
        {"reply_to_user", comment.reply_to_user.value_or(QString())},
        {"comic_id", comment.comic_id.value_or(0)},
        {"commenter_id", comment.commenter_id.value_or(0)},
        {"created", comment.created.value_or(QString())},
        {"nickname", comment.nickname.value_or(QString())},
        {"avatar", comment.avatar.value_or(QString())},
    };
}

QString commentsJson(const QList<std::shared_ptr<JSComicComment>>& comments) {
    QJsonArray array;
    // Null pointers in the list are skipped rather than written as null.
    for (const auto& comment : comments)
        if (comment)
            array.append(commentObject(*comment));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::optional<QImage> decodePicture(const QString& text) {
    QString payload = text;
    // Every occurrence of the prefix is removed, not only a leading one.
    payload.remove(QStringLiteral("data:image/jpeg;base64,"));
    const auto decoded =
        QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A decoding error, an empty result, or any non-ASCII character means no picture; the Latin-1
    // and UTF-8 forms of the text differ for any character above U+007F.
    if (!decoded || decoded.decoded.isEmpty() || payload.toLatin1() != payload.toUtf8())
        return std::nullopt;
    // The format is detected from the bytes, so any image format Qt can read is accepted here.
    QImage image = QImage::fromData(decoded.decoded);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace KXReaderBridge

void KXReaderExportPieces::append(const QString& piece) {
    if (m_overflowed)
        return;
    // Size is counted in UTF-16 code units. The first piece that would pass the cap drops
    // everything and sets m_overflowed, and later pieces are ignored until complete() or clear().
    if (m_bytes + piece.size() > m_cap) {
        KXLog("H5ViewController export picture over %@ bytes dropped", m_cap);
        m_pieces.clear();
        m_bytes = 0;
        m_overflowed = true;
        return;
    }
    m_pieces.append(piece);
    m_bytes += piece.size();
}

std::optional<QString> KXReaderExportPieces::complete() {
    // The state is read before clear() resets it, so an overflowed run still returns none and the
    // next run starts fresh.
    const bool overflowed = m_overflowed;
    const QString joined = m_pieces.join(QString());
    const bool had = !m_pieces.isEmpty();
    clear();
    if (overflowed || !had)
        return std::nullopt;
    return joined;
}

void KXReaderExportPieces::clear() {
    m_pieces.clear();
    m_bytes = 0;
    m_overflowed = false;
}
