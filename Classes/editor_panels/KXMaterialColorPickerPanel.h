#pragma once
// A bottom panel with one scrolling row of 31 fixed colour swatches. Two callers keep one each: the
// background's COLOR segment (through a small adapter) and a speech bubble's "Text Color" (the draw
// wizard). A pick and the hiding go to the weakly held delegate; the panel keeps no colour itself.
#include <QColor>
#include <QList>
#include <QWidget>
#include <memory>

class CollectionView;
class KXMaterialColorPickerPanel;
class KXColorSwatchSource;

class KXMaterialColorPickerPanelDelegate {
  public:
    virtual ~KXMaterialColorPickerPanelDelegate() = default;
    virtual void materialColorPickerPanelDidSelectColor(KXMaterialColorPickerPanel* panel,
                                                        const QColor& colour) = 0;
    virtual void didHideMaterialColorPickerPanel(KXMaterialColorPickerPanel* panel) = 0;
};

class KXMaterialColorPickerPanel : public QWidget {
    Q_OBJECT
  public:
    explicit KXMaterialColorPickerPanel(const QString& title, QWidget* parent = nullptr);
    ~KXMaterialColorPickerPanel() override;

    // The swatches in display order ("000000", "FFFFFF", "21d4d8", ...).
    static const QList<QColor>& colorArray();

    void setDelegate(const std::weak_ptr<KXMaterialColorPickerPanelDelegate>& delegate) {
        m_delegate = delegate;
    }
    // Shows the panel pinned to its parent's bottom, the row scrolled to the first swatch.
    void show();
    void hide();
    bool isShown() const { return m_shown; }
    CollectionView* collectionView() const { return m_grid; }
    // What a tap on swatch i does.
    void selectSwatch(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class KXColorSwatchSource;
    std::weak_ptr<KXMaterialColorPickerPanelDelegate> m_delegate;
    QWidget* m_header = nullptr;
    CollectionView* m_grid = nullptr;
    KXColorSwatchSource* m_source = nullptr;
    bool m_shown = false;
};
