#pragma once
// The panels' one conversion between hex colour texts and colours, on the comic document's rule
// (each pair over 255; back as six lower-case digits, rounded), so a colour picked from a hex list
// reports the same text again.
#include "document/KXDocumentValues.h"

#include <QColor>
#include <QString>

namespace KXColorHex {

// Six hex digits, with or without "#"; black for any other text.
inline QColor colorFromHex(const QString& hex) {
    const KXDocumentColor colour = KXDocumentColor::fromHex(hex).value_or(KXDocumentColor::black());
    return QColor::fromRgbF(colour.r, colour.g, colour.b);
}

inline QString hexFromColor(const QColor& colour) {
    return KXDocumentColor(colour.redF(), colour.greenF(), colour.blueF()).hexString();
}

} // namespace KXColorHex
