/*
 * Draws a QLabel's plain single-line text cut at the right with an ellipsis when it does not fit,
 * while text() stays whole. Rich or wrapped text is left to QLabel unchanged.
 */
#include "ui/ElidingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {}

QString ElidingLabel::shownText() const {
    const bool rich =
        textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (wordWrap() || rich)
        return text();
    // The room is the contents width less the margin on both sides, never below 0.
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    // When nothing was cut, QLabel paints as usual, keeping its own handling of the text.
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect box = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    // visualAlignment mirrors left and right alignment for right-to-left layouts.
    style()->drawItemText(&painter, box, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}
