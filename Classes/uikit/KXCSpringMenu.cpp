/*
 * A full-screen overlay that lays one KXCButton per item in a grid near the bottom of the screen
 * and springs the buttons into view. becomeActive shows the menu and animates each button, one
 * after another, from its off-screen start to its frame. resignActive drops the buttons back down
 * and hides the menu when the first button's animation ends. A tapped button shrinks and fades
 * before the delegate gets its index. The data source may supply a bottom button and a background
 * view, requested during layout, and m_needAdjust decides whether a layout pass recomputes the
 * grid.
 */
#include "uikit/KXCSpringMenu.h"

#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

#include <QPainter>

KXCSpringMenu::KXCSpringMenu(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setUp();
}

KXCSpringMenu* KXCSpringMenu::menu(QWidget* parent) {
    return new KXCSpringMenu(Screen::bounds(), parent);
}

KXCSpringMenu* KXCSpringMenu::menuWithItems(const QList<KXCItemPtr>& items, QWidget* parent) {
    KXCSpringMenu* m = menu(parent);
    m->setItems(items);
    return m;
}

void KXCSpringMenu::setUp() {
    const QSize screen = Screen::size();
    m_screenWidth = screen.width();
    m_screenHeight = screen.height();
    m_columns = 3;
    // Three columns with a tenth of the screen width as each gap: a width of 375 gives (375 - 4 *
    // 37.5) / 3 = 75.
    m_buttonDiameter = (m_screenWidth - (m_columns + 1) * m_screenWidth * 0.1) / double(m_columns);
    m_spaceToBottom = m_screenHeight * 0.1;
    m_titleColor = Qt::white;
    m_background = dimColor();
    m_needAdjust = true;
    ViewAnimation::setAlpha(this, 0);
    // Invisible means out of the way: a hidden menu takes no touches.
    hide();
}

QList<KXCButton*> KXCSpringMenu::buttons() const {
    QList<KXCButton*> list;
    // Entries are null for buttons that have already been destroyed.
    for (const QPointer<KXCButton>& b : m_buttons)
        list.append(b.data());
    return list;
}

KXCSpringMenuDelegate* KXCSpringMenu::delegate() const {
    return dynamic_cast<KXCSpringMenuDelegate*>(m_delegate.data());
}

KXCSpringMenuDataSource* KXCSpringMenu::dataSource() const {
    return dynamic_cast<KXCSpringMenuDataSource*>(m_dataSource.data());
}

void KXCSpringMenu::setItems(const QList<KXCItemPtr>& items) {
    // A second list replaces the buttons of the first.
    for (const QPointer<KXCButton>& b : std::as_const(m_buttons)) {
        // Old buttons are deleted later, so a button still inside its own signal handler outlives
        // that handler.
        if (b)
            b->deleteLater();
    }
    m_buttons.clear();
    m_items = items;
    setUpButtons();
}

void KXCSpringMenu::setUpButtons() {
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const KXCItemPtr& item = m_items[i];
        auto* button = new KXCButton(this);
        button->heightRate = kButtonHeightRate;
        button->imageTitleMargin = kButtonImageTitleMargin;
        // The index travels as a dynamic property, which btnUpClick reads back to tell the
        // delegate which item was tapped.
        button->setProperty("tag", qint64(i));
        button->setObjectName(QStringLiteral("springMenuButton%1").arg(i));
        connect(button, &QAbstractButton::pressed, this, [this]() { btnDownClick(); });
        connect(button, &QAbstractButton::clicked, this, [this, button]() { btnUpClick(button); });
        m_buttons.append(button);
        // A null item leaves its button blank, but the button still takes a grid cell.
        if (item) {
            button->setImage(item->image);
            button->setHighlightedImage(item->highLightImage);
            button->setText(item->title);
        }
        // Each button starts a screen height below its place so becomeActive can spring it up; its
        // frame is set later, during layout.
        ViewAnimation::setTransform(button, QTransform::fromTranslate(0, m_screenHeight));
        button->show();
    }
}

void KXCSpringMenu::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void KXCSpringMenu::layoutSubviews() {
    if (m_needAdjust)
        adjustButtonsFrame();
    // The bottom button and the background are requested on every layout until a non-null one
    // comes back; with no data source both stay absent.
    if (!m_bottomButton)
        addBottomActiveButton();
    if (!m_backgroundView)
        addBackgroundView();
}

void KXCSpringMenu::addBottomActiveButton() {
    KXCSpringMenuDataSource* source = dataSource();
    if (!source)
        return;
    QAbstractButton* button = source->buttonToChangeActiveForSpringMenu(this);
    if (!button)
        return;
    button->setParent(this);
    const QSize size = button->size();
    // The button is centred horizontally, and the two half-heights put its bottom edge
    // kBottomButtonLift above the bottom of the screen.
    button->move(m_screenWidth / 2 - size.width() / 2,
                 m_screenHeight - size.height() / 2 - kBottomButtonLift - size.height() / 2);
    connect(button, &QAbstractButton::clicked, this, [this]() { bottomButtonOnClick(); });
    button->show();
    m_bottomButton = button;
}

void KXCSpringMenu::addBackgroundView() {
    KXCSpringMenuDataSource* source = dataSource();
    if (!source)
        return;
    QWidget* view = source->backgroundViewOfSpringMenu(this);
    if (!view)
        return;
    view->setParent(this);
    // The view is kept below the buttons, and the menu's dim fill is cleared so this view shows;
    // becomeActive restores the dim fill.
    view->lower();
    view->show();
    m_backgroundView = view;
    setBackground(Qt::transparent);
}

void KXCSpringMenu::adjustButtonsFrame() {
    const qsizetype n = m_buttons.size();
    if (n < 1)
        return;
    const double D = m_buttonDiameter;
    const qint64 C = qMax<qint64>(1, m_columns);
    // A button is its diameter, plus a quarter of that for the title, plus 10. G spreads the
    // leftover width into C + 1 equal gaps.
    const double BH = D + D * 0.25 + 10;
    const double G = (m_screenWidth - D * C) / double(C + 1);
    const qint64 rows = n / C + (n % C ? 1 : 0);
    // The block starts above the bottom by the height of all rows plus the bottom space: width
    // 375, height 812, D 75 and 5 buttons give BH 103.75, G 37.5, 2 rows and y0 = 812 - 282.5 -
    // 81.2 = 448.3.
    const double y0 = m_screenHeight - rows * (BH + G) - m_spaceToBottom;
    for (qsizetype i = 0; i < n; ++i) {
        KXCButton* button = m_buttons[i];
        if (!button)
            continue;
        const qint64 r = i / C;
        const qint64 c = i % C;
        // Rows step by BH + G - 10, which is 10 less than the step used for y0, so the second row
        // in that example starts at 579.55; column 1 sits at x 150.
        const QRectF frame(G + c * (D + G), y0 + r * (BH + G - 10), D, BH);
        button->setFrame(frame.toRect());
        button->setTitleColor(m_titleColor);
    }
}

QPointF KXCSpringMenu::becomeActive() {
    if (m_buttons.isEmpty())
        return {}; // nothing to show: stay hidden, take no touches
    ViewAnimation::setAlpha(this, 1);
    // Setting the flag before layoutSubviews makes the grid recompute now, so the frames match the
    // current buttons.
    m_needAdjust = true;
    show();
    raise();
    layoutSubviews();
    for (qsizetype k = 0; k < m_buttons.size(); ++k) {
        KXCButton* button = m_buttons[k];
        if (!button)
            continue;
        // Any animations still running on the button are dropped before the new ones start.
        ViewAnimation::removeAllAnimations(button);
        QList<ViewAnimation::Change> changes{ViewAnimation::transformTo(button, QTransform()),
                                             ViewAnimation::alphaTo(button, 1)};
        // The first button's animation also fades in the bottom button and the background, and the
        // dim fill is restored at the same time.
        if (k == 0) {
            if (m_bottomButton)
                changes.append(ViewAnimation::alphaTo(m_bottomButton, 1));
            if (m_backgroundView)
                changes.append(ViewAnimation::alphaTo(m_backgroundView, 1));
            setBackground(dimColor());
        }
        // Each button starts kShowStaggerMs after the one before it, springing its transform back
        // to identity.
        ViewAnimation::animateWithSpring(kShowMs, int(kShowStaggerMs * k), kSpringDamping, 0, changes);
    }
    KXCButton* last = m_buttons.last();
    // Returns the centre of the last button's frame, or a null point if that button is gone.
    return last ? QRectF(last->frame()).center() : QPointF();
}

void KXCSpringMenu::resignActive() {
    // Layout passes during the hide leave the frames as they are.
    m_needAdjust = false;
    const qsizetype n = m_buttons.size();
    if (n == 0) {
        ViewAnimation::setAlpha(this, 0);
        hide();
        return;
    }
    QPointer<KXCSpringMenu> self(this);
    for (qsizetype index = n - 1; index >= 0; --index) {
        KXCButton* button = m_buttons[index];
        if (!button)
            continue;
        // The button is scaled to half size and its centre moves down by the screen height less
        // its frame top, which puts it past the bottom of the screen.
        QTransform drop(0.5, 0, 0, 0.5, 0, m_screenHeight - button->frame().top());
        QList<ViewAnimation::Change> changes{ViewAnimation::transformTo(button, drop)};
        ViewAnimation::Completion done;
        if (index == 0) {
            if (m_bottomButton)
                changes.append(ViewAnimation::alphaTo(m_bottomButton, 0));
            done = [self](bool) {
                if (!self)
                    return;
                ViewAnimation::setAlpha(self, 0);
                self->hide();
            };
        }
        // The delay grows as the index falls, n - index steps, so the last button drops first and
        // the first button, whose completion hides the menu, finishes last.
        ViewAnimation::animate(kHideMs, changes, done, int(kHideStaggerMs * (n - index)),
                               ViewAnimation::Curve::EaseOut);
        if (index == 0)
            setBackground(Qt::transparent);
    }
}

void KXCSpringMenu::btnDownClick() {
    // A press turns off grid recomputation, so a layout pass during the tap leaves the frames
    // alone.
    m_needAdjust = false;
}

void KXCSpringMenu::btnUpClick(KXCButton* button) {
    m_needAdjust = false;
    if (!button)
        return;
    const qint64 tag = button->property("tag").toLongLong();
    QPointer<KXCSpringMenu> self(this);
    // The shrink-and-fade runs first; only its completion tells the delegate, and only if the menu
    // still exists. The menu stays open.
    ViewAnimation::animate(kTapMs,
                           {ViewAnimation::transformTo(button, QTransform::fromScale(kTapScale, kTapScale)),
                            ViewAnimation::alphaTo(button, 0)},
                           [self, tag](bool) {
                               if (!self)
                                   return;
                               if (KXCSpringMenuDelegate* d = self->delegate())
                                   d->springMenuDidClickButtonWithIndex(self, tag);
                           });
}

void KXCSpringMenu::bottomButtonOnClick() {
    QPointer<QAbstractButton> button = m_bottomButton;
    if (KXCSpringMenuDelegate* d = delegate())
        d->springMenuDidClickBottomActiveButton(this, button);
    resignActive();
}

void KXCSpringMenu::setBackground(const QColor& color) {
    m_background = color;
    update();
}

void KXCSpringMenu::paintEvent(QPaintEvent*) {
    // A fully transparent background paints nothing.
    if (m_background.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), m_background);
}
