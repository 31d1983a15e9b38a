#pragma once
// The Daily tab's top and coin rows, and the header of today's row.
//
// KXDailyTopCell: the two doors (the game house, tag 1; the coin mall, tag 2) and the red dot over
// the game-house door, which follows the top-row task (status 1 hides it, 0 or no task shows it).
// A door hands itself to callBack. KXDailyMoneyCell: the coin balance and "surplus / total" of the
// day's coins (all 0 when signed out). Both are reused by the tab's table under their identifiers.
#include "ui/TableViewCell.h"

#include <QLabel>
#include <functional>
#include <memory>

class Button;
class KXAsset;
class KXTask;

class KXDailyTopCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXDailyTopCell");
    static constexpr int kGameHouseTag = 1;
    static constexpr int kMallTag = 2;

    explicit KXDailyTopCell(QWidget* parent = nullptr);

    Button* gameHouseButton() const { return m_gameHouse; }
    Button* mallButton() const { return m_mall; }
    QWidget* redBtn() const { return m_redDot; }
    void setTask(const std::shared_ptr<KXTask>& task);
    void setCallBack(std::function<void(Button*)> callBack) { m_callBack = std::move(callBack); }

  protected:
    void layoutSubviews() override;

  private:
    void didLcickBtn(Button* button);

    Button* m_gameHouse;
    Button* m_mall;
    QWidget* m_redDot;
    std::shared_ptr<KXTask> m_task;
    std::function<void(Button*)> m_callBack;
};

class KXDailyMoneyCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXDailyMoneyCell");

    explicit KXDailyMoneyCell(QWidget* parent = nullptr);

    QLabel* moneyLabel() const { return m_money; }
    QLabel* conutLabel() const { return m_count; }
    void setAsset(const std::shared_ptr<KXAsset>& asset);
    void setIsLogin(bool isLogin) { m_isLogin = isLogin; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_moneyTitle;
    QLabel* m_money;
    QLabel* m_countTitle;
    QLabel* m_count;
    bool m_isLogin = false;
};

// The header of today's row: its title and what the coins column means.
class KXTodayCollectionReusableView : public QWidget {
    Q_OBJECT
  public:
    explicit KXTodayCollectionReusableView(QWidget* parent = nullptr);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_title;
    QWidget* m_line;
};
