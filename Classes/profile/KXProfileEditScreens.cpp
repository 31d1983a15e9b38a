/*
 * Registers the own profile's screens with the "Main" storyboard, each by a factory that builds a
 * new controller on demand, and then the segues that lead to them. Three Show segues start from
 * the profile page (its text page, the birthday page and the decorations), while the settings
 * screen's "MeToModifySegue" is Custom. Its callback does the push itself and prepares the text
 * page as the QR-code page, so it needs the source to sit in a navigation controller. The
 * factories and segues are only recorded here; nothing is built until the storyboard asks.
 */
#include "profile/KXProfileEditScreens.h"

#include "core/Localization.h"
#include "profile/KXConstellationViewController.h"
#include "profile/KXMyLabelViewController.h"
#include "profile/ModifyInfoViewController.h"
#include "profile/MyInfoViewController.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace KXProfileEditScreens {

void registerScreens() {
    const QString main = KXScreenIds::kMainStoryboard;
    Storyboard::registerViewController(main, kMyInfoViewController, [] { return new MyInfoViewController; });
    Storyboard::registerViewController(main, kModifyInfoViewController,
                                       [] { return new ModifyInfoViewController; });
    Storyboard::registerViewController(main, kConstellationViewController,
                                       [] { return new KXConstellationViewController; });
    Storyboard::registerViewController(main, kMyLabelViewController,
                                       [] { return new KXMyLabelViewController; });
    // Each pair is a segue name and its destination's identifier, and all three share the profile
    // page as their source. The decorations page gets no factory in this function.
    const QList<QPair<QString, QString>> segues{{kSegueModifyInfo, kModifyInfoViewController},
                                                {kSegueConstellation, kConstellationViewController},
                                                {kSegueDecorate, kAvaterDecorateViewController}};
    for (const auto& [segue, destination] : segues)
        Storyboard::registerSegue(main, segue, destination, StoryboardSegue::Kind::Show,
                                  kMyInfoViewController);
    // The settings row "Recommend friends to Tessel" opens the page as the QR-code page.
    Storyboard::registerSegue(
        main, kSegueMeToModify, kModifyInfoViewController, StoryboardSegue::Kind::Custom,
        KXScreenIds::kSettingViewController, [](StoryboardSegue& segue) {
            // A Custom segue is not pushed by the storyboard, so this callback does it, and it
            // returns without pushing when the destination is not a ModifyInfoViewController or
            // the source has no navigation controller.
            ViewController* source = segue.sourceViewController();
            auto* page = qobject_cast<ModifyInfoViewController*>(segue.destinationViewController());
            if (!page || !source || !source->navigationController())
                return;
            // Only an empty type is set, so a type the page already holds stays and decides what
            // the page shows.
            if (page->type().isEmpty())
                page->setType(KXLocalizedString("QRCode"));
            source->navigationController()->pushViewController(page, true);
        });
}

} // namespace KXProfileEditScreens
