#pragma once
// Small pieces the series views share: colours from the house's hex texts, labels and buttons in the house
// fonts, the big buttons of the add-comic popup, the two-segment bar "Brief" / "Manga" of both series headers
// and the shade over the bottom of a series cover.
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class Button;
class KXListPaging;
class LoadMoreControl;
class QLabel;
class ScrollView;

namespace KXSeriesLook {
QColor hex(const QString& text); // "999999" or "#fc6970"
QLabel* label(QWidget* parent, const QString& objectName, const QString& colour, double points,
              const char* family = "HelveticaNeue-Light");
Button* textButton(QWidget* parent, const QString& objectName, const QString& title, const QString& colour,
                   double points);
// A 32 × 32 navigation bar button showing the app image `image`.
Button* barButton(const QString& image, const QString& objectName);
// A button of the add-comic popup: 70 × 100, its image above its black title.
Button* popupButton(const QString& title, const QString& image, const QString& objectName);
QImage appImage(const QString& name);
// An icon before a button's title, moved 3 points further left by an image inset of −6 (the counts,
// sort and select): the phone draws it past the button's left edge, here the button grows by the
// inset on the left so the icon stays inside and keeps its 3 points before the title.
// Place such buttons kIconOverhang closer than their frames say.
inline constexpr int kIconOverhang = 6;
void iconBeforeTitle(Button* button, const QImage& icon);
QImage circle(const QColor& colour, double diameter);
// The pull-up footer of a paged list: a pull calls `loadNext` until `paging` has reached the end, then
// shows "no more data" and the toast "That's all.". `context` owns the connection.
LoadMoreControl* pagedFooter(QObject* context, ScrollView* list, const KXListPaging& paging,
                             std::function<void()> loadNext);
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

// The darkening band over the bottom 30 % of a series cover, under the buttons and texts laid on it.
class KXSeriesCoverShade : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
