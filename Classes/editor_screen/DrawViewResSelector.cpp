// The editor's character-part selector: the resource browser container with the part tabs below it,
// slid up over the lower part of the screen for a placed character and slid away when done.
#include "editor/KXCharacterEntity.h"
#include "editor_panels/KXResBrowseGeometry.h"
#include "editor_panels/KXResContainerController.h"
#include "editor_screen/DrawViewController.h"
#include "editor_screen/KXLocalResViewModel.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXScrollableSegmentBar.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXDIYResViewModel.h"

namespace {
// Duration in milliseconds shared by the slide-up in popupResSelector and the slide-away in
// hideResSelector.
constexpr int resSelectorSlideMs = 300;
// Derived from the screen width, not the host view's width; it sets both the container's height
// and where the bottom bar sits inside it.
int resSelectorHeight() {
    return KXResBrowseGeometry::selectorHeight(Screen::size().width());
}
} // namespace

// Creates each piece only while its member is null, so popupResSelector can call this on every
// popup. The container starts at y = h, just below the host's bottom edge, out of sight until
// popup animates it in. Sizes are read only at creation; later calls do not re-lay out pieces that
// already exist.
void DrawViewController::setUpResSelector() {
    QWidget* host = view();
    const int w = host->width();
    const int h = host->height();
    const int s = resSelectorHeight();
    if (!m_resContainerView) {
        m_resContainerView = new QWidget(host);
        m_resContainerView->setObjectName(QStringLiteral("resContainerView"));
        m_resContainerView->setGeometry(0, h, w, s);
        // The storyboard may yield a controller of another class or none; qobject_cast then
        // returns null, the returned object is deleted (a no-op on null) and a plain
        // KXResContainerController is built instead.
        ViewController* made = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                       KXScreenIds::kResContainerController);
        auto* container = qobject_cast<KXResContainerController*>(made);
        if (!container) {
            delete made;
            container = new KXResContainerController;
        }
        addChildViewController(container);
        container->setSegmentController(new KXScrollableSegmentController);
        container->setBrowseController(new KXScrollBrowseController);
        // The browse area is the container's height minus the bottom bar; e.g. s = 300 with a
        // 50-high bar gives a 250-high frame at the top and puts the bar at y = 250.
        container->setViewFrame(QRect(0, 0, w, s - KXResBrowseGeometry::kBottomBarHeight));
        container->view()->setParent(m_resContainerView);
        container->view()->show();
        m_resContainerController = container;
        m_resBottomBar = new KXScrollableSegmentBar(m_resContainerView);
        m_resBottomBar->setObjectName(QStringLiteral("resBottomBar"));
        m_resBottomBar->setGeometry(0, s - KXResBrowseGeometry::kBottomBarHeight, w,
                                    KXResBrowseGeometry::kBottomBarHeight);
    }
    // The hide button is a child of the host, not of the container, so it animates on its own and
    // starts at its hidden frame.
    if (!m_hidePopupViewButton) {
        m_hidePopupViewButton = new Button(Button::Type::Custom, host);
        m_hidePopupViewButton->setObjectName(QStringLiteral("hidePopupViewButton"));
        m_hidePopupViewButton->setImage(KXAppImage::named(QStringLiteral("C_DownArrow")));
        m_hidePopupViewButton->setImage(KXAppImage::named(QStringLiteral("C_DownArrow_s")),
                                        Button::Highlighted);
        m_hidePopupViewButton->setBackgroundColor(QColor::fromRgbF(0.918f, 0.918f, 0.918f, 1.0f));
        m_hidePopupViewButton->setCornerRadius(5);
        m_hidePopupViewButton->setGeometry(KXResBrowseGeometry::hideButtonHiddenFrame(w, h));
        // The tap does not call hideResSelector itself; it is forwarded to the view model's
        // blankViewTap, and with no view model nothing happens.
        connect(m_hidePopupViewButton, &Button::clicked, this, [this] {
            if (m_viewModel)
                m_viewModel->blankViewTap();
        });
    }
}

// A null character does nothing. Otherwise each call builds a fresh resource view model; running
// animations on both views are dropped first so a slide-away still in flight does not finish
// against this popup.
void DrawViewController::popupResSelector(const std::shared_ptr<KXCharacterEntity>& character) {
    if (!character)
        return;
    setUpResSelector();
    ViewAnimation::removeAllAnimations(m_resContainerView);
    ViewAnimation::removeAllAnimations(m_hidePopupViewButton);
    KXResViewModel* model = nullptr;
    // SP DIY characters get a model wired back to this controller as owner and menu-status
    // delegate (see spdiyMenuStatusDidUpdate); all others get the classic model with type 1.
    if (character->isSPDIY()) {
        auto* beauty = new KXSPDIYResViewModel(character);
        beauty->setOwerVC(this);
        beauty->setMenuStatusDelegate(this);
        model = beauty;
    } else {
        auto* classic = KXDIYResViewModel::initWithCharacterEntity(character);
        classic->setType(1);
        model = classic;
    }
    // The same model feeds the container, the bottom bar's tabs and m_diyViewModel, which later
    // tab taps and menu-status updates read.
    m_resContainerController->setViewModel(model);
    setupToolBarWith(model);
    m_diyViewModel = model;
    // Set before the slide starts, so hideResSelector can act even while the selector is still
    // moving in.
    m_resSelectorInView = true;
    const int w = view()->width();
    const int h = view()->height();
    const int s = resSelectorHeight();
    // Shown and raised before animating, because a finished hide left both views hidden and they
    // must slide in above their siblings.
    m_resContainerView->show();
    m_resContainerView->raise();
    m_hidePopupViewButton->show();
    m_hidePopupViewButton->raise();
    ViewAnimation::animate(
        resSelectorSlideMs,
        {ViewAnimation::frameTo(m_resContainerView, KXResBrowseGeometry::selectorShownFrame(w, h, s)),
         ViewAnimation::frameTo(m_hidePopupViewButton, KXResBrowseGeometry::hideButtonShownFrame(w, h, s))});
}

// One bar item per title; icons are read with value(i), so a shorter icon list yields an empty
// name for the missing index instead of an out-of-range read. Each item carries the model's
// new-status for its index.
void DrawViewController::setupToolBarWith(KXResViewModel* model) {
    QList<KXScrollableSegmentBarItemPtr> items;
    const QStringList titles = model->tabTitles();
    const QStringList icons = model->tabIcons();
    const QStringList selected = model->tabSelectedIcons();
    for (int i = 0; i < titles.size(); ++i)
        items.append(KXScrollableSegmentBarItem::itemWithTitle(
            titles.at(i), KXAppImage::named(icons.value(i)), KXAppImage::named(selected.value(i)),
            model->tabNewStatusAtIndex(i)));
    // The tab callback may outlive this controller, so it goes through a QPointer and checks the
    // controller, the model and the container on every tap before selecting the tab and reloading
    // the container.
    const QPointer<DrawViewController> self(this);
    m_resBottomBar->setItems(items, [self](qint64 index) {
        if (!self || !self->m_diyViewModel || !self->m_resContainerController)
            return;
        self->m_diyViewModel->selectTab(int(index));
        self->m_resContainerController->updateData();
    });
}

// Does nothing unless the selector was popped up and built. Views slide to their hidden frames;
// hiding them and clearing m_resSelectorInView happen only in the completion, and only when the
// slide finished.
void DrawViewController::hideResSelector() {
    if (!m_resSelectorInView || !m_resContainerView)
        return;
    const int w = view()->width();
    const int h = view()->height();
    const QPointer<DrawViewController> self(this);
    ViewAnimation::animate(
        resSelectorSlideMs,
        {ViewAnimation::frameTo(m_resContainerView, KXResBrowseGeometry::selectorHiddenFrame(w, h)),
         ViewAnimation::frameTo(m_hidePopupViewButton, KXResBrowseGeometry::hideButtonHiddenFrame(w, h))},
        [self](bool finished) {
            // A selector popped up again meanwhile stays.
            if (!self || !finished)
                return;
            if (self->m_resContainerView)
                self->m_resContainerView->hide();
            if (self->m_hidePopupViewButton)
                self->m_hidePopupViewButton->hide();
            self->m_resSelectorInView = false;
        });
}

// Reached as the SP DIY model's menu-status delegate: refreshes the container's menu, then
// re-sends the new-status of each tab index from 0 to the title count minus one to the bottom bar.
void DrawViewController::spdiyMenuStatusDidUpdate() {
    if (!m_resContainerController || !m_diyViewModel || !m_resBottomBar)
        return;
    m_resContainerController->updateMenuSatatus();
    const qint64 tabs = m_diyViewModel->tabTitles().size();
    for (qint64 i = 0; i < tabs; ++i)
        m_resBottomBar->showResNewImageView(m_diyViewModel->tabNewStatusAtIndex(int(i)), i);
}
