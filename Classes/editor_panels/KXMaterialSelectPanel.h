#pragma once
// The panel from which material is picked: a header with the section's title and a dismiss button,
// a paged grid of pictures (two lines of five a page, every section padded to whole pages) and a
// strip of section icons. Everything shown comes from the data source, every action goes to the
// delegate; the strip, the header and the grid follow each other.
#include "editor_panels/KXMaterialGridLayout.h"
#include "editor_panels/KXMaterialPanelProtocols.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class Button;
class ImageView;
class KXMaterialPageControl;
class KXMaterialPanelHeader;
class QLabel;
class QScrollArea;

// Shows an image reference: an address (http or https) through the image cache with the
// "resloading" placeholder, an absolute file path, else an app picture by name.
namespace KXMaterialImageRef {
void show(ImageView* view, const QString& reference);
}

// A page-sized cell of a section without items: empty, loading, or failed with a reload button.
class KXMaterialCollectionSectionEmptyCell : public QWidget {
    Q_OBJECT
  public:
    explicit KXMaterialCollectionSectionEmptyCell(QWidget* parent = nullptr);
    void setType(qint64 status, qint64 section, std::function<void(qint64)> reload);
    qint64 sectionIndex() const { return m_section; }
    qint64 status() const { return m_status; }
    QLabel* infoLabel() const { return m_info; }
    Button* button() const { return m_button; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_image = nullptr;
    QLabel* m_info = nullptr;
    Button* m_button = nullptr;
    qint64 m_section = 0;
    qint64 m_status = 0;
    std::function<void(qint64)> m_reload;
};

class KXMaterialSelectPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kStripHeight = 66;
    static constexpr int kStripItemWidth = 72;
    static constexpr int kPageBand = 18;

    explicit KXMaterialSelectPanel(QWidget* parent = nullptr);
    ~KXMaterialSelectPanel() override;

    // Attaching a data source resets the panel to section 0 and reloads everything.
    void setDataSource(const std::weak_ptr<KXMaterialSelectPanelDataSource>& dataSource);
    std::shared_ptr<KXMaterialSelectPanelDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDelegate(const std::weak_ptr<KXMaterialSelectPanelDelegate>& delegate) { m_delegate = delegate; }

    void show();
    void hide();
    bool isShown() const { return isVisible(); }
    void reloadMaterialsAtSection(qint64 section);
    void selectSection(qint64 section);

    qint64 currentSection() const { return m_currentSection; }
    QString headerTitle() const;
    KXMaterialPanelHeader* headerView() const { return m_header; }
    KXMaterialPageControl* pageControl() const { return m_pageControl; }
    // The grid's state, for the chrome and tests: the global page in view and the item each visible
    // cell shows (-1 for a hidden padding cell), in cell order (column by column).
    qint64 globalPage() const { return m_globalPage; }
    QList<qint64> visibleItems() const;
    QRect cellRect(qint64 cellOnPage) const;
    KXMaterialCollectionSectionEmptyCell* emptyCell() const { return m_emptyCell; }
    qint64 selectedStripSection() const { return m_stripSelected; }
    QList<QWidget*> stripCells() const { return m_stripCells; }
    QWidget* gridView() const { return m_grid; }
    // The page a swipe would bring (next: +1, previous: -1), as a finished swipe does.
    void scrollByPages(int delta);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layoutParts();
    void reloadAllData();
    void loadSection(qint64 section);
    void rebuildPage();
    void reloadStrip(bool keepSelected);
    void selectStripSection(qint64 section);
    void didScrollToSection(qint64 section);
    void gridTappedAt(const QPoint& point);
    QString titleFor(qint64 section) const;
    QList<qint64> itemCounts() const;
    // (section, page within it) of a global page.
    std::pair<qint64, qint64> sectionOfPage(qint64 page) const;

    std::weak_ptr<KXMaterialSelectPanelDataSource> m_dataSource;
    std::weak_ptr<KXMaterialSelectPanelDelegate> m_delegate;
    KXMaterialGridLayout m_layout;
    qint64 m_currentSection = 0;
    qint64 m_globalPage = 0;
    bool m_firstLoad = true;
    QList<qint64> m_pageStarts;
    KXMaterialPanelHeader* m_header = nullptr;
    QWidget* m_grid = nullptr;
    QList<QWidget*> m_cells;
    QList<ImageView*> m_cellImages;
    QList<qint64> m_cellItems;
    KXMaterialCollectionSectionEmptyCell* m_emptyCell = nullptr;
    KXMaterialPageControl* m_pageControl = nullptr;
    QScrollArea* m_stripArea = nullptr;
    QWidget* m_strip = nullptr;
    QList<QWidget*> m_stripCells;
    qint64 m_stripSelected = -1;
    QPoint m_pressAt;
    bool m_pressed = false;
};
