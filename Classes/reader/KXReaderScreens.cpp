#include "reader/KXReaderScreens.h"

#include "reader/H5ViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

void KXReaderScreens::registerScreens() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kH5ViewController,
                                       [] { return new H5ViewController(); });
}
