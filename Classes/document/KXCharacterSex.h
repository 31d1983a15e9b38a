#pragma once
// The sex numbers of characters, in one place because three parties number them differently: the
// classic character actions (1 female, 0 male), the beauty character actions and part lists (1 man,
// 0 lady) and the beauty shop's opener (2 man, 1 lady; its server lists take 1 man, 0 lady, 2 all).
// The workshop keeps a character's sex as the builders' letter, "m" or "f".
#include <QString>

namespace KXCharacterSex {

// "m" stays "m"; any other letter (none included) is "f", as the classic menu reads it.
QString letterOf(const QString& letter);
// Classic server sex: 1 for "f", 0 otherwise.
int classicServerSex(const QString& letter);
// The letter of a classic row's sex: 1 "f", 0 "m"; none for any other number.
QString letterOfClassicSex(qint64 sex);
// The beauty builders' gender: 1 for a man, 0 for a lady.
int beautyGender(const QString& letter);
// The beauty gender of a saved beauty character's sex: 1 stays 1, anything else is a lady (0).
int beautyGenderOfSex(qint64 sex);
QString letterOfBeautyGender(qint64 gender);
// What the beauty shop is opened with: 2 for a man, 1 for a lady.
int beautyShopSex(qint64 gender);
// The shop's server "sex" for its opener's number: 2 → 1 (man), 1 → 0 (lady), anything else 2 (all).
int beautyShopServerSex(qint64 shopSex);

} // namespace KXCharacterSex
