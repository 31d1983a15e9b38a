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
    // start screen and intro
    {"StartBackground", 375, 667},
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

// Further names the screens look up by a literal or a table (bar buttons, counters, menus, the
// builders' part menus, "_s" for the chosen or pressed look): a rename on either side shows here.
const char* const kScreenPictures[] = {
    // bars: back, share, rules, more
    "C_Back",
    "G_back",
    "G_share",
    "H5_menu",
    "MoreBtn",
    "RuleButton",
    "ShareButton",
    // topics, rankings and categories ("loading", lower case, is the topic comics' placeholder)
    "Medal1",
    "Medal2",
    "Medal3",
    "Rank",
    "loading",
    "Rank1",
    "Rank2",
    "Rank3",
    "RankAuthor",
    "RankComic",
    "RankComments",
    "RankLikes",
    "S_add_topic",
    "S_gocreate",
    "S_have_work",
    "T_Plus",
    "T_picture",
    "ToTopButton",
    "classification_House_normal",
    "classification_House_pressed",
    "classification_Serial_normal",
    "classification_Serial_pressed",
    "classification_adventure_normal",
    "classification_adventure_pressed",
    "classification_antique_normal",
    "classification_antique_pressed",
    "classification_cos_normal",
    "classification_cos_pressed",
    "classification_daily_normal",
    "classification_daily_pressed",
    "classification_fan_normal",
    "classification_fan_pressed",
    "classification_funny_normal",
    "classification_funny_pressed",
    "classification_game_normal",
    "classification_game_pressed",
    "classification_hot_normal",
    "classification_hot_pressed",
    "classification_idol_normal",
    "classification_idol_pressed",
    "classification_love_normal",
    "classification_love_pressed",
    "classification_mood_normal",
    "classification_mood_pressed",
    "classification_movie_normal",
    "classification_movie_pressed",
    "classification_original_normal",
    "classification_original_pressed",
    "classification_school_normal",
    "classification_school_pressed",
    "search",
    "xin01",
    "xin02",
    // series
    "ContributedStatus",
    "G_FAQ",
    "G_FAQ_s",
    "G_add",
    "G_add_s",
    "G_boy",
    "G_delete",
    "G_eye",
    "G_follow_group",
    "G_follow_group_s",
    "G_followed_group",
    "G_followed_group_s",
    "G_girl",
    "G_like",
    "G_pen",
    "G_pen_s",
    "G_sort",
    "G_trace",
    "G_trace_s",
    "NewComic_add",
    "NewComic_icon",
    "RecommandStatus",
    "groupLoading",
    "selectImageBackground",
    // the reader: tool bar, menu, share platforms, gifts
    "FavoriteButton",
    "FavoritedButton",
    "FollowButton",
    "H5_add_comment",
    "H5_add_comment_s",
    "H5_favor",
    "H5_favor_s",
    "H5_gift",
    "H5_gift_s",
    "H5_share",
    "H5_share_s",
    "LinkButton",
    "MomentsButton",
    "QzoneButton",
    "ReportButton",
    "SaveImageButton",
    "UnfollowButton",
    "ganxieguli",
    "gift_sack",
    // feeds and works
    "C_SuccessState",
    "EmptyGirl",
    "NewGroup",
    "NewGroup_s",
    "S_cancelTask",
    "S_comment",
    "S_like",
    "S_like_s",
    "Selected_white",
    "Unselected_white",
    "comment_icon",
    "produce_white",
    // the mall's order screens
    "OrderSucceed",
    "huidaozhuye",
    // star signs
    "H_aquarius",
    "H_aries",
    "H_cancer",
    "H_capricorn",
    "H_gemini",
    "H_leo",
    "H_libra",
    "H_pisces",
    "H_sagittarius",
    "H_scorpio",
    "H_taurus",
    "H_virgo",
    // the editor: overview tools, function sheet, materials
    "C_Henshin",
    "C_Overview_Cancel",
    "C_Overview_Cancel_s",
    "C_Overview_Close",
    "C_Overview_Close_s",
    "C_Overview_Copy",
    "C_Overview_Copy_s",
    "C_Overview_Delete",
    "C_Overview_Delete_s",
    "C_Overview_Edit",
    "C_Overview_Edit_s",
    "C_SP_Add",
    "C_loadingMterial_small",
    "create_clear",
    "creation_gold_big",
    "dakatong-chaifen",
    "dakatong-fanzhuan",
    "dakatong-fuzhi",
    "dakatong-hebing",
    "dakatong-shanchu",
    "dakatong-yanse",
    // the character builders: backgrounds, chooser, part menus
    "DIY_Empty",
    "DIY_N_Background_Lady",
    "DIY_N_Background_Man",
    "DIY_N_Tab_Cloth",
    "DIY_N_Tab_Cloth_s",
    "DIY_N_Tab_Expression",
    "DIY_N_Tab_Expression_s",
    "DIY_N_Tab_Face",
    "DIY_N_Tab_Face_s",
    "DIY_N_Tab_Hair",
    "DIY_N_Tab_Hair_s",
    "M_createType_bottom_bg",
    "M_createType_bottom_center",
    "M_createType_top_bg",
    "M_createType_top_center",
    "accessories",
    "accessories_s",
    "bodies",
    "bodies_s",
    "clothes",
    "clothes_s",
    "dresses",
    "dresses_s",
    "eyebrows",
    "eyebrows_s",
    "eyes",
    "eyes_s",
    "faces",
    "faces_s",
    "facialsets",
    "facialsets_s",
    "features",
    "features_s",
    "hairs",
    "hairs_s",
    "hairsets",
    "hairsets_s",
    "hands",
    "hands_s",
    "head",
    "head_s",
    "mouses",
    "mouses_s",
    "noses",
    "noses_s",
    "pants",
    "pants_s",
    "shoes",
    "shoes_s",
    "skirts",
    "skirts_s",
    "socks",
    "socks_s",
    "sp_action",
    "sp_action_s",
    "sp_clothes",
    "sp_clothes_s",
    "sp_suit",
    "sp_suit_s",
    "tops",
    "tops_s",
    "turn_around",
    "turn_around_s",
};

// Pictures that fill their whole frame: a see-through pixel would show what lies beneath.
const char* const kOpaque[] = {"NavBar",
                               "shop_search_background",
                               "C_centerNav",
                               "TabBar",
                               "S_BG_01",
                               "S_BG_02",
                               "S_BG_03",
                               "S_BG_04",
                               "BG_Starry",
                               "testImage",
                               "D_Gift_Background",
                               "StartBackground"};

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

TEST(AppPictures, EveryPictureTheScreensAskForIsFound) {
    for (const char* name : kScreenPictures) {
        SCOPED_TRACE(name);
        const QImage image = KXAppImage::named(QString::fromLatin1(name));
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(visiblePixels(image), 0); // drawn, not an empty canvas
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

// The app's mark is drawn whole on its canvas at every size it ships in: nothing of it reaches the
// canvas's edge (the square mark's third tile ran off its right edge).
TEST(AppPictures, TheMarkIsDrawnWholeOnItsCanvas) {
    for (const char* name : {"fontLogo", "login_logo", "tessel_title"}) {
        SCOPED_TRACE(name);
        const QImage image =
            KXAppImage::named(QString::fromLatin1(name)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        int atTheEdge = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool edge = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                atTheEdge += edge && qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            }
        EXPECT_EQ(atTheEdge, 0);
    }
}
