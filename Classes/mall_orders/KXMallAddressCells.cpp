/*
 * Builds and lays out the address list's row and the address editor's row. KXAddressCell stacks a
 * chosen mark, the recipient, the wrapped address, the post code and an edit button, and its
 * static heightFor measures the address at the same text width that layoutSubviews uses, so the
 * height the table asks for matches the drawn rows. KXTextEditCell wraps a KXCellTextView and
 * passes each real text change to textRowChanged. It tells a TextViewCellDelegate when editing
 * ends. showText records the text first, so the change it causes is not passed on.
 */
#include "mall_orders/KXMallAddressCells.h"

#include "core/Localization.h"
#include "mall/KXMallLook.h"
#include "mall_orders/KXMallOrderCells.h"
#include "mall_orders/KXMallOrderLook.h"
#include "ui/ImageView.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>

namespace {

// Left edge of the text column: the 24-wide mark starts at 8 and ends at 32, leaving an 8 px gap.
constexpr int kTextX = 40;
// Width kept free on the right for the edit button, in both heightFor and layoutSubviews.
constexpr int kEditWidth = 50;

} // namespace

KXAddressCell::KXAddressCell(QWidget* parent) : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_mark = new ImageView(contentView());
    m_mark->setObjectName(QStringLiteral("addressMark"));
    m_mark->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_name = KXMallOrderLook::label(15, KXMallLook::dark(), contentView());
    m_name->setObjectName(QStringLiteral("addressName"));
    m_address = KXMallOrderLook::label(13, KXMallLook::grey(), contentView());
    m_address->setObjectName(QStringLiteral("addressText"));
    m_address->setWordWrap(true);
    m_zip = KXMallOrderLook::label(13, KXMallLook::grey(), contentView());
    m_zip->setObjectName(QStringLiteral("addressZip"));
    m_edit = new KXPlainButton(KXLocalizedString("Edit"), contentView());
    m_edit->setObjectName(QStringLiteral("addressEditButton"));
    m_edit->setTitleFont("HelveticaNeue-Light", 14);
    m_edit->setTitleColor(KXMallLook::accent());
    // A new or reused row starts unchosen, showing the "Unselect" picture.
    setChosen(false);
}

void KXAddressCell::setChosen(bool chosen) {
    m_chosen = chosen;
    m_mark->setImage(
        KXMallOrderLook::picture(chosen ? QStringLiteral("Selected") : QStringLiteral("Unselect")));
}

// Stacks 10 top, 20 name, 4 gap, the address, 4 gap, 18 post code and 10 bottom, never under 72;
// e.g. width 320 gives a text width of 220, and a 16 px address gives 82.
double KXAddressCell::heightFor(const QString& address, double width) {
    const int textWidth = int(width) - kTextX - kEditWidth - 10;
    return qMax(72.0, 10 + 20 + 4 + KXMallOrderLook::textHeight(address, 13, textWidth) + 4 + 18 + 10.0);
}

void KXAddressCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_mark->setGeometry(8, (area.height() - 24) / 2, 24, 24);
    const int w = area.width() - kTextX - kEditWidth - 10;
    m_name->setGeometry(kTextX, 10, w, 20);
    // Same width formula as heightFor, so the post code at 38 + h sits 4 px below the address that
    // ends at 34 + h.
    const int h = KXMallOrderLook::textHeight(m_address->text(), 13, w);
    m_address->setGeometry(kTextX, 34, w, h);
    m_zip->setGeometry(kTextX, 38 + h, w, 18);
    // Edit button 5 px from the right edge and centred vertically.
    m_edit->setGeometry(area.width() - kEditWidth - 5, (area.height() - 30) / 2, kEditWidth, 30);
}

KXTextEditCell::KXTextEditCell(QWidget* parent) : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_title = KXMallOrderLook::label(15, KXMallLook::dark(), contentView());
    m_text = new KXCellTextView(contentView());
    m_text->setFont(KXMallLook::light(15));
    // textChanged also fires for setPlainText; comparing with m_shown drops the change showText
    // made and any repeat of the same text.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_text->toPlainText();
        if (text == m_shown)
            return;
        m_shown = text;
        textRowChanged(this, m_delegate, text);
    });
    // The delegate hears the end only if it implements TextViewCellDelegate; a null or other
    // QObject is skipped by the dynamic_cast.
    connect(m_text, &KXCellTextView::editingEnded, this, [this] {
        if (auto* d = dynamic_cast<TextViewCellDelegate*>(m_delegate.data()))
            d->textViewCellDidEndWithText(this, m_text->toPlainText());
    });
}

// m_shown is set before setPlainText, so the textChanged handler sees equal text and stays silent;
// equal text is not set again, which keeps the cursor.
void KXTextEditCell::showText(const QString& text) {
    m_shown = text;
    if (m_text->toPlainText() != text)
        m_text->setPlainText(text);
}

// The text view starts at 100 and is width − 110 wide, so it is measured at that width; never
// under 44, e.g. a 20 px text gives 44.
double KXTextEditCell::heightFor(const QString& text, double width) {
    return qMax(44, KXCellTextView::textHeight(text, KXMallLook::light(15), int(width) - 110) + 14);
}

void KXTextEditCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_title->setGeometry(15, 12, 90, 20);
    m_text->setGeometry(100, 6, area.width() - 110, area.height() - 12);
}
