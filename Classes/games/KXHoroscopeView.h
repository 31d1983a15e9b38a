#pragma once
// Today's horoscope card: the user's star sign picture and the sign's name as the server sends
// it, five big stars of overall luck, four rows of small stars (love, health, wealth, career),
// the narrative and the "do" and "don't" lines. Designed at 328.5 × 413 points and drawn at
// getScale() for the screen's width (0.8, 1.0, 1.1, 1.5): every child is placed at its design
// rectangle times the scale. The picture follows the signed-in user's own birthday.
#include <QWidget>

class ImageView;
class JSHoroscope;
class JSUserProfile;
class KXStarView;
class QLabel;
class QTextEdit;

class KXHoroscopeView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kDesignWidth = 328.5;
    static constexpr double kDesignHeight = 413;
    explicit KXHoroscopeView(QWidget* parent = nullptr);

    // Fills the card; a null model changes nothing.
    void updateHoroscopeWith(const std::shared_ptr<JSHoroscope>& horoscope);
    static double getScale();
    std::shared_ptr<JSUserProfile> userProfile() const;

    KXStarView* mainStar() const { return m_mainStar; }
    KXStarView* loveStar() const { return m_loveStar; }
    KXStarView* healthStar() const { return m_healthStar; }
    KXStarView* moneyStar() const { return m_moneyStar; }
    KXStarView* careerStar() const { return m_careerStar; }
    QString iconName() const { return m_iconName; }
    QLabel* horoNameLabel() const { return m_horoNameLabel; }
    QLabel* fitLabel() const { return m_fitLabel; }
    QLabel* unfitLabel() const { return m_unfitLabel; }
    QTextEdit* descView() const { return m_descView; }

  private:
    void commentInit();
    void layoutDontLine();
    QLabel* makeLabel(const QRectF& design, const QString& text, const QString& color, double size,
                      Qt::Alignment alignment);
    void place(QWidget* child, const QRectF& design) const;
    void setIcon(const QString& name);

    double m_scale = 1;
    ImageView* m_bgImageView = nullptr;
    ImageView* m_iconView = nullptr;
    QString m_iconName;
    QLabel* m_horoNameLabel = nullptr;
    KXStarView* m_mainStar = nullptr;
    KXStarView* m_loveStar = nullptr;
    KXStarView* m_healthStar = nullptr;
    KXStarView* m_moneyStar = nullptr;
    KXStarView* m_careerStar = nullptr;
    QTextEdit* m_descView = nullptr;
    QLabel* m_fitdo = nullptr;
    QLabel* m_unfitdo = nullptr;
    QLabel* m_fitLabel = nullptr;
    QLabel* m_unfitLabel = nullptr;
};
