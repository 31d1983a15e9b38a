#pragma once
// The widgets of a user's page besides its rows: the two-title bar over the page's pager
// (KXUserPageSegments, arithmetic in KXUserPageLayout) and the tap on a plain widget (the avatar,
// the enlarged picture's backdrop).
#include <QStringList>
#include <QWidget>
#include <functional>

// The two-title bar over the page's pager: the selected title in the house colour with a 3-point bar
// under it; a tap selects and tells the block.
class KXUserPageSegments : public QWidget {
    Q_OBJECT
  public:
    KXUserPageSegments(const QStringList& titles, QWidget* parent = nullptr);
    int selectedSegmentIndex() const { return m_selected; }
    // Selects without telling the block unless asked.
    void setSelectedSegmentIndex(int index, bool notify = false);
    void setIndexChangeBlock(std::function<void(int)> block) { m_block = std::move(block); }
    QStringList titles() const { return m_titles; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QStringList m_titles;
    int m_selected = 0;
    std::function<void(int)> m_block;
};

namespace KXUserPageViews {

// A release on the widget calls the block; the press and release go no further.
void onTap(QWidget* target, std::function<void()> block);

} // namespace KXUserPageViews
