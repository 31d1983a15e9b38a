// The works list's arithmetic and texts without a window: the switch and page frames, a row's
// date, a typed series name, and the cover shown after an upload.
#include "works/KXWorksListLayout.h"
#include "works/KXWorksRules.h"

#include <gtest/gtest.h>

namespace {

TEST(WorksListRules, SwitchHalvesTheWidthAndThePagesFillTheRest) {
    EXPECT_EQ(KXWorksListLayout::segmentFrame(0, 375), QRect(0, 0, 187, 44));
    EXPECT_EQ(KXWorksListLayout::segmentFrame(1, 375), QRect(187, 0, 187, 44));
    EXPECT_EQ(KXWorksListLayout::pageFrame(QSize(375, 603)), QRect(0, 44, 375, 559));
    // A view not laid out yet gives an empty page, never a negative one.
    EXPECT_EQ(KXWorksListLayout::pageFrame(QSize(375, 20)), QRect(0, 44, 375, 0));
}

TEST(WorksListRules, RowDatesAndTypedSeriesNames) {
    EXPECT_EQ(KXWorksRules::rowDate(QDateTime(QDate(2016, 5, 2), QTime(8, 5))), "05-02 08:05");
    EXPECT_EQ(KXWorksRules::rowDate(QDateTime()), "");

    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {"  Summer\t", "Summer"},       // blanks and tabs off both ends
        {"Sea  side", "Sea  side"},     // inner blanks stay
        {"\"Big\" day", "''Big'' day"}, // double quotes replaced
        {" \t \t", ""},                 // nothing left: the caller refuses it
        {"\nNight\n", "\nNight\n"},     // only blanks and tabs are trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(KXWorksRules::seriesName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.name)) << c.typed;
}

TEST(WorksListRules, CoverIsTheCentreOfThePictureScaledToCoverTheSquare) {
    struct Case {
        QSize size;
        bool wide;
    };
    for (const Case& c : {Case{QSize(300, 150), true}, Case{QSize(100, 400), false}}) {
        // Red on the first half, blue on the second, along the long side.
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                if ((c.wide ? x < c.size.width() / 2 : y < c.size.height() / 2))
                    picture.setPixelColor(x, y, Qt::red);
        const QImage cover = KXWorksListLayout::coverThumbnail(picture);
        ASSERT_EQ(cover.size(), QSize(144, 144));
        const QPoint early = c.wide ? QPoint(10, 72) : QPoint(72, 10);
        const QPoint late = c.wide ? QPoint(133, 72) : QPoint(72, 133);
        EXPECT_EQ(cover.pixelColor(early), QColor(Qt::red));
        EXPECT_EQ(cover.pixelColor(late), QColor(Qt::blue));
    }
}

} // namespace
