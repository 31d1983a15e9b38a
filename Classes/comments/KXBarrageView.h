#pragma once
// One bullet comment: the commenter's round avatar and the first words of the comment (10 word
// units) in a dark pill, placed at a start point of its container. appear() fades it in over 1 s;
// it stays 5.5 s from then, fades out over 1 s, leaves its container and tells its delegate;
// cancel() fades it out at once without telling. A faded-out bubble can be given another comment
// with setComicComment and shown again.
//
// KXBarrageManager schedules bubbles over one container; a feed cell with a schedule of its own
// makes bubbles with the constructor, adds them to its container and calls appear().
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class ClockTimer;
class ImageView;
class JSComicComment;
class KXBarrageView;
class QLabel;

// Implemented by a QObject; both sent only when the delegate is set.
class KXBarrageViewDelegate {
  public:
    virtual ~KXBarrageViewDelegate() = default;
    virtual void barrageViewWillShow(KXBarrageView* view) { (void)view; }
    // The bubble faded out by itself and left its container.
    virtual void barrageViewDidHide(KXBarrageView* view) { (void)view; }
};

class KXBarrageView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kFadeMs = 1000;
    static constexpr int kStayMs = 5500;
    static constexpr int kWordUnits = 10;
    static constexpr double kFontSize = 13;

    // Invisible (alpha 0) until appear(); the container's width decides the side of the avatar.
    KXBarrageView(const JSComicComment& comment, const QPointF& point, double superViewWidth,
                  QWidget* container = nullptr);
    KXBarrageView(const QString& avatar, const QString& message, const QPointF& point, double superViewWidth,
                  QWidget* container = nullptr);

    // Reuses the bubble for another comment and start point (a bubble made without text stays so).
    void setComicComment(const JSComicComment& comment, const QPointF& point);
    void appear();
    void staying();
    void cancel();
    // The three parts back to x 0.
    void reset();

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QString avatar() const { return m_avatar; }
    QString message() const { return m_message; }
    QPointF point() const { return m_point; }
    double superViewWidth() const { return m_superViewWidth; }
    ImageView* avatarImageView() const { return m_avatarImageView; }
    QLabel* commentLabel() const { return m_commentLabel; }
    QWidget* pillView() const { return m_maskView; }
    // The bubble's frame in its container, exact (the widget sits on whole pixels).
    QRectF frameInContainer() const { return m_frame; }

  signals:
    // The bubble left its container, by itself or cancelled.
    void removed();

  private:
    void build(double superViewWidth);
    void assemble(bool reused);
    void removeFromSuperview();
    KXBarrageViewDelegate* barrageDelegate() const;

    QString m_avatar;
    QString m_message;
    QPointF m_point;
    double m_superViewWidth = 0;
    ImageView* m_avatarImageView = nullptr;
    QLabel* m_commentLabel = nullptr;
    QWidget* m_maskView = nullptr;
    ClockTimer* m_timer = nullptr;
    QPointer<QObject> m_delegate;
    QRectF m_frame;
    int m_fade = 0;
};
