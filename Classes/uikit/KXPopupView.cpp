/*
 * A modal sheet of caller-supplied buttons, made by static init functions. The button variants set
 * margins, padding and buttons per row, reparent the caller's buttons into a panel
 * (m_buttonsView), and lay them out in a grid or a single column with an optional title and
 * message. Screen-wide variants add a dimming backdrop; while tapping is enabled, a tap on it
 * hides the popup and tells the delegate. popupInView attaches the popup and grows the panel in. A
 * click in the sheet grid either hides the popup or, when m_atomic is set, fades the panel out to
 * a spinner until hideAndStopIndicator. Removal detaches the view and deletes it unless autoDelete
 * is off.
 */
#include "uikit/KXPopupView.h"

#include "core/KXLog.h"
#include "core/Localization.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXStyle.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

QSizeF sizeOf(const QWidget* view) {
    return KXModalHost::frame(view).size();
}

// The long column styles the caller's buttons: plain kit buttons through their setters, any
// other button through its palette.
void styleButtonTitle(QAbstractButton* button, const QColor& color, bool border) {
    if (auto* plain = qobject_cast<KXPlainButton*>(button)) {
        plain->setTitleFont(KXStyle::kLightFont, 13);
        plain->setTitleColor(color);
        // The border keeps its present width and only takes the new colour, so a button with zero
        // border width stays borderless.
        if (border)
            plain->setBorder(plain->borderWidth(), color);
        return;
    }
    // Other buttons get only the font and the ButtonText colour; the border flag does not apply to
    // them.
    button->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
}

} // namespace

KXPopupView::KXPopupView() : QWidget(nullptr) {
    setAttribute(Qt::WA_NoSystemBackground);
}

KXPopupViewProcotol* KXPopupView::protocol() const {
    // Null when there is no delegate or when it does not implement KXPopupViewProcotol.
    return dynamic_cast<KXPopupViewProcotol*>(m_delegate.data());
}

QList<QAbstractButton*> KXPopupView::buttons() const {
    QList<QAbstractButton*> list;
    // Null entries are dropped, so the list can be shorter than the buttons passed in, and the
    // later layout indexes shift down.
    for (const auto& b : m_buttons) {
        if (b)
            list.append(b);
    }
    return list;
}

void KXPopupView::setupScreenWideBase() {
    KXModalHost::setFrame(this, QRectF(Screen::bounds()));
    m_backdrop = new KXPanelView(KXStyle::dimming(), 0, this);
    KXModalHost::setFrame(m_backdrop, QRectF(rect()));
    // Backdrop taps go to onTap, and tapping starts enabled, so a tap outside the panel closes the
    // popup.
    connect(m_backdrop, &KXPanelView::tapped, this, &KXPopupView::onTap);
    m_tapEnable = true;
}

void KXPopupView::finishPanel(double width, double height, double cornerRadius, const QColor& fill) {
    m_buttonsView->setFillColor(fill);
    m_buttonsView->setCornerRadius(cornerRadius);
    const QRectF bounds = QRectF(rect());
    KXModalHost::setFrame(m_buttonsView, KXModalHost::centredAt(QSizeF(width, height), bounds.center()));
    // Raised above the backdrop, which was created first.
    m_buttonsView->raise();
}

QLabel* KXPopupView::addCenteredTitle(const QString& text, double pointSize, double width, double top) {
    QLabel* label = KXModalHost::makeLabel(m_buttonsView, text, KXStyle::kLightFont, pointSize, Qt::black);
    const QSizeF size = label->size();
    // The label is centred across the given width with its top at the given y, in the panel's own
    // coordinates.
    KXModalHost::setFrame(label, QRectF(width / 2 - size.width() / 2, top, size.width(), size.height()));
    return label;
}

// --- Initialisers --------------------------------------------------------------------------

KXPopupView* KXPopupView::initWithButtons(const QList<QAbstractButton*>& buttons) {
    return initWithButtons(buttons, QString());
}

KXPopupView* KXPopupView::initWithButtons(const QList<QAbstractButton*>& buttons, const QString& tittle) {
    auto* popup = new KXPopupView;
    popup->setupScreenWideBase();
    popup->m_title = tittle;
    popup->m_margin = 15;
    popup->m_paddingY = 15;
    popup->m_rows = 3;
    // The horizontal gap comes from an assumed button width, not the real ones: (screen width - 3
    // * kAssumedButtonWidth - 30) / 4.
    popup->m_paddingX =
        (popup->width() - kAssumedButtonWidth * popup->m_rows - 2 * popup->m_margin) / (popup->m_rows + 1);
    for (QAbstractButton* b : buttons)
        popup->m_buttons.append(b);
    popup->initializeButtonsViewWithBackgroundColor(Qt::white, popup->m_type);
    return popup;
}

KXPopupView* KXPopupView::initWithBigSizeButtons(const QList<QAbstractButton*>& buttons) {
    auto* popup = new KXPopupView;
    popup->setupScreenWideBase();
    popup->m_margin = 50;
    popup->m_paddingY = 22;
    popup->m_rows = 2;
    // The first button's width is used for every column; with no buttons, a null first button or a
    // zero width, kBigButtonFallbackWidth is used.
    double w = buttons.isEmpty() || !buttons.first() ? 0 : sizeOf(buttons.first()).width();
    if (w <= 0)
        w = kBigButtonFallbackWidth;
    popup->m_paddingX = (popup->width() - w * popup->m_rows - 2 * popup->m_margin) / (popup->m_rows + 1);
    for (QAbstractButton* b : buttons)
        popup->m_buttons.append(b);
    popup->initializeButtonsViewWithBackgroundColor(Qt::white, popup->m_type);
    return popup;
}

KXPopupView* KXPopupView::initWithLongButtons(const QList<QAbstractButton*>& buttons, const QString& tittle,
                                              const QString& message) {
    auto* popup = new KXPopupView;
    popup->setupScreenWideBase();
    popup->m_title = tittle;
    popup->m_message = message;
    popup->m_margin = 50;
    popup->m_paddingY = 12;
    // Here m_rows is the button count; the column layout does not read it.
    popup->m_rows = int(buttons.size());
    for (QAbstractButton* b : buttons)
        popup->m_buttons.append(b);
    popup->initializeLongButtonsViewandMessage();
    return popup;
}

KXPopupView* KXPopupView::initWithNormalViewFrame(const QRectF& frame, const QList<QAbstractButton*>& buttons,
                                                  const QString& tittle) {
    auto* popup = new KXPopupView;
    // The popup takes the caller's frame and gets no backdrop, so onTap is never connected for it.
    KXModalHost::setFrame(popup, frame);
    popup->m_title = tittle;
    popup->m_margin = 10;
    popup->m_paddingY = 15;
    popup->m_rows = 3;
    popup->m_type = 1;
    for (QAbstractButton* b : buttons)
        popup->m_buttons.append(b);
    popup->initializeNomalButtonsView();
    return popup;
}

KXPopupView* KXPopupView::initWithFrame(const QRectF& frame, const QImage& image, const QString& tittle) {
    auto* popup = new KXPopupView;
    KXModalHost::setFrame(popup, frame);
    popup->m_title = tittle;
    const double w = frame.width();
    const double h = frame.height();
    if (!tittle.isEmpty()) {
        auto* label = new QLabel(tittle, popup);
        // The label fills the frame except for a 5-point strip along the bottom.
        KXModalHost::setFrame(label, QRectF(0, 0, w, h - 5));
    }
    if (!image.isNull()) {
        auto* dot = new QLabel(popup);
        dot->setScaledContents(true);
        dot->setPixmap(QPixmap::fromImage(image));
        // The image is scaled into a 5 by 5 square in that bottom strip, ending 5 in from the
        // right edge.
        KXModalHost::setFrame(dot, QRectF(w - 10, h - 5, 5, 5));
    }
    return popup;
}

// --- Layouts -------------------------------------------------------------------------------

void KXPopupView::initializeButtonsViewWithBackgroundColor(const QColor& color, int type) {
    (void)type;
    m_buttonsView = new KXPanelView(color, 3, this);
    // The panel width b is the popup width less both margins; a title, if present, sets the top t
    // of the grid.
    const double b = width() - 2 * m_margin;
    double t = 0;
    if (!m_title.isEmpty()) {
        QLabel* label = addCenteredTitle(m_title, 13, b, m_paddingY);
        t = KXModalHost::frame(label).bottom();
        // A title also brings a CANCEL button below the grid.
        m_showCancelBtn = true;
    }
    const QList<QAbstractButton*> list = buttons();
    double h = 0;
    for (int i = 0; i < list.size(); ++i) {
        QAbstractButton* button = list[i];
        const QSizeF size = sizeOf(button);
        h = size.height();
        // Column i % m_rows and row i / m_rows; x uses each button's own width, which lines up
        // only when the widths are equal. For example, with m_rows 3, m_paddingX 20 and 80-wide
        // buttons, index 4 is column 1, row 1: cx = 20 + 40 + 100 = 160.
        const double cx = m_paddingX + size.width() / 2 + (size.width() + m_paddingX) * (i % m_rows);
        const double cy = t + m_paddingY + h / 2 + (h + m_paddingY) * (i / m_rows);
        // Reparenting makes the panel the buttons' parent, so they are deleted along with the
        // popup.
        button->setParent(m_buttonsView);
        KXModalHost::setFrame(button, KXModalHost::centredAt(size, QPointF(cx, cy)));
        button->show();
        // onButtons is called only while the clicked button still exists.
        QPointer<QAbstractButton> guard = button;
        connect(button, &QAbstractButton::clicked, this, [this, guard]() {
            if (guard)
                onButtons(guard);
        });
    }
    const int count = int(list.size());
    // Height is the title bottom, one button row, padding above and below, one row plus a gap for
    // each extra grid row, plus 4. For example, 5 buttons 60 high, m_rows 3, padding 15 and no
    // title: 60 + 30 + 1 * 75 + 4 = 169.
    double height = t + h + 2 * m_paddingY + (count > 0 ? (count - 1) / m_rows : 0) * (h + m_paddingY) + 4;
    if (m_showCancelBtn) {
        auto* cancel = new KXPlainButton(KXLocalizedString("CANCEL"), m_buttonsView);
        cancel->setTitleFont(KXStyle::kLightFont, 15);
        cancel->setTitleColor(Qt::black);
        cancel->setObjectName(QStringLiteral("popupSheetCancel"));
        // Cancel is centred 24 below the grid's content height, and the panel then grows by the
        // cancel button's height plus padding.
        KXModalHost::setFrame(cancel, KXModalHost::centredAt(kSheetCancelSize, QPointF(b / 2, height + 24)));
        connect(cancel, &QAbstractButton::clicked, this, &KXPopupView::cancelBtnClick);
        height += kSheetCancelSize.height() + m_paddingY;
    }
    finishPanel(b, height, 3, Qt::white);
}

void KXPopupView::initializeLongButtonsViewandMessage() {
    m_buttonsView = new KXPanelView(Qt::white, 10, this);
    const double c = width() - 2 * m_margin;
    double d = 0;
    if (!m_title.isEmpty())
        d = KXModalHost::frame(addCenteredTitle(m_title, 15, c, m_paddingY)).bottom();
    if (!m_message.isEmpty())
        d = KXModalHost::frame(addCenteredTitle(m_message, 13, c, d + m_paddingY)).bottom();
    const QList<QAbstractButton*> list = buttons();
    double h = 0;
    for (int i = 0; i < list.size(); ++i) {
        QAbstractButton* button = list[i];
        const QSizeF size = sizeOf(button);
        h = size.height();
        // A single centred column: each centre steps down by the button height plus padding.
        const double cy = d + m_paddingY + h / 2 + i * (h + m_paddingY);
        button->setParent(m_buttonsView);
        KXModalHost::setFrame(button, KXModalHost::centredAt(size, QPointF(c / 2, cy)));
        // The first button gets the accent colour, plus a border in that colour if it is a kit
        // button; the rest get black titles.
        styleButtonTitle(
            button, i == 0 ? QColor(QString::fromLatin1(kLongFirstButtonColor)) : QColor(Qt::black), i == 0);
        button->show();
        KXLog("y=====%f", cy);
    }
    const int count = int(list.size());
    // qMax keeps an empty list from subtracting a row.
    const double height = d + h + 2 * m_paddingY + qMax(0, count - 1) * (h + m_paddingY);
    finishPanel(c, height, 10, Qt::white);
}

void KXPopupView::initializeNomalButtonsView() {
    m_buttonsView = new KXPanelView(Qt::transparent, 5, this);
    KXModalHost::setFrame(m_buttonsView, QRectF(rect()));
    const double a = width() - 2 * m_margin;
    double t = 0;
    if (!m_title.isEmpty())
        t = KXModalHost::frame(addCenteredTitle(m_title, 13, a, m_paddingY)).bottom();
    // Gap e: three assumed-width buttons plus 6e of spacing fill the width a, with e on either
    // side of each button.
    const double e = (a - 3 * kAssumedButtonWidth) / 6;
    const QList<QAbstractButton*> list = buttons();
    double h = 0;
    for (int i = 0; i < list.size(); ++i) {
        QAbstractButton* button = list[i];
        const QSizeF size = sizeOf(button);
        h = size.height();
        const double cx = m_margin + e + size.width() / 2 + (2 * e + size.width()) * (i % 3);
        // Unlike the sheet grid, the first row starts at t with no top padding.
        const double cy = t + h / 2 + (h + m_paddingY) * (i / 3);
        button->setParent(m_buttonsView);
        KXModalHost::setFrame(button, KXModalHost::centredAt(size, QPointF(cx, cy)));
        button->show();
    }
    const int count = int(list.size());
    const double height = t + h + 2 * m_paddingY + (count > 0 ? (count - 1) / 3 : 0) * (h + m_paddingY);
    // Replaces the full-popup frame set above with an a by height panel centred in the popup.
    finishPanel(a, height, 5, Qt::transparent);
}

// --- Showing and hiding ----------------------------------------------------------------------

void KXPopupView::popup() {
    popupInView(nullptr);
}

void KXPopupView::popupInView(QWidget* view) {
    // If attaching fails, the popup is left as built and nothing animates.
    if (!KXModalHost::attach(this, view))
        return;
    if (m_buttonsView) {
        // The panel starts at kGrowScale and opaque again, undoing a fade from hideButtonsView,
        // then animates to identity while the whole popup fades to alpha 1.
        ViewAnimation::setTransform(m_buttonsView, QTransform::fromScale(kGrowScale, kGrowScale));
        ViewAnimation::setAlpha(m_buttonsView, 1);
    }
    QList<ViewAnimation::Change> changes{ViewAnimation::alphaTo(this, 1)};
    if (m_buttonsView)
        changes.append(ViewAnimation::transformTo(m_buttonsView, QTransform()));
    ViewAnimation::animate(KXStyle::kShowHideMs, changes);
}

void KXPopupView::hide() {
    QPointer<KXPopupView> self = this;
    ViewAnimation::animate(KXStyle::kShowHideMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool) {
        if (!self)
            return;
        // Taps are re-enabled before removal, so a kept popup can be dismissed by a tap when it is
        // reused.
        self->m_tapEnable = true;
        self->removeFromSuperview();
    });
}

void KXPopupView::removeFromSuperview() {
    if (!parentWidget())
        return;
    setVisible(false);
    setParent(nullptr);
    if (m_autoDelete)
        deleteLater();
}

void KXPopupView::hideButtonsView() {
    if (!m_buttonsView)
        return;
    QPointer<KXPopupView> self = this;
    ViewAnimation::animate(KXStyle::kShowHideMs, {ViewAnimation::alphaTo(m_buttonsView, 0)}, [self](bool) {
        if (!self)
            return;
        // The spinner appears only once the panel has faded out.
        ActivityIndicatorView* spinner = self->indicatorView();
        spinner->setVisible(true);
        spinner->startAnimating();
    });
}

void KXPopupView::hideAndStopIndicator() {
    ActivityIndicatorView* spinner = indicatorView();
    spinner->stopAnimating();
    spinner->setVisible(false);
    // Taps are re-enabled, since atomic mode turned them off.
    m_tapEnable = true;
    QPointer<KXPopupView> self = this;
    ViewAnimation::animate(KXStyle::kShowHideMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool) {
        if (self)
            self->removeFromSuperview();
    });
}

ActivityIndicatorView* KXPopupView::indicatorView() {
    // Created lazily on first use and centred in the popup at that moment; it is a child of the
    // popup, not the panel, so fading the panel leaves it visible.
    if (!m_indicatorView) {
        m_indicatorView = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, this);
        const QSizeF size = m_indicatorView->size();
        KXModalHost::setFrame(m_indicatorView, KXModalHost::centredAt(size, QRectF(rect()).center()));
    }
    return m_indicatorView;
}

// --- Actions -------------------------------------------------------------------------------

void KXPopupView::onTap() {
    // In atomic mode, taps stay off after a click until hideAndStopIndicator or hide runs.
    if (!m_tapEnable)
        return;
    hide();
    // The delegate is told of the cancel as the fade begins.
    if (KXPopupViewProcotol* d = protocol())
        d->popupViewDidCancel(this);
}

void KXPopupView::onButtons(QAbstractButton* button) {
    (void)button;
    // In atomic mode the panel fades to a spinner and the popup stays up until
    // hideAndStopIndicator; otherwise the popup closes at once.
    if (m_atomic) {
        hideButtonsView();
        m_tapEnable = false;
    } else {
        hide();
    }
}

void KXPopupView::cancelBtnClick() {
    // Only hide() runs here; unlike a backdrop tap, the delegate is not told of the cancel.
    KXLog("cancel");
    hide();
}
