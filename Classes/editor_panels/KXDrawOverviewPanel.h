#pragma once
// The page overview: every page of the comic as a grid of numbered thumbnails over the editor. A
// tap selects a page for the tool row (edit, duplicate, delete, cancel); a long press drags a page
// to another place. The panel keeps no page list: it asks its data source and reports to its
// delegate (both the draw wizard, held weakly), and mirrors the wizard's refusals in the grid by the
// page count read before each change.
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class Button;
class CollectionView;
class QLabel;
class KXDrawOverviewPanel;
class KXOverviewGridSource;

class KXDrawOverviewDatasource {
  public:
    virtual ~KXDrawOverviewDatasource() = default;
    virtual qint64 numberOfPagesInOverview(KXDrawOverviewPanel* panel) = 0;
    // A URL (http or https), an absolute file path, or the name of an app image.
    virtual QString drawOverviewImageAtIndex(KXDrawOverviewPanel* panel, qint64 index) = 0;
};

class KXDrawOverviewDelegate {
  public:
    virtual ~KXDrawOverviewDelegate() = default;
    virtual void drawOverviewEditPage(KXDrawOverviewPanel* panel, qint64 index) = 0;
    virtual void drawOverviewCopyPage(KXDrawOverviewPanel* panel, qint64 index) = 0;
    // True when the page was deleted (the grid then drops its item).
    virtual bool drawOverviewDeletePage(KXDrawOverviewPanel* panel, qint64 index) = 0;
    virtual void drawOverviewMovePage(KXDrawOverviewPanel* panel, qint64 from, qint64 to) = 0;
};

class KXDrawOverviewPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPageLimit = 20; // the wizard's limit: a copy at 20 pages changes nothing
    static constexpr int kReloadDelayMs = 500;
    enum ToolTag { Edit = 0, Copy = 1, Delete = 2, Cancel = 3 };

    KXDrawOverviewPanel();
    ~KXDrawOverviewPanel() override;

    void setDataSource(const std::weak_ptr<KXDrawOverviewDatasource>& source) { m_dataSource = source; }
    void setDelegate(const std::weak_ptr<KXDrawOverviewDelegate>& delegate) { m_delegate = delegate; }

    // Covers `host` (the editor's window) and shows the pages; nothing is selected.
    void showFromPageIndex(QWidget* host, qint64 index);
    // Closes without telling the delegate.
    void hide();
    // The close button: closes and goes back to the page that was in edit, wherever it now stands.
    void hideAndCallback();
    void didClickToolButton(int tag);
    void selectPage(qint64 index);

    qint64 selectedIndex() const { return m_selectedIndex; }
    QString startImagePath() const { return m_startImagePath; }
    bool toolViewShown() const { return m_toolShown; }
    bool isOpen() const { return m_open; }
    CollectionView* pagesView() const { return m_grid; }
    // "01" … "09", then "10", "11" …
    static QString pageNumberText(qint64 index);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class KXOverviewGridSource;
    void showToolView();
    void hideToolView();
    void reloadAllPages();
    std::shared_ptr<KXDrawOverviewDatasource> source() const { return m_dataSource.lock(); }

    std::weak_ptr<KXDrawOverviewDatasource> m_dataSource;
    std::weak_ptr<KXDrawOverviewDelegate> m_delegate;
    QWidget* m_toolView = nullptr;
    QList<Button*> m_toolButtons;
    CollectionView* m_grid = nullptr;
    KXOverviewGridSource* m_gridSource = nullptr;
    QLabel* m_infoLabel = nullptr;
    Button* m_dismissButton = nullptr;
    qint64 m_selectedIndex = -1;
    QString m_startImagePath;
    bool m_toolShown = false;
    bool m_open = false;
};
