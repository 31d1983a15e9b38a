#pragma once
// A bar button item over a custom button with a count badge drawn on top of it: a pill-shaped
// label whose origin, padding, minimum size, colours and font the host sets. A change of the
// shown text bounces the badge (scale 1.5 back to 1 in 0.2 s) when animation is on.
#include "ui/NavigationItem.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointF>

class KXBadgeLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_radius = 0;
    QColor m_background = Qt::red;
};

class KXBadgeBarButtonItem : public BarButtonItem {
    Q_OBJECT
  public:
    static constexpr int kBounceMs = 200;
    static constexpr double kBounceScale = 1.5;

    // The item takes the button as its custom view; the badge is laid over it.
    explicit KXBadgeBarButtonItem(QWidget* customButton, QObject* parent = nullptr);

    KXBadgeLabel* badge() const { return m_badge; }
    QString badgeValue() const { return m_value; }
    // Shows the value (animated when the item animates and the text changes); "0" and the empty
    // text hide the badge.
    void setBadgeValue(const QString& value, bool animated = true);

    void setBadgeOrigin(const QPointF& origin);
    void setBadgePadding(double padding);
    void setBadgeMinSize(double size);
    void setBadgeBGColor(const QColor& color);
    void setBadgeTextColor(const QColor& color);
    void setBadgeFont(const QFont& font);
    void setShouldAnimateBadge(bool animate) { m_animate = animate; }
    double badgePadding() const { return m_padding; }
    double badgeMinSize() const { return m_minSize; }

    // The three operations of the badge: value update, frame update, and the label copy that
    // measures the text.
    void updateBadgeValueAnimated(bool animated);
    void updateBadgeFrame();
    QLabel* duplicateLabel(const QLabel* label) const;

  private:
    KXBadgeLabel* m_badge;
    QString m_value;
    QPointF m_origin{7, -9};
    double m_padding = 6;
    double m_minSize = 8;
    bool m_animate = true;
};
