// The bridge as data: the calls into the page, the comment objects and their preview, the picture
// the page sends in pieces, and the series menu that previous and next walk.
#include "reader/KXReaderBridge.h"
#include "reader/KXReaderSeries.h"
#include "store/JSComicComment.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// user_id and commenter_id are 100 plus the comment id, so 7001 gives 7101 as checked below.
// checkValueNull runs last, so a test can still reset a field afterwards.
std::shared_ptr<JSComicComment> comment(qint64 id, const QString& message, qint64 replyTo = 0) {
    auto c = std::make_shared<JSComicComment>();
    c->comment_id = id;
    c->user_id = 100 + id;
    c->comic_id = 12;
    c->message = message;
    c->reply_to = replyTo;
    c->commenter_id = 100 + id;
    c->created = QStringLiteral("2026-12-10 08:00:00");
    c->avatar = QStringLiteral("a.jpg");
    c->checkValueNull();
    return c;
}

// Encodes a red image as JPEG and wraps it as base64 text behind the data prefix, the form the
// page sends.
QString jpegText(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64());
}

TEST(ReaderBridge, CallsIntoThePage) {
    // Exact call texts. Booleans travel as quoted strings, and an empty comment list is written as
    // [] followed by a semicolon.
    EXPECT_EQ(KXReaderBridge::startCall(), "Jstart()");
    EXPECT_EQ(KXReaderBridge::groupInfoCall(true, false), R"(JupdateGroupInfo("true", "false"))");
    EXPECT_EQ(KXReaderBridge::likeCall(), "JonLike()");
    EXPECT_EQ(KXReaderBridge::followCall(true), R"(JonFollow("true"))");
    EXPECT_EQ(KXReaderBridge::followCall(false), R"(JonFollow("false"))");
    EXPECT_EQ(KXReaderBridge::updateCommentsCall(0, {}), R"(JupdateComments("0", []);)");
    // 17 message names are registered, and the two checked here are not among them.
    EXPECT_EQ(KXReaderBridge::messageNames().size(), 17);
    EXPECT_FALSE(KXReaderBridge::messageNames().contains("JIfileExist"));
    EXPECT_FALSE(KXReaderBridge::messageNames().contains("JImoreComments"));
}

TEST(ReaderBridge, CommentPreviewIsTheFirstTwoOfThreeOrMore) {
    QList<std::shared_ptr<JSComicComment>> all;
    for (int i = 0; i < 5; ++i)
        all.append(comment(i, QStringLiteral("c%1").arg(i)));
    // Lists of 0, 1 and 2 are shown whole, while 3 or more show only two, always starting with the
    // first comment.
    const QList<int> sizes{0, 1, 2, 3, 5};
    const QList<int> shown{0, 1, 2, 2, 2};
    for (int i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(sizes.at(i));
        const auto preview = KXReaderBridge::commentPreview(all.mid(0, sizes.at(i)));
        ASSERT_EQ(preview.size(), shown.at(i));
        if (!preview.isEmpty())
            EXPECT_EQ(preview.first(), all.first());
    }
}

TEST(ReaderBridge, CommentObjectsAreCompactJsonThatKeepsTheirTexts) {
    auto first = comment(7001, QStringLiteral("say \"hi\"  // ok"));
    // Reset after checkValueNull, so the JSON below shows how an absent name is written.
    first->nickname.reset(); // a commenter without a name
    auto second = comment(7002, QStringLiteral("line one\nline two\t</script>"), 7001);
    second->reply_to_user = QStringLiteral("Amy");
    // The first argument is written as a quoted string before the array, here "12".
    const QString call = KXReaderBridge::updateCommentsCall(12, {first, second});
    ASSERT_TRUE(call.startsWith(R"(JupdateComments("12", [)"));
    ASSERT_TRUE(call.endsWith("]);"));
    // The array between the count and the end, read back.
    const QString json = call.mid(QStringLiteral(R"(JupdateComments("12", )").size()).chopped(2);
    EXPECT_FALSE(json.contains('\n')); // compact
    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8()).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject a = array.at(0).toObject();
    EXPECT_EQ(a.value("id"), QJsonValue(7001));
    EXPECT_EQ(a.value("user_id"), QJsonValue(7101));
    EXPECT_EQ(a.value("message"), QJsonValue("say \"hi\"  // ok"));
    // reply_to is written as text while the ids are numbers: 0 becomes "0", and 7001 becomes
    // "7001".
    EXPECT_EQ(a.value("reply_to"), QJsonValue("0"));
    // An absent nickname or reply_to_user comes out as an empty string rather than a missing key.
    EXPECT_EQ(a.value("nickname"), QJsonValue(""));
    EXPECT_EQ(a.value("comic_id"), QJsonValue(12));
    EXPECT_EQ(a.value("commenter_id"), QJsonValue(7101));
    EXPECT_EQ(a.value("created"), QJsonValue("2026-12-10 08:00:00"));
    EXPECT_EQ(a.value("avatar"), QJsonValue("a.jpg"));
    EXPECT_EQ(a.value("reply_to_user"), QJsonValue(""));
    const QJsonObject b = array.at(1).toObject();
    EXPECT_EQ(b.value("reply_to"), QJsonValue("7001"));
    EXPECT_EQ(b.value("reply_to_user"), QJsonValue("Amy"));
    // Quotes, a newline, a tab and a closing script tag all survive the round trip unchanged.
    EXPECT_EQ(b.value("message"), QJsonValue("line one\nline two\t</script>"));
}

TEST(ReaderBridge, PicturesDecodeOnlyFromTheirText) {
    const auto picture = KXReaderBridge::decodePicture(jpegText(QSize(64, 48)));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), QSize(64, 48));
    // Pieces joined in order, each carrying the prefix, still decode.
    const QString text = jpegText(QSize(10, 10));
    const QString body = text.mid(QStringLiteral("data:image/jpeg;base64,").size());
    // A prefix repeated where two pieces were joined is still accepted, and so is a body with no
    // prefix at all.
    EXPECT_TRUE(KXReaderBridge::decodePicture(text.left(40) + "data:image/jpeg;base64," + text.mid(40)));
    EXPECT_TRUE(KXReaderBridge::decodePicture(body));
    // Rejected inputs: empty text, a prefix with no body, a body that yields no picture, text that
    // is not base64, a PNG prefix over a JPEG body, and junk placed before a valid text.
    for (const QString& bad :
         {QString(), QStringLiteral("data:image/jpeg;base64,"), QStringLiteral("data:image/jpeg;base64,AAAA"),
          QStringLiteral("data:image/jpeg;base64,@@@@"), QStringLiteral("data:image/png;base64,") + body,
          QStringLiteral("data:image/jpeg;base64,AAAA") + text}) {
        SCOPED_TRACE(bad.left(60).toStdString());
        EXPECT_FALSE(KXReaderBridge::decodePicture(bad).has_value());
    }
}

TEST(ReaderBridge, PicturePiecesJoinInOrderWithinTheirCap) {
    // 10 is the cap, in characters, for the joined pieces of one picture.
    KXReaderExportPieces pieces(10);
    EXPECT_FALSE(pieces.complete().has_value()); // a complete message alone does nothing
    pieces.append("abc");
    pieces.append("def");
    // complete hands back the joined text and empties the buffer, so an immediate second complete
    // yields nothing.
    EXPECT_EQ(pieces.complete(), QString("abcdef"));
    EXPECT_TRUE(pieces.isEmpty());
    EXPECT_FALSE(pieces.complete().has_value());

    // Over the cap the picture is dropped, also the pieces that follow, until the next complete.
    pieces.append("123456");
    pieces.append("789012");
    pieces.append("x");
    EXPECT_FALSE(pieces.complete().has_value());
    pieces.append("fresh");
    EXPECT_EQ(pieces.complete(), QString("fresh"));

    // Dropped with the comic.
    pieces.append("old");
    // Pending pieces are discarded here, so "old" never reaches the next picture.
    pieces.clear();
    pieces.append("new");
    EXPECT_EQ(pieces.complete(), QString("new"));
}

// Builds a series menu whose entries carry only a comic_id and a title. The ids may be numbers or
// text.
QJsonArray menu(const QList<QJsonValue>& ids) {
    QJsonArray list;
    for (const QJsonValue& id : ids)
        list.append(QJsonObject{{"comic_id", id}, {"title", "t"}});
    return list;
}

TEST(ReaderSeries, PlaceAndStepsAlongTheMenu) {
    using Kind = KXReaderSeries::Move::Kind;
    struct Case {
        const char* name;
        QJsonArray list;
        qint64 shown;
        int index;
        bool previous;
        bool next;
    };
    // currentIndex is -1 when the shown comic is absent or the menu is empty. previous and next
    // exist only when that side has a neighbour.
    const Case cases[] = {
        {"first", menu({10, 11, 12}), 10, 0, false, true},
        {"middle, ids as text", menu({"10", "11", "12"}), 11, 1, true, true},
        {"last", menu({10, 11, 12}), 12, 2, true, false},
        {"not in the menu", menu({10, 11, 12}), 99, -1, false, false},
        {"alone", menu({10}), 10, 0, false, false},
        {"empty", QJsonArray(), 10, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KXReaderSeries series;
        series.setMenu(c.list, c.shown);
        EXPECT_EQ(series.currentIndex(), c.index);
        EXPECT_EQ(series.hasPrevious(), c.previous);
        EXPECT_EQ(series.hasNext(), c.next);
    }

    KXReaderSeries series;
    // Without a menu both moves report Nothing rather than a boundary kind.
    EXPECT_EQ(series.previous().kind, Kind::Nothing); // no menu: nothing at all
    EXPECT_EQ(series.next().kind, Kind::Nothing);
    series.setMenu(menu({10, 11, 12}), 11);
    // A move that succeeds returns Open with the neighbour's id and makes it current. So a second
    // next from 12 reports AlreadyLast and the index stays at 2.
    KXReaderSeries::Move move = series.next();
    EXPECT_EQ(move.kind, Kind::Open);
    EXPECT_EQ(move.comicId, 12);
    EXPECT_EQ(series.next().kind, Kind::AlreadyLast);
    EXPECT_EQ(series.currentIndex(), 2);
    move = series.previous();
    EXPECT_EQ(move.comicId, 11);
    move = series.previous();
    EXPECT_EQ(move.comicId, 10);
    EXPECT_EQ(series.previous().kind, Kind::AlreadyFirst);
    EXPECT_EQ(series.currentIndex(), 0);

    // With the shown comic outside the menu, both directions report their boundary kind.
    series.setMenu(menu({10, 11, 12}), 99);
    EXPECT_EQ(series.previous().kind, Kind::AlreadyFirst);
    EXPECT_EQ(series.next().kind, Kind::AlreadyLast);
}

} // namespace
