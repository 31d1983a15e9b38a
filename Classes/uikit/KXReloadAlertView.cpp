/*
 * Builds a full-window network failure alert. The constructor makes a dimming mask, a white box
 * with the title and the buttons, and attaches all of it hidden and at alpha 0 to the key window
 * when there is one. makeConstrains lays it out again on each resize. show() fades it in; the
 * first tap on either button runs that button's block once, then hide() fades the alert out and
 * deletes it.
 */
#include "uikit/KXReloadAlertView.h"

#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXStyle.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>

namespace {
const QColor kTitleColor(QStringLiteral("#222222"));
const QColor kCancelBorder(QStringLiteral("#DDDDDD"));
const QColor kNormalBackground(QStringLiteral("#FFFFFF"));
const QColor kHighlightedBackground(QStringLiteral("#F2F2F2"));
} // namespace

KXReloadAlertView* KXReloadAlertView::showWithRefreshBlock(Block refreshBlock, Block cancelBlock) {
    auto* alert = new KXReloadAlertView(true, std::move(refreshBlock), std::move(cancelBlock));
    // The constructor attaches only when a key window exists; without one the alert has no parent
    // and is discarded.
    if (!alert->parentWidget()) {
        alert->deleteLater(); // no window: nothing to ask the user in
        return nullptr;
    }
    alert->show();
    return alert;
}

KXReloadAlertView::KXReloadAlertView(bool showCancelButton, Block refreshBlock, Block cancelBlock)
    : QWidget(nullptr), m_showCancelButton(showCancelButton), m_callbackBlock(std::move(refreshBlock)),
      m_cancelCallbackBlock(std::move(cancelBlock)) {
    setAttribute(Qt::WA_NoSystemBackground);
    // Starting at alpha 0 lets show() fade in from fully transparent.
    ViewAnimation::setAlpha(this, 0);
    QColor dim(Qt::black);
    dim.setAlphaF(kMaskAlpha);
    m_mask = new KXPanelView(dim, 0, this);
    m_container = new KXPanelView(Qt::white, 6, this);
    m_titleLabel =
        KXModalHost::makeLabel(m_container, KXLocalizedString("Bad network traffic, please try again"),
                               KXStyle::kLightFont, 15, kTitleColor);
    if (m_showCancelButton) {
        m_cancelButton = makeButton(KXLocalizedString("Cancel"), kTitleColor, kCancelBorder);
        connect(m_cancelButton, &QAbstractButton::clicked, this, &KXReloadAlertView::tapCancelButton);
    }
    m_reloadButton =
        makeButton(KXLocalizedString("Reload"), KXStyle::confirmColor(), KXStyle::confirmColor());
    connect(m_reloadButton, &QAbstractButton::clicked, this, &KXReloadAlertView::tapReloadButton);
    if (QWidget* window = KXModalHost::keyWindow()) {
        // The alert takes the window's whole rectangle, so the mask covers everything. The resize
        // this causes re-runs the layout.
        KXModalHost::setFrame(this, QRectF(window->rect()));
        KXModalHost::attach(this, window);
        setVisible(false); // in the window but, until show(), neither seen nor in the way of taps
    }
    makeConstrains();
}

KXPlainButton* KXReloadAlertView::makeButton(const QString& title, const QColor& titleColor,
                                             const QColor& borderColor) {
    auto* button = new KXPlainButton(title, m_container);
    button->setTitleFont(KXStyle::kLightFont, 15);
    button->setTitleColor(titleColor);
    button->setCornerRadius(3);
    button->setBorder(1, borderColor);
    button->setBackgroundColor(kNormalBackground);
    button->setHighlightedBackgroundColor(kHighlightedBackground);
    return button;
}

void KXReloadAlertView::makeConstrains() {
    const QRectF bounds(rect());
    KXModalHost::setFrame(m_mask, bounds);
    KXModalHost::setFrame(m_container, KXModalHost::centredAt(kBoxSize, bounds.center()));
    // The installed stand-in for the house font runs wider than the original: a title that would
    // leave the box shrinks until it fits.
    const double room = kBoxSize.width() - 2 * kTitleInset;
    QFont font = Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 15);
    // The room is 250 − 2 × 10 = 230. Each pass loads a font one point smaller while the text is
    // still wider than that; the loop stops at 9 points at the least.
    for (int size = 15; size > 9 && QFontMetricsF(font).horizontalAdvance(m_titleLabel->text()) > room;
         --size)
        font = Fonts::font(QString::fromLatin1(KXStyle::kLightFont), size - 1);
    m_titleLabel->setFont(font);
    // The title's width is capped at the room and centred in the box at y 25.
    const double titleWidth = qMin(room, double(m_titleLabel->sizeHint().width()));
    KXModalHost::setFrame(m_titleLabel, QRectF(kBoxSize.width() / 2 - titleWidth / 2, 25, titleWidth, 20));
    // The buttons start at 75 and end at 110, leaving 20 of the box's 130 below them.
    const double top = 25 + 20 + 30;
    if (m_cancelButton) {
        // 25 + w + 20 + w + 25 = box width: both buttons 90 wide.
        const double w = (kBoxSize.width() - 25 - 20 - 25) / 2;
        KXModalHost::setFrame(m_cancelButton, QRectF(25, top, w, kButtonHeight));
        KXModalHost::setFrame(m_reloadButton, QRectF(25 + w + 20, top, w, kButtonHeight));
    } else {
        // A lone Reload button, 90 wide, is centred at x 80.
        KXModalHost::setFrame(m_reloadButton, QRectF(kBoxSize.width() / 2 - kButtonWidth / 2, top,
                                                     kButtonWidth, kButtonHeight));
    }
}

void KXReloadAlertView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    makeConstrains();
}

void KXReloadAlertView::show() {
    if (!parentWidget())
        return; // no window to show it in
    setVisible(true);
    ViewAnimation::animate(kShowMs, {ViewAnimation::alphaTo(this, 1)});
}

void KXReloadAlertView::hide() {
    QPointer<KXReloadAlertView> self = this;
    // After a 200 ms fade, the alert is hidden, unparented and deleted. The QPointer skips all of
    // this if the alert was destroyed during the fade.
    ViewAnimation::animate(kHideMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool) {
        if (!self)
            return;
        self->setVisible(false);
        self->setParent(nullptr);
        self->deleteLater();
    });
}

void KXReloadAlertView::tapReloadButton() {
    if (m_answered)
        return; // one answer per alert, even for a second tap during the fade
    m_answered = true;
    // The block runs before the fade begins, while the alert is still on screen.
    if (m_callbackBlock)
        m_callbackBlock();
    hide();
}

void KXReloadAlertView::tapCancelButton() {
    if (m_answered)
        return;
    m_answered = true;
    if (m_cancelCallbackBlock)
        m_cancelCallbackBlock();
    hide();
}
