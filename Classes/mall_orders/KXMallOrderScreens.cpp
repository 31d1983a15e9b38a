/*
 * Registers the six mall order screens with the storyboard by identifier and wires five segues
 * between them. Four segues are plain Show pushes. The one from the order form to the order result
 * is Custom and runs replaceSource, which swaps the form out of the stack for the result. Each
 * screen is built only when its factory lambda is called.
 */
#include "mall_orders/KXMallOrderScreens.h"

#include "mall_orders/KXAddressEditTableController.h"
#include "mall_orders/KXAddressManagerController.h"
#include "mall_orders/KXExchangeRecordController.h"
#include "mall_orders/KXMOrderListViewController.h"
#include "mall_orders/KXMallExchangeViewController.h"
#include "mall_orders/KXOrderDetailControllerController.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace {

// The result replaces its source (the order form) at the top of the stack.
void replaceSource(StoryboardSegue& segue) {
    ViewController* source = segue.sourceViewController();
    ViewController* destination = segue.destinationViewController();
    NavigationController* navigation = source ? source->navigationController() : nullptr;
    // With no destination nothing happens. With no navigation the new result has no owner, so it
    // is deleted here.
    if (!destination)
        return;
    if (!navigation) {
        delete destination;
        return;
    }
    // The copy drops every occurrence of the source and ends with the destination, and setting it
    // back animates the change. A stack of [mall, form] becomes [mall, result].
    QList<ViewController*> stack = navigation->viewControllers();
    stack.removeAll(source);
    stack.append(destination);
    navigation->setViewControllers(stack, true);
}

} // namespace

void KXMallOrderScreens::registerScreens() {
    using namespace KXScreenIds;
    Storyboard::registerViewController(kMallStoryboard, kMOrderListViewController,
                                       [] { return new KXMOrderListViewController; });
    Storyboard::registerViewController(kMallStoryboard, kMallExchangeViewController,
                                       [] { return new KXMallExchangeViewController; });
    Storyboard::registerViewController(kMallStoryboard, kAddressManagerController,
                                       [] { return new KXAddressManagerController; });
    Storyboard::registerViewController(kMallStoryboard, kAddressEditTableController,
                                       [] { return new KXAddressEditTableController; });
    Storyboard::registerViewController(kMallStoryboard, kExchangeRecordController,
                                       [] { return new KXExchangeRecordController; });
    Storyboard::registerViewController(kMallStoryboard, kOrderDetailControllerController,
                                       [] { return new KXOrderDetailControllerController; });

    // The last argument of each segue is the screen it starts from. The address editor opens from
    // the address list, and the order detail opens from both the order result and the exchange
    // records.
    Storyboard::registerSegue(kMallStoryboard, kSegueAddressManagerSegue, kAddressManagerController,
                              StoryboardSegue::Kind::Show, kMOrderListViewController);
    Storyboard::registerSegue(kMallStoryboard, kSegueAddressEditSegue, kAddressEditTableController,
                              StoryboardSegue::Kind::Show, kAddressManagerController);
    Storyboard::registerSegue(kMallStoryboard, kSegueMallExcahngeSecceedSugue, kMallExchangeViewController,
                              StoryboardSegue::Kind::Custom, kMOrderListViewController, replaceSource);
    Storyboard::registerSegue(kMallStoryboard, kSegueSucceedOrderDetail, kOrderDetailControllerController,
                              StoryboardSegue::Kind::Show, kMallExchangeViewController);
    Storyboard::registerSegue(kMallStoryboard, kSegueOrderDetailSegue, kOrderDetailControllerController,
                              StoryboardSegue::Kind::Show, kExchangeRecordController);
}
