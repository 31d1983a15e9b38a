#pragma once
// One option of the personality quiz: a 140-point square with a round 90-point picture (a
// turquoise ring, a pink ring and glow once tapped), the option's text below it and an empty
// selection mark beside the text. A tap highlights the picture and tells the owner (a QObject
// implementing KXTestItemDelegate, held weakly; the screen owns the item).
//
//   auto* item = new KXAbilityTestItem(view);
//   item->setTag(3);
//   item->setOwner(screen);
//   item->configureViewWithImage(picture, text, 1);   // also clears the highlight
#include <QImage>
#include <QPointer>
#include <QWidget>

class ImageView;
class KXAbilityTestItem;
class QLabel;
class TapGestureRecognizer;

class KXTestItemDelegate {
  public:
    virtual ~KXTestItemDelegate() = default;
    virtual void itemDidClick(KXAbilityTestItem* item) = 0;
};

class KXAbilityTestItem : public QWidget {
    Q_OBJECT
  public:
    explicit KXAbilityTestItem(QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QObject* owner() const { return m_owner; }
    void setOwner(QObject* owner) { m_owner = owner; }
    qint64 type() const { return m_type; }

    // Picture and text; the text is styled the first time type 1 comes; lays out and clears the
    // highlight, then keeps the type.
    void configureViewWithImage(const QImage& image, const QString& text, qint64 type);
    // What a tap does: the highlight, then the owner is told.
    void itemDidClick();
    // Off while the item fades: taps do nothing.
    void setTapsEnabled(bool enabled);

    bool isHighlighted() const { return m_highlighted; }
    ImageView* imageView() const;
    QLabel* introlLabel() const { return m_label; }
    ImageView* selectIndicator() const { return m_indicator; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void configureSubviews(qint64 type);
    void updateViewsFrame(qint64 type);

    int m_tag = 0;
    qint64 m_type = 0;
    bool m_highlighted = false;
    QPointer<QObject> m_owner;
    ImageView* m_picture;
    QLabel* m_label;
    ImageView* m_indicator;
    TapGestureRecognizer* m_tap;
};
