#pragma once
// The own profile's rules without widgets: what a row shows, the star sign of a birthday, the tags
// a profile lists, how typed text is cleaned and cut, where the birthday wheel starts and what it
// sends, and which scanned QR texts name a user, and where a new tag finds room. The profile screens
// (MyInfoViewController, ModifyInfoViewController, KXConstellationViewController, KXMyLabelViewController)
// and the older Me page use them; tests ask them directly.
#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class JSUserProfile;

namespace KXProfileRules {

// Nickname and custom-tag length, in characters (a surrogate pair is one).
inline constexpr int kMaxNameLength = 15;

// A row's detail: the text, or two blanks when it is empty (the row keeps its height).
QString detailOrBlanks(const QString& text);
// The star sign's name: empty for a birthday missing or shorter than 2 characters, else the sign,
// or "Capricorn" when the birthday names no day.
QString starSign(const QString& birthday);
// Localised "Male" for any sex number but 0, "Female" for 0.
QString sexText(qint64 sex);
// The tags a profile shows: its non-empty custom tags, then the names of its system tags.
QStringList tagTexts(const JSUserProfile& profile);
// The blood types in the order of the choice sheet's buttons.
const QStringList& bloodTypes();

// The first `length` characters, never splitting a surrogate pair.
QString leftCharacters(const QString& text, int length);
// Editing ended: trimmed of blanks and line breaks; a nickname (mode 0) cut to 15 characters.
QString endEditing(const QString& text, bool isNickname);
// What OK sends: blanks and tabs trimmed from both ends (line breaks stay), '"' written as "''".
QString cleanForSending(const QString& text);

// Where the birthday wheel starts: "yyyy-MM-dd" (8 characters or more, three parts) is that day;
// "M-d" (two parts) that day of 2000; anything else, and a day the wheel cannot show, is today.
QDate wheelDateForBirthday(const QString& birthday, const QDate& today);
// The birthday as the date text the profile keeps ("yyyy-MM-dd").
QString birthdayText(const QDate& date);
// user_edit's parameters for a birthday: month_id, date_id and year_id with their leading zeros.
QVariantMap birthdayParameters(const QDate& date);

// The user a scanned text names: "user::<id>", or the share-app page "<shareBase>shareApp.html?user_id=<id>"
// on that base's scheme, host and port; the id a whole number above 0. Nothing for anything else.
std::optional<qint64> scannedUserId(const QString& text, const QString& shareBase);

// Where a tag of `size` goes in the tags editor: its top left at x below `xBound` and y below `yBound`
// (`randomBelow(bound)` picks one), crossing none of `taken`. Random tries first, then the first free
// place from the top left in steps of 5; with none free, the last random one.
QRect freeTagPlace(const QList<QRect>& taken, const QSize& size, int xBound, int yBound,
                   const std::function<int(int bound)>& randomBelow);

} // namespace KXProfileRules
