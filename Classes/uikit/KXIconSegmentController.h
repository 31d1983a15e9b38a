#pragma once
// A segment controller whose row is a SubSegmentedControl of icon tabs. Empty icon names count
// the trailing icons that are pinned to the right edge.
#include "uikit/KXBaseSegmentController.h"

class KXPopupView;
class SubSegmentedControl;

class KXIconSegmentController : public KXBaseSegmentController {
    Q_OBJECT
  public:
    static constexpr int kIndicatorHeight = 3;
    static constexpr int kDefaultIndicatorHeight = 5;
    static constexpr double kTitleFontSize = 13;
    static constexpr double kEdgeInset = 10;
    static constexpr const char* kBackgroundColor = "#e9e9e9";

    explicit KXIconSegmentController(QObject* parent = nullptr);
    ~KXIconSegmentController() override;

    void updateSegmentWithTitles(const std::optional<QStringList>& titles,
                                 const std::optional<QStringList>& andIcons,
                                 const std::optional<QVariantList>& andSegmentInfo) override;
    QWidget* segmentControl() override;
    void updateSegmentFrame(const QRect& frame) override;
    void selectIndex(qint64 index) override;
    // 1: images with titles; anything else: images with a 5-point indicator.
    void setSegmentedControlType(qint64 type);

    SubSegmentedControl* segmentedControl() const;
    void setSegmentedControl(SubSegmentedControl* control);
    KXPopupView* popView() const;
    void setPopView(KXPopupView* view);

  private:
    QPointer<SubSegmentedControl> m_segmentedControl;
    QPointer<KXPopupView> m_popView;
};
