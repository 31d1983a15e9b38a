#pragma once
// A tab's item: title, image and selected image, a badge (text, font, colours), enabled state.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPointF>
#include <QString>

class TabBarItem : public QObject {
    Q_OBJECT
  public:
    explicit TabBarItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return m_title; }
    void setTitle(const QString& title) { set(m_title, title); }
    QIcon image() const { return m_image; }
    void setImage(const QIcon& image) {
        m_image = image;
        emit changed();
    }
    QIcon selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QIcon& image) {
        m_selectedImage = image;
        emit changed();
    }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { set(m_enabled, enabled); }
    // Offset of the title from its place (points; negative y moves it up).
    QPointF titlePositionAdjustment() const { return m_titleOffset; }
    void setTitlePositionAdjustment(const QPointF& offset) { set(m_titleOffset, offset); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The badge: empty text shows no badge.
    QString badgeValue() const { return m_badge; }
    void setBadgeValue(const QString& value) { set(m_badge, value); }
    // Badge styling: text font, text colour and background colour.
    void setBadgeStyle(const QFont& font, const QColor& textColor, const QColor& backgroundColor) {
        m_badgeFont = font;
        m_badgeTextColor = textColor;
        m_badgeColor = backgroundColor;
        emit changed();
    }
    QFont badgeFont() const { return m_badgeFont; }
    QColor badgeTextColor() const { return m_badgeTextColor; }
    QColor badgeColor() const { return m_badgeColor; }

  signals:
    void changed();

  private:
    template <typename T> void set(T& slot, const T& value) {
        if (slot == value)
            return;
        slot = value;
        emit changed();
    }
    QString m_title;
    QIcon m_image;
    QIcon m_selectedImage;
    bool m_enabled = true;
    QPointF m_titleOffset;
    int m_tag = 0;
    QString m_badge;
    QFont m_badgeFont;
    QColor m_badgeTextColor = Qt::white;
    QColor m_badgeColor = QColor(255, 59, 48);
};
