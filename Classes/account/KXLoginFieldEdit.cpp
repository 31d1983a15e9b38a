/*
 * Widget-free text rules for the account fields. It provides two trims, a way to turn two texts
 * into one replaced range, and a way to apply that range under the cut-then-edit rule.
 */
#include "account/KXLoginFieldEdit.h"

namespace KXLoginFieldEdit {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    // Only spaces and tabs stop the scan, so " \tab \n " becomes "ab \n".
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString trimWhite(const QString& text) {
    return text.trimmed();
}

Edit difference(const QString& before, const QString& after) {
    qsizetype prefix = 0;
    const qsizetype shorter = qMin(before.size(), after.size());
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // The suffix is capped at shorter minus prefix so the two never overlap. For "abc" to "abXc":
    // prefix 2, suffix 1, so start 2, removed 0, inserted "X".
    while (suffix < shorter - prefix &&
           before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    Edit edit;
    edit.start = int(prefix);
    edit.removed = int(before.size() - prefix - suffix);
    edit.inserted = after.mid(prefix, after.size() - prefix - suffix);
    return edit;
}

int resultingLength(const QString& before, const Edit& edit) {
    // The trimmed text is counted here, while start and removed index the untrimmed text.
    return int(trimBlanks(before).size()) - edit.removed + int(edit.inserted.size());
}

QString apply(const QString& before, const Edit& edit, int threshold, int keep) {
    if (edit.removed == 0 && edit.inserted.isEmpty())
        return before; // no edit, nothing to cut
    QString text = before;
    // With phone values 11 and 10, inserting "9" at 10 into a 10-character text gives 11, which
    // reaches the threshold. The text is cut to 10 first and then the insertion is made, so the
    // result has 11 characters.
    if (resultingLength(before, edit) >= threshold)
        text = trimBlanks(before).left(keep);
    // These clamps keep the replace inside the possibly shortened text.
    const int start = qBound(0, edit.start, int(text.size()));
    const int removed = qBound(0, edit.removed, int(text.size()) - start);
    text.replace(start, removed, edit.inserted);
    return text;
}

bool startPhoneEditAllowed(const QString& before, const Edit& edit) {
    // A 44-character result is allowed, and 45 is refused.
    return before.size() - edit.removed + edit.inserted.size() < kStartPhoneLimit;
}

} // namespace KXLoginFieldEdit
