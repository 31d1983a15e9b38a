/*
 * Registers three reader screens under their identifiers in the main storyboard, each through a
 * factory that builds a new instance per request. registerScreens must run before the storyboard
 * is asked for these identifiers.
 */
#include "reader/KXReaderScreens.h"

#include "reader/H5ViewController.h"
#include "reader/KXNetCloudViewController.h"
#include "reader/KXWebViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

void KXReaderScreens::registerScreens() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kH5ViewController,
                                       [] { return new H5ViewController(); });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kWebViewController,
                                       [] { return new KXWebViewController(); });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kNetCloudViewController,
                                       [] { return new KXNetCloudViewController(); });
}
