/*
 * Implements the Create tab's hub screen. It builds a full-screen layout view that holds a
 * KXDrawTitleView header, and it acts both as that header's delegate and as the host that
 * KXCreateFlow calls back into. Drafts and the signed-out shop tap act directly; start and
 * characters go through m_flow, which chooses between sign-in, the busy toast, the merge cover and
 * the editor or character list. Every screen the hub opens goes through push, which uses the
 * navigation stack when there is one and a modal presentation otherwise. The header is re-fitted
 * on each layout pass, on load and before each appearance.
 */
#include "shell/KXCreateViewController.h"

#include "account/KXLoginViewController.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "shell/KXShellNotifications.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

namespace {
const char* const createHubDownloading = "Packages are still being downloaded, please wait ...";
} // namespace

// m_flow is handed this object as its host. Members are built in declaration order, so
// m_mergeCover already exists when the flow is constructed.
KXCreateViewController::KXCreateViewController(QObject* parent) : BaseViewController(parent), m_flow(*this) {
    setTitle(QStringLiteral("Create"));
}

KXCreateViewController::~KXCreateViewController() {
    // The header's button handlers check m_delegate before each call, so clearing it keeps later
    // taps from reaching this destroyed controller. m_titleView is a QPointer, so this is skipped
    // when the header is already gone.
    if (m_titleView)
        m_titleView->setDelegate(nullptr);
}

void KXCreateViewController::loadView() {
    auto* root = new LayoutView;
    root->resize(Screen::size());
    // Every layout pass of the root view re-fits the header, so a size change keeps it below the
    // status bar.
    root->setLayoutHandler([this] { layoutTitleView(); });
    setView(root);
}

void KXCreateViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The header is a child of the root view. Until the delegate is set two lines below, its taps
    // do nothing.
    m_titleView = new KXDrawTitleView(view());
    layoutTitleView();
    m_titleView->setDelegate(this);
}

void KXCreateViewController::layoutTitleView() {
    // Without a navigation bar the hub starts under the status bar: its header goes below it.
    if (m_titleView)
        m_titleView->setGeometry(view()->rect().adjusted(0, topLayoutGuideLength(), 0, 0));
}

void KXCreateViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    layoutTitleView();
    // The header observes this notification and restarts its turning parts. If the hub stopped its
    // stars when it disappeared, the restart also adds a fresh set of stars.
    NotificationCenter::defaultCenter().post(KXShellNotification::DrawViewRefresh);
}

void KXCreateViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Each star finishes its cycle; coming back starts them again.
    if (m_titleView)
        m_titleView->setStopTwinkle(true);
}

void KXCreateViewController::push(ViewController* screen) {
    if (!screen)
        return;
    // Without a navigation stack the screen is presented modally instead, so the hub still works
    // when shown on its own.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        presentViewController(screen, true);
}

void KXCreateViewController::presentLogin() {
    // Sign-in gets its own navigation controller and is presented modally, apart from the hub's
    // stack.
    presentViewController(new NavigationController(new KXLoginViewController()), true);
}

void KXCreateViewController::showImportBusy() {
    KXUtil::showAlertToastWithMessage(KXLocalizedString(createHubDownloading), QStringLiteral("Downloading"));
}

void KXCreateViewController::showError(const QString& message) {
    // A failed merge: the loading view is gone (the flow hid it); the user may try again.
    KXUtil::showAlertToastWithMessage(message);
}

void KXCreateViewController::openEditor() {
    ViewController* editor = Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                                 .instantiateViewController(KXScreenIds::kDrawViewController);
    // If the storyboard yields no editor, the hub stays as it is.
    if (!editor)
        return;
    // The context is passed only when the hub has one and the editor implements the receiver
    // interface.
    if (managedObjectContext())
        if (auto* receiver = dynamic_cast<KXManagedObjectContextReceiver*>(editor))
            receiver->setManagedObjectContext(managedObjectContext());
    // Sets createDirectly to true on the editor through the receiver interface before it is shown.
    KXScreenHandoff::handOff(editor, &KXCreateDirectlyReceiver::setCreateDirectly, true);
    push(editor);
}

void KXCreateViewController::openCharacterChooser() {
    // The hub goes straight to the user's character list.
    openCharacterList(CharacterList::Classic, {});
}

void KXCreateViewController::openCharacterList(CharacterList list, std::function<void()> shown) {
    // Classic opens kCharactersViewController and any other value opens
    // kSPDIYCharactersViewController. If the instance is null, push ignores it.
    push(Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
             .instantiateViewController(list == CharacterList::Classic
                                            ? KXScreenIds::kCharactersViewController
                                            : KXScreenIds::kSPDIYCharactersViewController));
    // The chooser's analytics and dismissal belong to the centre menu; the hub has neither.
    (void)shown;
}

void KXCreateViewController::onDraftButton() {
    ViewController* drafts = Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                                 .instantiateViewController(QStringLiteral("KXDraftCollectionController"));
    // The drafts screen hides the bottom bar while it is pushed. A null instance reaches push and
    // is dropped there.
    if (drafts)
        drafts->setHidesBottomBarWhenPushed(true);
    push(drafts);
}

void KXCreateViewController::onShopButton() {
    if (!Settings::isLogin())
        presentLogin();
}
