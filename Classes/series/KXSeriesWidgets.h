#pragma once
// Small pieces the series views share: colours from the house's hex texts, labels and buttons in the house
// fonts, and the two-segment bar "Brief" / "Manga" of both series headers.
#include <QColor>
#include <QString>
#include <QWidget>

class Button;
class QLabel;

namespace KXSeriesLook {
QColor hex(const QString& text); // "999999" or "#fc6970"
QLabel* label(QWidget* parent, const QString& objectName, const QString& colour, double points,
              const char* family = "HelveticaNeue-Light");
Button* textButton(QWidget* parent, const QString& objectName, const QString& title, const QString& colour,
                   double points);
QImage appImage(const QString& name);
QImage circle(const QColor& colour, double diameter);
} // namespace KXSeriesLook

// Two segments with a 4-point brand-colour strip under the chosen one. A tap reports `valueChanged`; a
// selection made in code does not.
class KXSeriesSegments : public QWidget {
    Q_OBJECT
  public:
    explicit KXSeriesSegments(QWidget* parent = nullptr);
    int selectedIndex() const { return m_selected; }
    // Selects without reporting; nothing when the index is already selected or out of range.
    void selectIndex(int index);
    Button* segment(int index) const;

  signals:
    void valueChanged(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void restyle();
    Button* m_segments[2];
    int m_selected = 0;
};
