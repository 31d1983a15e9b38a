/*
 * The colour sheet is built from a fixed palette, with one KXUIButton per entry, placed by
 * KXSheetLayout and named after its hex text. Calls go in this order: setupColorPicker places the
 * buttons, then setupEvents wires the close button, the press of each colour and each button's own
 * dimming. hide undoes both steps and takes the sheet out of its parent. Presses go to the
 * delegate, which is held weakly, so a delegate that is gone silently gets nothing.
 */
#include "editor_panels/KXUIColorPickerSheet.h"

#include "editor_panels/KXColorHex.h"
#include "editor_panels/KXSheetLayout.h"
#include "editor_panels/KXUIButton.h"

const QList<QStringList>& KXUIColorPickerSheet::colors() {
    // This function-local static is built once, on the first call, and every caller shares the
    // same list. The number of rows must match kColorRows, because the row height divides the
    // sheet by that count.
    static const QList<QStringList> palette = {
        {"000000", "111111", "222222", "333333", "555555", "777777"},
        {"003366", "336699", "3366cc", "003399", "000099", "0000cc", "000066"},
        {"006666", "006699", "0099cc", "0066cc", "0033cc", "0000ff", "3333ff", "333399"},
        {"669999", "009999", "33cccc", "00ccff", "0099ff", "0066ff", "3366ff", "3333cc", "666699"},
        {"339966", "00cc99", "00ffcc", "00ffff", "33ccff", "3399ff", "6699ff", "6666ff", "6600ff", "6600cc"},
        {"339933", "00cc66", "00ff99", "66ffcc", "66ffff", "66ccff", "99ccff", "9999ff", "9966ff", "9933ff",
         "9900ff"},
        {"006600", "00cc00", "00ff00", "66ff99", "99ffcc", "ccffff", "ccccff", "cc99ff", "cc66ff", "cc33ff",
         "cc00ff", "9900cc"},
        {"003300", "009933", "33cc33", "66ff66", "99ff99", "ccffcc", "ffffff", "ffccff", "ff99ff", "ff66ff",
         "ff00ff", "cc00cc", "660066"},
        {"333300", "009900", "66ff33", "99ff66", "ccff99", "ffffcc", "ffcccc", "ff99cc", "ff66cc", "ff33cc",
         "cc0099", "993399"},
        {"336600", "669900", "99ff33", "ccff66", "ffff99", "ffcc99", "ff9999", "ff6699", "ff3399", "cc3399",
         "990099"},
        {"666633", "99cc00", "ccff33", "ffff66", "ffcc66", "ff9966", "ff6666", "ff0066", "d60094", "993366"},
        {"a58800", "cccc00", "ffff00", "ffcc00", "ff9933", "ff6600", "ff0033", "cc0066", "660033"},
        {"996633", "cc9900", "ff9900", "cc6600", "ff3300", "ff0000", "cc0000", "990033"},
        {"663300", "996600", "cc3300", "993300", "990000", "800000", "993333"},
        {"999999", "BBBBBB", "CCCCCC", "DDDDDD", "EEEEEE", "FFFFFF"},
    };
    return palette;
}

KXUIColorPickerSheet::KXUIColorPickerSheet(const QRect& frame, QWidget* parent) : KXUISheet(frame, parent) {
    setObjectName(QStringLiteral("colorPickerSheet"));
}

void KXUIColorPickerSheet::setupColorPicker() {
    // The old buttons go first, so calling setup again gives one set and not two stacked sets.
    reset();
    const QList<QStringList>& rows = colors();
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList& hexes = rows.at(row);
        for (int j = 0; j < hexes.size(); ++j) {
            auto* button = new KXUIButton(this);
            // Lower-casing keeps the object names uniform, because the last row is written in
            // upper case.
            button->setObjectName(QStringLiteral("colorButton_%1").arg(hexes.at(j).toLower()));
            button->setButtonColor(KXColorHex::colorFromHex(hexes.at(j)));
            // Each row is centred with its own length. For example, at 320 × 408 a row is (408 −
            // 48) / 15 = 24 high and a button is about 31.2 wide, so the six buttons of row 0
            // start at x ≈ 66.4, y 24.
            button->setGeometry(
                KXSheetLayout::colorButtonFrame(width(), height(), row, int(hexes.size()), j).toRect());
            button->show();
            m_buttons.append(button);
        }
    }
    // The close button was made first, in KXUISheet, so the new buttons would cover it if it were
    // not raised.
    closeButton()->raise();
}

void KXUIColorPickerSheet::setupEvents() {
    removeEvents();
    // Each handle is kept so that removeEvents can cut exactly these connections.
    m_connections.append(connect(closeButton(), &Button::clicked, this, [this] { onCloseTouched(); }));
    for (KXUIButton* button : std::as_const(m_buttons)) {
        m_connections.append(
            connect(button, &Button::pressed, this, [this, button] { onColorTouched(button); }));
        button->setupEvents();
    }
}

void KXUIColorPickerSheet::removeEvents() {
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // The buttons' own dimming connections are dropped as well, not only the sheet's.
    for (KXUIButton* button : std::as_const(m_buttons))
        button->removeEvents();
}

void KXUIColorPickerSheet::reset() {
    // discard defers the deletion, so a button whose own press led here is not destroyed inside
    // its signal.
    discard(m_buttons);
}

void KXUIColorPickerSheet::hide() {
    // Events go first so no further press reaches buttons that are being discarded. Only then is
    // the sheet taken out of its parent.
    removeEvents();
    reset();
    leaveSuperview();
}

void KXUIColorPickerSheet::onColorTouched(KXUIButton* button) {
    // The weak pointer is locked for this call only. If the delegate is gone, or the button is
    // null, nothing is reported.
    const auto delegate = m_delegate.lock();
    if (!delegate || !button)
        return;
    delegate->onColorSelected(KXColorHex::hexFromColor(button->buttonColor()));
}

void KXUIColorPickerSheet::onCloseTouched() {
    // The sheet is hidden and detached before the delegate hears about it, so the delegate already
    // finds it closed.
    hide();
    if (const auto delegate = m_delegate.lock())
        delegate->onColorPickerClosed();
}
