#pragma once
// How comic and character documents hold their values: lenient number reading (a whole number where
// a single-precision one is written and the reverse, numeric text, booleans), single-precision
// writing, the colours, and the path rules for names taken from a document.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace KXDocumentValues {

// A number read leniently: a JSON number, decimal text (surrounding blanks allowed) or a boolean
// (1 or 0); the fallback for anything else, also for a number that is not finite.
double number(const QJsonValue& value, double fallback = 0);
// The same in single precision, as the documents hold most numbers.
float single(const QJsonValue& value, float fallback = 0);
// The integer value of a number: truncated toward zero, saturated at the 64-bit range (truncated()).
qint64 whole(const QJsonValue& value, qint64 fallback = 0);
// A boolean: JSON true/false, a number (non-zero is true), "true"/"yes"/"1" text.
bool boolean(const QJsonValue& value, bool fallback = false);
// A text value; anything that is not a string reads as the empty text.
QString text(const QJsonValue& value);
// True when the value is a number or numeric text.
bool isNumeric(const QJsonValue& value);

// The integer value of a float written as a whole number ("width" floored, "z" truncated): truncated
// toward zero and saturated (core/NumberCast.h; NaN gives 0).
qint64 truncated(double value);

// ---- paths from documents ----

// A relative path of safe components: non-empty, no "." or ".." segment, no hidden segment, no empty
// segment, no backslash, colon or control character, at most 1024 characters. The rules hold for the
// path as written and for it with its percent-escapes decoded (so "%2e%2e" and "%2f" are refused); a
// "%" that begins no escape is refused.
bool isSafeRelativePath(const QString& path);
// One safe component (the same rules, and no "/", also encoded).
bool isSafeName(const QString& name);
// The path with each segment percent-encoded, to be joined to an address: the address then names
// the file of that name, whatever characters it holds.
QString addressPath(const QString& path);
// The last "/" component; the whole text when it has none.
QString lastComponent(const QString& path);
// Everything before the last "/" component; empty when there is none.
QString withoutLastComponent(const QString& path);
// "bg_" + 32 lower-case hex digits + ".jpg": the only names a photo background may have.
bool isPhotoBackgroundName(const QString& name);

} // namespace KXDocumentValues

// An RGB colour as the documents hold it: components in [0, 1], kept in single precision exactly as
// read or set, so writing it again gives the same numbers.
struct KXDocumentColor {
    float r = 0;
    float g = 0;
    float b = 0;

    KXDocumentColor() = default;
    // Components are clamped to [0, 1]; a value that is not a number counts as 0.
    KXDocumentColor(double red, double green, double blue);

    static KXDocumentColor white() { return {1, 1, 1}; }
    static KXDocumentColor black() { return {0, 0, 0}; }
    // Six hexadecimal digits, with or without a leading "#"; each pair divided by 255. None for any
    // other text.
    static std::optional<KXDocumentColor> fromHex(const QString& text);
    // Six lower-case hexadecimal digits, each component × 255 rounded to the nearest whole number.
    QString hexString() const;

    bool operator==(const KXDocumentColor& other) const {
        return r == other.r && g == other.g && b == other.b;
    }
};
