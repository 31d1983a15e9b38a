#pragma once
// The first-use guide's overlays. KXDrawUserMaskView dims the whole window except a rounded
// cut-out over the control to try next, may show guide pictures and has an exit button, which
// marks every step of the guide as seen. KXFinishCourse is the closing overlay: the dimmed window
// with one centred picture. Picture names pass through the localisation table first.
#include <QPainterPath>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class Button;

class KXDrawUserMaskView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kCornerRadius = 5;
    // The guide's steps, in order; leaving the guide sets every one.
    static QStringList guideKeys();

    // A cut-out given in the mask's own coordinates; the mask goes on top of view's window.
    KXDrawUserMaskView(const QRectF& frame, const QRectF& maskRect, QWidget* view);
    // A cut-out over a control (a grid thumbnail, a row's button), its frame taken into the window's
    // coordinates and moved down by `dropBy` (the button row's cut-out sits 4 points lower).
    static KXDrawUserMaskView* overWidget(const QRectF& frame, QWidget* control, QWidget* view,
                                          double dropBy = 0);

    QRectF maskRect() const { return m_maskRect; }
    Button* exitButton() const { return m_exit; }
    // Whether a point of the mask shows the window below (inside the rounded cut-out).
    bool isClearAt(const QPointF& point) const;
    void setMaskWith(const QRectF& rect);
    // A guide picture: width, height, and its bottom and right edges relative to the mask's.
    QWidget* setguideViewWithImageName(const QString& key, double width, double height, double bottom,
                                       double right);
    void exitGuidance();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setUI();
    void layoutGuides();

    QRectF m_maskRect;
    QPainterPath m_dimmed;
    Button* m_exit = nullptr;
    struct Guide {
        QWidget* view;
        double width, height, bottom, right;
    };
    QList<Guide> m_guides;
};

class KXFinishCourse : public QWidget {
    Q_OBJECT
  public:
    explicit KXFinishCourse(const QRectF& frame, QWidget* parent = nullptr);
    QWidget* pictureView() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_picture = nullptr;
};
