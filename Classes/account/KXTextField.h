#pragma once
// The text field of the account screens: a line edit with views at its left and right edges (an
// icon, a spacer, a resend button), a painted background with border and rounded corners, a text
// colour, and signals for the start and the end of editing.
#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <functional>

class KXTextField : public QLineEdit {
    Q_OBJECT
  public:
    explicit KXTextField(QWidget* parent = nullptr);

    // The field takes the view and keeps it at its edge, vertically centred, at the view's size;
    // the text stays clear of it. A new view replaces (and deletes) the old one.
    void setLeftView(QWidget* view);
    QWidget* leftView() const { return m_left; }
    void setRightView(QWidget* view);
    QWidget* rightView() const { return m_right; }

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    void setFieldBackground(const QColor& color);
    void setBorder(double width, const QColor& color);
    void setCornerRadius(double radius);
    // A line along the bottom edge instead of a border (the older forms).
    void setBottomLine(double width, const QColor& color);
    // A rule every change of the text passes before it is applied: given the text before and after
    // the change, it answers the text the field keeps (the text before refuses the change).
    using EditRule = std::function<QString(const QString& before, const QString& after)>;
    void setEditRule(EditRule rule);
    // What the rule makes of a change to `after` now.
    QString ruledText(const QString& after) const;

  signals:
    void didBeginEditing();
    void didEndEditing();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void placeViews();

    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    QColor m_textColor = Qt::black;
    QColor m_background = Qt::transparent;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    QColor m_lineColor = Qt::transparent;
    double m_lineWidth = 0;
    EditRule m_rule;
    // The text as last applied: the "before" of the next change.
    QString m_appliedText;
};
