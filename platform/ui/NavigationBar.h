#pragma once
// The navigation bar: the status bar's strip on top, then 44 points with the back button or
// the left items, the title (or title view) in the middle and the right items. It shows the
// top screen's NavigationItem and rebuilds when that item changes.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>

class NavigationItem;
class QLabel;
class QToolButton;

class NavigationBar : public QWidget {
    Q_OBJECT
  public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // The item to show and the one below it (for the back button's title), with or without back.
    void setItems(NavigationItem* top, NavigationItem* previous, bool showBack);
    NavigationItem* topItem() const { return m_top; }
    // The full height: status bar strip plus the 44-point bar.
    int barHeight() const;

    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);
    void setBackgroundImage(const QImage& image);
    void setTitleTextAttributes(const QFont& font, const QColor& color);
    void setShadowHidden(bool hidden);

    // The widgets on the bar now (for tests and screenshots).
    QToolButton* backButton() const { return m_back; }
    QString titleText() const;

  signals:
    void backRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rebuild();
    void layoutContents();
    QWidget* makeItemWidget(class BarButtonItem* item);

    QPointer<NavigationItem> m_top;
    QPointer<NavigationItem> m_previous;
    bool m_showBack = false;
    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QList<QWidget*> m_leftWidgets;
    QList<QWidget*> m_rightWidgets;
    QPointer<QWidget> m_titleView;
    QColor m_tint = QColor(0, 122, 255);
    QColor m_barTint = QColor(248, 248, 248);
    QImage m_background;
    QFont m_titleFont;
    QColor m_titleColor = Qt::black;
    bool m_shadowHidden = false;
};
