// The own profile's rules without widgets: texts of the rows, cleaning and cutting typed text, the
// birthday wheel's start and what it sends, scanned QR texts, the avatar crop and the QR page's picture
// and button places.
#include "profile/KXProfileRules.h"
#include "profile/KXQRCodePage.h"
#include "services/QRCode.h"
#include "store/JSUserProfile.h"
#include "uikit/KXAvatarCrop.h"

#include <QJsonArray>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace KXProfileRules;

// An empty detail becomes two spaces, not an empty string. starSign gives nothing for an empty or
// non-date value and some text for a full date. sexText maps 0 to Female and every other value
// tried, here 1 and 7, to Male.
TEST(ProfileRules, RowTextsAndTags) {
    EXPECT_EQ(detailOrBlanks(QString()), QStringLiteral("  "));
    EXPECT_EQ(detailOrBlanks(QStringLiteral("Deer")), QStringLiteral("Deer"));
    EXPECT_EQ(starSign(QString()), QString());
    EXPECT_EQ(starSign(QStringLiteral("1")), QString());
    EXPECT_FALSE(starSign(QStringLiteral("1990-03-05")).isEmpty());
    EXPECT_EQ(sexText(0), QStringLiteral("Female"));
    EXPECT_EQ(sexText(1), QStringLiteral("Male"));
    EXPECT_EQ(sexText(7), QStringLiteral("Male"));

    JSUserProfile profile;
    // The empty string in the middle of the custom tags is what tagTexts must drop. The system
    // tag's name comes after the custom ones.
    profile.user_tags = QJsonValue(QJsonArray{QStringLiteral("cats"), QString(), QStringLiteral("tea")});
    auto tag = std::make_shared<JSSystemTag>();
    tag->t_id = 3;
    tag->t_name = QStringLiteral("Food");
    profile.sys_tags = QList<std::shared_ptr<JSSystemTag>>{tag};
    EXPECT_EQ(tagTexts(profile), (QStringList{"cats", "tea", "Food"}))
        << "custom tags first, empty ones left out";
    EXPECT_EQ(bloodTypes(), (QStringList{"A", "B", "AB", "O"}));
}

TEST(ProfileRules, TypedTextIsCleanedAndCutWithoutSplittingAPair) {
    // With true the text is trimmed of spaces and the newline, then cut to fifteen characters: the
    // twenty letters a to t keep a to o. With false it is only trimmed, however long it is.
    EXPECT_EQ(endEditing(QStringLiteral("  abcdefghijklmnopqrst \n"), true),
              QStringLiteral("abcdefghijklmno"));
    EXPECT_EQ(endEditing(QStringLiteral(" a long introduction of more than fifteen "), false),
              QStringLiteral("a long introduction of more than fifteen"));
    // Fourteen letters and an emoji: the fifteenth character is the whole pair.
    const QString emoji = QString::fromUtf8("😀");
    // The emoji is a surrogate pair, two UTF-16 units. If this premise failed, the counts below
    // would mean nothing.
    ASSERT_EQ(emoji.size(), 2);
    // leftCharacters counts characters, not code units. Fourteen letters plus the pair make
    // fifteen characters, or sixteen units, so only the z is cut.
    EXPECT_EQ(leftCharacters(QStringLiteral("abcdefghijklmn") + emoji + QStringLiteral("z"), 15),
              QStringLiteral("abcdefghijklmn") + emoji);
    // A limit of 1 keeps the whole first pair rather than half of it.
    EXPECT_EQ(leftCharacters(emoji + emoji, 1), emoji);
    // cleanForSending trims leading and trailing spaces and tabs, and turns each double quote into
    // two single quotes.
    EXPECT_EQ(cleanForSending(QStringLiteral(" \tsay \"hi\"  ")), QStringLiteral("say ''hi''"));
    EXPECT_EQ(cleanForSending(QStringLiteral("line\n")), QStringLiteral("line\n")) << "line breaks stay";
    // Input made only of blanks cleans to an empty string.
    EXPECT_EQ(cleanForSending(QStringLiteral(" \t ")), QString());
}

TEST(ProfileRules, TheBirthdayWheelStartsOnTheStoredDay) {
    // A fixed today makes every fallback case comparable and keeps the future and past bounds
    // stable.
    const QDate today(2026, 12, 14);
    struct Case {
        const char* stored;
        QDate start;
    };
    // A full date starts the wheel on that day, and a month-day form gets the year 2000. Empty
    // text, an impossible day like February 30, a date after today, a year as early as 1890, a
    // non-date and three bare numbers all start on today.
    const Case cases[] = {{"1990-03-05", QDate(1990, 3, 5)},
                          {"3-8", QDate(2000, 3, 8)},
                          {"", today},
                          {"1990-02-30", today},
                          {"2030-01-01", today},
                          {"1890-01-01", today},
                          {"garbage", today},
                          {"1-2-3", today}};
    for (const Case& c : cases)
        EXPECT_EQ(wheelDateForBirthday(QString::fromLatin1(c.stored), today), c.start) << c.stored;
    EXPECT_EQ(birthdayText(QDate(1990, 3, 5)), QStringLiteral("1990-03-05"));
    // The chosen day is sent as separate year, month and day strings, with month and day padded to
    // two digits.
    const QVariantMap sent = birthdayParameters(QDate(1990, 3, 5));
    EXPECT_EQ(sent.value("year_id").toString(), QStringLiteral("1990"));
    EXPECT_EQ(sent.value("month_id").toString(), QStringLiteral("03"));
    EXPECT_EQ(sent.value("date_id").toString(), QStringLiteral("05"));
}

TEST(ProfileRules, ScannedTextsNameAUserOnlyInTheirTwoForms) {
    // This prefix is handed to scannedUserId as the share address the link form must start with.
    const QString base = QStringLiteral("http://127.0.0.1:4000/share/");
    struct Case {
        QString text;
        std::optional<qint64> user;
    };
    // Only two forms give an id: user:: followed by a positive whole number, and the base followed
    // by shareApp.html with user_id as the only query item. Zero, negatives, non-digits, trailing
    // text, extra separators, another port, host, scheme or page all give no user.
    const Case cases[] = {
        {"user::12", 12},
        {base + "shareApp.html?user_id=1001", 1001},
        {"user::0", std::nullopt},
        {"user::-3", std::nullopt},
        {"user::x", std::nullopt},
        {"user::12x", std::nullopt},
        {"usr::12", std::nullopt},
        {"user::12::1", std::nullopt},
        {"user12", std::nullopt},
        {"", std::nullopt},
        {base + "shareApp.html?user_id=0", std::nullopt},
        {base + "shareApp.html?user_id=12&x=1", std::nullopt},
        {"http://127.0.0.1:4001/share/shareApp.html?user_id=12", std::nullopt},
        {"http://evil.example/share/shareApp.html?user_id=12", std::nullopt},
        {"https://127.0.0.1:4000/share/shareApp.html?user_id=12", std::nullopt},
        {base + "other.html?user_id=12", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scannedUserId(c.text, base), c.user) << c.text.toStdString();
    // The user:: form does not look at the base, so an empty base still gives 5.
    EXPECT_EQ(scannedUserId(QStringLiteral("user::5"), QString()), 5) << "the user form needs no share host";
}

TEST(AvatarCrop, OnlyCropsWithinTwoPercentOfSquareAreAvatars) {
    struct Case {
        QSizeF size;
        bool accepted;
    };
    // Crops pass when the longer side is at most 2% over the shorter. 505 by 500 and 500 by 510
    // pass, and 102 by 100 sits just on the bound. 104 by 100 fails, and so does a zero side.
    const Case cases[] = {{{500, 500}, true},  {{505, 500}, true},  {{500, 510}, true},  {{102, 100}, true},
                          {{400, 500}, false}, {{700, 500}, false}, {{250, 500}, false}, {{104, 100}, false},
                          {{0, 500}, false},   {{500, 0}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(KXAvatarCrop::isAcceptable(c.size), c.accepted) << c.size.width() << "x" << c.size.height();
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // jpegData must decode back as a JPEG of the same 40 by 40 size.
    const QImage back = QImage::fromData(KXAvatarCrop::jpegData(picture), "JPG");
    EXPECT_EQ(back.size(), QSize(40, 40));
}

TEST(QRCodePage, TheCodeIsSharpTransparentWhereLightAndReadsBack) {
    // The size is not simply the one requested. 100 on a 375-wide page is raised to 160, and 200
    // on a 260-wide page comes out as 180.
    EXPECT_DOUBLE_EQ(KXQRCodePage::codeSize(200, 375), 200);
    EXPECT_DOUBLE_EQ(KXQRCodePage::codeSize(100, 375), 160);
    EXPECT_DOUBLE_EQ(KXQRCodePage::codeSize(200, 260), 180);

    const QString link = QStringLiteral("http://127.0.0.1:4000/share/shareApp.html?user_id=1001");
    const QImage code = KXQRCodePage::imageOfQRFromURL(link, 200, 375);
    ASSERT_FALSE(code.isNull());
    EXPECT_LE(code.width(), 200);
    // Scaling is by whole pixels, so the enlarged code may end a few pixels under the requested
    // 200.
    EXPECT_GE(code.width(), 190) << "the code is enlarged to the page's size";
    EXPECT_EQ(qAlpha(code.pixel(0, 0)), 0) << "the light border is transparent";
    // Only two colours: transparent and the dark grey.
    QSet<QRgb> colours;
    for (int y = 0; y < code.height(); ++y)
        for (int x = 0; x < code.width(); ++x)
            colours.insert(code.pixel(x, y));
    // Exactly two colours means no blended edge pixels: light becomes fully transparent and dark
    // becomes opaque 30,30,30.
    EXPECT_EQ(colours, (QSet<QRgb>{qRgba(0, 0, 0, 0), qRgba(30, 30, 30, 255)}));
    // An empty link gives a null image rather than a code.
    EXPECT_TRUE(KXQRCodePage::imageOfQRFromURL(QString(), 200, 375).isNull());
    // The read-back only runs where a decoder is available, so the test still passes without one.
    if (QRCode::canRead())
        EXPECT_EQ(QRCode::read(code), link);

    // Recolouring: the cut between light and dark lies at 0x999998FF.
    QImage grey(3, 1, QImage::Format_RGB32);
    // These pixels sit one step either side of the cut. 0x99,0x99,0x99 counts as light and becomes
    // transparent; 0x99,0x99,0x98 counts as dark and takes the given colour at full alpha.
    grey.setPixel(0, 0, qRgb(0x99, 0x99, 0x99));
    grey.setPixel(1, 0, qRgb(0x99, 0x99, 0x98));
    grey.setPixel(2, 0, qRgb(255, 255, 255));
    const QImage recoloured = KXQRCodePage::imageBlackToTransparent(grey, 30, 30, 30);
    EXPECT_EQ(qAlpha(recoloured.pixel(0, 0)), 0);
    EXPECT_EQ(recoloured.pixel(1, 0), qRgba(30, 30, 30, 255));
    EXPECT_EQ(qAlpha(recoloured.pixel(2, 0)), 0);
}

TEST(QRCodePage, ShareButtonsSitFourToARow) {
    // 320 wide: margins of 15, 30 between neighbours, every row 10 lower.
    EXPECT_EQ(KXQRCodePage::shareButtonCenter(0, 50, 320, 568), QPointF(40, 378));
    EXPECT_EQ(KXQRCodePage::shareButtonCenter(1, 50, 320, 568), QPointF(120, 378));
    EXPECT_EQ(KXQRCodePage::shareButtonCenter(3, 50, 320, 568), QPointF(280, 378));
    EXPECT_EQ(KXQRCodePage::shareButtonCenter(4, 50, 320, 568), QPointF(40, 453));
    EXPECT_EQ(KXQRCodePage::shareButtonCenter(0, 50, 375, 667), QPointF(25 + 21.875, 467));
}

TEST(ProfileRules, ANewTagFindsRoomClearOfTheOthers) {
    const QSize tag(80, 30);
    const QList<QRect> twoTags{QRect(0, 0, 100, 40), QRect(120, 0, 100, 40)};
    const struct {
        const char* what;
        QList<QRect> taken;
        int random; // what every random pick gives
        QRect place;
    } cases[] = {
        {"no tag yet: the random place", {}, 7, QRect(7, 7, 80, 30)},
        {"a random place clear of the tags", {QRect(200, 200, 10, 10)}, 0, QRect(0, 0, 80, 30)},
        {"every random try on a tag: the first free place from the top left", twoTags, 0,
         QRect(220, 0, 80, 30)},
        {"nothing free anywhere: the last random place", {QRect(0, 0, 1000, 1000)}, 9, QRect(9, 9, 80, 30)},
    };
    // The random function always returns the case's fixed value, which makes each pick repeatable.
    // In the two-tag case, a random place at 0,0 lands on the first tag, so the scan from the top
    // left finds x 220, where the second tag (120 + 100) ends.
    for (const auto& c : cases)
        EXPECT_EQ(freeTagPlace(c.taken, tag, 300, 300, [&c](int) { return c.random; }), c.place) << c.what;
}

} // namespace
