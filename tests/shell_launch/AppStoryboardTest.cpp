// The app's storyboards as the shell registers them: a segue to an identifier nobody registered does
// nothing when tapped but log, so every one must lead to a screen.
#include "shell/MainStoryboard.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

#include <gtest/gtest.h>

TEST(AppStoryboard, EverySegueLeadsToARegisteredScreen) {
    MainStoryboard::registerAll();
    int segueCount = 0;
    QStringList nowhere;
    for (const QString& name : Storyboard::names()) {
        const Storyboard board = Storyboard::storyboardWithName(name);
        const QStringList screens = board.identifiers();
        for (const auto& [segue, destination] : board.segues()) {
            ++segueCount;
            if (!screens.contains(destination))
                nowhere << QStringLiteral("%1: %2 -> %3").arg(name, segue, destination);
        }
    }
    EXPECT_TRUE(nowhere.isEmpty()) << nowhere.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(segueCount, 50); // the walk saw the app's segues, not an empty registry
    EXPECT_TRUE(Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                    .identifiers()
                    .contains(KXScreenIds::kMeViewController));
}
