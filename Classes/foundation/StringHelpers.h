#pragma once
// Text and data helpers shared by the app: digests, hexadecimal text, address checks, the
// Unicode escaping of signed texts, the bullet-comment length budget, JSON minifying.
#include <QByteArray>
#include <QString>

namespace KXString {

// MD5 of the text's UTF-8 bytes (up to a first zero byte), 32 lower-case hex digits.
QString MD5(const QString& text);
// The leading integer of a text, as a number reader would take it: leading blanks, an
// optional sign, then digits; 0 when there are none.
qint64 integerValue(const QString& text);
// "^.+@([A-Za-z0-9-]+\.)+[A-Za-z]{2}[A-Za-z]*$" over the whole text.
bool isValidEmail(const QString& text);

// Length budget of bullet comments, in UTF-16 units: a non-blank unit above 127 weighs 1,
// every other unit one half (blank means space or tab).
qint64 countWord(const QString& text);
// The shortest start of the text whose weight reaches the budget (the text when it never
// does). A surrogate pair is never cut in half.
QString subStringByWordCount(const QString& text, qint64 budget);

// Backslash and quote escaped, every UTF-16 unit from 127 up written as "\u" and four
// lower-case hex digits; the result is ASCII. unescapeUnicodeString undoes it.
QString escapeUnicodeString(const QString& text);
QString unescapeUnicodeString(const QString& text);

// The text as the body of a JSON string literal (without the surrounding quotes).
QString stringEscapedForJavascript(const QString& text);
// Comments and whitespace outside string literals removed from a JSON text (JSON.minify).
QString minifyJSONString(const QString& text);
// HTML character references decoded ("&amp;" → "&", "&#60;", "&#x3c;" and the common named ones);
// an unknown or invalid reference stays as written.
QString decodeHTMLEntities(const QString& text);

} // namespace KXString

namespace KXData {

// MD5 of the bytes, 32 lower-case hex digits.
QString MD5(const QByteArray& data);
// Every byte as two lower-case hex digits; no bytes give the empty text.
QString hexadecimalString(const QByteArray& data);

} // namespace KXData
