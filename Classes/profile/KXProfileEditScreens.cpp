#include "profile/KXProfileEditScreens.h"

#include "profile/KXConstellationViewController.h"
#include "profile/KXMyLabelViewController.h"
#include "profile/ModifyInfoViewController.h"
#include "profile/MyInfoViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace KXProfileEditScreens {

QList<QPair<QString, QString>> standIns() {
    return {{kAbilityTestController, QStringLiteral("Personality quiz")},
            {kAvaterDecorateViewController, QStringLiteral("Avatar decorations")}};
}

void registerScreens() {
    const QString main = KXScreenIds::kMainStoryboard;
    Storyboard::registerViewController(main, kMyInfoViewController, [] { return new MyInfoViewController; });
    Storyboard::registerViewController(main, kModifyInfoViewController,
                                       [] { return new ModifyInfoViewController; });
    Storyboard::registerViewController(main, kConstellationViewController,
                                       [] { return new KXConstellationViewController; });
    Storyboard::registerViewController(main, kMyLabelViewController,
                                       [] { return new KXMyLabelViewController; });
    const QList<QPair<QString, QString>> segues{{kSegueModifyInfo, kModifyInfoViewController},
                                                {kSegueConstellation, kConstellationViewController},
                                                {kSegueAbilityTest, kAbilityTestController},
                                                {kSegueDecorate, kAvaterDecorateViewController}};
    for (const auto& [segue, destination] : segues) {
        const StoryboardSegue::Kind kind =
            segue == kSegueAbilityTest ? StoryboardSegue::Kind::Present : StoryboardSegue::Kind::Show;
        Storyboard::registerSegue(main, segue, destination, kind, kMyInfoViewController);
    }
}

} // namespace KXProfileEditScreens
