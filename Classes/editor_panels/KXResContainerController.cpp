/*
 * Wires a segment strip and a paged browser to a view model inside one view. The segment and
 * browse controllers are handed in and reparented under this object, and their widgets go into two
 * lazily made hosts: the strip on top, the browser host below. Choosing a segment turns its info
 * string into an index that moves the browser and tells the model, and paging the browser selects
 * that segment back. The model's update event and updateData refresh segments, badges and pages.
 * Layout runs through updateFrame, from the view's layout handler and from height or frame
 * changes.
 */
#include "editor_panels/KXResContainerController.h"

#include "editor_panels/KXResBrowseGeometry.h"
#include "ui/LayoutView.h"
#include "ui/Storyboard.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXScrollableSegmentBar.h"

// ---- segments ---------------------------------------------------------------------------------------

KXScrollableSegmentController::KXScrollableSegmentController(QObject* parent)
    : KXBaseSegmentController(parent) {}

KXScrollableSegmentController::~KXScrollableSegmentController() {
    // A bar nobody placed is still ours.
    if (m_segmentBar && !m_segmentBar->parentWidget())
        delete m_segmentBar;
}

KXScrollableSegmentBar* KXScrollableSegmentController::segmentBar() {
    if (!m_segmentBar) {
        // Made on first use, so segmentControl and every other call here share one bar.
        m_segmentBar = KXScrollableSegmentBar::createWithItemWidth(kItemWidth);
        m_segmentBar->setObjectName(QStringLiteral("resSegmentBar"));
    }
    return m_segmentBar;
}

QWidget* KXScrollableSegmentController::segmentControl() {
    return segmentBar();
}

void KXScrollableSegmentController::updateSegmentWithTitles(const std::optional<QStringList>& titles,
                                                            const std::optional<QStringList>& icons,
                                                            const std::optional<QVariantList>& info) {
    KXBaseSegmentController::updateSegmentWithTitles(titles, icons, info);
    QList<KXScrollableSegmentBarItemPtr> items;
    // Titles set the item count. For an index past the icons' end, value gives an empty name and
    // the selected name is just "_s".
    for (int i = 0; i < m_titles.size(); ++i) {
        const QString icon = m_icons.value(i);
        items.append(KXScrollableSegmentBarItem::itemWithTitle(
            m_titles.at(i), KXAppImage::named(icon), KXAppImage::named(QStringLiteral("%1_s").arg(icon))));
    }
    // The bar's callback holds a guarded pointer, so a tap after this controller is gone does
    // nothing.
    const QPointer<KXScrollableSegmentController> self(this);
    segmentBar()->setItems(items, [self](qint64 index) {
        if (self)
            self->sendActionForIndex(index);
    });
}

void KXScrollableSegmentController::updateSegmentFrame(const QRect& frame) {
    segmentBar()->setGeometry(frame);
}

void KXScrollableSegmentController::selectIndex(qint64 index) {
    segmentBar()->selectIndex(index, false);
}

void KXScrollableSegmentController::setNewStatus(bool status, qint64 index) {
    segmentBar()->showResNewImageView(status, index);
}

// ---- the container ----------------------------------------------------------------------------------

KXResContainerController::KXResContainerController(QObject* parent) : ViewController(parent) {}

KXResContainerController::~KXResContainerController() = default;

void KXResContainerController::loadView() {
    auto* view = new LayoutView;
    view->setObjectName(QStringLiteral("resContainer"));
    setView(view);
    // Building the view resets the height to 40. From then on, every layout of the view places
    // strip and host again without animation.
    m_segmentHeight = KXResBrowseGeometry::kDefaultSegmentHeight;
    view->setLayoutHandler([this] { updateFrame(false); });
}

double KXResContainerController::segmentHeight() const {
    // Without a segment controller the strip has zero height and the browser host starts at the
    // top.
    if (!m_segmentController)
        return 0;
    return m_segmentHeight < 0 ? KXResBrowseGeometry::kDefaultSegmentHeight : m_segmentHeight;
}

void KXResContainerController::setSegmentHeight(double height) {
    // Negative heights are refused, and an unchanged height skips the relayout.
    if (height < 0 || height == m_segmentHeight)
        return;
    m_segmentHeight = height;
    updateFrame(false);
}

QWidget* KXResContainerController::segmentView() {
    if (!m_segmentView) {
        // Created on first call at the current width and strip height; later sizing comes from
        // updateFrame.
        m_segmentView = new QWidget(view());
        m_segmentView->setObjectName(QStringLiteral("resSegmentView"));
        m_segmentView->setGeometry(0, 0, view()->width(), int(segmentHeight()));
        m_segmentView->show();
    }
    return m_segmentView;
}

QWidget* KXResContainerController::containerView() {
    if (!m_containerView) {
        m_containerView = new QWidget(view());
        m_containerView->setObjectName(QStringLiteral("resHostView"));
        // The host starts where the strip ends: a 40 strip in a 400-high view leaves a 360-high
        // host at y 40.
        const int y = int(containerOriginY());
        m_containerView->setGeometry(0, y, view()->width(), view()->height() - y);
        m_containerView->show();
    }
    return m_containerView;
}

void KXResContainerController::setSegmentController(KXBaseSegmentController* controller) {
    if (!controller)
        return;
    // Replacing a controller takes the old control out of the strip, then deletes the old
    // controller later.
    if (m_segmentController && m_segmentController != controller) {
        if (QWidget* old = m_segmentController->segmentControl())
            old->setParent(nullptr);
        m_segmentController->deleteLater();
    }
    m_segmentController = controller;
    // As a QObject child, the controller is deleted with this container.
    controller->setParent(this);
    QWidget* strip = segmentView();
    // The strip is resized here because segmentHeight reads 0 until a controller is set, so a
    // strip made earlier may have no height.
    strip->setGeometry(0, 0, view()->width(), int(segmentHeight()));
    QWidget* control = controller->segmentControl();
    control->setParent(strip);
    controller->updateSegmentFrame(strip->rect());
    control->show();
    const QPointer<KXResContainerController> self(this);
    // The segment control hands back a segment's info, and selectSegmentWith maps it to an index.
    controller->addTarget(this, [self](const QVariant& info) {
        if (self)
            self->selectSegmentWith(info);
    });
}

void KXResContainerController::setBrowseController(KXBaseBrowseController* controller) {
    if (!controller)
        return;
    if (m_browseController && m_browseController != controller) {
        // The old browser's pages leave this container's child controllers and the new browser's
        // pages join below, so only the current browser's pages remain children.
        for (ViewController* page : m_browseController->viewControllers())
            page->removeFromParentViewController();
        if (QWidget* old = m_browseController->browseView())
            old->setParent(nullptr);
        m_browseController->deleteLater();
    }
    m_browseController = controller;
    controller->setParent(this);
    QWidget* host = containerView();
    QWidget* browser = controller->browseView();
    browser->setParent(host);
    controller->updateFrame(host->rect());
    // As delegate, the container answers the browser's page-count, page-data and index-change
    // calls further down.
    controller->setDelegate(this);
    browser->show();
    for (ViewController* page : controller->viewControllers())
        addChildViewController(page);
}

void KXResContainerController::setViewModel(KXResViewModel* model) {
    if (!model)
        return;
    // A different previous model is deleted later; passing the current model again keeps it and
    // reloads.
    if (m_viewModel && m_viewModel != model)
        m_viewModel->deleteLater();
    m_viewModel = model;
    model->setParent(this);
    const QPointer<KXResContainerController> self(this);
    model->addTargetForResBrowseUpdateEvent(this, [self] {
        if (self)
            self->updateBrowseController();
    });
    // The browser's total is set to 0 before updateData asks it to reload.
    if (m_browseController)
        m_browseController->setTotal(0);
    updateData();
}

void KXResContainerController::updateData() {
    if (!m_viewModel)
        return;
    if (m_segmentController) {
        QVariantList infos;
        // Info strings are wrapped as QVariants for the segment controller and come back through
        // selectSegmentWith as the values to match.
        for (const QString& info : m_viewModel->segmentInfo())
            infos.append(info);
        m_segmentController->updateSegmentWithTitles(m_viewModel->segmentTitles(),
                                                     m_viewModel->segmentIcons(), infos);
        // Badges are set after the titles because updateSegmentWithTitles gives the bar a new list
        // of items.
        updateMenuSatatus();
    }
    updateBrowseController();
}

void KXResContainerController::updateMenuSatatus() {
    if (!m_viewModel || !m_segmentController)
        return;
    const qint64 count = m_viewModel->segmentTitles().size();
    // One badge state for each title, by position.
    for (qint64 i = 0; i < count; ++i)
        m_segmentController->setNewStatus(m_viewModel->segmentNewStatusAtIndex(int(i)), i);
}

void KXResContainerController::updateBrowseController() {
    if (m_browseController)
        m_browseController->updateData();
}

void KXResContainerController::setViewFrame(const QRect& frame) {
    view()->setGeometry(frame);
    updateFrame(false);
}

void KXResContainerController::updateFrame(bool animated) {
    if (!isViewLoaded())
        return;
    const auto frames =
        KXResBrowseGeometry::containerFrames(view()->width(), view()->height(), segmentHeight());
    QWidget* strip = segmentView();
    QWidget* host = containerView();
    // Children are laid out after the frames move. The guarded pointer stops an animation that
    // ends after this container is gone from touching it.
    const auto layoutChildren = [self = QPointer<KXResContainerController>(this)] {
        if (!self)
            return;
        if (self->m_segmentController && self->m_segmentView)
            self->m_segmentController->updateSegmentFrame(self->m_segmentView->rect());
        if (self->m_browseController && self->m_containerView)
            self->m_browseController->updateFrame(self->m_containerView->rect());
    };
    // Without animation the frames change at once. With it, both frames move together with a
    // duration of 300, and the children are laid out only when the animation ends.
    if (!animated) {
        strip->setGeometry(frames.strip.toRect());
        host->setGeometry(frames.host.toRect());
        layoutChildren();
        return;
    }
    ViewAnimation::animate(300,
                           {ViewAnimation::frameTo(strip, frames.strip.toRect()),
                            ViewAnimation::frameTo(host, frames.host.toRect())},
                           [layoutChildren](bool) { layoutChildren(); });
}

void KXResContainerController::selectSegmentWith(const QVariant& info) {
    if (!m_viewModel)
        return;
    // Info that matches no segment is ignored; a match moves the browser first, then tells the
    // model.
    const qint64 index = m_viewModel->segmentInfo().indexOf(info.toString());
    if (index < 0)
        return;
    if (m_browseController)
        m_browseController->setCurrentIndex(index);
    m_viewModel->didSelectedSegment(int(index));
}

KXResBrowsePageData* KXResContainerController::dataForBrowseController(KXBaseBrowseController*,
                                                                       qint64 index) {
    // Each page's data comes from the model by index; with no model the browser gets no data and a
    // count of 0.
    return m_viewModel ? m_viewModel->pageDataAtIndex(int(index)) : nullptr;
}

qint64 KXResContainerController::numberOfDataForBrowseController(KXBaseBrowseController*) {
    return m_viewModel ? m_viewModel->numberOfData() : 0;
}

void KXResContainerController::indexChangedByBrowseController(KXBaseBrowseController* controller) {
    if (!m_segmentController || !controller)
        return;
    // A page change in the browser selects the matching segment and tells the model, the reverse
    // of selectSegmentWith.
    m_segmentController->selectIndex(controller->currentIndex());
    if (m_viewModel)
        m_viewModel->didSelectedSegment(int(controller->currentIndex()));
}

namespace KXResBrowserScreens {
void registerScreens() {
    // Each identifier makes a fresh controller whenever the storyboard asks for one.
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kResContainerController,
                                       [] { return new KXResContainerController; });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard,
                                       KXScreenIds::kResBrowserCollectionController,
                                       [] { return new KXResBrowserCollectionController; });
}
} // namespace KXResBrowserScreens
