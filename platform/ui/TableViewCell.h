#pragma once
// A table row's view: a content view with an image, a text and a detail text (subtitle style
// puts the detail under the text), an optional disclosure mark, a selection state.
#include "ui/ReusableView.h"

#include <QPointer>

class QLabel;

class TableViewCell : public ReusableView {
    Q_OBJECT
  public:
    enum class Style { Default, Subtitle, Value1 };
    enum class Accessory { None, DisclosureIndicator, Checkmark };
    enum class SelectionStyle { None, Gray };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                           QWidget* parent = nullptr);

    QWidget* contentView() const { return m_content; }
    QLabel* textLabel() const { return m_text; }
    QLabel* detailTextLabel() const { return m_detail; }
    QLabel* imageView() const { return m_image; }
    Accessory accessoryType() const { return m_accessory; }
    void setAccessoryType(Accessory accessory);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    // The part of the cell a press must start on to drag the row to a new place (none: the row is
    // not dragged); a child of the cell.
    void setReorderHandle(QWidget* handle) { m_reorderHandle = handle; }
    QWidget* reorderHandle() const { return m_reorderHandle; }

    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void layoutSubviews();

  private:
    Style m_style;
    QWidget* m_content;
    QLabel* m_text;
    QLabel* m_detail;
    QLabel* m_image;
    Accessory m_accessory = Accessory::None;
    SelectionStyle m_selectionStyle = SelectionStyle::Gray;
    bool m_selected = false;
    QPointer<QWidget> m_reorderHandle;
};
