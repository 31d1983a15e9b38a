#pragma once
// The flying "+N" coin: a coin picture and its amount that appear over 1 s while floating 20
// points up (or down), fade out over the next second and then leave their view. Several may fly
// at once; each belongs to its view.
#include "rewards/WZRewardLayout.h"
#include "ui/ImageView.h"

#include <QLabel>
#include <QWidget>

class HoveringCoin : public QWidget {
    Q_OBJECT
  public:
    // A coin of the size class (0, 1, anything else) at the origin, 100 × 24, transparent.
    HoveringCoin(qint64 amount, qint64 type, QWidget* parent = nullptr);

    qint64 amount() const { return m_amount; }
    qint64 type() const { return m_type; }
    ImageView* coinImageView() const { return m_picture; }
    QLabel* coinLabel() const { return m_label; }
    double coinImageLengthOfSide() const { return WZRewardLayout::hoveringPictureSide(m_type); }
    double coinLabelFontSize() const { return WZRewardLayout::hoveringFontSize(m_type); }

    // Sets the amount, then texts, sizes and lays out the pair again.
    void setAmount(qint64 amount);
    // The appear-and-fade and the move together; falling moves down.
    void runHoveringAnimationWithFallDown(bool fallDown);

  private:
    void layoutCoin();

    qint64 m_amount = 0;
    qint64 m_type = 2;
    ImageView* m_picture;
    QLabel* m_label;
};
