#pragma once
// The chooser between classic and beauty characters over the root tab bar. It stands in for the
// character workshop's own chooser: it posts the same two notifications
// (KXShellNotification::JumpToCharacters and JumpToBeautyCharacters), and a tap beside its buttons
// closes it.
#include <QWidget>

class KXCharacterTypeChooser : public QWidget {
  public:
    explicit KXCharacterTypeChooser(QWidget* parent);
    void dismiss();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
