#pragma once
// A button with its image above its title. The image area takes heightRate parts of the height
// to the title's one, less the margin between them. Its view transform (ViewAnimation) moves
// and scales where it shows; frame() stays the place it was given.
#include <QAbstractButton>
#include <QColor>
#include <QImage>

class KXCButton : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr double kTitleFontSize = 15;

    explicit KXCButton(QWidget* parent = nullptr);

    double heightRate = 0;
    double imageTitleMargin = 0;

    void setImage(const QImage& image) { m_image = image; }
    QImage image() const { return m_image; }
    void setHighlightedImage(const QImage& image) { m_highlighted = image; }
    QImage highlightedImage() const { return m_highlighted; }
    void setTitleColor(const QColor& color);
    QColor titleColor() const { return m_titleColor; }

    // The untransformed frame, in the parent's coordinates.
    void setFrame(const QRect& frame);
    QRect frame() const { return m_frame; }
    QRectF imageRect() const;
    QRectF titleRect() const;

    QSize sizeHint() const override { return m_frame.size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void applyTransform();

    QImage m_image;
    QImage m_highlighted;
    QColor m_titleColor{Qt::white};
    QRect m_frame;
};
