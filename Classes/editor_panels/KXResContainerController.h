#pragma once
// The resource browser container: a strip of icon segments over a horizontally paged browser of
// resource grids, one page per segment, kept in step. What the segments and pages are comes from a
// view model of the KXResViewModel family; the container only wires the strip (a segment controller)
// and the browser (a browse controller) to it. Made from "Main" as "KXResContainerController".
#include "editor_panels/KXResBrowseControllers.h"
#include "editor_panels/KXResViewModel.h"
#include "uikit/KXBaseSegmentController.h"

#include <QPointer>

class KXScrollableSegmentBar;

// Segments as a KXScrollableSegmentBar with 60-point items; the selected icon is the icon's name
// followed by "_s".
class KXScrollableSegmentController : public KXBaseSegmentController {
    Q_OBJECT
  public:
    static constexpr double kItemWidth = 60;
    explicit KXScrollableSegmentController(QObject* parent = nullptr);
    ~KXScrollableSegmentController() override;

    void updateSegmentWithTitles(const std::optional<QStringList>& titles,
                                 const std::optional<QStringList>& andIcons,
                                 const std::optional<QVariantList>& andSegmentInfo) override;
    QWidget* segmentControl() override;
    void updateSegmentFrame(const QRect& frame) override;
    void selectIndex(qint64 index) override;
    void setNewStatus(bool status, qint64 forIndex) override;
    KXScrollableSegmentBar* segmentBar();

  private:
    QPointer<KXScrollableSegmentBar> m_segmentBar;
};

class KXResContainerController : public ViewController, public KXResBrowseProtocol {
    Q_OBJECT
  public:
    explicit KXResContainerController(QObject* parent = nullptr);
    ~KXResContainerController() override;

    // 0 while there is no segment controller.
    double segmentHeight() const;
    void setSegmentHeight(double height);
    double containerOriginY() const { return segmentHeight(); }

    KXBaseSegmentController* segmentController() const { return m_segmentController; }
    // The container takes both controllers (they become its QObject children).
    void setSegmentController(KXBaseSegmentController* controller);
    KXBaseBrowseController* browseController() const { return m_browseController; }
    void setBrowseController(KXBaseBrowseController* controller);
    KXResViewModel* viewModel() const { return m_viewModel; }
    // The container owns the model from now on; the previous one is released.
    void setViewModel(KXResViewModel* model);

    QWidget* segmentView();
    QWidget* containerView();

    void setViewFrame(const QRect& frame);
    void updateData();
    void updateMenuSatatus();
    void updateBrowseController();

    // KXResBrowseProtocol
    KXResBrowsePageData* dataForBrowseController(KXBaseBrowseController* controller, qint64 index) override;
    qint64 numberOfDataForBrowseController(KXBaseBrowseController* controller) override;
    void indexChangedByBrowseController(KXBaseBrowseController* controller) override;

  protected:
    void loadView() override;

  private:
    void selectSegmentWith(const QVariant& info);
    void updateFrame(bool animated);

    double m_segmentHeight = 40;
    QPointer<KXBaseSegmentController> m_segmentController;
    QPointer<KXBaseBrowseController> m_browseController;
    QPointer<KXResViewModel> m_viewModel;
    QPointer<QWidget> m_segmentView;
    QPointer<QWidget> m_containerView;
};

namespace KXResBrowserScreens {
// Puts the container and the browser's page under their identifiers into "Main".
void registerScreens();
} // namespace KXResBrowserScreens
