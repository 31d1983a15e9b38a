#pragma once
// A button with its image centred above its title: the image fits (aspect kept) in the space the
// title and the gap leave (less the side content insets), the title runs along the bottom edge, centred.
#include "ui/Button.h"

class KXCenterButton : public Button {
    Q_OBJECT
  public:
    static constexpr double kDefaultSpacing = 2;

    explicit KXCenterButton(QWidget* parent = nullptr);
    double spacing() const { return m_spacing; }
    // Values of 0 or less mean 2; others are raised to whole points.
    void setSpacing(double spacing);
    // The gap actually laid out.
    double effectiveSpacing() const;

  protected:
    void layoutSubviews() override;

  private:
    double m_spacing = 0;
};
