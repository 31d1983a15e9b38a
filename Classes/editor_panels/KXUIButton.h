#pragma once
// The editor panels' small button: it carries a data dictionary for its owner, can be filled with a
// colour that dims while pressed, draws a rounded grey border, shows a background image stretched
// over its bounds and a small indicator picture in its top-right corner.
#include "ui/Button.h"

#include <QMetaObject>
#include <QVariantMap>
#include <optional>

class ImageView;

class KXUIButton : public Button {
    Q_OBJECT
  public:
    static constexpr double kPressedAlpha = 0.6;
    static constexpr int kIndicatorMargin = 4;

    explicit KXUIButton(QWidget* parent = nullptr);

    const QVariantMap& data() const { return m_data; }
    void setData(const QVariantMap& data) { m_data = data; }
    // Also the background colour.
    QColor buttonColor() const { return m_buttonColor; }
    void setButtonColor(const QColor& colour);
    // The picture stretched over the bounds, under the border; its name is kept for the owner.
    void setBackgroundImageNamed(const QString& name);
    void setBackgroundImage(const QImage& image, const QString& name = {});
    QImage backgroundImage() const { return m_backgroundImage; }
    QString backgroundImageName() const { return m_backgroundImageName; }
    ImageView* layoutIndicator() const { return m_indicator; }
    QString indicatorImageName() const { return m_indicatorName; }

    // Touch-down dims, touch-up-inside restores; both only while a button colour is set.
    void setupEvents();
    void removeEvents();
    void buttonHighlight();
    void buttonNormal();
    // Corner radius, and a 0.2-grey border of the width (none for nullopt).
    void showBorder(int cornerRadius, std::optional<double> width);
    // A second call only changes the picture of the one indicator.
    void showTopRightIndicator(const QString& imageName);
    void hideTopRightIndicator();
    // Clears the data and the background colour and removes the events; the button colour stays.
    void reset();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QVariantMap m_data;
    QColor m_buttonColor;
    QImage m_backgroundImage;
    QString m_backgroundImageName;
    ImageView* m_indicator = nullptr;
    QString m_indicatorName;
    QMetaObject::Connection m_downConnection;
    QMetaObject::Connection m_upConnection;
};
