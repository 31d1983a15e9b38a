#pragma once
// A full-screen overlay with a grid of large icon buttons near the bottom: they spring up one
// after another over a dimmed background when it becomes active, and drop away (last first)
// when it resigns. Taps go to the delegate; the bottom button and a background view come from
// the data source. A menu without items shows nothing and never covers the screen.
#include "uikit/KXCButton.h"
#include "uikit/KXCItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class KXCSpringMenu;

class KXCSpringMenuDataSource {
  public:
    virtual ~KXCSpringMenuDataSource() = default;
    // The bottom button (a close button, say); null when there is none yet.
    virtual QAbstractButton* buttonToChangeActiveForSpringMenu(KXCSpringMenu* menu) {
        (void)menu;
        return nullptr;
    }
    virtual QWidget* backgroundViewOfSpringMenu(KXCSpringMenu* menu) {
        (void)menu;
        return nullptr;
    }
};

class KXCSpringMenuDelegate {
  public:
    virtual ~KXCSpringMenuDelegate() = default;
    virtual void springMenuDidClickButtonWithIndex(KXCSpringMenu* menu, qint64 index) {
        (void)menu, (void)index;
    }
    virtual void springMenuDidClickBottomActiveButton(KXCSpringMenu* menu, QAbstractButton* button) {
        (void)menu, (void)button;
    }
    virtual void springMenuTapresignActive() {}
};

class KXCSpringMenu : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kShowMs = 500;
    static constexpr int kShowStaggerMs = 80;
    static constexpr double kSpringDamping = 0.7;
    static constexpr int kTapMs = 200;
    static constexpr double kTapScale = 1.2;
    static constexpr int kHideMs = 200;
    static constexpr int kHideStaggerMs = 50;
    static constexpr int kBottomButtonLift = 79;
    static constexpr double kButtonHeightRate = 4;
    static constexpr double kButtonImageTitleMargin = 10;
    static QColor dimColor() { return QColor(0, 0, 0, 102); } // black at alpha 0.4

    explicit KXCSpringMenu(const QRect& frame, QWidget* parent = nullptr);
    // A menu over the whole screen.
    static KXCSpringMenu* menu(QWidget* parent = nullptr);
    static KXCSpringMenu* menuWithItems(const QList<KXCItemPtr>& items, QWidget* parent = nullptr);

    QList<KXCItemPtr> items() const { return m_items; }
    void setItems(const QList<KXCItemPtr>& items);
    // QObjects implementing the interfaces above, held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void setDataSource(QObject* dataSource) { m_dataSource = dataSource; }

    qint64 columns() const { return m_columns; }
    void setColumns(qint64 columns) { m_columns = qMax<qint64>(1, columns); }
    double buttonDiameter() const { return m_buttonDiameter; }
    void setButtonDiameter(double diameter) { m_buttonDiameter = diameter; }
    QColor buttonTitleColor() const { return m_titleColor; }
    void setButtonTitleColor(const QColor& color) { m_titleColor = color; }
    double spaceToBottom() const { return m_spaceToBottom; }
    void setSpaceToBottom(double space) { m_spaceToBottom = space; }
    bool isEnableTouchResignActive() const { return m_touchResign; }
    void setEnableTouchResignActive(bool on) { m_touchResign = on; }
    bool isNeedAdjustButtonFrame() const { return m_needAdjust; }

    QList<KXCButton*> buttons() const;
    QAbstractButton* bottomActiveButton() const { return m_bottomButton; }
    QWidget* backgroundView() const { return m_backgroundView; }
    QColor backgroundColor() const { return m_background; }

    // Shows the menu; returns the centre of the last button (a null point for an empty menu).
    QPointF becomeActive();
    void resignActive();
    // The layout pass: places the buttons when allowed, asks for the bottom button and background.
    void layoutSubviews();
    void adjustButtonsFrame();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setUp();
    void setUpButtons();
    void addBottomActiveButton();
    void addBackgroundView();
    void btnDownClick();
    void btnUpClick(KXCButton* button);
    void bottomButtonOnClick();
    void setBackground(const QColor& color);
    KXCSpringMenuDelegate* delegate() const;
    KXCSpringMenuDataSource* dataSource() const;

    QList<KXCItemPtr> m_items;
    QList<QPointer<KXCButton>> m_buttons;
    QPointer<QObject> m_delegate;
    QPointer<QObject> m_dataSource;
    qint64 m_columns = 3;
    double m_buttonDiameter = 0;
    QColor m_titleColor{Qt::white};
    double m_spaceToBottom = 0;
    bool m_touchResign = false;
    bool m_needAdjust = true;
    QPointer<QAbstractButton> m_bottomButton;
    QPointer<QWidget> m_backgroundView;
    QColor m_background;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};
