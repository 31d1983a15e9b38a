#pragma once
// The settings pages' own cells, registered on a settings table with SettingCells::registerOn:
// - SwitchCell ("SwitchCell"): a title and an on/off switch; flipping it posts
//   "SwitchCellNotification" with the new state, the cell's index path and the page that made it.
// - SelectedCell ("SelectedCell"): a title and a check mark; each change of the cell's table
//   selection flips the mark, whatever the new selection is.
// - RightImageViewCell ("RightImageViewCell"): a title and an image at the right (no page sets it).
// - KXSettingRewardCell ("RewardCell"): a title and a coin count at the right.
// Each answers configureTitle / configureDetail (ConfigureSettingCell).
#include "ui/Button.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"
#include "uikit/ConfigureSettingCell.h"
#include "uikit/SettingController.h"

#include <QLabel>
#include <QPointer>

class ImageView;
class TableView;

class SwitchCell : public TableViewCell, public KXConfigurableCell, public SettingRowCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = SettingController::kSwitchCell;
    static inline const QString kNotification = SettingController::kSwitchCellNotification;

    explicit SwitchCell(QWidget* parent = nullptr);

    QLabel* title() const { return textLabel(); }
    Button* switchControl() const { return m_switch; }
    void configureTitle(const QString& title) override { textLabel()->setText(title); }
    // On when the number is not 0.
    void configureDetail(const QVariant& item) override;
    void setIndexPath(const IndexPath& indexPath) override { m_indexPath = indexPath; }
    void setController(SettingController* controller) override { m_controller = controller; }

  protected:
    void layoutSubviews() override;

  private:
    void showState(bool on);

    Button* m_switch;
    IndexPath m_indexPath;
    QPointer<SettingController> m_controller;
};

class SelectedCell : public TableViewCell, public KXConfigurableCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = SettingController::kSelectedCell;

    explicit SelectedCell(QWidget* parent = nullptr);

    QLabel* title() const { return textLabel(); }
    QLabel* selectedMark() const { return m_mark; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    void configureTitle(const QString& title) override { textLabel()->setText(title); }
    void configureDetail(const QVariant& item) override { setIsSelected(item.toInt() != 0); }
    void setSelected(bool selected, bool animated = false) override;

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_mark;
    bool m_isSelected = false;
};

class RightImageViewCell : public TableViewCell, public KXConfigurableCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = SettingController::kRightImageViewCell;

    explicit RightImageViewCell(QWidget* parent = nullptr);

    QLabel* title() const { return textLabel(); }
    ImageView* avatar() const { return m_avatar; }
    void configureTitle(const QString& title) override { textLabel()->setText(title); }
    void configureDetail(const QVariant&) override {}

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_avatar;
};

class KXSettingRewardCell : public TableViewCell, public KXConfigurableCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = SettingController::kRewardCell;

    explicit KXSettingRewardCell(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return textLabel(); }
    QLabel* coinCountLabel() const { return m_coins; }
    void configureTitle(const QString& title) override { textLabel()->setText(title); }
    void configureDetail(const QVariant& item) override { m_coins->setText(item.toString()); }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_coins;
};

namespace SettingCells {
// Registers the four cells on a settings table.
void registerOn(TableView* tableView);
} // namespace SettingCells
