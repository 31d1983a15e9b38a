#pragma once
// The settings pages' own cells: SwitchCell (a title and an on/off switch; flipping it posts
// "SwitchCellNotification" with the new state, the cell's index path and the page model that made
// it) and KXSettingRewardCell (a title and a coin count at the right). Identifiers "SwitchCell" and
// "RewardCell"; a page registers them with registerCells(table).
#include "ui/Button.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>

class SettingController;
class TableView;

class SwitchCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("SwitchCell");
    // Posted when the user flips the switch; userInfo "status" (0 or 1), "indexPath" (QVariant of
    // IndexPath), "controller" (the page model, QObject*).
    static inline const QString kNotification = QStringLiteral("SwitchCellNotification");

    explicit SwitchCell(QWidget* parent = nullptr);

    Button* switchControl() const { return m_switch; }
    // The detail of a switch row: on when the number is not 0.
    void configureDetail(const QVariant& item);
    void setIndexPath(const IndexPath& indexPath) { m_indexPath = indexPath; }
    void setController(SettingController* controller) { m_controller = controller; }

  protected:
    void layoutSubviews() override;

  private:
    void showState(bool on);

    Button* m_switch;
    IndexPath m_indexPath;
    QPointer<SettingController> m_controller;
};

class KXSettingRewardCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("RewardCell");

    explicit KXSettingRewardCell(QWidget* parent = nullptr);

    QLabel* coinCountLabel() const { return m_coins; }
    void configureDetail(const QVariant& item) { m_coins->setText(item.toString()); }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_coins;
};

namespace SettingCells {
// Registers both cells on a settings table.
void registerOn(TableView* tableView);
} // namespace SettingCells
