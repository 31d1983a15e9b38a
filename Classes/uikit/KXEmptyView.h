#pragma once
// The empty state of a list: a picture over a line of text, centred on a plain background. Lists put
// it over their grid while they have nothing to show.
#include <QColor>
#include <QString>
#include <QWidget>

class ImageView;
class QLabel;

class KXEmptyView : public QWidget {
    Q_OBJECT
  public:
    explicit KXEmptyView(QWidget* parent = nullptr);
    // The picture by app image name; a missing picture leaves only the text.
    void setImageName(const QString& name);
    void setTitle(const QString& title);
    QString title() const;
    void setTitleColor(const QColor& color);
    void setBackgroundColor(const QColor& color);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_image;
    QLabel* m_title;
};
