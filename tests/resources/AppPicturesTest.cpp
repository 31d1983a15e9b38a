// Every picture the code asks for by name is shipped, at the size its users lay it out at, and
// is found both by the app's picture lookup and by the lookups that read PNG files only.
#include "core/Bundle.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXCellImages.h"

#include <QImage>
#include <QSize>
#include <gtest/gtest.h>

namespace {

struct Picture {
    const char* name;
    int width;
    int height;
};

// The names the code loads, with the size each is drawn at (points = pixels).
const Picture kPictures[] = {
    // tab bar: items, backgrounds and the centre create button
    {"tab_choice_a", 25, 25},
    {"tab_choice_b", 25, 25},
    {"tab_square_a", 25, 25},
    {"tab_square_b", 25, 25},
    {"tab_daily_a", 25, 25},
    {"tab_daily_b", 25, 25},
    {"tab_me_a", 25, 25},
    {"tab_me_b", 25, 25},
    {"C_centerNav", 375, 49},
    {"TabBar", 375, 49},
    {"gray", 64, 64},
    {"tab_creation", 44, 44},
    {"red", 8, 8},
    // navigation bars
    {"NavBar", 375, 64},
    {"shop_search_background", 375, 64},
    // create menu and its ribbons
    {"creation_comics", 75, 75},
    {"creation_comics_pressed", 75, 75},
    {"creation_Role", 75, 75},
    {"creation_Role_pressed", 75, 75},
    {"creation_clothes_shop", 75, 75},
    {"creation_clothes_shop_press", 75, 75},
    {"KXSPDIY_main_new", 44, 23},
    {"creation_xscsx", 44, 23},
    // intro
    {"S_BG_01", 375, 667},
    {"S_BG_02", 375, 667},
    {"S_BG_03", 375, 667},
    {"S_BG_04", 375, 667},
    {"S_StartBtn", 150, 44},
    // default skin
    {"browseButtonO", 25, 25},
    {"browseButton", 25, 25},
    {"createButtonO", 25, 25},
    {"createButton", 25, 25},
    {"meButtonO", 25, 25},
    {"meButton", 25, 25},
    {"MessageBtn", 25, 25},
    {"CategoryBarItem", 25, 25},
    {"RankButton", 25, 25},
    {"BG_Starry", 375, 667},
    {"testImage", 375, 667},
    // shared views: cell marks, segment badge and bubble, placeholders
    {"Selected", 22, 22},
    {"Unselect", 22, 22},
    {"DIY_N_TabNew", 24, 10},
    {"001", 80, 80},
    {"Loading", 200, 200},
    {"LoadingAvatar", 100, 100},
    // daily gift
    {"D_Gift_Star", 60, 60},
    {"D_Gift_Box", 60, 60},
    {"D_Gift_check", 24, 24},
    {"D_Gift_Background", 340, 420},
    {"D_Gift_Header", 220, 80},
    {"D_Gift_Monday", 75, 75},
    {"D_Gift_Tuesday", 75, 75},
    {"D_Gift_Wednesday", 75, 75},
    {"D_Gift_Thursday", 75, 75},
    {"D_Gift_Friday", 75, 75},
    {"D_Gift_Saturday", 75, 75},
    {"D_Gift_Sunday", 75, 75},
};

// Pictures that fill their whole frame: a see-through pixel would show what lies beneath.
const char* const kOpaque[] = {"NavBar",           "shop_search_background",
                               "C_centerNav",      "TabBar",
                               "S_BG_01",          "S_BG_02",
                               "S_BG_03",          "S_BG_04",
                               "BG_Starry",        "testImage",
                               "D_Gift_Background"};

// A look and the other look of the same control: they must be told apart on screen.
const std::pair<const char*, const char*> kStatePairs[] = {
    {"tab_choice_a", "tab_choice_b"},
    {"tab_square_a", "tab_square_b"},
    {"tab_daily_a", "tab_daily_b"},
    {"tab_me_a", "tab_me_b"},
    {"browseButton", "browseButtonO"},
    {"createButton", "createButtonO"},
    {"meButton", "meButtonO"},
    {"Unselect", "Selected"},
    {"creation_comics", "creation_comics_pressed"},
    {"creation_Role", "creation_Role_pressed"},
    {"creation_clothes_shop", "creation_clothes_shop_press"},
};

int visiblePixels(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(argb.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}

TEST(AppPictures, EveryNameTheCodeAsksForIsShippedAtItsSize) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        const QImage image = KXAppImage::named(QString::fromLatin1(p.name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(p.width, p.height));
        // Drawn, not an empty canvas: at least a tenth of the frame shows.
        EXPECT_GE(visiblePixels(image), p.width * p.height / 10);
    }
}

TEST(AppPictures, PngOnlyLookupsFindEveryNameToo) {
    // The bar style, the cell marks, the round avatars and the scene textures read PNG files
    // at the top of the resources folder.
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        const QString path = Bundle::pathForResource(QString::fromLatin1(p.name), QStringLiteral("png"));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_FALSE(QImage(path).isNull());
    }
    EXPECT_EQ(KXCellImages::named(QStringLiteral("Selected")).size(), QSize(22, 22));
    EXPECT_EQ(KXCellImages::named(QStringLiteral("Unselect")).size(), QSize(22, 22));
}

TEST(AppPictures, BackgroundsCoverTheirWholeFrame) {
    for (const char* name : kOpaque) {
        SCOPED_TRACE(name);
        const QImage image =
            KXAppImage::named(QString::fromLatin1(name)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        int seeThrough = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seeThrough += qAlpha(image.pixel(x, y)) < 255 ? 1 : 0;
        EXPECT_EQ(seeThrough, 0);
    }
}

TEST(AppPictures, TheTwoLooksOfAControlDiffer) {
    for (const auto& [normal, other] : kStatePairs) {
        SCOPED_TRACE(std::string(normal) + " / " + other);
        const QImage a = KXAppImage::named(QString::fromLatin1(normal));
        const QImage b = KXAppImage::named(QString::fromLatin1(other));
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        EXPECT_EQ(a.size(), b.size()); // the control does not jump when it changes look
        EXPECT_NE(a.convertToFormat(QImage::Format_ARGB32), b.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(AppPictures, EachIntroPageIsItsOwnPicture) {
    const QStringList pages{"S_BG_01", "S_BG_02", "S_BG_03", "S_BG_04"};
    for (int i = 0; i < pages.size(); ++i)
        for (int j = i + 1; j < pages.size(); ++j)
            EXPECT_NE(KXAppImage::named(pages.at(i)), KXAppImage::named(pages.at(j)))
                << pages.at(i).toStdString() << " " << pages.at(j).toStdString();
}

} // namespace
