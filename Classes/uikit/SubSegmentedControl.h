#pragma once
// A horizontal segmented control of titles, images or images with titles, with a selection
// indicator and a scrolling row; the last suffixCount segments are pinned to the right edge.
// It can also pop a small badge with the selected title above itself for four seconds.
#include "uikit/SubSegmentedGeometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class ClockTimer;
class KXPopupView;
class ScrollView;

class SubSegmentedControl : public QWidget {
    Q_OBJECT
  public:
    using Kind = SubSegmentedGeometry::Kind;
    struct TextAttributes {
        std::optional<QFont> font;
        std::optional<QColor> color;
    };
    struct TitleStyle {
        QFont font;
        QColor color;
    };
    using TitleFormatter = std::function<TitleStyle(SubSegmentedControl* control, const QString& title,
                                                    int index, bool selected)>;
    using IndexChangeBlock = std::function<void(int index)>;
    static constexpr int kDefaultHeight = 44;
    static constexpr int kPopupSize = 80;
    static constexpr int kPopupMs = 4000;

    // Frame (0, 100, screen width, 44), images kind, no entries yet.
    explicit SubSegmentedControl(QWidget* parent = nullptr);
    ~SubSegmentedControl() override;
    static SubSegmentedControl* createWithSectionTitles(const QStringList& titles, int suffixCount,
                                                        QWidget* parent = nullptr);
    static SubSegmentedControl* createWithSectionImages(const QList<QImage>& images,
                                                        const QList<QImage>& selectedImages, int suffixCount,
                                                        QWidget* parent = nullptr);
    static SubSegmentedControl* createWithSectionImagesTitles(const QList<QImage>& images,
                                                              const QList<QImage>& selectedImages,
                                                              const QStringList& titles, int suffixCount,
                                                              QWidget* parent = nullptr);

    // The control's model.
    Kind type() const { return m_geo.kind; }
    void setType(Kind kind);
    QStringList sectionTitles() const { return m_titles; }
    void setSectionTitles(const QStringList& titles);
    QList<QImage> sectionImages() const { return m_images; }
    void setSectionImages(const QList<QImage>& images);
    QList<QImage> sectionSelectedImages() const { return m_selectedImages; }
    void setSectionSelectedImages(const QList<QImage>& images);
    int selectedSegmentIndex() const { return m_selected; }
    // Sets the selection without reporting it; an index outside the segments (other than -1) is ignored.
    void setSelectedSegmentIndex(int index, bool animated = false);
    SubSegmentedGeometry::WidthMode segmentWidthStyle() const { return m_geo.widthMode; }
    void setSegmentWidthStyle(SubSegmentedGeometry::WidthMode mode);
    void setSegmentEdgeInset(double left, double right);
    void setSelectionIndicatorColor(const QColor& color);
    QColor selectionIndicatorColor() const { return m_indicatorColor; }
    void setSelectionIndicatorHeight(double height);
    double selectionIndicatorHeight() const { return m_geo.indicatorHeight; }
    void setSelectionIndicatorLocation(SubSegmentedGeometry::IndicatorLocation location);
    void setSelectionIndicatorStyle(SubSegmentedGeometry::IndicatorStyle style);
    void setSelectionIndicatorEdgeInsets(double top, double left, double bottom, double right);
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    void setSelectedTitleTextAttributes(const TextAttributes& attributes);
    void setTitleFormatter(TitleFormatter formatter);
    void setVerticalDividerEnabled(bool enabled) {
        m_dividers = enabled;
        update();
    }
    void setVerticalDividerColor(const QColor& color) { m_dividerColor = color; }
    void setVerticalDividerWidth(double width) { m_dividerWidth = width; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isUserDraggable() const { return m_userDraggable; }
    void setUserDraggable(bool draggable);
    void setShouldAnimateUserSelection(bool animate) { m_animateSelection = animate; }
    void setIndexChangeBlock(IndexChangeBlock block) { m_indexChangeBlock = std::move(block); }

    int suffixCount() const { return m_geo.suffixCount; }
    void setSuffixCount(int count) { m_geo.suffixCount = count; }
    float preTotalSet() const { return m_preTotalSet; }

    // Shows the badge with the selected title above the control; it hides itself after 4 s.
    void addPopView();
    KXPopupView* popView() const;
    void timeOff();

    // Geometry as laid out now (for hosts and tests).
    SubSegmentedGeometry geometryModel() const;
    // The style a segment's title is drawn in.
    TitleStyle titleStyle(int index, bool selected);
    ScrollView* scrollView() const { return m_scrollView; }
    // Maps a touch at a content x as a user's tap does.
    void touchAt(double contentX);

    void redraw();

  signals:
    void valueChanged(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    friend class SubSegmentedCanvas;
    int segmentCount() const;
    void relayout();
    void paintSegments(QPainter& painter);

    SubSegmentedGeometry m_geo;
    QStringList m_titles;
    QList<QImage> m_images;
    QList<QImage> m_selectedImages;
    int m_selected = 0;
    QColor m_indicatorColor{52, 181, 229};
    QColor m_background{Qt::white};
    QColor m_dividerColor{Qt::black};
    double m_dividerWidth = 1;
    bool m_dividers = false;
    bool m_touchEnabled = true;
    bool m_userDraggable = true;
    bool m_animateSelection = true;
    TextAttributes m_titleAttributes;
    TextAttributes m_selectedTitleAttributes;
    TitleFormatter m_formatter;
    IndexChangeBlock m_indexChangeBlock;
    float m_preTotalSet = 0;
    ScrollView* m_scrollView = nullptr;
    QWidget* m_canvas = nullptr;
    QPointer<KXPopupView> m_popView;
    ClockTimer* m_popTimer = nullptr;
};
