/*
 * Converts between the workshop's "m"/"f" letter and each party's sex numbers. Every function is
 * one or two comparisons, so any value not tested falls to the last branch of its body.
 */
#include "document/KXCharacterSex.h"

namespace KXCharacterSex {

QString letterOf(const QString& letter) {
    return letter == QLatin1String("m") ? QStringLiteral("m") : QStringLiteral("f");
}

int classicServerSex(const QString& letter) {
    return letter == QLatin1String("f") ? 1 : 0;
}

QString letterOfClassicSex(qint64 sex) {
    if (sex == 1)
        return QStringLiteral("f");
    if (sex == 0)
        return QStringLiteral("m");
    return QString();
}

int beautyGender(const QString& letter) {
    return letter == QLatin1String("m") ? 1 : 0;
}

int beautyGenderOfSex(qint64 sex) {
    return sex == 1 ? 1 : 0;
}

QString letterOfBeautyGender(qint64 gender) {
    return gender == 1 ? QStringLiteral("m") : QStringLiteral("f");
}

int beautyShopSex(qint64 gender) {
    // Gender 1 gives 2 and anything else gives 1, so beautyShopServerSex(beautyShopSex(g)) comes
    // back to 1 for a man and 0 for a lady.
    return gender == 1 ? 2 : 1;
}

int beautyShopServerSex(qint64 shopSex) {
    if (shopSex == 2)
        return 1;
    if (shopSex == 1)
        return 0;
    return 2;
}

} // namespace KXCharacterSex
