#pragma once
// A good's row of the order screens: its picture on the left and three lines beside it, the name on
// top. The order result's item row (KXMItemSampleCell) and an exchange record (KXExchangeRecordCell)
// are this row in their own fonts, colours and texts; each says which of its two lower lines (the
// coins, the detail) comes first. The row owns its picture and labels.
#include "ui/TableViewCell.h"

#include <QColor>
#include <QString>

class ImageView;
class QLabel;

class KXMallGoodRow : public TableViewCell {
    Q_OBJECT
  public:
    ImageView* iconView() const { return m_icon; }
    QLabel* infoLabel() const { return m_info; }
    QLabel* goldLabel() const { return m_gold; }
    QLabel* detailLabel() const { return m_detail; }

  protected:
    // A line's size in the mall's light font, its colour and its object name.
    struct Line {
        double pointSize;
        QColor color;
        QString objectName;
    };
    enum class Order { GoldAboveDetail, DetailAboveGold };

    KXMallGoodRow(const QString& reuseIdentifier, const Line& info, const Line& gold, const Line& detail,
                  Order order, QWidget* parent);
    void layoutSubviews() override;

    ImageView* m_icon;
    QLabel* m_info;
    QLabel* m_gold;
    QLabel* m_detail;

  private:
    Order m_order;
};
