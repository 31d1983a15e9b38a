#pragma once
// A one-line label that ends a text too long for it with "…", as the phone's table rows show a long
// value ("I draw comics on Sundays and re…"), keeping the whole text as its text(). The layout audit
// measures it as it draws it.
//
//     auto* value = new ElidingLabel(row);
//     value->setText(profile.intro);   // any length; the label draws what fits
//
// Ownership: a QLabel, owned by its parent.
#include <QLabel>

class ElidingLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidingLabel(QWidget* parent = nullptr);
    // What the label draws now: its text, or the start of it ending in "…" when it is too long.
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
