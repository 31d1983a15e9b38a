/*
 * Lays out the create menu and its two badges and passes the menu's taps on to the owner. The
 * constructor reads the screen size once and derives the button diameter and bottom space from it.
 * prepareSubView builds the KXCSpringMenu, with this view as its data source and delegate, and the
 * two Badge widgets. placeBadges sets each badge's rest frame from those cached values and the
 * view's current size, and runs again on every resize. The show and remove methods animate only a
 * badge's view transform and alpha, so its shown frame is its rest frame moved by that transform.
 * Owner callbacks go through a weak pointer and are skipped once the owner is gone.
 */
#include "shell/KXMenuSpringView.h"

#include "core/Localization.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"

#include <QDynamicPropertyChangeEvent>
#include <QMouseEvent>
#include <QPainter>

// A badge picture that shows at its rest frame moved by its view transform.
class KXMenuSpringView::Badge : public QWidget {
  public:
    // The rest frame starts as the image's own size at the origin until placeBadges sets the real
    // one.
    Badge(const QImage& image, QWidget* parent) : QWidget(parent), m_image(image) {
        m_rest = QRectF(QPointF(0, 0), QSizeF(image.size()));
        // Touches on a badge go on to the menu view, as on the veil.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSizeF imageSize() const { return QSizeF(m_image.size()); }
    void setRestFrame(const QRectF& frame) {
        m_rest = frame;
        place();
    }
    QRectF restFrame() const { return m_rest; }
    // Only the translation part of the transform is used; scale or rotation in it leaves the frame
    // unchanged.
    QRectF shownFrame() const {
        const QTransform t = ViewAnimation::transform(this);
        return m_rest.translated(t.dx(), t.dy());
    }

  protected:
    // Every dynamic property change re-places the badge from its rest frame and the current
    // ViewAnimation transform, so property-driven changes show up in its geometry.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::DynamicPropertyChange)
            place();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is stretched to the widget's rect. In the fixed-size case that rect is D wide
        // and 1.8 image heights tall, not the image's own size.
        painter.drawImage(rect(), m_image);
    }

  private:
    void place() { setGeometry(shownFrame().toRect()); }
    QImage m_image;
    QRectF m_rest;
};

namespace {

// The veil behind the buttons: white, taking touches without handling them, so they reach the
// menu view.
class Veil : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }
};

} // namespace

// Tablets, and any longer side not listed, get -1, the fixed-size case. A longer side of 568 or
// less gets 0.5, exactly 667 gets 0.4, exactly 736 gets 0.3. Example: 375x667 gives 0.4, while
// 414x896 gives -1.
double KXMenuSpringView::badgeOverlapFor(const QSize& screen, bool tablet) {
    if (tablet)
        return -1;
    const int longer = qMax(screen.width(), screen.height());
    if (longer <= 568)
        return 0.5;
    if (longer == 667)
        return 0.4;
    if (longer == 736)
        return 0.3;
    return -1;
}

// Screen values are captured only here. For a 375x667 screen D = 80 and S = 160. Nothing shown
// updates m_screen, m_diameter or m_space later.
KXMenuSpringView::KXMenuSpringView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("menuSpringView"));
    m_screen = Screen::size();
    m_tablet = Screen::isTablet();
    m_diameter = buttonDiameterFor(m_screen);
    m_space = spaceToBottomFor(m_screen);
    prepareSubView();
}

void KXMenuSpringView::prepareSubView() {
    // The list order sets the index the delegate reports, 0, 1 and 2, which the protocol's tags
    // rely on.
    const QList<KXCItemPtr> items{
        KXCItem::itemWithImage(KXAppImage::named(QStringLiteral("creation_comics")),
                               KXLocalizedString("漫画"),
                               KXAppImage::named(QStringLiteral("creation_comics_pressed"))),
        KXCItem::itemWithImage(KXAppImage::named(QStringLiteral("creation_Role")), KXLocalizedString("角色"),
                               KXAppImage::named(QStringLiteral("creation_Role_pressed"))),
        KXCItem::itemWithImage(KXAppImage::named(QStringLiteral("creation_clothes_shop")),
                               KXLocalizedString("服装店"),
                               KXAppImage::named(QStringLiteral("creation_clothes_shop_press"))),
    };
    m_menu = KXCSpringMenu::menuWithItems(items, this);
    m_menu->setButtonTitleColor(QColor(kTitleColor));
    m_menu->setColumns(3);
    m_menu->setSpaceToBottom(m_space);
    m_menu->setButtonDiameter(m_diameter);
    m_menu->setEnableTouchResignActive(true);
    m_menu->setDataSource(this);
    m_menu->setDelegate(this);

    // The play-method badge starts at alpha 0 and showNewPlayMethod fades it in. The shop badge is
    // visible from the start but rests kShopSlide to the right until showNewShopTitle slides it
    // back.
    m_playMethod = new Badge(KXAppImage::named(QStringLiteral("KXSPDIY_main_new")), this);
    m_playMethod->setObjectName(QStringLiteral("PlayMethod"));
    ViewAnimation::setAlpha(m_playMethod, 0);
    m_playMethod->show();
    m_newShopView = new Badge(KXAppImage::named(QStringLiteral("creation_xscsx")), this);
    m_newShopView->setObjectName(QStringLiteral("newShopView"));
    m_newShopView->show();
    // This first placement uses the view's size before the owner sets its frame; resizeEvent
    // places the badges again.
    placeBadges();
}

// Rest frames are anchored at the bottom: a badge's bottom edge sits offset above this view's
// bottom. With an overlap, offset = -S - D + overlap·h, so the badge sinks that share of its
// height h into the button's top. Otherwise it sits 20 above the button's top and takes the size D
// x 1.8h. Example: view 667 tall, D 80, S 160, overlap 0.4, image 60 tall: offset = -216, so the
// badge spans y 391 to 451.
void KXMenuSpringView::placeBadges() {
    const double W = m_screen.width();
    const double D = m_diameter;
    const double S = m_space;
    const double overlap = badgeOverlapFor(m_screen, m_tablet);
    const double centreX = width() / 2.0;
    const double bottom = height();
    auto place = [&](Badge* badge, double x) {
        if (!badge)
            return;
        const QSizeF image = badge->imageSize();
        QSizeF size = image;
        double offset = 0;
        if (overlap >= 0) {
            offset = -S - D + overlap * image.height();
        } else {
            offset = -S - D - 20;
            size = QSizeF(D, 1.8 * image.height());
        }
        badge->setRestFrame(
            QRectF(x - size.width() / 2, bottom + offset - size.height(), size.width(), size.height()));
    };
    // The play badge rests a quarter of the screen width right of centre, so the -W/4 slide lands
    // it on the centre. Shop example with W 375, D 80 and the view 375 wide: x = 187.5 + 80 +
    // 33.75 + 200 = 501.25, which becomes 301.25 after the slide.
    place(m_playMethod, centreX + W / 4);
    place(m_newShopView, centreX + D + (W - 3 * D) / 4 + kShopSlide);
}

void KXMenuSpringView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBadges();
}

QWidget* KXMenuSpringView::newShopView() const {
    return m_newShopView;
}
QWidget* KXMenuSpringView::PlayMethod() const {
    return m_playMethod;
}

QRectF KXMenuSpringView::newShopFrame() const {
    return m_newShopView ? m_newShopView->shownFrame() : QRectF();
}

QRectF KXMenuSpringView::playMethodFrame() const {
    return m_playMethod ? m_playMethod->shownFrame() : QRectF();
}

KXMenuSpringViewProtocol* KXMenuSpringView::owner() const {
    // dynamic_cast yields null both when the weak owner is gone and when it does not implement the
    // protocol, and every callback is then skipped.
    return dynamic_cast<KXMenuSpringViewProtocol*>(m_layoutVC.data());
}

void KXMenuSpringView::showSpringView() {
    if (m_menu)
        m_menu->becomeActive();
    // The menu comes to the front as it becomes active; the badges stay above it.
    if (m_playMethod)
        m_playMethod->raise();
    if (m_newShopView)
        m_newShopView->raise();
}

void KXMenuSpringView::dismissSpringView() {
    if (m_menu)
        m_menu->resignActive();
}

void KXMenuSpringView::showNewShopTitle() {
    if (!m_newShopView)
        return;
    // The slide is composed onto the current transform, so each call moves the badge a further
    // kShopSlide left from wherever it is.
    const QTransform moved = QTransform(ViewAnimation::transform(m_newShopView)).translate(-kShopSlide, 0);
    ViewAnimation::animate(kBadgeMs, {ViewAnimation::transformTo(m_newShopView, moved)});
}

void KXMenuSpringView::showNewPlayMethod() {
    if (!m_playMethod)
        return;
    // Moves the badge a quarter of the screen width left and fades it to full alpha in the same
    // animation, again composed onto the current transform.
    const QTransform moved =
        QTransform(ViewAnimation::transform(m_playMethod)).translate(-m_screen.width() / 4.0, 0);
    ViewAnimation::animate(
        kBadgeMs, {ViewAnimation::transformTo(m_playMethod, moved), ViewAnimation::alphaTo(m_playMethod, 1)});
}

void KXMenuSpringView::removeNewShoptitle() {
    removeBadge(m_newShopView, false);
}

void KXMenuSpringView::removeNewPlayMethod() {
    removeBadge(m_playMethod, true);
}

// Animates the badge back to the identity transform, which is its rest frame (for the shop badge,
// kShopSlide right again), and fades it too when asked. Then it hides and deletes the badge. gone
// holds the badge to delete even if the member has since changed, and slot lets the completion
// clear the member.
void KXMenuSpringView::removeBadge(QPointer<Badge>& badge, bool fade) {
    if (!badge)
        return;
    QPointer<Badge> gone = badge;
    QList<ViewAnimation::Change> changes{ViewAnimation::transformTo(badge, QTransform())};
    if (fade)
        changes.append(ViewAnimation::alphaTo(badge, 0));
    QPointer<KXMenuSpringView> self(this);
    QPointer<Badge>* slot = &badge;
    ViewAnimation::animate(kBadgeMs, changes, [self, gone, slot](bool) {
        if (gone) {
            gone->hide();
            gone->deleteLater();
        }
        // The slot is a member: clear it only while this view lives and still holds that badge.
        if (self && *slot == gone)
            *slot = nullptr;
    });
}

// A new Veil is made on each call, parented to this view, covering its whole rect at kVeilAlpha.
QWidget* KXMenuSpringView::backgroundViewOfSpringMenu(KXCSpringMenu* menu) {
    Q_UNUSED(menu)
    auto* veil = new Veil(this);
    veil->setObjectName(QStringLiteral("menuVeil"));
    veil->setGeometry(rect());
    ViewAnimation::setAlpha(veil, kVeilAlpha);
    return veil;
}

// The menu's button index is passed through unchanged as the tag.
void KXMenuSpringView::springMenuDidClickButtonWithIndex(KXCSpringMenu* menu, qint64 index) {
    Q_UNUSED(menu)
    if (KXMenuSpringViewProtocol* o = owner())
        o->menuSpringViewProtocolTapBtnWithTag(index);
}

// A tap on any bottom active button is reported as a close from the close button.
void KXMenuSpringView::springMenuDidClickBottomActiveButton(KXCSpringMenu* menu, QAbstractButton* button) {
    Q_UNUSED(menu)
    Q_UNUSED(button)
    if (KXMenuSpringViewProtocol* o = owner())
        o->menuSpringViewProtocolTapCloseBtnFormCloseBtn(true);
}

// After the first press this view stops taking mouse events, and nothing here turns that back, so
// it handles one background tap per opening. self guards the menu call in case the owner's
// callback deletes this view.
void KXMenuSpringView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Later touches go past this view.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QPointer<KXMenuSpringView> self(this);
    if (KXMenuSpringViewProtocol* o = owner())
        o->menuSpringViewProtocolTapBackground();
    if (self && m_menu)
        m_menu->resignActive();
}
