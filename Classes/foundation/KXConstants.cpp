/*
 * Each accessor looks up one configuration key and falls back to the matching development default
 * from the header. Every call reads the configuration anew, so a changed setting is seen without
 * restarting; no value is cached here.
 */
#include "foundation/KXConstants.h"

#include "core/AppConfig.h"

namespace KXConstants {

QString apiAppKey() {
    return AppConfig::value(QString::fromLatin1(kAppKeySetting), QString::fromLatin1(kDevAppKey));
}

QString apiSigningKey() {
    return AppConfig::value(QString::fromLatin1(kSigningKeySetting), QString::fromLatin1(kDevSigningKey));
}

QString comicIdSalt() {
    return AppConfig::value(QString::fromLatin1(kComicIdSaltSetting), QString::fromLatin1(kDevComicIdSalt));
}

QString overseasAPIBase() {
    return AppConfig::value(QString::fromLatin1(kOverseasAPIBaseSetting),
                            QString::fromLatin1(kDevOverseasAPIBase));
}

QString domesticAPIBase() {
    return AppConfig::value(QString::fromLatin1(kDomesticAPIBaseSetting),
                            QString::fromLatin1(kDevDomesticAPIBase));
}

QString storePageURL() {
    return AppConfig::value(QString::fromLatin1(kStorePageSetting), QString::fromLatin1(kDevStorePage));
}

} // namespace KXConstants
