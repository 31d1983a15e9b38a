#pragma once
// The kit's plain button: a title in a house font and colour per state, an optional solid
// background per state, a border and rounded corners, content insets for sizing to fit, and a
// tag that dialogs report. Drawn by itself, so no style sheet is involved.
#include <QAbstractButton>
#include <QColor>
#include <QMargins>

class KXPlainButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit KXPlainButton(const QString& title = {}, QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setTitleFont(const char* fontName, double pointSize);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    void setHighlightedTitleColor(const QColor& color);
    void setDisabledTitleColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    void setHighlightedBackgroundColor(const QColor& color);
    QColor borderColor() const { return m_borderColor; }
    double borderWidth() const { return m_borderWidth; }
    void setBorder(double width, const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    void setContentInsets(const QMargins& insets);
    // Resizes to the title plus the content insets, keeping the top-left corner.
    void sizeToFit();
    // The title colour for the button's present state.
    QColor currentTitleColor() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_tag = 0;
    QColor m_titleColor = Qt::black;
    QColor m_highlightedTitle;
    QColor m_disabledTitle;
    QColor m_background = Qt::transparent;
    QColor m_highlightedBackground;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    QMargins m_insets;
};
