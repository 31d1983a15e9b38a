#pragma once
// Build constants of the server API and the app's outside addresses. Each is a setting (Library/tessel.conf
// or the environment, see core/AppConfig.h) whose development default below is the value the test server uses
// too. None of these is a production secret: production values come from the configuration.
#include <QString>

namespace KXConstants {

// Configuration keys (environment: TESSEL_API_APP_KEY, TESSEL_API_SIGNING_KEY, ...).
inline constexpr const char* kAppKeySetting = "api/app_key";
inline constexpr const char* kSigningKeySetting = "api/signing_key";
inline constexpr const char* kComicIdSaltSetting = "api/comic_id_salt";
inline constexpr const char* kOverseasAPIBaseSetting = "api/overseas_base";
inline constexpr const char* kDomesticAPIBaseSetting = "api/domestic_base";
inline constexpr const char* kStorePageSetting = "app/store_page";

// Development defaults, shared with the test server.
inline constexpr const char* kDevAppKey = "7e5a0c3d9b1f4e26a8c0d2f4b6e8a1c3";     // 32 hex digits
inline constexpr const char* kDevSigningKey = "4b9d2e7f1a3c5e8b0d6f2a4c7e9b1d3f"; // 32 hex digits
inline constexpr const char* kDevComicIdSalt = "tesselDevSalt016";                // 16 characters
inline constexpr const char* kDevOverseasAPIBase = "http://127.0.0.1:8090/secure/";
inline constexpr const char* kDevDomesticAPIBase = "http://127.0.0.1:8090/secure/";
// The app's page in the store (where a rating is left); the release configuration names the real one.
inline constexpr const char* kDevStorePage = "https://store.example/apps/tessel";

// The reader's local web server.
inline constexpr int kLocalWebServerPort = 1777;

QString apiAppKey();       // first field of "MAuthorization", prefix of the signed text
QString apiSigningKey();   // key of the keyed transform and of the HMAC-SHA1
QString comicIdSalt();     // appended to a comic id before hashing into its json_id
QString overseasAPIBase(); // API base outside the home region
QString domesticAPIBase(); // base of KXUtil::makeFullAPIURL
QString storePageURL();    // the app's page in the store, opened in the browser

} // namespace KXConstants
