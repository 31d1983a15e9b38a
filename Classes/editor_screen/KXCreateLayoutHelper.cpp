/*
 * Builds the editor's material chrome once a DrawViewController and a live KXLocalResViewModel are
 * both linked; whichever setter runs second triggers updateViews. Every widget is a child of the
 * controller's view, tracked by QPointer, and placed by layoutViews, which reruns on each resize
 * of that view through an event filter and whenever a lazily made panel or label first appears.
 * Tab and menu taps flow into updateDetailPanelWithInfo, which either clears a canvas layer or
 * fills and shows the camera, colour or select panel. The model is held weakly, so each use locks
 * it first and does nothing once it is gone.
 */
#include "editor_screen/KXCreateLayoutHelper.h"

#include "core/Localization.h"
#include "editor_panels/KXMaterialColorPickerPanel.h"
#include "editor_panels/KXMaterialDataSource.h"
#include "editor_panels/KXMaterialPanelHeader.h"
#include "editor_panels/KXMaterialSelectPanel.h"
#include "editor_screen/DrawViewController.h"
#include "editor_screen/KXLocalResViewModel.h"
#include "editor_screen/KXMaterialCameraDataSource.h"
#include "scene/SceneView.h"
#include "ui/Button.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScrollableSegmentBar.h"
#include "uikit/KXScrollableSegmentBarItem.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QLabel>

KXCreateLayoutHelper::KXCreateLayoutHelper(QObject* parent) : QObject(parent) {}

// Only the pop-up view is released here; the other widgets are children of the host view.
KXCreateLayoutHelper::~KXCreateLayoutHelper() {
    if (m_popupView)
        m_popupView->deleteLater();
}

// Null until a controller is linked, and again once it is destroyed, since m_layoutVC is a
// QPointer.
QWidget* KXCreateLayoutHelper::hostView() const {
    return m_layoutVC ? m_layoutVC->view() : nullptr;
}

QRect KXCreateLayoutHelper::canvasSkViewRect() const {
    return m_layoutVC ? m_layoutVC->canvasSkViewRect() : QRect();
}

void KXCreateLayoutHelper::setLayoutVC(DrawViewController* controller) {
    m_layoutVC = controller;
    // expired() keeps a model that was set earlier but has since been destroyed from triggering
    // the build.
    if (m_layoutVC && !m_viewModel.expired())
        updateViews();
}

// The helper registers itself with the model on every set; the build runs here only when a
// controller is already linked.
void KXCreateLayoutHelper::setViewModel(const std::shared_ptr<KXLocalResViewModel>& viewModel) {
    m_viewModel = viewModel;
    if (viewModel)
        viewModel->setLayoutHelper(this);
    if (m_layoutVC && viewModel)
        updateViews();
}

void KXCreateLayoutHelper::updateViews() {
    QWidget* host = hostView();
    // m_built makes the build run once even though both setters can reach it.
    if (!host || m_built)
        return;
    m_built = true;
    // Resizes of the host view now reach eventFilter, which reruns layoutViews.
    host->installEventFilter(this);
    // The second menu is made before the tab bar, so m_menuView already exists when the tab
    // callback shows or hides it; layoutViews runs last so every piece gets its first frame.
    updateSecondMenu();
    updateBottomToolBar();
    updateAddPageBtn();
    updateOverviewBtn();
    updatematerialShopBtn();
    layoutViews();
}

void KXCreateLayoutHelper::updateBottomToolBar() {
    const auto model = m_viewModel.lock();
    if (!model)
        return;
    // Created hidden; showUIComponentsAnimated reveals it. The icon lists are read with at(i), so
    // they must be at least as long as the titles.
    if (!m_tabBar) {
        m_tabBar = new KXScrollableSegmentBar(hostView());
        m_tabBar->setObjectName(QStringLiteral("materialTabBar"));
        m_tabBar->hide();
    }
    const QStringList titles = model->tabTitles();
    const QStringList icons = model->tabIcons();
    const QStringList selected = model->tabSelectedIcons();
    QList<KXScrollableSegmentBarItemPtr> items;
    // The flag passed as i == 5 is true only for the sixth item.
    for (qsizetype i = 0; i < titles.size(); ++i)
        items.append(KXScrollableSegmentBarItem::itemWithTitle(titles.at(i), KXAppImage::named(icons.at(i)),
                                                               KXAppImage::named(selected.at(i)), false,
                                                               i == 5, false));
    QPointer<KXCreateLayoutHelper> weakHelper(this);
    // After the model selects the tab, a tab with segments refreshes and shows the second menu;
    // one without opens its detail panel straight away and hides the menu. tabInfo().value(index)
    // gives an empty string for an index past the list.
    m_tabBar->setItems(items, [weakHelper](qint64 index) {
        if (!weakHelper)
            return;
        const auto model = weakHelper->m_viewModel.lock();
        if (!model)
            return;
        model->selectTab(index);
        if (!model->segmentInfo().isEmpty()) {
            weakHelper->updateSecondMenu();
            weakHelper->m_menuView->show();
        } else {
            weakHelper->updateDetailPanelWithInfo(model->tabInfo().value(index));
            weakHelper->m_menuView->hide();
            weakHelper->updateSecondMenu();
        }
    });
}

// The menu view is made once, with its button taps routed to updateDetailPanelWithInfo; every call
// replaces its buttons with the model's current menuItems.
void KXCreateLayoutHelper::updateSecondMenu() {
    const auto model = m_viewModel.lock();
    if (!model)
        return;
    if (!m_menuView) {
        m_menuView = new KXCreateMenuView(hostView());
        QPointer<KXCreateLayoutHelper> weakHelper(this);
        m_menuView->setTapButtonBlock([weakHelper](const QString& info) {
            if (weakHelper)
                weakHelper->updateDetailPanelWithInfo(info);
        });
    }
    m_menuView->setButtonDataArray(model->menuItems());
}

// Made once and hidden; layoutViews puts it under the canvas and a tap opens the add-page pop-up.
void KXCreateLayoutHelper::updateAddPageBtn() {
    if (m_addPageBtn)
        return;
    m_addPageBtn = new Button(Button::Type::Custom, hostView());
    m_addPageBtn->setObjectName(QStringLiteral("addPageButton"));
    m_addPageBtn->setBackgroundColor(Qt::white);
    m_addPageBtn->setCornerRadius(14);
    m_addPageBtn->setImage(KXAppImage::named(QStringLiteral("C_AddBlock")));
    m_addPageBtn->setTitle(KXLocalizedString("添加下一页"));
    m_addPageBtn->setTitleColor(QColor::fromRgbF(0.4f, 0.4f, 0.4f));
    m_addPageBtn->setTitleEdgeInsets(QMarginsF(0, 6, 0, 0));
    m_addPageBtn->hide();
    connect(m_addPageBtn, &Button::clicked, this, [this] { tapAddPageBtn(); });
}

// Made once without a parent, sized 63 by 21, then parented to the host; a tap opens the model's
// overview panel.
void KXCreateLayoutHelper::updateOverviewBtn() {
    if (m_overviewBtn)
        return;
    m_overviewBtn = new Button(Button::Type::Custom);
    m_overviewBtn->setObjectName(QStringLiteral("overviewButton"));
    m_overviewBtn->setImage(KXAppImage::named(QStringLiteral("C_Overview")));
    m_overviewBtn->setImage(KXAppImage::named(QStringLiteral("C_Overview_s")), Button::Highlighted);
    m_overviewBtn->resize(63, 21);
    m_overviewBtn->setParent(hostView());
    m_overviewBtn->hide();
    connect(m_overviewBtn, &Button::clicked, this, [this] {
        if (const auto model = m_viewModel.lock())
            model->showOverviewPanel();
    });
}

// A tap hands off to the controller's pushShopVc; layoutViews places it only once the add-page
// button exists, since its y follows that button.
void KXCreateLayoutHelper::updatematerialShopBtn() {
    if (m_materialShopBtn)
        return;
    m_materialShopBtn = new Button(Button::Type::Custom, hostView());
    m_materialShopBtn->setObjectName(QStringLiteral("materialShopButton"));
    m_materialShopBtn->setImage(KXAppImage::named(QStringLiteral("shopping")));
    m_materialShopBtn->hide();
    connect(m_materialShopBtn, &Button::clicked, this, [this] {
        if (m_layoutVC)
            m_layoutVC->pushShopVc();
    });
}

// The first call makes the label hidden and reruns the layout so it gets its frame on the canvas
// at once.
QLabel* KXCreateLayoutHelper::pageLabel() {
    if (!m_pageLabel) {
        m_pageLabel = new QLabel(hostView());
        m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
        m_pageLabel->setAlignment(Qt::AlignCenter);
        m_pageLabel->setStyleSheet(QStringLiteral(
            "color: white; font-size: 13px; background: rgba(0, 0, 0, 128); border-radius: 2px;"));
        m_pageLabel->hide();
        layoutViews();
    }
    return m_pageLabel;
}

// Laid out as soon as it is made; cameraPanel does the same, while colorPanel is only raised by
// layoutViews.
KXMaterialSelectPanel* KXCreateLayoutHelper::selectPanel() {
    if (!m_selectPanel) {
        m_selectPanel = new KXMaterialSelectPanel(hostView());
        layoutViews();
    }
    return m_selectPanel;
}

KXMaterialColorPickerPanel* KXCreateLayoutHelper::colorPanel() {
    if (!m_colorPanel) {
        m_colorPanel = new KXMaterialColorPickerPanel(KXLocalizedString("Color Picker"), hostView());
        m_colorPanel->setObjectName(QStringLiteral("backgroundColorPanel"));
    }
    return m_colorPanel;
}

KXMaterialCameraPanel* KXCreateLayoutHelper::cameraPanel() {
    if (!m_cameraPanel) {
        m_cameraPanel = new KXMaterialCameraPanel(KXLocalizedString("Custom BG"), hostView());
        layoutViews();
    }
    return m_cameraPanel;
}

// Any piece not yet made is skipped. The tab bar sits on the bottom edge with the menu directly
// above it, and each panel rests on the bottom edge.
void KXCreateLayoutHelper::layoutViews() {
    QWidget* host = hostView();
    if (!host)
        return;
    const int w = host->width();
    const int h = host->height();
    const QRect canvas = canvasSkViewRect();
    if (m_tabBar)
        m_tabBar->setGeometry(0, h - kTabBarHeight, w, kTabBarHeight);
    if (m_menuView)
        m_menuView->setGeometry(0, h - kTabBarHeight - KXCreateMenuView::kHeight, w,
                                KXCreateMenuView::kHeight);
    if (m_selectPanel) {
        // Header plus a band of 0.4 times the width plus page band and strip, less one; e.g. w =
        // 375 adds int(150.0) = 150 for the band.
        const int panelHeight = KXMaterialPanelHeader::kHeight + int(0.4 * w) +
                                KXMaterialSelectPanel::kPageBand + KXMaterialSelectPanel::kStripHeight - 1;
        m_selectPanel->setGeometry(0, h - panelHeight, w, panelHeight);
    }
    if (m_cameraPanel) {
        const int panelHeight = KXMaterialCameraPanel::panelHeightForWidth(w);
        m_cameraPanel->setGeometry(0, h - panelHeight, w, panelHeight);
    }
    if (m_colorPanel)
        m_colorPanel->raise();
    // 110 by 27, x from half the canvas width minus 47 and 20 below the canvas; e.g. a canvas at y
    // 60, 300 wide and 400 high puts it at (103, 480).
    if (m_addPageBtn)
        m_addPageBtn->setGeometry(canvas.width() / 2 - 47, canvas.y() + canvas.height() + 20, 110, 27);
    // 31 by 31, 10 in from the right edge; minus 15 centres it on the add-page button's centre
    // line.
    if (m_materialShopBtn && m_addPageBtn)
        m_materialShopBtn->setGeometry(w - 10 - 31, m_addPageBtn->geometry().center().y() - 15, 31, 31);
    // 30 by 15 at the canvas's top right: 5 in from its right edge (35 minus the width) and 5
    // below its top.
    if (m_pageLabel)
        m_pageLabel->setGeometry(canvas.x() + canvas.width() - 35, canvas.y() + 5, 30, 15);
}

bool KXCreateLayoutHelper::eventFilter(QObject* watched, QEvent* event) {
    // The type first: a dying host view never resizes, and only a whole one is looked at.
    if (event->type() == QEvent::Resize && watched == hostView())
        layoutViews();
    // The base filter returns false, so the host still handles every event itself.
    return QObject::eventFilter(watched, event);
}

// The flag is ignored and nothing animates. pageLabel() is called rather than read, so the label
// is made on the first show; null pieces are skipped and shown ones are raised over the canvas.
void KXCreateLayoutHelper::showUIComponentsAnimated(bool) {
    for (QWidget* view : {static_cast<QWidget*>(m_tabBar), static_cast<QWidget*>(m_addPageBtn),
                          static_cast<QWidget*>(pageLabel()), static_cast<QWidget*>(m_materialShopBtn)}) {
        if (view) {
            view->show();
            view->raise();
        }
    }
    // The menu of the selected tab shows with the chrome: BG's segments at first.
    if (m_menuView && !m_menuView->buttonDataArray().isEmpty())
        m_menuView->show();
}

// Hides the same chrome plus the menu; m_pageLabel is read directly, so nothing is made here, and
// open panels are left as they are.
void KXCreateLayoutHelper::hideUIComponentsAnimated(bool) {
    for (QWidget* view : {static_cast<QWidget*>(m_tabBar), static_cast<QWidget*>(m_menuView),
                          static_cast<QWidget*>(m_addPageBtn), static_cast<QWidget*>(m_pageLabel),
                          static_cast<QWidget*>(m_materialShopBtn)}) {
        if (view)
            view->hide();
    }
}

// Selects the bar's tab with the second argument false and hides the second menu; the model is not
// told.
void KXCreateLayoutHelper::updateBottomBarWithIndex(qint64 index) {
    if (m_tabBar)
        m_tabBar->selectIndex(index, false);
    if (m_menuView)
        m_menuView->hide();
}

// Built once on first call. Infos not in the table, including the CLEAR_ commands, give an empty
// key, which means no analytics event.
QString KXCreateLayoutHelper::menuAnalyticsKeysForInfo(const QString& info) {
    static const QHash<QString, QString> keys{
        {QStringLiteral("PHOTO"), QStringLiteral("UM_C_MENU_PHOTO")},
        {QStringLiteral("COLOR"), QStringLiteral("UM_C_MENU_COLORS")},
        {QStringLiteral("EFFECT"), QStringLiteral("UM_C_MENU_SP")},
        {QStringLiteral("FG"), QStringLiteral("UM_C_MENU_FG")},
        {QStringLiteral("FREETEXT"), QStringLiteral("UM_C_MENU_FREE_TEXT")},
        {QStringLiteral("DIALOG"), QStringLiteral("UM_C_MENU_DIALOG")},
    };
    return keys.value(info);
}

void KXCreateLayoutHelper::updateDetailPanelWithInfo(const QString& info) {
    const auto model = m_viewModel.lock();
    if (!model)
        return;
    // The three clear commands map to layers 0, 1 and 2 and return before any panel opens or event
    // is logged.
    if (info == QLatin1String("CLEAR_BG") || info == QLatin1String("CLEAR_FG") ||
        info == QLatin1String("CLEAR_EFFECT")) {
        model->clearCanvasLayer(info == QLatin1String("CLEAR_BG")   ? 0
                                : info == QLatin1String("CLEAR_FG") ? 1
                                                                    : 2);
        return;
    }
    // The model's camera data source acts as both the panel's delegate and its data source.
    if (info == QLatin1String("PHOTO")) {
        KXMaterialCameraPanel* panel = cameraPanel();
        const auto source = model->cameraDataSource();
        panel->setDelegate(source);
        panel->setDataSource(source);
        panel->show();
    } else if (info == QLatin1String("COLOR")) {
        KXMaterialColorPickerPanel* panel = colorPanel();
        panel->setDelegate(model);
        panel->show();
        panel->raise();
    } else {
        // An info with no data source ends here with nothing shown and no event.
        const auto source = model->dataSourceForInfo(info);
        if (!source)
            return;
        // One select panel serves all sources: the new source gets the panel and prepares its
        // data, and the previous source is detached and replaced only when it differs, so tapping
        // the same info again keeps the panel's data source.
        KXMaterialSelectPanel* panel = selectPanel();
        panel->setDelegate(source);
        source->setSelectPanel(panel);
        source->prepareData();
        const auto current = std::dynamic_pointer_cast<KXMaterialDataSource>(panel->dataSource());
        if (current != source) {
            if (current)
                current->setSelectPanel(nullptr);
            panel->setDataSource(source);
        }
        panel->show();
    }
    // Logged only after a panel was shown, for infos that have a key.
    const QString key = menuAnalyticsKeysForInfo(info);
    if (!key.isEmpty())
        KXUtil::clickEvent(key);
}

void KXCreateLayoutHelper::setBlockIndex(qint64 index) {
    m_blockIndex = index;
    // Zero-padded to two digits: 3 gives "03", 12 gives "12", 123 stays "123". The label is made
    // here if it does not exist yet.
    pageLabel()->setText(QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')));
}

void KXCreateLayoutHelper::tapAddPageBtn() {
    // Two 80 by 105 buttons are built into the pop-up on the first tap and reused afterwards;
    // every tap logs UM_C_ADD_PAGE.
    if (!m_popupView) {
        auto makeButton = [](const QString& title, const QString& image, const QString& name) {
            auto* button = new KXCenterButton;
            button->setObjectName(name);
            button->setSpacing(14);
            button->setTitle(title);
            button->setImage(KXAppImage::named(image));
            button->setTitleColor(QColor(QStringLiteral("#222222")));
            button->resize(80, 105);
            return button;
        };
        auto* add = makeButton(KXLocalizedString("New Block"), QStringLiteral("C_New_AddBlock"),
                               QStringLiteral("newBlockButton"));
        auto* copy = makeButton(KXLocalizedString("Copy Block"), QStringLiteral("C_New_CopyBlock"),
                                QStringLiteral("copyBlockButton"));
        connect(add, &Button::clicked, this, [this] { addNewBlock(); });
        connect(copy, &Button::clicked, this, [this] { copyCurrentBlock(); });
        m_popupView = KXPopupView::initWithBigSizeButtons({add, copy});
    }
    m_popupView->popup();
    KXUtil::clickEvent(QStringLiteral("UM_C_ADD_PAGE"));
}

void KXCreateLayoutHelper::addNewBlock() {
    // The pop-up closes before the model presaves and adds a page; the event is logged even when
    // the model is gone.
    if (m_popupView)
        m_popupView->hide();
    if (const auto model = m_viewModel.lock())
        model->presaveAndAddOnePage();
    KXUtil::clickEvent(QStringLiteral("UM_C_ADD_NEW_BLOCK"));
}

void KXCreateLayoutHelper::copyCurrentBlock() {
    // Same order as addNewBlock, with the model copying the current page.
    if (m_popupView)
        m_popupView->hide();
    if (const auto model = m_viewModel.lock())
        model->presaveAndCopyCurrentPage();
    KXUtil::clickEvent(QStringLiteral("UM_C_COPY_CURRENT_BLOCK"));
}
