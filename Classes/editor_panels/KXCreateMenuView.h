#pragma once
// The editor's second menu: one button per segment of the selected material tab (image above
// title), in slots as wide as the first image with 40-point gaps, centred on the screen.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class Button;

struct KXCreateMenuItem {
    QString title;
    QString imageName;
    QString selectedImageName;
    QString info; // the segment's material kind
};

class KXCreateMenuView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 85;
    static constexpr double kGap = 40;

    explicit KXCreateMenuView(QWidget* parent = nullptr);

    // Replaces the buttons; a missing list (nullopt) keeps them.
    void setButtonDataArray(const std::optional<QList<KXCreateMenuItem>>& items);
    const QList<KXCreateMenuItem>& buttonDataArray() const { return m_items; }
    void setTapButtonBlock(std::function<void(const QString& info)> block) { m_tap = std::move(block); }
    const QList<Button*>& buttons() const { return m_buttons; }
    void show();
    void hide();
    bool isShown() const { return isVisible(); }

    // The x of each button's centre: slots `imageWidth` wide, 40 apart, centred on `screenWidth`.
    static QList<double> buttonCentres(int count, double imageWidth, double screenWidth);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutButtons();

    QList<KXCreateMenuItem> m_items;
    QList<Button*> m_buttons;
    std::function<void(const QString&)> m_tap;
};
