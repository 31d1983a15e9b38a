#pragma once
// The rows of the exchange records and the order detail: one order (KXExchangeRecordCell: picture,
// name, quantity, amount paid) and the titled values of the detail (KXMulityLableCell: a title column
// as wide as the longest title, values wrapped at half the width).
#include "mall_orders/KXMallGoodRow.h"
#include "ui/TableViewCell.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <memory>

class JSOrder;

// An order: the good's name, the quantity, then the amount paid (goldLabel).
class KXExchangeRecordCell : public KXMallGoodRow {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXExchangeRecordCell");
    static double cellHeight() { return 80; }
    explicit KXExchangeRecordCell(QWidget* parent = nullptr);
    void configureCellWithOrder(const std::shared_ptr<JSOrder>& order);
};

class KXMulityLableCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMulityLableCell");
    explicit KXMulityLableCell(QWidget* parent = nullptr);
    // Lays out "title:" and value rows for the titles in order (W the screen width); the height the
    // cell needs: the values' heights plus 15.
    double setUpLabelsWithDictionary(const QMap<QString, QString>& values, const QStringList& titles);
    // The width of the title column: the longest title (most characters, the first of equal length) on
    // one line in the light font at 18 points.
    static int titleColumnWidth(const QStringList& titles);

  private:
    QList<QPointer<QWidget>> m_rows;
};
