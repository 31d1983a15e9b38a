#pragma once
// KXUtil: the app's toolbox of free functions. Request signature and URL building
// (KXUtilSignature.cpp, KXUtilURL.cpp) and small text and list helpers (KXUtilText.cpp).
// KXUtil is a namespace so that a higher layer can add its own group under the same name where it
// is defined: the screen wrappers (toasts, alerts, server images, storyboards, analytics) are
// declared in uikit/KXUtilUI.h, and the storage side is KXUtilStorage in the shell.
#include "core/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <utility>

namespace KXUtil {

// --- Request signature ---------------------------------------------------------------
// The Base64 signature of the data text, or "NA" without one. The query does not enter
// the signature: the data text already holds it.
QString getSignature(const QString& query, const QString& data);
// The keyed transform of the signature (Base64 text).
QString encrypt(const QString& text, const QString& key);
// HMAC-SHA1 over the text with the key (both as bytes): 20 bytes.
QByteArray getHMACSHA1(const QString& text, const QString& key);
// Unicode escaping of a value that goes into a signed text; the result is ASCII.
QString escapeUTF8(const QString& text);

// --- URLs -----------------------------------------------------------------------------
// Form encoding of a value: letters, marks and digits of any script and "_ .-~!()*'" stay,
// every other character is percent-encoded as UTF-8, then each space becomes "+".
QString urlencodeURL(const QString& text);
// The API base: the configured one in the home region or on the "uat" server, else the
// overseas base.
QString baseAPIURL();
QString makeFullAPIURL(const QString& path);
// The domain immediately followed by the path (no separator added).
QString makeURL(const QString& path, const QString& domain);
// The page unchanged for "zh-Hans" readers, else its English variant ("_en_us.html").
QString getSystemLanguageSite(const QString& pageName);
// A JSON dictionary of texts by language gives the reader's text; anything else itself.
QString getLocaleLanguageString(const QString& text);
// The reader page of a comic on the local web server.
QUrl makeWebCoreUrl(const QString& comicId, const QString& locale, bool isStaging);
// The public share page of a comic (the server subsystem's share URL for the id's integer value).
QUrl makeMangaURL(const QString& comicId, const QString& locale, bool isStaging);
// json_id: the lower-case hexadecimal MD5 of the comic id's text followed by the comic id salt.
QString jsonId(const QString& comicId);

// The share page of a comic is built by the server subsystem, which knows the share base.
// It installs its builder at start; without one makeMangaURL gives an empty URL.
using ShareComicURLBuilder = std::function<QUrl(qint64 comicId, const QString& locale, bool isStaging)>;
void setShareComicURLBuilder(ShareComicURLBuilder builder);

// --- Texts ----------------------------------------------------------------------------
// A new UUID, 36 upper-case characters.
QString uniqueString();
// The text itself when it has at most n characters, else its first n characters and "...".
QString stringTruncate(const QString& text, int length);
// The text without anything that looks like a tag ("<...>"), removed until none is left.
QString stripHTML(const QString& text);
// Every double quote becomes two single quotes, in place; returns the same object.
QString& replaceDoubleQuotes(QString& text);
// A number that orders versions by their first three components compared as integers
// ("2.10" is above "2.9" and below "3"); components above 9999 count 9999, missing or
// non-numeric ones 0, further components are ignored.
qint64 calculateVersion(const QString& version);
bool validateEmailFormat(const QString& text);

// --- Lists ----------------------------------------------------------------------------
// A copy in random order (Fisher-Yates with the app's random source).
template <typename T> QList<T> shuffleArray(const QList<T>& list) {
    QList<T> result = list;
    for (qsizetype n = result.size() - 1; n >= 1; --n) {
        const auto j = static_cast<qsizetype>(Random::bounded(static_cast<quint32>(n + 1)));
        if (j != n)
            std::swap(result[n], result[j]);
    }
    return result;
}

// --- Dates (KXUtilDates.cpp): device calendar, time zone and locale -------------------
QString currentDateString();                                              // "yyyyMMddHHmmss"
QString getDateString(const QDateTime& date, const QString& format = {}); // default "yyyy-MM-dd HH:mm:ss"
QDateTime getDateFromString(const QString& text);                         // invalid when it does not match
int getNumberOfDaysInMonth();
bool dateInLast24Hours(const QDateTime& date);
bool dateInLast7Days(const QDateTime& date);

// --- Category names (KXUtilDates.cpp) ---------------------------------------------------
QString getStringByCategoryTag(const QString& tag);
QString getStringByCategoryTagWithoutLocalized(const QString& tag);
QString getCategoryNameBy(const QString& tags);
} // namespace KXUtil
