// The root tab bar's centre: the create button overlay, the spring menu it opens and closes, and
// the screens and views the create flow asks for (sign-in, editor, character chooser and lists,
// clothes shop, the merge's loading view). The flow's decisions are KXCreateFlow; the overlay's
// widgets KXCenterButtonOverlay.
#include "shell/HomeTabController.h"

#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "materials/KXPackageMerge.h"
#include "shell/KXCenterButtonOverlay.h"
#include "shell/KXCreateFlow.h"
#include "shell/KXMenuSpringView.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXCreateCharacterTypeView.h"

#include <QAbstractButton>

namespace {

// Used as a key for KXLocalizedString in showImportBusy.
const char* const kDownloading = "Packages are still being downloaded, please wait ...";

// Opening turns the centre button for 300 ms, then waits another 300 ms before the mask and button
// work again, 600 ms in all.
constexpr int kOpenTurnMs = 300;
constexpr int kOpenSettleMs = 300;
// Closing turns the button back over 400 ms and removes the menu at 500 ms, after the turn has
// ended.
constexpr int kCloseTurnMs = 400;
constexpr int kCloseRemoveMs = 500;
// The menu stops this far above the container's bottom: a container 800 high gives a menu 750
// high.
constexpr int kMenuHeightInset = 50;

} // namespace

// Made lazily and owned by m_create; it is a QObject so QPointer and AnimationClock callbacks can
// tell when it is gone, the menu's delegate, and the host the create flow calls to show things.
struct HomeTabController::CreateState : public QObject,
                                        public KXMenuSpringViewProtocol,
                                        public KXCreateFlowHost {
    // The flow is given this state as its host.
    explicit CreateState(HomeTabController* owner) : tabs(owner), flow(*this) {}

    HomeTabController* tabs;
    KXCreateFlow flow;
    // QPointer members become null when their widget is deleted, so the checks below never touch a
    // removed overlay, menu or chooser.
    QPointer<KXCenterButtonOverlay> overlay;
    QPointer<KXMenuSpringView> menuView;
    KXPackageMergeCover cover;
    QPointer<KXCreateCharacterTypeView> characterView;
    // isShow is whether the menu counts as open; closing is true from the start of a close until
    // its removal timer runs.
    bool isShow = false;
    bool closing = false;

    void build();
    void tapCenterBtn(QAbstractButton* sender);
    void menuSpringViewProtocolTapBtnWithTag(qint64 tag) override;
    void menuSpringViewProtocolTapCloseBtnFormCloseBtn(bool fromCloseButton) override;
    void menuSpringViewProtocolTapBackground() override {
        menuSpringViewProtocolTapCloseBtnFormCloseBtn(true);
    }
    void present(ViewController* screen, ViewController::Completion completion = {});
    ViewController* screenNamed(const QString& identifier);

    // KXCreateFlowHost
    void presentLogin() override;
    void showImportBusy() override;
    void mergePackages(std::function<void(int)> progress,
                       std::function<void(const KXError&)> failed) override;
    void showMergeCover() override;
    void setMergeProgress(double fraction) override;
    void hideMergeCover() override;
    void showError(const QString& message) override;
    void openEditor() override;
    void openCharacterChooser() override;
    void dismissCharacterChooser() override;
    void openCharacterList(CharacterList list, std::function<void()> shown) override;
    void openClothesShop() override;
    void countCentreUse() override;
};

// Defined here, where CreateState is complete, so the header can hold it in a unique_ptr.
void HomeTabController::CreateStateDeleter::operator()(CreateState* state) const {
    delete state;
}

// ---- assembly ------------------------------------------------------------------------------------

HomeTabController::CreateState& HomeTabController::createState() {
    // The state is made on first use, whether from setupCenterButton or a character-list jump.
    if (!m_create)
        m_create.reset(new CreateState(this));
    return *m_create;
}

void HomeTabController::setupCenterButton() {
    createState().build();
}

void HomeTabController::CreateState::build() {
    // build can run more than once; the overlay is made only the first time.
    if (overlay)
        return; // built already
    overlay = new KXCenterButtonOverlay(tabs->tabBar(), this);
    overlay->setRedDotVisible(KXCreateFlow::showsRedDot());
    overlay->setTapHandler([this](QAbstractButton* sender) { tapCenterBtn(sender); });
}

// ---- opening and closing -------------------------------------------------------------------------

QAbstractButton* HomeTabController::centerButton() const {
    // Null until the centre state and its overlay exist.
    return m_create && m_create->overlay ? m_create->overlay->centerButton() : nullptr;
}

KXMenuSpringView* HomeTabController::menuView() const {
    return m_create ? m_create->menuView.data() : nullptr;
}

bool HomeTabController::isMenuOpen() const {
    return m_create && m_create->isShow;
}

void HomeTabController::dismissMenu() {
    if (!m_create)
        return;
    // Takes the same close path as the close button, so isShow ends false.
    if (m_create->menuView)
        m_create->menuView->dismissSpringView();
    m_create->menuSpringViewProtocolTapCloseBtnFormCloseBtn(true);
}

void HomeTabController::CreateState::tapCenterBtn(QAbstractButton* sender) {
    countCentreUse();
    // The mask is off and the red dot hidden on every tap, open or close.
    overlay->setMaskEnabled(false);
    overlay->setRedDotVisible(false);
    // The toggle means a second tap closes; the close path is told fromCloseButton false because
    // isShow is already false.
    isShow = !isShow;
    if (!isShow) {
        if (menuView)
            menuView->dismissSpringView();
        menuSpringViewProtocolTapCloseBtnFormCloseBtn(false);
        return;
    }
    // Guarded so the delayed callbacks skip a button that has been deleted meanwhile.
    QPointer<QAbstractButton> button(sender);
    if (button)
        button->setEnabled(false);
    QWidget* container = tabs->view();
    auto* menu = new KXMenuSpringView(container);
    menu->setLayoutVC(this);
    menu->setGeometry(0, 0, container->width(), container->height() - kMenuHeightInset);
    menu->show();
    // The menu sits under the tab bar, so the bar and its centre button stay above it and can
    // still be tapped.
    menu->stackUnder(tabs->tabBar());
    menuView = menu;
    // A fresh opening allows a new close even if an earlier close's timer has not yet fired.
    closing = false;

    // The flow decides whether the menu's "new" marks for play method and shop title are shown or
    // removed.
    const KXCreateFlow::MenuHints hints = flow.menuHints();
    if (hints.playMethod == KXCreateFlow::Hint::Remove)
        menu->removeNewPlayMethod();
    else if (hints.playMethod == KXCreateFlow::Hint::Show)
        menu->showNewPlayMethod();
    if (hints.shopTitle == KXCreateFlow::Hint::Show)
        menu->showNewShopTitle();
    else
        menu->removeNewShoptitle();

    menu->showSpringView();
    QPointer<CreateState> self(this);
    // The mask and button come back only after the turn and a further settle delay, and only while
    // the state still exists.
    overlay->turnTo(0, kOpenTurnMs, [self, button]() {
        if (!self)
            return;
        AnimationClock::after(self, kOpenSettleMs, [self, button]() {
            if (self && self->overlay)
                self->overlay->setMaskEnabled(true);
            if (button)
                button->setEnabled(true);
        });
    });
}

void HomeTabController::CreateState::menuSpringViewProtocolTapCloseBtnFormCloseBtn(bool fromCloseButton) {
    // One close per opening: a second choice or touch while the menu goes changes nothing.
    if (closing)
        return;
    // From here the overlay and menu take no input until the removal timer restores it.
    closing = true;
    overlay->setInteraction(false);
    // Menu choices, background taps, the close button and dismissMenu pass true and mark the menu
    // closed; the centre tap has already toggled isShow.
    if (fromCloseButton)
        isShow = false;
    QPointer<KXMenuSpringView> menu = menuView;
    if (menu)
        menu->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    overlay->turnTo(KXCenterButtonOverlay::kRestAngle, kCloseTurnMs);
    if (menu) {
        menu->removeNewShoptitle();
        menu->removeNewPlayMethod();
    }
    QPointer<CreateState> self(this);
    // The captured menu is hidden and deleted even if the state has gone by then.
    AnimationClock::after(this, kCloseRemoveMs, [self, menu]() {
        if (menu) {
            menu->hide();
            menu->deleteLater();
        }
        if (!self)
            return;
        // If a newer menu was opened during the close, menuView points at it and is left alone.
        if (self->menuView == menu)
            self->menuView = nullptr;
        self->closing = false;
        if (self->overlay) {
            self->overlay->setMaskEnabled(true);
            self->overlay->setInteraction(true);
        }
    });
}

void HomeTabController::CreateState::menuSpringViewProtocolTapBtnWithTag(qint64 tag) {
    // The menu starts closing before the flow acts on the chosen tag.
    menuSpringViewProtocolTapCloseBtnFormCloseBtn(true);
    flow.choose(tag);
}

// ---- what the create flow shows ------------------------------------------------------------------

void HomeTabController::CreateState::present(ViewController* screen, ViewController::Completion completion) {
    // A null screen, such as a failed screenNamed lookup, is dropped here.
    if (!screen)
        return;
    ViewController* presenter = tabs;
    // Presents from the top of the modal chain, so a screen opened while another is up stacks
    // above it.
    while (presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    presenter->presentViewController(new NavigationController(screen), true, std::move(completion));
}

ViewController* HomeTabController::CreateState::screenNamed(const QString& identifier) {
    ViewController* screen =
        KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard, identifier);
    // A missing screen is logged by identifier and returned as null for present to drop.
    if (!screen)
        KXLog("HomeTabController no screen %@", identifier);
    return screen;
}

void HomeTabController::CreateState::presentLogin() {
    present(new KXLoginViewController());
}

void HomeTabController::CreateState::showImportBusy() {
    KXUtil::showAlertToastWithMessage(KXLocalizedString(kDownloading), QStringLiteral("Downloading"));
}

void HomeTabController::CreateState::mergePackages(std::function<void(int)> progress,
                                                   std::function<void(const KXError&)> failed) {
    // The merge's progress and failure callbacks go straight to the cover; the flow drives the
    // cover through the methods below.
    cover.mergePackages(std::move(progress), std::move(failed));
}

void HomeTabController::CreateState::showMergeCover() {
    cover.showMergeCover();
}

void HomeTabController::CreateState::setMergeProgress(double fraction) {
    cover.setMergeProgress(fraction);
}

void HomeTabController::CreateState::hideMergeCover() {
    cover.hideMergeCover();
}

void HomeTabController::CreateState::showError(const QString& message) {
    cover.showError(message);
}

void HomeTabController::CreateState::openEditor() {
    ViewController* editor = screenNamed(KXScreenIds::kDrawViewController);
    if (!editor)
        return;
    // The editor is told to start creating directly before it is shown.
    KXScreenHandoff::handOff(editor, &KXCreateDirectlyReceiver::setCreateDirectly, true);
    present(editor);
}

void HomeTabController::CreateState::openCharacterChooser() {
    // An open chooser is dismissed before a new one is made, so a single one is tracked.
    if (characterView)
        characterView->dismissSpringView();
    QWidget* container = tabs->view();
    auto* chooser = new KXCreateCharacterTypeView(container);
    // The chooser covers the whole container and is raised above the tab bar, unlike the menu,
    // which stays below it.
    chooser->setGeometry(container->rect());
    chooser->show();
    chooser->raise();
    characterView = chooser;
}

void HomeTabController::CreateState::dismissCharacterChooser() {
    if (characterView)
        characterView->dismissSpringView();
    characterView = nullptr;
}

void HomeTabController::CreateState::openCharacterList(CharacterList list, std::function<void()> shown) {
    // Classic picks the characters screen, any other list the SPDIY one; shown runs as the
    // presentation's completion and is never called if the screen is missing.
    present(screenNamed(list == CharacterList::Classic ? KXScreenIds::kCharactersViewController
                                                       : KXScreenIds::kSPDIYCharactersViewController),
            std::move(shown));
}

void HomeTabController::CreateState::openClothesShop() {
    ViewController* shop = screenNamed(KXScreenIds::kSPDIYShopViewController);
    if (!shop)
        return;
    // The shop gets true and 0 through the handoff before it is presented.
    KXScreenHandoff::handOff(shop, &KXClothesShopReceiver::setIsNeedChangeClothesButton, true);
    KXScreenHandoff::handOff(shop, &KXClothesShopReceiver::setSPDIYBeautyShopSex, qint64(0));
    present(shop);
}

void HomeTabController::CreateState::countCentreUse() {
    // The request's result is ignored; tabs is passed along as the context.
    KXAPI::isShowOrnotsucessfulCompletion([](std::optional<KXError>) {}, tabs);
}

// ---- character lists -----------------------------------------------------------------------------

void HomeTabController::handleJumpToCuteCharacterViewController() {
    // Goes through the create flow, making the centre state if needed, so these jumps work even
    // before the centre button has been tapped.
    createState().flow.openClassicCharacters();
}

void HomeTabController::handleJumpToBeautyCharacterViewController() {
    createState().flow.openBeautyCharacters();
}
