#pragma once
// The page dots: one dot per page, the current one in its own colour. Every dot but the current
// one is outlined 1 point wide in the theme colour (grey 0.682 without one). A tap on the right
// half moves to the next page, on the left half to the previous one, unless touches are off.
#include <QColor>
#include <QRectF>
#include <QWidget>

class KXMaterialPageControl : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kDotDiameter = 7;
    static constexpr double kDotPitch = 16; // centre to centre
    static constexpr double kHeight = 37;
    static constexpr double kBorderWidth = 1;
    static QColor defaultBorderColor() { return QColor::fromRgbF(0.682f, 0.682f, 0.682f, 1); }

    struct DotStyle {
        QColor fill;
        QColor border; // invalid: no border
        double borderWidth = 0;
    };

    explicit KXMaterialPageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    // Clamped to the pages; redraws the dots.
    void setCurrentPage(int page);

    QColor pageIndicatorTintColor() const { return m_dotColor; }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const { return m_currentColor; }
    void setCurrentPageIndicatorTintColor(const QColor& color);
    // Invalid when none is set.
    QColor themeColor() const { return m_themeColor; }
    void setThemeColor(const QColor& color);

    // Off: taps pass through to what lies below.
    bool isUserInteractionEnabled() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }
    void setUserInteractionEnabled(bool enabled) { setAttribute(Qt::WA_TransparentForMouseEvents, !enabled); }

    // The size the dots of that many pages take.
    static QSizeF sizeForNumberOfPages(int pages);
    // Where dot i is drawn, in this control's coordinates (dots centred in the bounds).
    QRectF dotRect(int index) const;
    DotStyle dotStyle(int index) const;
    QSize sizeHint() const override;

  signals:
    // A tap changed the page.
    void valueChanged(int page);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int m_pages = 0;
    int m_current = 0;
    QColor m_dotColor{255, 255, 255, 128};
    QColor m_currentColor{Qt::white};
    QColor m_themeColor;
};
