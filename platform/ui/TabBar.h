#pragma once
// The tab bar: one button per item (image, title, badge), 49 points high. A tap on an enabled
// item is announced (itemTapped); the tab bar controller decides.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class TabBarItem;
class TabBarButton;

class TabBar : public QWidget {
    Q_OBJECT
  public:
    explicit TabBar(QWidget* parent = nullptr);

    void setItems(const QList<TabBarItem*>& items);
    QList<TabBarItem*> items() const;
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    // The button of an item (tests tap it; its text is the item's title).
    QWidget* buttonAt(int index) const;

    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    void setBackgroundImage(const QImage& image);
    void setShadowImage(const QImage& image);
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    bool isTranslucent() const { return m_translucent; }

  signals:
    void itemTapped(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutButtons();

    QList<TabBarButton*> m_buttons;
    int m_selected = -1;
    QColor m_tint = QColor(0, 122, 255);
    QImage m_background;
    QImage m_shadow;
    bool m_hasShadowImage = false;
    bool m_translucent = true;
};
