// What the publish forms decide without widgets: the title a confirmation hands on, the opening
// selection, the tags kept by the second form, its tag line and its frames.
#include "publish_form/KXComicInfoRules.h"
#include "publish_form/KXTagsPopupView.h"

#include <gtest/gtest.h>

// cleanTitle trims only spaces and tabs at both ends, keeps inner runs such as the double space in
// "Cat  days", turns each double quote into two single quotes, and returns nullopt when nothing is
// left.
TEST(KXComicInfoRules, TheTitleIsCutAtBlanksAndTabsItsQuotesReplacedAndNothingLeftIsRefused) {
    struct Case {
        const char* typed;
        std::optional<QString> handedOn;
    };
    const Case cases[] = {
        {"Cat days", QStringLiteral("Cat days")},
        {"  \tCat  days \t ", QStringLiteral("Cat  days")},
        {"Say \"hi\"", QStringLiteral("Say ''hi''")},
        {"line\n", QStringLiteral("line\n")}, // line breaks are not blanks here
        {"", std::nullopt},
        {" \t  ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(KXComicInfoRules::cleanTitle(QString::fromUtf8(c.typed)), c.handedOn);
    }
}

// Each stored string goes through three steps in turn: selectedTags splits it at commas (empty
// opens with category:original), keepDefaultTags drops any tag not in the default list, and
// tagsLine joins the display names of what remains, each after a '#'.
TEST(KXComicInfoRules, TheSecondFormOpensWithOnlyTheTagsOfItsDefaultList) {
    const QStringList defaults = KXTagsPopupView::defaultTags();
    struct Case {
        const char* stored;
        QStringList firstForm;
        QStringList secondForm;
        const char* line;
    };
    const Case cases[] = {
        {"", {"category:original"}, {"category:original"}, "#Original"},
        {"category:game,my own", {"category:game", "my own"}, {"category:game"}, "#Games"},
        {"my own,category:other", {"my own", "category:other"}, {}, ""},
        {"category:love,category:game",
         {"category:love", "category:game"},
         {"category:love", "category:game"},
         "#Love #Games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QStringList opened = KXComicInfoRules::selectedTags(QString::fromUtf8(c.stored), defaults);
        EXPECT_EQ(opened, c.firstForm);
        // With "my own,category:other" nothing is kept, and the line comes out empty.
        const QStringList kept = KXComicInfoRules::keepDefaultTags(opened, defaults);
        EXPECT_EQ(kept, c.secondForm);
        EXPECT_EQ(KXComicInfoRules::tagsLine(kept), QString::fromUtf8(c.line));
    }
}

// The lowered layout moves the title row from 40 to 104, 64 points down, and the hint and tags
// rows move with it.
TEST(KXComicInfoRules, TheRowsSitLowerUnderTheOlderMeScreenAndTheShareAreaFromTheMiddle) {
    struct Case {
        bool lowered;
        int titleTop;
    };
    for (const Case c : {Case{false, 40}, Case{true, 104}}) {
        SCOPED_TRACE(c.lowered);
        const auto f = KXComicInfoRules::infoEditFrames(QSize(375, 603), c.lowered);
        EXPECT_EQ(f.titleBand, QRect(0, c.titleTop, 375, 50));
        EXPECT_EQ(f.hint, QRect(15, c.titleTop - 30, 345, 30)); // directly above the title row
        EXPECT_EQ(f.tagsBand, QRect(0, c.titleTop + 50, 375, 50));
        // The field and button frames are inside a row, so they are the same in both layouts.
        EXPECT_EQ(f.titleField, QRect(60, 10, 300, 30));
        EXPECT_EQ(f.chooseTags, QRect(300, 15, 60, 25)); // a margin in from the right edge
        // In a 603-high view the share panel starts at 301, about half the height, and its prompt
        // sits 30 above it at 271; neither moves when lowered.
        EXPECT_EQ(f.sharePanel, QRect(0, 301, 375, 200));
        EXPECT_EQ(f.sharePrompt, QRect(0, 271, 375, 30));
    }
}
