#pragma once
// A pill-shaped unread count in the house accent colour: hidden at 0 or below, the count up to
// 99, "99+" from 100 on.
#include <QLabel>
#include <QWidget>

class KXUnreadBadge : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxShown = 99;
    static constexpr double kFontSize = 12;
    static constexpr int kInsetVertical = 1;
    static constexpr int kInsetHorizontal = 5;

    explicit KXUnreadBadge(QWidget* parent = nullptr);

    int badge() const { return m_badge; }
    void setBadge(int count);
    void updateBadgeCount();
    // Created on first access.
    QLabel* badgeLabel();
    double cornerRadius() const { return height() / 2.0; }

  protected:
    void customSetUp();
    void makeConstraints();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_label = nullptr;
    int m_badge = 0;
};
