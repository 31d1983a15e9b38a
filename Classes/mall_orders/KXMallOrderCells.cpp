/*
 * Holds the order form's rows, the result's success and sample rows, and the text view they share.
 * KXCellTextView is a frameless plain text edit without scroll bars where Return ends editing; its
 * static textHeight measures text at a width so rows can size to it. textRowChanged is the path
 * every text row's change takes: it tells the delegate, then finds the enclosing table and reloads
 * the row's section only when the delegate's height differs from the row's present one, giving
 * focus back to the remade row. The remaining rows lay out their own labels, buttons and fields.
 */
#include "mall_orders/KXMallOrderCells.h"

#include "account/KXTextField.h"
#include "core/Localization.h"
#include "mall/KXMallLook.h"
#include "mall_orders/KXMallOrderLook.h"
#include "store/JSMItem.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTextDocument>

KXCellTextView::KXCellTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // Margin 2 matches the document that textHeight measures, so measured and shown text agree.
    document()->setDocumentMargin(2);
}

int KXCellTextView::textHeight(const QString& text, const QFont& font, int width) {
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(2);
    doc.setTextWidth(qMax(1, width));
    // Empty text is measured as one space, so an empty row keeps one line's height instead of
    // none.
    doc.setPlainText(text.isEmpty() ? QStringLiteral(" ") : text);
    // Rounded up so a fractional height never clips the last line.
    return int(std::ceil(doc.size().height()));
}

int KXCellTextView::heightForWidth(int width) const {
    return textHeight(toPlainText(), font(), width);
}

void KXCellTextView::keyPressEvent(QKeyEvent* event) {
    // Return and Enter insert no line break: dropping focus ends editing through focusOutEvent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clearFocus();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void KXCellTextView::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // Emitted after the base handles focus loss, for every loss, Return included.
    emit editingEnded();
}

void textRowChanged(TableViewCell* cell, QObject* delegate, const QString& text) {
    if (auto* d = dynamic_cast<TextViewCellDelegate*>(delegate))
        d->textViewCellDidChangeText(cell, text);
    TableView* table = nullptr;
    // Walks up the parents to the first TableView; a cell outside a table stops after the
    // delegate.
    for (QWidget* w = cell ? cell->parentWidget() : nullptr; w && !table; w = w->parentWidget())
        table = qobject_cast<TableView*>(w);
    const std::optional<IndexPath> row = table ? table->indexPathForCell(cell) : std::nullopt;
    if (!row)
        return;
    // Only a row whose height changes is measured and made again.
    TableViewDelegate* rows = table->delegate();
    // No reload when the delegate's height is within 0.5 of the shown one, e.g. 60 asked and 60
    // shown, so typing that keeps the line count goes on undisturbed.
    if (!rows ||
        qAbs(rows->heightForRowAtIndexPath(table, *row) - table->rectForRowAtIndexPath(*row).height()) < 0.5)
        return;
    // Reloading remakes the section's cells, so the cell is looked up again below instead of
    // reusing the old one.
    table->reloadSections({row->section});
    // The row was made again at its new height: the user goes on typing at the end of its text.
    if (TableViewCell* again = table->cellForRowAtIndexPath(*row))
        if (auto* view = again->findChild<KXCellTextView*>()) {
            view->setFocus();
            view->moveCursor(QTextCursor::End);
        }
}

KXMItemSampleCell::KXMItemSampleCell(QWidget* parent)
    : KXMallGoodRow(kReuseIdentifier, {17, KXMallLook::grey(), QStringLiteral("itemInfoLabel")},
                    {14, KXMallLook::accent(), QStringLiteral("itemGoldLabel")},
                    {14, KXMallLook::grey(), QStringLiteral("itemDetailLabel")}, Order::GoldAboveDetail,
                    parent) {}

void KXMItemSampleCell::fillCellWithModel(const std::shared_ptr<JSMItem>& item) {
    // The detail is cleared first so a reused row keeps no earlier detail, even for a null item.
    m_detail->clear();
    if (!item)
        return;
    m_info->setFont(KXMallLook::light(17));
    m_info->setText(item->item_name.value_or(QString()));
    // Price with the localized coin word, 0 when the good has no price.
    m_gold->setText(QString::number(item->item_gold.value_or(0)) + KXLocalizedString("goldCoin"));
    KXUtil::setImageView(m_icon, item->item_url.value_or(QString()), QStringLiteral("Loading"));
}

KXMOrderExchangeCell::KXMOrderExchangeCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_title = KXMallOrderLook::label(15, KXMallLook::dark(), contentView());
    m_reduce = KXMallOrderLook::stepButton(QStringLiteral("-"), contentView());
    m_reduce->setObjectName(QStringLiteral("reduceButton"));
    m_add = KXMallOrderLook::stepButton(QStringLiteral("+"), contentView());
    m_add->setObjectName(QStringLiteral("addButton"));
    m_num = KXMallOrderLook::label(17, KXMallLook::accent(), contentView());
    m_num->setObjectName(QStringLiteral("quantityLabel"));
    m_num->setAlignment(Qt::AlignCenter);
    m_num->setText(QStringLiteral("0"));
}

void KXMOrderExchangeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_title->setGeometry(15, 0, 130, area.height());
    // 36 px buttons centred vertically, right to left: + 15 px from the edge, the 60 px count,
    // then −; e.g. width 320 puts + at 269, the count at 209, − at 173.
    const int y = (area.height() - 36) / 2;
    m_add->setGeometry(area.width() - 15 - 36, y, 36, 36);
    m_num->setGeometry(m_add->x() - 60, y, 60, 36);
    m_reduce->setGeometry(m_num->x() - 36, y, 36, 36);
}

KXMOrderAddressCell::KXMOrderAddressCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_title = KXMallOrderLook::label(15, KXMallLook::dark(), contentView());
    m_name = KXMallOrderLook::label(14, KXMallLook::dark(), contentView());
    m_name->setObjectName(QStringLiteral("addressNameLabel"));
    m_address = KXMallOrderLook::label(14, KXMallLook::grey(), contentView());
    m_address->setObjectName(QStringLiteral("addressTextLabel"));
    m_address->setWordWrap(true);
    m_post = KXMallOrderLook::label(14, KXMallLook::dark(), contentView());
    m_post->setObjectName(QStringLiteral("addressPostLabel"));
    setAccessoryType(Accessory::DisclosureIndicator);
}

// Stacks 12 top, 20 name, 4 gap, the address, 4 gap, 20 post code and 12 bottom; e.g. width 320
// measures at 180, and an 18 px address gives 90.
double KXMOrderAddressCell::heightFor(const QString& address, double width) {
    const int textWidth = int(width) - 110 - 30;
    return 12 + 20 + 4 + KXMallOrderLook::textHeight(address, 14, textWidth) + 4 + 20 + 12;
}

void KXMOrderAddressCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_title->setGeometry(15, 12, 90, 20);
    const int x = 110, w = area.width() - x - 10;
    m_name->setGeometry(x, 12, w, 20);
    // The post code sits 4 px below the address's measured height.
    const int h = KXMallOrderLook::textHeight(m_address->text(), 14, w);
    m_address->setGeometry(x, 36, w, h);
    m_post->setGeometry(x, 36 + h + 4, w, 20);
}

KXMTextFieldCell::KXMTextFieldCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_title = KXMallOrderLook::label(15, KXMallLook::dark(), contentView());
    m_field = new KXTextField(contentView());
    m_field->setObjectName(QStringLiteral("phoneField"));
    // Asks the input method for digits only.
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setClearButtonEnabled(true);
    m_field->setFont(KXMallLook::light(14));
    // Return drops focus from the phone field.
    connect(m_field, &QLineEdit::returnPressed, m_field, &QWidget::clearFocus);
}

void KXMTextFieldCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_title->setGeometry(15, 0, 100, area.height());
    m_field->setGeometry(115, (area.height() - 30) / 2, area.width() - 125, 30);
}

KXMOrderInputCell::KXMOrderInputCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_title = KXMallOrderLook::label(15, KXMallLook::dark(), contentView());
    m_text = new KXCellTextView(contentView());
    m_text->setObjectName(QStringLiteral("remarkView"));
    m_text->setFont(KXMallLook::light(14));
    // The placeholder is a disabled child of the text view that lets mouse clicks through to it.
    m_placeholder = KXMallOrderLook::label(14, QColor(QStringLiteral("#e9e9e9")), m_text);
    m_placeholder->setEnabled(false);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->setGeometry(4, 2, 300, 20);
    // The last passed text is kept in the "shownText" property; an equal text is dropped.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_text->toPlainText();
        if (text == property("shownText").toString())
            return;
        setProperty("shownText", text);
        textRowChanged(this, m_delegate, text);
    });
}

double KXMOrderInputCell::heightFor(const QString& text, double width) {
    // Measured at the text view's width, width − 125, plus 24; never under 60, e.g. a 20 px text
    // gives 60.
    return qMax(60, KXCellTextView::textHeight(text, KXMallLook::light(14), int(width) - 125) + 24);
}

void KXMOrderInputCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_title->setGeometry(15, 12, 100, 20);
    m_text->setGeometry(115, 10, area.width() - 125, area.height() - 20);
}

KXMOrderLabelCell::KXMOrderLabelCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_title = KXMallOrderLook::label(15, KXMallLook::dark(), contentView());
    m_spend = KXMallOrderLook::label(15, KXMallLook::accent(), contentView());
    m_spend->setObjectName(QStringLiteral("spendLabel"));
    m_retain = KXMallOrderLook::label(13, KXMallLook::grey(), contentView());
    m_retain->setObjectName(QStringLiteral("retainLabel"));
}

void KXMOrderLabelCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    // The price on top, and the balance line under it in a smaller grey.
    m_title->setGeometry(15, 8, 100, 22);
    m_spend->setGeometry(115, 8, area.width() - 125, 22);
    m_retain->setGeometry(115, 32, area.width() - 125, 20);
}

KXMOrderSucceedCell::KXMOrderSucceedCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_icon = new ImageView(contentView());
    m_icon->setImage(KXMallOrderLook::picture(QStringLiteral("OrderSucceed")));
    m_title = KXMallOrderLook::label(16, KXMallLook::accent(), contentView());
    m_title->setObjectName(QStringLiteral("succeedLabel"));
    m_title->setAlignment(Qt::AlignCenter);
}

void KXMOrderSucceedCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    // Picture 40 px square at x 20 and centred vertically; the message fills the rest from x 60,
    // centred.
    m_icon->setGeometry(20, (area.height() - 40) / 2, 40, 40);
    m_title->setGeometry(60, 0, area.width() - 80, area.height());
}
