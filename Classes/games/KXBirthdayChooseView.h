#pragma once
// The birthday panel of the game house: greets the user and shows the stored birthday, or offers
// a year, month and day wheel (the platform's DatePickerView, 1 January 1900 to today) when none
// is stored. Designed at 351 × 245
// points and drawn at getScale() for the screen's width (0.8, 1.0, 1.05, 1.15). The host adds its
// own action to chooseBtn() and, when birthdayLabel() is hidden, asks saveConstellation() to store
// the pick (user_edit, then the profile). The pick's arithmetic is KXBirthdayPick.
#include "games/KXBirthdayPick.h"

#include <QWidget>
#include <memory>

class Button;
class DatePickerView;
class ImageView;
class JSUserProfile;
class QLabel;

class KXBirthdayChooseView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kDesignWidth = 351;
    static constexpr double kDesignHeight = 245;
    explicit KXBirthdayChooseView(QWidget* parent = nullptr);

    Button* chooseBtn() const { return m_chooseBtn; }
    QLabel* birthdayLabel() const { return m_birthdayLabel; }
    DatePickerView* pickerView() const { return m_pickerView; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    const KXBirthdayPick& pick() const { return m_pick; }
    void saveConstellation();
    static double getScale();
    std::shared_ptr<JSUserProfile> userProfile() const;

  private:
    void commentInit();
    void place(QWidget* child, const QRectF& design) const;

    double m_scale = 1;
    KXBirthdayPick m_pick;
    ImageView* m_bgView = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_birthdayLabel = nullptr;
    QWidget* m_maskView = nullptr;
    DatePickerView* m_pickerView = nullptr;
    Button* m_chooseBtn = nullptr;
};
