#pragma once
// The editing rules of the account screens' fields, without widgets: what an edit does to the
// sign-in form's phone and password fields (a long text is cut before the edit applies), the
// registration start screen's limit, and the two trims the screens use.
#include <QString>

namespace KXLoginFieldEdit {

// One replaced range: `removed` characters at `start` replaced by `inserted`.
struct Edit {
    int start = 0;
    int removed = 0;
    QString inserted;
};

// Sign-in form: an edit whose resulting length reaches the threshold first cuts the text to its
// first `keep` characters (of the text trimmed of blanks and tabs).
inline constexpr int kPasswordThreshold = 15;
inline constexpr int kPasswordKeep = 14;
inline constexpr int kPhoneThreshold = 11;
inline constexpr int kPhoneKeep = 10;
// A password of up to this length shows in the brand colour (too short), longer ones in black.
inline constexpr int kShortPasswordLength = 5;
// Registration start screen: a phone text never reaches 45 characters.
inline constexpr int kStartPhoneLimit = 45;

// Spaces and tabs off both ends (line ends stay).
QString trimBlanks(const QString& text);
// Any white space and line ends off both ends.
QString trimWhite(const QString& text);

// The single replaced range that turns `before` into `after`.
Edit difference(const QString& before, const QString& after);
// The length the sign-in form counts for an edit: the trimmed text, less the removed range, plus
// the insertion.
int resultingLength(const QString& before, const Edit& edit);
// The text after the edit under the sign-in form's rule. When the text was cut and the edit lies
// past its end, the edit applies at the end.
QString apply(const QString& before, const Edit& edit, int threshold, int keep);
// Registration start screen: the edit is refused (the text stays) when the result would be 45
// characters or longer.
bool startPhoneEditAllowed(const QString& before, const Edit& edit);

} // namespace KXLoginFieldEdit
