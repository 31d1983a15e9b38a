#pragma once
// Builds the editor's material chrome into the editor screen's view: the bottom tab bar of material
// kinds, the second menu of segments, the detail panels above the tab bar, the page label on the
// canvas, the add-page button with its pop-up, the shop button and the overview button. It asks the
// material tabs model what to show and turns taps into calls on it.
#include "editor_panels/KXCreateMenuView.h"
#include "editor_panels/KXMaterialCameraPanel.h"
#include "editor_panels/KXMaterialColorPickerPanel.h"
#include "editor_panels/KXMaterialSelectPanel.h"
#include "ui/Button.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScrollableSegmentBar.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>

class Button;
class DrawViewController;
class KXLocalResViewModel;
class KXMaterialColorPickerPanel;
class KXMaterialSelectPanel;
class KXPopupView;
class KXScrollableSegmentBar;
class QLabel;

class KXCreateLayoutHelper : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTabBarHeight = 50;

    explicit KXCreateLayoutHelper(QObject* parent = nullptr);
    ~KXCreateLayoutHelper() override;

    // The chrome is built once both links are set.
    void setLayoutVC(DrawViewController* controller);
    void setViewModel(const std::shared_ptr<KXLocalResViewModel>& viewModel);
    void setTitleButton(QWidget* button) { m_titleButton = button; }

    void showUIComponentsAnimated(bool animated);
    void hideUIComponentsAnimated(bool animated);
    void updateResourcePanelWith(const QString& info) { updateDetailPanelWithInfo(info); }
    void updateBottomBarWithIndex(qint64 index);
    void updateDetailPanelWithInfo(const QString& info);
    void setBlockIndex(qint64 index);
    qint64 blockIndex() const { return m_blockIndex; }
    static QString menuAnalyticsKeysForInfo(const QString& info);

    // ---- the pieces, for the editor screen and tests
    KXScrollableSegmentBar* scrollableSegmentBar() const { return m_tabBar; }
    KXCreateMenuView* menuView() const { return m_menuView; }
    KXMaterialSelectPanel* selectPanel();
    KXMaterialColorPickerPanel* colorPanel();
    KXMaterialCameraPanel* cameraPanel();
    QLabel* pageLabel();
    Button* addPageBtn() const { return m_addPageBtn; }
    Button* materialShopBtn() const { return m_materialShopBtn; }
    Button* overviewBtn() const { return m_overviewBtn; }
    KXPopupView* popupView() const { return m_popupView; }

    void tapAddPageBtn();
    void addNewBlock();
    void copyCurrentBlock();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateViews();
    void updateSecondMenu();
    void updateBottomToolBar();
    void updateAddPageBtn();
    void updateOverviewBtn();
    void updatematerialShopBtn();
    void layoutViews();
    QRect canvasSkViewRect() const;
    QWidget* hostView() const;

    QPointer<DrawViewController> m_layoutVC;
    std::weak_ptr<KXLocalResViewModel> m_viewModel;
    QPointer<QWidget> m_titleButton;
    qint64 m_blockIndex = 0;
    bool m_built = false;
    QPointer<KXScrollableSegmentBar> m_tabBar;
    QPointer<KXCreateMenuView> m_menuView;
    QPointer<KXMaterialSelectPanel> m_selectPanel;
    QPointer<KXMaterialColorPickerPanel> m_colorPanel;
    QPointer<KXMaterialCameraPanel> m_cameraPanel;
    QPointer<KXPopupView> m_popupView;
    QPointer<QLabel> m_pageLabel;
    QPointer<Button> m_addPageBtn;
    QPointer<Button> m_overviewBtn;
    QPointer<Button> m_materialShopBtn;
};
