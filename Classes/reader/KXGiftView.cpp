/*
 * An overlay over a host widget for giving coins, shown by showInView with a fade-in. The coin
 * buttons and the amount field set the amount. The gift button checks the field's text and passes
 * the amount and the panel to the completion. Cancel fades the panel out and deletes it. After a
 * gift, giftBehaviorFinish fades out the chooser, animates a thank-you image and line, and closes
 * the panel after a pause. layoutItems places children by their index in m_items, so the order
 * they are added in the constructor is fixed.
 */
#include "reader/KXGiftView.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "foundation/StringHelpers.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>

namespace {

// Every panel button is built the same way (white 14-point medium title, 5-pixel corners); only
// the name, title and colour differ.
KXPlainButton* giftPanelButton(QWidget* parent, const char* name, const QString& title,
                               const QColor& background) {
    auto* button = new KXPlainButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setTitleFont("HelveticaNeue-Medium", 14);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(background);
    button->setCornerRadius(5);
    return button;
}

} // namespace

// A null host gives nullptr. The panel is a child of the host and covers its rect. It starts fully
// transparent and fades in. It deletes itself after an animated hide.
KXGiftView* KXGiftView::showInView(QWidget* host, bool animation, CompleteBlock completeBlock) {
    (void)animation; // the panel always fades in
    if (!host)
        return nullptr;
    auto* panel = new KXGiftView(host);
    panel->m_completeBlock = std::move(completeBlock);
    panel->setGeometry(host->rect());
    ViewAnimation::setAlpha(panel, 0);
    panel->show();
    panel->raise();
    panel->showPanel(true);
    return panel;
}

KXGiftView::KXGiftView(QWidget* host) : QWidget(host) {
    setObjectName(QStringLiteral("giftView"));
    m_backgroundView = new QWidget(this);
    m_backgroundView->setObjectName(QStringLiteral("giftBackground"));
    m_backgroundView->setAutoFillBackground(true);
    QPalette palette = m_backgroundView->palette();
    // The backdrop is translucent black, so the page stays faintly visible under the panel.
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 170));
    m_backgroundView->setPalette(palette);
    m_backgroundView->installEventFilter(this);

    auto* sack = new ImageView(this);
    sack->setImage(KXAppImage::named(QStringLiteral("gift_sack")));
    sack->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_sackView = sack;
    auto* title = new QLabel(KXLocalizedString("Give coins to the author"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: white;"));
    title->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Medium"), 16));
    // m_items order: 0 sack, 1 title, 2 to 5 the coin buttons, then the field, the gift button and
    // cancel last; layoutItems relies on this.
    m_items << sack << title;

    const QColor coinColour(QStringLiteral("#f5a623"));
    auto* one = giftPanelButton(this, "giftCoin1", QStringLiteral("+1"), coinColour);
    auto* ten = giftPanelButton(this, "giftCoin10", QStringLiteral("+10"), coinColour);
    auto* hundred = giftPanelButton(this, "giftCoin100", QStringLiteral("+100"), coinColour);
    auto* any = giftPanelButton(this, "giftCoinAny", KXLocalizedString("Other amount"), coinColour);
    connect(one, &KXPlainButton::clicked, this, &KXGiftView::coin1ButtonEvent);
    connect(ten, &KXPlainButton::clicked, this, &KXGiftView::coin10ButtonEvent);
    connect(hundred, &KXPlainButton::clicked, this, &KXGiftView::coin100ButtonEvent);
    connect(any, &KXPlainButton::clicked, this, &KXGiftView::coinAnyButtonEvent);

    m_amountField = new QLineEdit(this);
    m_amountField->setObjectName(QStringLiteral("giftAmount"));
    m_amountField->setAlignment(Qt::AlignCenter);
    m_amountField->setText(QStringLiteral("0"));
    m_amountField->installEventFilter(this);

    m_giftButton =
        giftPanelButton(this, "giftSend", KXLocalizedString("Gift"), QColor(QStringLiteral("#fc6970")));
    m_giftButton->setCornerRadius(5);
    connect(m_giftButton, &KXPlainButton::clicked, this, &KXGiftView::giftButtonEvent);
    auto* cancel =
        giftPanelButton(this, "giftCancel", KXLocalizedString("Cancel"), QColor(QStringLiteral("#767676")));
    connect(cancel, &KXPlainButton::clicked, this, &KXGiftView::cancelButtonEvent);
    m_items << one << ten << hundred << any << m_amountField << m_giftButton << cancel;
}

void KXGiftView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutItems();
}

void KXGiftView::layoutItems() {
    m_backgroundView->setGeometry(rect());
    // After giftBehaviorFinish, m_items is empty, so only the backdrop is resized and the indexed
    // lookups below are never reached.
    if (m_finishing)
        return;
    const int w = width();
    // The panel is 280 wide and centred, its top 190 above the middle but never above 20. A 375 by
    // 800 host gives x = 47 and top = 210.
    const int panelTop = std::max(20, height() / 2 - 190);
    const int x = (w - 280) / 2;
    m_items.at(0)->setGeometry(x + 90, panelTop, 100, 100);
    m_items.at(1)->setGeometry(x, panelTop + 110, 280, 24);
    for (int i = 0; i < 4; ++i)
        m_items.at(2 + i)->setGeometry(x + i * 72, panelTop + 150, 64, 36);
    m_amountField->setGeometry(x, panelTop + 200, 280, 40);
    m_giftButton->setGeometry(x, panelTop + 256, 134, 40);
    m_items.last()->setGeometry(x + 146, panelTop + 256, 134, 40);
}

// This adds to m_amount, not to the text. A typed value counts only once focus-out or the gift
// button has stored it: after typing 5 and leaving the field, +10 gives 15.
void KXGiftView::addCoins(qint64 coins) {
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_AWARD%1").arg(coins), {{"value", QString::number(coins)}});
    setAmount(m_amount + coins);
}

void KXGiftView::setAmount(qint64 amount) {
    m_amount = amount;
    // A negative amount is stored, but the field keeps its last text.
    if (amount >= 0)
        m_amountField->setText(QString::number(amount));
}

bool KXGiftView::isValidAmountText(const QString& text) {
    // This allows optional surrounding spaces, an optional plus sign and 1 to 12 digits, and the
    // value must also be above 0. " +25 " and "007" pass; "0", "-3" and "1.5" fail.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\+?[0-9]{1,12}\\s*$"));
    return whole.match(text).hasMatch() && KXString::integerValue(text) > 0;
}

bool KXGiftView::giftAmountIsValid() const {
    return isValidAmountText(m_amountField->text());
}

void KXGiftView::coinAnyButtonEvent() {
    if (!m_amountField->hasFocus())
        m_amountField->setFocus(Qt::OtherFocusReason);
}

bool KXGiftView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_amountField) {
        // When the field reads as 0 it is emptied on focus, so the user types from scratch;
        // leaving the field stores what was typed.
        if (event->type() == QEvent::FocusIn && KXString::integerValue(m_amountField->text()) == 0)
            m_amountField->clear(); // the user types from scratch
        else if (event->type() == QEvent::FocusOut)
            m_amount = KXString::integerValue(m_amountField->text());
    } else if (watched == m_backgroundView && event->type() == QEvent::MouseButtonRelease) {
        backgroundViewDidTouch();
    }
    return QWidget::eventFilter(watched, event);
}

void KXGiftView::backgroundViewDidTouch() {
    // The backdrop only puts the keyboard away; it never closes the panel.
    if (m_amountField->hasFocus())
        m_amountField->clearFocus();
}

// While the field is being edited, the first tap only commits the amount and the panel stays open.
void KXGiftView::giftButtonEvent() {
    if (m_amountField->hasFocus()) {
        m_amountField->clearFocus(); // takes the typed amount; the next tap sends
        m_amount = KXString::integerValue(m_amountField->text());
        return;
    }
    if (!m_completeBlock)
        return;
    // The amount sent comes from the field's current text, so a stale m_amount never overrides
    // what is shown. The panel stays open; whoever owns the completion decides what happens next.
    if (!giftAmountIsValid()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Please enter a whole number of coins above 0."));
        return;
    }
    m_amount = KXString::integerValue(m_amountField->text());
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_AWARDVAR"), {{"value", QString::number(m_amount)}});
    m_completeBlock(m_amount, this);
}

void KXGiftView::cancelButtonEvent() {
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_CANCEL_AWARD"));
    hidePanel(true);
}

void KXGiftView::showPanel(bool animated) {
    if (animated)
        ViewAnimation::animate(kFadeMs, {ViewAnimation::alphaTo(this, 1)});
    else
        ViewAnimation::setAlpha(this, 1);
}

void KXGiftView::hidePanel(bool animated) {
    // An unanimated hide only makes the panel transparent; it stays in the host and is not
    // deleted.
    if (!animated) {
        ViewAnimation::setAlpha(this, 0);
        return;
    }
    QPointer<KXGiftView> self(this);
    // After the fade, the panel hides and deletes itself; the QPointer skips this if it was
    // destroyed first.
    ViewAnimation::animate(kFadeMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool) {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    });
}

void KXGiftView::closeGiftView() {
    hidePanel(true);
}

void KXGiftView::giftBehaviorFinish() {
    // This runs at most once; a second call returns at once.
    if (m_finishing)
        return;
    m_finishing = true;
    // The chooser fades away.
    for (QWidget* item : std::as_const(m_items)) {
        // Each chooser item is deleted after its own fade, guarded in case it is destroyed sooner.
        // Clearing m_items keeps layoutItems from touching them.
        QPointer<QWidget> guard(item);
        ViewAnimation::animate(kItemsFadeMs, {ViewAnimation::alphaTo(item, 0)}, [guard](bool) {
            if (guard)
                guard->deleteLater();
        });
    }
    m_items.clear();
    const int w = width();
    const int h = height();
    auto* thanks = new ImageView(this);
    thanks->setObjectName(QStringLiteral("giftThanksImage"));
    thanks->setImage(KXAppImage::named(QStringLiteral("ganxieguli")));
    thanks->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // The thank-you image grows from a zero-size point at the centre to 103 by 185. In a 375 by
    // 800 panel it ends at (136, 308), bottom 492.
    thanks->setGeometry(w / 2, h / 2, 0, 0);
    thanks->show();
    auto* line = new QLabel(KXLocalizedString("Thanks Your Gift, I Will Keep Going"), this);
    line->setObjectName(QStringLiteral("giftThanksLine"));
    line->setAlignment(Qt::AlignCenter);
    line->setStyleSheet(QStringLiteral("color: #fff655;"));
    // The line starts below the panel and rises to 20 pixels under the image: with bottom 492, it
    // lands at y = 513.
    line->setGeometry(0, h + 100, w, 30);
    line->show();
    const QRect image(w / 2 - 51, h / 2 - 92, 103, 185);
    QPointer<KXGiftView> self(this);
    ViewAnimation::animate(kThanksMs,
                           {ViewAnimation::frameTo(thanks, image),
                            ViewAnimation::frameTo(line, QRect(0, image.bottom() + 1 + 20, w, 30))},
                           [self](bool) {
                               // When the growth animation ends, the thanks stay for
                               // kThanksStayMs, then the panel closes with an animated hide,
                               // unless it is already gone.
                               if (self)
                                   AnimationClock::after(self, kThanksStayMs, [self]() {
                                       if (self)
                                           self->closeGiftView();
                                   });
                           });
}
