#pragma once
// The beauty builder's part bar: the shop button over four category tabs on the left, a strip of
// the selected category's packages on the right. It holds no data: it asks its data source (the
// builder) and tells its delegate which category or package was chosen, and when the strip asks to
// be refreshed. Tabs show categories 4 clothes, 1 hair, 3 facial set, 2 face, in that order; the
// builder and the server only ever see categories. The package the character wears has a pink frame
// (the strip itself keeps no selection). Widgets are named "spdiyShop", "spdiyTab<i>",
// "spdiyPackage<i>" and "spdiyRefresh".
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class KXPlainButton;
class KXSPDIYResBarView;
class QLabel;
class ScrollView;

class KXSPDIYResBarDataSource {
  public:
    virtual ~KXSPDIYResBarDataSource() = default;
    virtual int numberOfResItemsInCategory(KXSPDIYResBarView* bar, qint64 category) = 0;
    virtual QString imagePathForResItem(KXSPDIYResBarView* bar, int row, qint64 category) = 0;
    virtual bool shouldShowCategoryNew(KXSPDIYResBarView* bar, qint64 category) = 0;
    virtual bool shouldShowResNew(KXSPDIYResBarView* bar, int row, qint64 category) = 0;
    // Whether the character wears the package's parts: its cell shows as chosen.
    virtual bool shouldShowResWorn(KXSPDIYResBarView* bar, int row, qint64 category) = 0;
};

class KXSPDIYResBarDelegate {
  public:
    virtual ~KXSPDIYResBarDelegate() = default;
    virtual void refreshResCategory(KXSPDIYResBarView* bar, qint64 category) = 0;
    virtual void didSelectResCategory(KXSPDIYResBarView* bar, qint64 category) = 0;
    virtual void didSelectResItem(KXSPDIYResBarView* bar, int row, qint64 category) = 0;
};

class KXSPDIYResBarView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTabCount = 4;

    // The tab table: 0 clothes (4), 1 hair (1), 2 facial set (3), 3 face (2); any other position
    // is clothes with no icon or title.
    static qint64 categoryForTab(int tab);
    static QString iconForTab(int tab);
    static QString titleForTab(int tab);
    // Row heights of the tab list and the strip for their widths.
    static int tabRowHeight(double width);
    static int stripRowHeight(double width);

    explicit KXSPDIYResBarView(QWidget* parent = nullptr);

    // The owner (data source and delegate at once, as the builder is).
    void setOwner(QObject* owner) { m_owner = owner; }
    qint64 selectedCategoryIndex() const { return m_category; }
    // Takes a tab position and keeps its category.
    void setSelectedCategoryIndex(int tab) { m_category = categoryForTab(tab); }
    int currentSelectedTab() const { return m_tab; }
    void tapTab(int tab);
    void tapPackage(int row);
    void refresh();
    // Redraws the tabs and their marks; redraws the strip.
    void reloadTypes();
    void reloadPackages();
    KXPlainButton* shopButton() const { return m_shop; }
    int packageRowCount() const { return int(m_rows.size()); }
    // The strip's cells, top to bottom.
    QList<QWidget*> packageRows() const { return m_rows; }
    // Whether the cell of that row shows as worn.
    bool isRowWorn(int row) const;
    bool isStripEmpty() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    KXSPDIYResBarDataSource* dataSource() const;
    KXSPDIYResBarDelegate* delegate() const;
    void layoutParts();

    QPointer<QObject> m_owner;
    qint64 m_category = 4;
    int m_tab = 0;
    KXPlainButton* m_shop;
    QList<KXPlainButton*> m_tabs;
    QList<QLabel*> m_tabMarks;
    ScrollView* m_strip;
    KXPlainButton* m_refresh;
    QLabel* m_empty;
    QList<QWidget*> m_rows;
};
