/*
 * Gives each workshop colour one inline function, so every screen builds the same QColor from one
 * place. Most are parsed from hex strings. The panel and segment greys are built from channel
 * values.
 */
#pragma once
// The workshop's colours and sizes, named once.
#include <QColor>
#include <QString>

namespace WorkshopStyle {

inline QColor pink() {
    return QColor(QStringLiteral("#fc6970"));
} // the lady buttons, selections
inline QColor classicManBlue() {
    return QColor(QStringLiteral("#00aeef"));
}
inline QColor beautyManBlue() {
    return QColor(QStringLiteral("#6ABDE9"));
}
inline QColor nameGrey() {
    return QColor(QStringLiteral("#767676"));
}
inline QColor listGrey() {
    return QColor(QStringLiteral("#666666"));
}
inline QColor separator() {
    return QColor(QStringLiteral("#F2F2F2"));
}
inline QColor emptyText() {
    return QColor(QStringLiteral("#999999"));
}
// Built from three 0–255 channels instead of a string. Alpha is left at the QColor default, fully
// opaque.
inline QColor panelGrey() {
    return QColor(0x55, 0x55, 0x55);
}
inline QColor segmentGrey() {
    return QColor(0xe6, 0xe6, 0xe6);
}
inline QColor bubbleText() {
    return QColor(QStringLiteral("#222222"));
}

} // namespace WorkshopStyle
