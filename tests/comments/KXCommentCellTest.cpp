// The comment row: name, date and text as shown (hostile texts stay text), the row height, and
// the avatar's tap with the row's index.
#include "comments/KXCommentCell.h"
#include "store/JSComicComment.h"
#include "ui/ImageView.h"
#include "ui/UiDriver.h"

#include <QLabel>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Renders a label's HTML to the text a reader sees. If markup in a comment were not escaped, it
// would be lost here, which is how the "markup stays text" case checks escaping.
QString plain(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

TEST(CommentCell, ShowsNameDateAndTextAsTheServerSentThem) {
    struct Case {
        const char* name;
        std::optional<QString> nickname, created, replyTo, message;
        QString shownName, shownDate, shownText;
    };
    // A full timestamp shows as month and day ("03-09"), while a date alone or a short string
    // shows unchanged. A missing or empty nickname shows "Anonymous", and an empty reply_to_user
    // adds no "@".
    const Case cases[] = {
        {"plain", "bob", "2015-03-09 18:22:05", std::nullopt, "hi", "bob", "03-09", "hi"},
        {"reply", "bob", "2015-12-31 00:00:00", "amy", "hi", "bob", "12-31", "@amy hi"},
        {"no nickname", std::nullopt, "2015-03-09 18:22:05", "", "x", "Anonymous", "03-09", "x"},
        {"empty nickname", "", "2015-03-09", std::nullopt, "x", "Anonymous", "2015-03-09", "x"},
        {"short date shows as it is", "bob", "03-09", std::nullopt, "x", "bob", "03-09", "x"},
        {"markup stays text", "<b>eve</b>", "", "<i>a</i>", "<script>1</script> & \"q\"", "<b>eve</b>", "",
         "@<i>a</i> <script>1</script> & \"q\""},
    };
    // One cell is refilled for every case, like a recycled row, so each fill must overwrite every
    // label.
    KXCommentCell cell;
    cell.resize(375, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JSComicComment comment;
        comment.nickname = c.nickname;
        comment.created = c.created;
        comment.reply_to_user = c.replyTo;
        comment.message = c.message;
        cell.cellFillWith(comment, 0);
        EXPECT_EQ(cell.replyerNameLabel()->text(), c.shownName);
        EXPECT_EQ(cell.dateLabel()->text(), c.shownDate); // never the previous row's date
        EXPECT_EQ(plain(cell.contentLabel()->text()), c.shownText);
    }
    JSComicComment reply;
    reply.reply_to_user = "amy";
    reply.message = "hi";
    // The "@" name of a reply is wrapped in a span coloured #323232.
    EXPECT_TRUE(KXCommentCell::displayText(reply).contains("color: #323232\">@amy</span>"));
}

TEST(CommentCell, ALongerTextMakesATallerRow) {
    JSComicComment one;
    one.message = "short";
    JSComicComment many;
    many.message = QString("word ").repeated(80);
    const double oneLine = KXCommentCell::heightForComment(one, 375);
    EXPECT_GT(oneLine, 14 + 16 + 9 + 8);
    // Eighty repetitions of a word wrap over many lines at width 375, which more than doubles the
    // height of one short line.
    EXPECT_GT(KXCommentCell::heightForComment(many, 375), oneLine * 2);
}

class AvatarTaps : public QObject, public KXCommentCellDelegate {
  public:
    void avatarButtonTapOn(qsizetype index) override { taps.append(index); }
    QList<qsizetype> taps;
};

TEST(CommentCell, ATapOnTheAvatarReportsTheRowItWasFilledFor) {
    AvatarTaps delegate;
    KXCommentCell cell;
    cell.resize(375, 80);
    cell.setDelegate(&delegate);
    JSComicComment comment;
    comment.message = "m";
    cell.cellFillWith(comment, 4);
    cell.show();
    // The tap reports the index given to cellFillWith (4), not a position worked out from the
    // cell.
    UiDriver::tapAt(cell.avatarImageView(), QPoint(15, 15));
    EXPECT_EQ(delegate.taps, QList<qsizetype>{4});
}

} // namespace
