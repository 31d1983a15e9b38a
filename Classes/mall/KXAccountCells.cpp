/*
 * Builds the account page's two table cells in code. Each cell's layoutSubviews places its
 * children in the content view's current rectangle. setTier fills the exchange row, showing part
 * of the diamond text in colour through rich text.
 */
#include "mall/KXAccountCells.h"

#include "core/Localization.h"
#include "mall/KXWalletLayout.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXStyle.h"

#include <QLabel>

namespace {

// Shared look for the cells' labels; the object name lets them be found by name.
QLabel* accountLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 14));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(QStringLiteral("#333333")));
    label->setPalette(palette);
    return label;
}

} // namespace

KXAccountFirstCell::KXAccountFirstCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_icon(new ImageView(contentView())),
      m_title(accountLabel(contentView(), QStringLiteral("titleLabel"))) {
    setSelectionStyle(SelectionStyle::None);
    m_icon->setObjectName(QStringLiteral("iconView"));
    m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
}

void KXAccountFirstCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    // The 26-point icon is centred vertically: in a 44-high row it sits at y 9.
    m_icon->setGeometry(15, (area.height() - 26) / 2, 26, 26);
    // The title runs from x 52 to 15 points short of the right edge; a narrow row gives it zero
    // width, never a negative one.
    m_title->setGeometry(52, 0, std::max(0, area.width() - 67), area.height());
}

KXAccountTableViewCell::KXAccountTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_diamondIcon(new ImageView(contentView())),
      m_diamond(accountLabel(contentView(), QStringLiteral("diamondLabel"))),
      m_gold(accountLabel(contentView(), QStringLiteral("goldLabel"))),
      m_exchange(new Button(Button::Type::Custom, contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_diamondIcon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_diamondIcon->setImage(KXAppImage::named(QStringLiteral("Diamond")));
    // Rich text, so the colour span in setTier takes effect.
    m_diamond->setTextFormat(Qt::RichText);
    m_exchange->setObjectName(QStringLiteral("exchangeBtn"));
    m_exchange->setTitle(KXLocalizedString("Exchange"));
    m_exchange->setTitleColor(Qt::white);
    m_exchange->setBackgroundColor(KXStyle::confirmColor());
    m_exchange->setCornerRadius(5);
    m_exchange->titleLabel()->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 14));
}

void KXAccountTableViewCell::setTier(qint64 gems, qint64 coins) {
    const QString text = KXWalletLayout::diamondText(gems);
    const auto [from, length] = KXWalletLayout::diamondAccentRange(text);
    m_diamond->setText(
        QStringLiteral("<span style=\"color:#fc6970\">%1</span>%2")
            .arg(text.mid(from, length).toHtmlEscaped(), text.mid(from + length).toHtmlEscaped()));
    m_gold->setText(KXWalletLayout::coinText(coins));
}

void KXAccountTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_diamondIcon->setGeometry(15, (area.height() - 24) / 2, 24, 24);
    m_diamond->setGeometry(44, 0, 70, area.height());
    // Coins start at x 114 and stop 100 points short of the right edge, which leaves room for the
    // 76-wide button and its 15-point margin. At width 375 that is 161 wide, and the button sits
    // at x 284.
    m_gold->setGeometry(114, 0, std::max(0, area.width() - 114 - 100), area.height());
    m_exchange->setGeometry(area.width() - 15 - 76, (area.height() - 30) / 2, 76, 30);
}
