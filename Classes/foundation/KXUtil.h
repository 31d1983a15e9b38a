#pragma once
// KXUtil: the app's class-method toolbox. Request signature and URL building
// (KXUtilSignature.cpp, KXUtilURL.cpp) and small text and list helpers (KXUtilText.cpp).
// Further groups (toasts, folders, imports) add their own KXUtil*.cpp files.
#include "core/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <utility>

class ViewController;
class NavigationController;
class QImage;
class QLabel;
class QObject;
class QWidget;
struct QMetaObject;
class AlertController;

class KXUtil {
  public:
    KXUtil() = delete;

    // --- Request signature ---------------------------------------------------------------
    // The Base64 signature of the data text, or "NA" without one. The query does not enter
    // the signature: the data text already holds it.
    static QString getSignature(const QString& query, const QString& data);
    // The keyed transform of the signature (Base64 text).
    static QString encrypt(const QString& text, const QString& key);
    // HMAC-SHA1 over the text with the key (both as bytes): 20 bytes.
    static QByteArray getHMACSHA1(const QString& text, const QString& key);
    // Unicode escaping of a value that goes into a signed text; the result is ASCII.
    static QString escapeUTF8(const QString& text);

    // --- URLs -----------------------------------------------------------------------------
    // Form encoding of a value: letters, marks and digits of any script and "_ .-~!()*'" stay,
    // every other character is percent-encoded as UTF-8, then each space becomes "+".
    static QString urlencodeURL(const QString& text);
    // The API base: the configured one in the home region or on the "uat" server, else the
    // overseas base.
    static QString baseAPIURL();
    static QString makeFullAPIURL(const QString& path);
    // The domain immediately followed by the path (no separator added).
    static QString makeURL(const QString& path, const QString& domain);
    // The page unchanged for "zh-Hans" readers, else its English variant ("_en_us.html").
    static QString getSystemLanguageSite(const QString& pageName);
    // A JSON dictionary of texts by language gives the reader's text; anything else itself.
    static QString getLocaleLanguageString(const QString& text);
    // The reader page of a comic on the local web server.
    static QUrl makeWebCoreUrl(const QString& comicId, const QString& locale, bool isStaging);
    // The public share page of a comic (the server subsystem's share URL for the id's integer value).
    static QUrl makeMangaURL(const QString& comicId, const QString& locale, bool isStaging);
    // json_id: the lower-case hexadecimal MD5 of the comic id's text followed by the comic id salt.
    static QString jsonId(const QString& comicId);

    // The share page of a comic is built by the server subsystem, which knows the share base.
    // It installs its builder at start; without one makeMangaURL gives an empty URL.
    using ShareComicURLBuilder = std::function<QUrl(qint64 comicId, const QString& locale, bool isStaging)>;
    static void setShareComicURLBuilder(ShareComicURLBuilder builder);

    // --- Texts ----------------------------------------------------------------------------
    // A new UUID, 36 upper-case characters.
    static QString uniqueString();
    // The text itself when it has at most n characters, else its first n characters and "...".
    static QString stringTruncate(const QString& text, int length);
    // The text without anything that looks like a tag ("<...>"), removed until none is left.
    static QString stripHTML(const QString& text);
    // Every double quote becomes two single quotes, in place; returns the same object.
    static QString& replaceDoubleQuotes(QString& text);
    // A number that orders versions by their first three components compared as integers
    // ("2.10" is above "2.9" and below "3"); components above 9999 count 9999, missing or
    // non-numeric ones 0, further components are ignored.
    static qint64 calculateVersion(const QString& version);
    static bool validateEmailFormat(const QString& text);

    // --- Lists ----------------------------------------------------------------------------
    // A copy in random order (Fisher-Yates with the app's random source).
    template <typename T> static QList<T> shuffleArray(const QList<T>& list) {
        QList<T> result = list;
        for (qsizetype n = result.size() - 1; n >= 1; --n) {
            const auto j = static_cast<qsizetype>(Random::bounded(static_cast<quint32>(n + 1)));
            if (j != n)
                std::swap(result[n], result[j]);
        }
        return result;
    }

    // --- Dates (KXUtilDates.cpp): device calendar, time zone and locale -------------------
    static QString currentDateString(); // "yyyyMMddHHmmss"
    static QString getDateString(const QDateTime& date,
                                 const QString& format = {}); // default "yyyy-MM-dd HH:mm:ss"
    static QDateTime getDateFromString(const QString& text);  // invalid when it does not match
    static int getNumberOfDaysInMonth();
    static bool dateInLast24Hours(const QDateTime& date);
    static bool dateInLast7Days(const QDateTime& date);

    // --- Category names (KXUtilDates.cpp) ---------------------------------------------------
    static QString getStringByCategoryTag(const QString& tag);
    static QString getStringByCategoryTagWithoutLocalized(const QString& tag);
    static QString getCategoryNameBy(const QString& tags);

    // --- Toasts, alerts, server images, screens and analytics --------------------------------
    // Defined in the UI kit (uikit/KXUtilUI.cpp): they need widgets and the platform services,
    // so only code that links kx_uikit calls them.
    static void showAlertToastWithMessage(const QString& message, const QString& identifier = {});
    static void showTostWithMessage(const QString& message, const QString& identifier = {});
    static void showActivityToastWithDuration(double seconds, const QString& message);
    static void showActivityToastWithDuration(double seconds);
    static void hideActivityToast();
    static void showActivityToastInView(QWidget* view);
    static void hideActivityToastInView(QWidget* view);
    static AlertController* showAlertWithCancel(const QString& message, const QString& title,
                                                const QString& cancelTitle);
    using AlertHandler = std::function<void(int buttonIndex, const QString& buttonTitle, bool cancelled)>;
    static AlertController* showBAlertWithCancel(const QString& message, const QString& title,
                                                 const QString& cancelTitle, AlertHandler handler);
    static AlertController* showBAlertWith(const QString& message, const QString& title,
                                           const QString& cancelTitle, const QString& otherTitle,
                                           AlertHandler handler);
    // Not shown: the caller shows it with its own handler and reads the text field.
    static AlertController* showBAlertWithTextField(const QString& placeholder, const QString& title,
                                                    const QString& cancelTitle, const QString& otherTitle);
    // imageView is a KXImageView-like widget with setImage/loadURL (see uikit/KXUtilUI.cpp).
    static void setImageView(QWidget* imageView, const QString& urlString, const QString& placeholder);
    static void setAvatarImageView(QWidget* imageView, const QString& urlString, const QString& placeholder);
    static void setImageView(QWidget* imageView, const QString& urlString, double radius,
                             const QString& placeholder);
    // The address an image text loads from: absolute ("http:"/"https:") as it is, else on the
    // user file base (with the avatar thumbnail suffix when asked).
    static QString imageURLFor(const QString& urlString, bool avatar);
    static void updateImageView(QWidget* imageView, const QImage& image, bool fading);
    static QList<QImage> imageArrayWithImageAssets(const QStringList& names);
    static void rotateView(QWidget* view, double seconds, bool clockwise, int repeatCount);
    static void openSafari(const QString& url);
    static ViewController* getViewControllerFromStoryboard(const QString& storyboard,
                                                           const QString& identifier);
    static NavigationController* getMallNavigationController();
    static QList<ViewController*> filterClass(const QMetaObject* type, const QList<ViewController*>& stack);
    static void beginLogPageView(const QString& page);
    static void endLogPageView(const QString& page);
    static void clickEvent(const QString& eventId);
    static void clickEvent(const QString& eventId, const QVariantMap& attributes);
    static ViewController* getFeedbackViewController();
    static ViewController* getFeedbackModalViewController();
    static void getFeedbackReply();
};
