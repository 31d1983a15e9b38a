#pragma once
// A push button laid out the phone platform's way: an image view and a title label placed side
// by side and centred in the bounds less the content insets, each then moved by its own edge
// insets (an element centred in a rect inset by (t, l, b, r) moves by ((l − r) / 2, (t − b) / 2)).
// Image, title and title colour are kept per state; the layer look (background, border, corner
// radius) is drawn by the button. Touch up inside is clicked().
#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMarginsF>

class ImageView;
class QLabel;

class Button : public QAbstractButton {
    Q_OBJECT
  public:
    enum class Type { Custom, System };
    enum State { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
    static QColor systemTint() { return QColor(0, 122, 255); }

    explicit Button(Type type = Type::Custom, QWidget* parent = nullptr);

    Type buttonType() const { return m_type; }
    // A number the owner gives the button (the entry's index in generated grids).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    ImageView* imageView() const { return m_imageView; }
    QLabel* titleLabel() const { return m_titleLabel; }

    void setImage(const QImage& image, int state = Normal);
    QImage imageForState(int state) const;
    void setTitle(const QString& title, int state = Normal);
    QString titleForState(int state) const;
    void setTitleColor(const QColor& color, int state = Normal);
    QColor titleColorForState(int state) const;
    // The title colour of a system button where none is set for the state.
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    int currentState() const;
    QImage currentImage() const { return imageForState(currentState()); }
    QString currentTitle() const { return titleForState(currentState()); }

    QMarginsF contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const QMarginsF& insets);
    QMarginsF imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const QMarginsF& insets);
    QMarginsF titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const QMarginsF& insets);

    // The layer look.
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);

    // The natural size of the current title with the title label's font.
    QSizeF titleSize() const;
    // Image and title side by side plus the content insets.
    QSizeF sizeThatFits() const;
    void sizeToFit();
    QSize sizeHint() const override;

    // Lays the image view and the title label out (after every size or content change).
    void setNeedsLayout();

  protected:
    virtual void layoutSubviews();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

  private:
    void refresh();

    Type m_type;
    int m_tag = 0;
    ImageView* m_imageView;
    QLabel* m_titleLabel;
    QHash<int, QImage> m_images;
    QHash<int, QString> m_titles;
    QHash<int, QColor> m_titleColors;
    QColor m_tint = systemTint();
    QMarginsF m_contentInsets;
    QMarginsF m_imageInsets;
    QMarginsF m_titleInsets;
    QColor m_background = Qt::transparent;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
};
