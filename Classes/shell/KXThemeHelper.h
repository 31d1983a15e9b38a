#pragma once
// The server-driven skin. Every App.sync reply names the theme to use now ("this_theme") and the
// one to fetch in advance ("next_theme"). A theme is a record and up to fourteen images kept in
// Documents/theme/<id>: "Config" (the record) and one file per image property holding the bytes
// as downloaded. Theme "0" is the built-in default drawn from the app's own pictures and is always
// complete. A theme shows only once it is complete on disk, and the skin of a run is fixed at its
// first use, so a newly fetched theme shows from the next start on.
//
// A theme id is used as a folder name only when it is 1 to 64 of [A-Za-z0-9_-]; any other id is
// refused before the disk or the network is touched.
//
// Class methods only, main thread.
#include "core/KXError.h"
#include "shell/JSLocalTheme.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class JSTheme;

class KXThemeHelper {
  public:
    KXThemeHelper() = delete;

    static inline const QString kImageEmpty = QStringLiteral("ImageEmpty");
    static inline const QString kArchiveKey = QStringLiteral("ThemeModelArchiveKey");
    static inline const QString kConfigFileName = QStringLiteral("Config");
    static inline const QString kDefaultThemeId = QStringLiteral("0");

    using ImageSuccess = std::function<void(const QByteArray& data, const QString& keyName)>;
    using ImageFailure = std::function<void(const KXError& error)>;

    // The App.sync reply: picks the theme of this run, removes the last one when the server names
    // another, and starts the fetches of what is not on disk yet.
    static void updateThemeWithServerParameters(const QVariantMap& parameters);

    // The skin of this run: built once at the first call and kept.
    static const JSLocalTheme& currentUsingTheme();
    static QString currentUsingThemeId();
    // The stored "KeyLastUsingTheme", or "0" when it is empty or absent.
    static QString lastUsingThemeId();
    static void setLastUsingThemeId(const QString& themeId);

    // Whether the theme is complete on disk ("0" always is; an empty or refused id never).
    static bool isValidThemeId(const QString& themeId);
    // Whether the id may name a folder: 1 to 64 characters of [A-Za-z0-9_-].
    static bool isAcceptableThemeId(const QString& themeId);

    // Fetches the record (User/get_theme) and then the images it names.
    static void downloadTheme(const QString& themeId);
    // Stores a cleaned copy of a record from the server: texts as they are, each image path that is
    // empty as "ImageEmpty". False when it could not be written (or its t_id is refused).
    static bool saveTheme(const JSTheme& theme);
    // Fetches the images the stored record still lacks; without a stored record fetches the record.
    static void downLoadImagesWithThemeId(const QString& themeId);
    // One image: the path on the user-file base of the server configuration.
    static void downloadImage(const QString& imagePath, const QString& themeId, const QString& keyName,
                              ImageSuccess successBlock, ImageFailure failedBlock);
    // Property name -> image path of the images not on disk yet (empty without a stored record).
    static QVariantMap getNeedDownloadImagesWithThemeId(const QString& themeId);
    // A stored image at half its size (the files are drawn for a 2x screen).
    static QImage getImageWithThemeId(const QString& themeId, const QString& imageName);
    // Aspect fit into a surface of the size at scale 1; a null image when there is no surface.
    static QImage imageByScalingImage(const QImage& image, const QSize& size);
    // Documents/theme/<id>; the empty text for a refused id.
    static QString getPathWithThemeId(const QString& themeId);
    // Deletes the theme's folder when it exists; errors are ignored. "0" and refused ids do nothing.
    static void removeThemeResourceWithId(const QString& themeId);
    static bool archiveTheme(const JSTheme& theme);
    static std::shared_ptr<JSTheme> unarchiveThemeWithId(const QString& themeId);

    // Theme "0" (the app's own pictures), made once and shared.
    static const JSLocalTheme& getDefaultLocalTheme();
    // The record of "0" in the stored form (image values are the names of app pictures).
    static const JSTheme& defaultThemeRecord();
    static JSLocalTheme getLocalThemeModelWithId(const QString& themeId);

    // Tests: forget the current id and model of this run.
    static void resetRunState();

  private:
    static void downloadImagesOrRecord(const QString& themeId, bool mayFetchRecord);
};
