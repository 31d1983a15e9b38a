/*
 * Builds two views for the gold page. KXMyGoldBGView keeps one poster image filling the whole
 * view, with aspect fill. KXGoldUseView lays out a heading and three equal buttons across its
 * width on each resize. Button clicks go through onGift, onShop and onGame to the delegate, and
 * only when the delegate implements KXGoldUseViewProtocol. Both constructors are private, so the
 * views are made through their static instance functions.
 */
#include "mall/KXGoldViews.h"

#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXStyle.h"

#include <QLabel>

KXMyGoldBGView::KXMyGoldBGView(QWidget* parent) : QWidget(parent), m_poster(new ImageView(this)) {
    m_poster->setObjectName(QStringLiteral("posterImageView"));
    m_poster->setContentMode(ImageView::ContentMode::ScaleAspectFill);
}

KXMyGoldBGView* KXMyGoldBGView::instanceBGView(QWidget* parent) {
    return new KXMyGoldBGView(parent);
}

void KXMyGoldBGView::setPosterImageViewWithImageName(const QString& name) {
    m_poster->setImage(KXAppImage::named(name));
}

void KXMyGoldBGView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The poster follows every resize.
    m_poster->setGeometry(rect());
}

namespace {

// Shared look for the three buttons; each gets its own object name.
Button* goldUseButton(QWidget* parent, const QString& name) {
    auto* button = new Button(Button::Type::Custom, parent);
    button->setObjectName(name);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(KXStyle::confirmColor());
    button->setCornerRadius(8);
    button->titleLabel()->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 14));
    return button;
}

} // namespace

KXGoldUseView::KXGoldUseView(QWidget* parent)
    : QWidget(parent), m_goldUseLabel(new QLabel(this)),
      m_gift(goldUseButton(this, QStringLiteral("onGift"))),
      m_shop(goldUseButton(this, QStringLiteral("onShop"))),
      m_game(goldUseButton(this, QStringLiteral("onGame"))) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_goldUseLabel->setObjectName(QStringLiteral("goldUseLabel"));
    m_goldUseLabel->setFont(Fonts::font(QString::fromLatin1(KXStyle::kMediumFont), 15));
    QPalette text = m_goldUseLabel->palette();
    text.setColor(QPalette::WindowText, KXStyle::greyText());
    m_goldUseLabel->setPalette(text);
    // With this as the context, each connection ends when the view is destroyed.
    connect(m_gift, &QAbstractButton::clicked, this, [this] { onGift(); });
    connect(m_shop, &QAbstractButton::clicked, this, [this] { onShop(); });
    connect(m_game, &QAbstractButton::clicked, this, [this] { onGame(); });
}

KXGoldUseView* KXGoldUseView::instanceGoldUseView(QWidget* parent) {
    return new KXGoldUseView(parent);
}

QLabel* KXGoldUseView::exchangeLabel() const {
    // The three label accessors return the buttons' own title labels; the view holds no separate
    // labels for them.
    return m_gift->titleLabel();
}

QLabel* KXGoldUseView::buyMaterialLabel() const {
    return m_shop->titleLabel();
}

QLabel* KXGoldUseView::playGameLabel() const {
    return m_game->titleLabel();
}

void KXGoldUseView::setLabelTextWithGoldUseText(const QString& goldUse, const QString& exchange,
                                                const QString& buyMaterial, const QString& playGame) {
    m_goldUseLabel->setText(goldUse);
    m_gift->setTitle(exchange);
    m_shop->setTitle(buyMaterial);
    m_game->setTitle(playGame);
}

void KXGoldUseView::onGift() {
    // A delegate that was never set, has been destroyed (the QPointer is then null) or lacks the
    // protocol leaves the tap ignored.
    if (auto* delegate = dynamic_cast<KXGoldUseViewProtocol*>(m_delegate.data()))
        delegate->handleGiftButtonClick();
}

void KXGoldUseView::onShop() {
    if (auto* delegate = dynamic_cast<KXGoldUseViewProtocol*>(m_delegate.data()))
        delegate->handleShopButtonClick();
}

void KXGoldUseView::onGame() {
    if (auto* delegate = dynamic_cast<KXGoldUseViewProtocol*>(m_delegate.data()))
        delegate->handleGameButtonClick();
}

void KXGoldUseView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A heading, then the three uses side by side.
    const int margin = 15;
    m_goldUseLabel->setGeometry(margin, 12, width() - 2 * margin, 24);
    const int gap = 10;
    // At width 375: (375 - 30 - 20) / 3 = 108 after integer division. The buttons sit at x 15, 133
    // and 251, and the last ends at 359, so the remainder widens the right margin to 16.
    const int buttonWidth = (width() - 2 * margin - 2 * gap) / 3;
    int x = margin;
    // Left to right: gift, shop, game.
    for (Button* button : {m_gift, m_shop, m_game}) {
        button->setGeometry(x, 48, buttonWidth, 44);
        x += buttonWidth + gap;
    }
}
