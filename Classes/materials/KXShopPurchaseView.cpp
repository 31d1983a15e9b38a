/*
 * Builds the full-window popup. A white panel holds the title, the picture and the two buttons
 * that share one frame, while the close button sits on the dimmed popup itself. A tap shows a HUD
 * and forwards to the weakly held delegate, which answers through setPurchased. show attaches the
 * popup to the key window and fades it in, and dismiss fades it out and deletes it. m_dismissing
 * stops a popup on its way out from being shown or dismissed again. Every resize places all parts
 * again from framesIn.
 */
#include "materials/KXShopPurchaseView.h"

#include "core/Localization.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXProgressHUD.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QUrl>

namespace {

// The background colour shared by the buy and start-create buttons.
const QColor kPurchaseBrand(0xfc, 0x69, 0x70);

Button* roundButton(QWidget* parent, const QString& title) {
    auto* button = new Button(Button::Type::Custom, parent);
    button->setBackgroundColor(kPurchaseBrand);
    button->setCornerRadius(20);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    return button;
}

} // namespace

// For a 375×667 window: the content sits at (65, 190), and the inner x is (245−160)/2 = 42.5. The
// button top is 287−60 = 227, the image top 227−15−160 = 52 and the title top 52−8−30 = 14. The
// close button sits at (172.5, 190+287+30 = 507).
KXShopPurchaseView::Frames KXShopPurchaseView::framesIn(const QSizeF& window) {
    Frames f;
    const QSizeF content(245, 287);
    f.content = QRectF(
        QPointF((window.width() - content.width()) / 2, (window.height() - content.height()) / 2), content);
    // The title, image and button frames are in the content view's coordinates. The close frame is
    // in the popup's coordinates, since that button's parent is the popup.
    const double x = (content.width() - 160) / 2; // inside the content view
    f.button = QRectF(x, content.height() - 20 - 40, 160, 40);
    f.image = QRectF(x, f.button.top() - 15 - 160, 160, 160);
    f.title = QRectF(x, f.image.top() - 8 - 30, 160, 30);
    f.close = QRectF(window.width() / 2 - 15, f.content.bottom() + 30, 30, 30); // in the window
    return f;
}

// The popup has no parent; show attaches it to the key window.
KXShopPurchaseView::KXShopPurchaseView(const QString& title, const QString& imagePath, const QString& price,
                                       bool purchased)
    : QWidget(nullptr), m_purchased(purchased), m_title(title), m_imagePath(imagePath), m_price(price) {
    setAttribute(Qt::WA_StyledBackground, false);
    m_contentView = new KXPanelView(Qt::white, 2, this);
    m_resTitle = KXModalHost::makeLabel(m_contentView, title, "HelveticaNeue-Light", 18, Qt::black);
    m_resTitle->setAlignment(Qt::AlignCenter);
    m_resImageView = new ImageView(m_contentView);
    m_resImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    QPalette grey = m_resImageView->palette();
    grey.setColor(QPalette::Window, QColor(0xf2, 0xf2, 0xf2));
    m_resImageView->setPalette(grey);
    m_resImageView->setAutoFillBackground(true);
    // The "resloading" picture shows until the address loads.
    m_resImageView->setImageWithURL(QUrl(imagePath), KXAppImage::named(QStringLiteral("resloading")));
    // The buy button's title is the price string, next to the gold picture.
    m_purchaseButton = roundButton(m_contentView, price);
    m_purchaseButton->setObjectName(QStringLiteral("purchaseButton"));
    m_purchaseButton->setImage(KXAppImage::named(QStringLiteral("creation_gold_big")));
    m_beginEditButton = roundButton(m_contentView, KXLocalizedString("START_CREATE"));
    m_beginEditButton->setObjectName(QStringLiteral("beginEditButton"));
    // Parented to the popup rather than the panel, so it can sit below the panel.
    m_dismissButton = new Button(Button::Type::Custom, this);
    m_dismissButton->setObjectName(QStringLiteral("dismissButton"));
    m_dismissButton->setImage(KXAppImage::named(QStringLiteral("C_Overview_Close")));
    m_dismissButton->setImage(KXAppImage::named(QStringLiteral("C_Overview_Close_s")), Button::Highlighted);
    connect(m_purchaseButton, &Button::clicked, this, [this]() { purchase(); });
    connect(m_beginEditButton, &Button::clicked, this, [this]() { beginEdit(); });
    connect(m_dismissButton, &Button::clicked, this, [this]() { dismiss(); });
    // Chooses the button that shows first; the delegate may change it later.
    setPurchaseState(purchased);
}

void KXShopPurchaseView::setPurchased(bool purchased, const QString& errorMessage) {
    setPurchaseState(purchased);
    // An empty message means success or progress, so the HUD is hidden.
    if (!errorMessage.isEmpty())
        KXProgressHUD::showErrorWithMessage(errorMessage);
    else
        KXProgressHUD::hide();
}

void KXShopPurchaseView::setPurchaseState(bool purchased) {
    m_purchased = purchased;
    // One place for both buttons: the one in front takes the taps.
    m_beginEditButton->setVisible(purchased);
    m_purchaseButton->setVisible(!purchased);
    (purchased ? m_beginEditButton : m_purchaseButton)->raise();
}

void KXShopPurchaseView::purchase() {
    // The HUD stays up until the delegate answers with setPurchased.
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("Purchasing"));
    // The delegate is a QObject that is cast to the interface; a null or deleted delegate makes
    // the tap do nothing more.
    if (auto* delegate = dynamic_cast<KXShopPurchaseViewDelegate*>(m_delegate.data()))
        delegate->didTappedPurchaseButton();
}

void KXShopPurchaseView::beginEdit() {
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("Downloading resources"));
    if (auto* delegate = dynamic_cast<KXShopPurchaseViewDelegate*>(m_delegate.data()))
        delegate->didTappedBeginEditButton();
}

void KXShopPurchaseView::show() {
    QWidget* window = KXModalHost::keyWindow();
    // A popup that is already fading out is not attached again.
    if (!window || m_dismissing)
        return;
    KXModalHost::attach(this, window);
    // Covering the whole window triggers resizeEvent, which lays out the parts.
    setGeometry(window->rect());
    // Starts fully transparent and reaches full opacity after kFadeMs (300 ms).
    ViewAnimation::setAlpha(this, 0);
    ViewAnimation::animate(kFadeMs, {ViewAnimation::alphaTo(this, 1)});
}

void KXShopPurchaseView::dismiss() {
    // A second dismiss is ignored. The flag is never cleared, because the popup is deleted at the
    // end.
    if (m_dismissing)
        return;
    m_dismissing = true;
    QPointer<KXShopPurchaseView> self(this);
    // The popup may be gone before the fade ends, so the completion checks self.
    ViewAnimation::animate(kFadeMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool) {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    });
}

void KXShopPurchaseView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void KXShopPurchaseView::layOut() {
    const Frames f = framesIn(size());
    KXModalHost::setFrame(m_contentView, f.content);
    KXModalHost::setFrame(m_resTitle, f.title);
    KXModalHost::setFrame(m_resImageView, f.image);
    KXModalHost::setFrame(m_purchaseButton, f.button);
    // Both buttons take the same frame; setPurchaseState decides which one shows.
    KXModalHost::setFrame(m_beginEditButton, f.button);
    KXModalHost::setFrame(m_dismissButton, f.close);
}

void KXShopPurchaseView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The dimming alpha is int(255 × 0.652) = 166, painted under the panel across the whole popup.
    painter.fillRect(rect(), QColor(0, 0, 0, int(255 * kDimAlpha)));
}
