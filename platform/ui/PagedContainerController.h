#pragma once
// A container of child screens, one page each, under a horizontally scrolling bar of their titles
// (each child's title). A tap on a title shows its page; only the page on show is loaded, laid out
// and given appearance calls, so a page's view loads when it is first shown. Left and right arrow
// keys on the bar move between pages. The arithmetic of the bar is PagedTitleLayout.
#include "ui/PagedTitleLayout.h"
#include "ui/ViewController.h"

#include <QColor>
#include <QList>
#include <QPointer>

class Button;
class ScrollView;
class QWidget;

class PagedContainerController : public ViewController {
    Q_OBJECT
  public:
    explicit PagedContainerController(QObject* parent = nullptr);

    // Settings, taken when the view is laid out.
    void setTitleColors(const QColor& normal, const QColor& selected);
    void setTitleFontSize(double points) { m_fontSize = points; }
    void setTitleBarHeight(double height) { m_barHeight = height; }
    void setTitleBarBackground(const QColor& colour) { m_barBackground = colour; }
    void setUnderlineColor(const QColor& colour) { m_underlineColour = colour; }
    void setUnderlineHeight(double height) { m_underlineHeight = height; }
    void setTitlePadding(double padding) { m_padding = padding; }
    void setContentBackground(const QColor& colour) { m_contentBackground = colour; }

    int selectedIndex() const { return m_selected; }
    ViewController* selectedViewController() const;
    // Shows page index (out of range: nothing).
    void selectIndex(int index);
    // The bar's arithmetic for the current titles and width.
    PagedTitleLayout titleLayout() const;
    ScrollView* titleBar() const { return m_titleBar; }
    QWidget* contentArea() const { return m_content; }
    QList<Button*> titleButtons() const;

  signals:
    void selectedIndexChanged(int index);

  protected:
    void loadView() override;
    void viewDidLoad() override;
    QList<ViewController*> childViewControllersForAppearance() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rebuildTitles();
    void layoutAll();
    void showPage(ViewController* page);

    QPointer<ScrollView> m_titleBar;
    QPointer<QWidget> m_underline;
    QPointer<QWidget> m_content;
    QList<QPointer<Button>> m_buttons;
    int m_selected = -1;
    QColor m_normal{0x66, 0x66, 0x66};
    QColor m_selectedColour{0xfc, 0x69, 0x70};
    QColor m_barBackground = Qt::white;
    QColor m_underlineColour{0xfc, 0x69, 0x70};
    QColor m_contentBackground = Qt::white;
    double m_fontSize = 15;
    double m_barHeight = 44;
    double m_underlineHeight = 2;
    double m_padding = 14;
};
