/*
 * Keeps the app's skin. It picks the theme to use from the sync reply, fetches a theme's record
 * and pictures into that theme's own folder under the theme directory, and builds the in-memory
 * model the UI draws from. updateThemeWithServerParameters decides the current id and starts
 * downloadTheme. downloadTheme stores the record through saveTheme and archiveTheme, then fetches
 * each missing picture. isValidThemeId counts a theme as complete when its config file exists and
 * no picture is still needed. currentUsingTheme builds its model once into the shared RunState,
 * falling back to the built-in default theme, whose pictures come from the app's images.
 */
#include "shell/KXThemeHelper.h"

#include "api/KXAPI.h"
#include "api/KXServerManager.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "core/NumberCast.h"
#include "foundation/JSTheme.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/HttpClient.h"
#include "net/ImageCache.h"
#include "store/JSUserProfile.h"
#include "uikit/KXAppImage.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Process state of the skin; main thread only.
struct RunState {
    // Set by updateThemeWithServerParameters; empty until the first sync reply is handled.
    QString currentThemeId;
    // Built on first use by currentUsingTheme and kept until resetRunState. A later change of
    // currentThemeId does not rebuild it.
    std::optional<JSLocalTheme> currentModel;
};

RunState& runState() {
    static RunState state;
    return state;
}

// "%@" of a reply value: numbers in decimal (12, not 12.0), texts as they are; nothing for a
// missing or null value.
std::optional<QString> textOfReplyValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // A double holding a whole number prints without a fraction: 12.0 gives "12", 12.5 gives
        // "12.5". A value beyond the qint64 range saturates, the comparison fails, and it prints
        // as a double.
        const double number = value.toDouble();
        const qint64 whole = NumberCast::saturated<qint64>(number);
        if (double(whole) == number)
            return QString::number(whole);
        return QString::number(number);
    }
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // Bool gives "true" or "false". Any other type, such as a list or a map, counts as
        // missing.
        return value.toString();
    default:
        return std::nullopt;
    }
}

// Empty for a refused id, so callers treat a refused id like a missing config.
QString configPathOf(const QString& themeId) {
    const QString folder = KXThemeHelper::getPathWithThemeId(themeId);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + KXThemeHelper::kConfigFileName;
}

// Empty when signed out or when the profile has no id; the theme request then carries an empty
// user_id.
QString themeUserId() {
    const auto profile = Settings::getUserProfile();
    if (profile && profile->user_id)
        return QString::number(*profile->user_id);
    return QString();
}

} // namespace

// ---- ids and folders ----

bool KXThemeHelper::isAcceptableThemeId(const QString& themeId) {
    // \A and \z anchor the whole string, so a slash, dot, space or trailing newline anywhere
    // refuses the id. Each accepted id is one folder name under the theme directory. Example:
    // "spring_2" passes; "../x" and "" fail.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_-]{1,64}\\z"));
    return pattern.match(themeId).hasMatch();
}

QString KXThemeHelper::getPathWithThemeId(const QString& themeId) {
    if (!isAcceptableThemeId(themeId))
        return QString();
    return Settings::getThemeDirectory() + QLatin1Char('/') + themeId;
}

void KXThemeHelper::removeThemeResourceWithId(const QString& themeId) {
    // The default theme has no folder. Refused ids give an empty path below and are skipped.
    if (themeId == kDefaultThemeId)
        return;
    const QString folder = getPathWithThemeId(themeId);
    if (folder.isEmpty())
        return;
    QFileInfo info(folder);
    if (info.isSymLink()) {
        QFile::remove(folder); // the link itself, never what it points at
        return;
    }
    // A plain file at that path is left in place.
    if (info.isDir())
        QDir(folder).removeRecursively();
}

QString KXThemeHelper::lastUsingThemeId() {
    const QString stored = Settings::getLastUsingTheme();
    // An empty stored value means the default theme.
    return stored.isEmpty() ? kDefaultThemeId : stored;
}

void KXThemeHelper::setLastUsingThemeId(const QString& themeId) {
    Settings::setLastUsingTheme(themeId);
}

QString KXThemeHelper::currentUsingThemeId() {
    return runState().currentThemeId;
}

void KXThemeHelper::resetRunState() {
    runState() = RunState{};
}

// ---- the sync reply ----

void KXThemeHelper::updateThemeWithServerParameters(const QVariantMap& parameters) {
    // Both reply values go through textOfReplyValue, so a numeric id 12 is compared and stored as
    // "12".
    const std::optional<QString> named = textOfReplyValue(parameters.value(QStringLiteral("this_theme")));
    const std::optional<QString> next = textOfReplyValue(parameters.value(QStringLiteral("next_theme")));
    const QString last = lastUsingThemeId();
    RunState& state = runState();

    // A reply that names no usable theme keeps the last one (when it is complete) and fetches nothing.
    if (!named || !isAcceptableThemeId(*named)) {
        if (named)
            KXLog("KXThemeHelper refused theme id %@", *named);
        state.currentThemeId = isValidThemeId(last) ? last : kDefaultThemeId;
    } else {
        const QString theme = *named;
        // A different last theme's folder is deleted as soon as the reply names another theme,
        // before the new one is complete. The default theme is never removed.
        if (last != theme && last != kDefaultThemeId)
            removeThemeResourceWithId(last);
        if (isValidThemeId(theme)) {
            state.currentThemeId = theme;
        } else {
            // The current id falls back to the last theme if it is still complete, else to the
            // default. Example: last "a", named "b" not yet on disk: "a" was removed just above,
            // so the default is used until "b" is complete.
            downloadTheme(theme);
            state.currentThemeId = isValidThemeId(last) ? last : kDefaultThemeId;
        }
    }

    // The next theme is only fetched ahead of time; it never changes the current id.
    if (next) {
        if (!isAcceptableThemeId(*next))
            KXLog("KXThemeHelper refused theme id %@", *next);
        else if (!isValidThemeId(*next))
            downloadTheme(*next);
    }
    // The chosen id is stored even when it is the default.
    setLastUsingThemeId(state.currentThemeId);
}

// ---- completeness ----

bool KXThemeHelper::isValidThemeId(const QString& themeId) {
    // The default theme counts as complete without any files on disk.
    if (themeId.isEmpty())
        return false;
    if (themeId == kDefaultThemeId)
        return true;
    const QString config = configPathOf(themeId);
    if (config.isEmpty() || !QFileInfo(config).isFile())
        return false;
    // getNeedDownloadImagesWithThemeId returns an empty map when the record does not parse. So an
    // existing config file that does not parse also counts as complete here.
    return getNeedDownloadImagesWithThemeId(themeId).isEmpty();
}

// Maps each picture property name to its server path for every picture whose file, named after the
// property, is missing from the theme folder. Properties stored as kImageEmpty need no file.
QVariantMap KXThemeHelper::getNeedDownloadImagesWithThemeId(const QString& themeId) {
    QVariantMap needed;
    const auto record = unarchiveThemeWithId(themeId);
    if (!record)
        return needed;
    const QString folder = getPathWithThemeId(themeId);
    for (const QString& name : JSTheme::getDownloadImagePropertyNames()) {
        const QString value = record->valueForKey(name).toString();
        if (value == kImageEmpty)
            continue;
        if (!QFileInfo(folder + QLatin1Char('/') + name).isFile())
            needed.insert(name, value);
    }
    return needed;
}

// ---- records ----

bool KXThemeHelper::archiveTheme(const JSTheme& theme) {
    // A record without t_id gives an empty id, which getPathWithThemeId refuses, so nothing is
    // written.
    const QString themeId = theme.t_id.value_or(QString());
    const QString folder = getPathWithThemeId(themeId);
    if (folder.isEmpty()) {
        KXLog("theme archive Failed");
        return false;
    }
    QJsonObject record;
    // Only string values are kept; other JSON types are left out of the record.
    for (const QString& name : JSTheme::allPropertyNames()) {
        const QJsonValue value = theme.valueForKey(name);
        if (value.isString())
            record.insert(name, value);
    }
    const QByteArray data = QJsonDocument(QJsonObject{{kArchiveKey, record}}).toJson(QJsonDocument::Compact);
    // The folder is created before the config is written; if either step fails, the method returns
    // false.
    const bool written = FileUtil::makePath(folder) &&
                         FileUtil::writeAtomically(folder + QLatin1Char('/') + kConfigFileName, data);
    KXLog(written ? "theme archive success" : "theme archive Failed");
    return written;
}

std::shared_ptr<JSTheme> KXThemeHelper::unarchiveThemeWithId(const QString& themeId) {
    const QString config = configPathOf(themeId);
    if (config.isEmpty() || !QFileInfo(config).isFile())
        return nullptr;
    bool ok = false;
    const QByteArray data = FileUtil::readAll(config, &ok);
    if (!ok)
        return nullptr;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Data that is not JSON, or lacks an object under kArchiveKey, returns null, the same as a
    // missing file.
    const QJsonValue root = document.object().value(kArchiveKey);
    if (!root.isObject())
        return nullptr;
    auto theme = std::make_shared<JSTheme>();
    const QJsonObject stored = root.toObject();
    for (const QString& name : JSTheme::allPropertyNames()) {
        const QJsonValue value = stored.value(name);
        if (value.isString())
            theme->setValue(value, name);
    }
    return theme;
}

// Copies only the known text and picture properties. A picture that is absent, not a string, or
// empty is stored as kImageEmpty. That marks it as needing no download and makes the local model
// use the default picture.
bool KXThemeHelper::saveTheme(const JSTheme& theme) {
    JSTheme copy;
    for (const QString& name : JSTheme::getNormalStringPropertyNames())
        copy.setValue(theme.valueForKey(name), name);
    for (const QString& name : JSTheme::getDownloadImagePropertyNames()) {
        const QJsonValue value = theme.valueForKey(name);
        const bool present = value.isString() && !value.toString().isEmpty();
        copy.setValue(present ? value : QJsonValue(kImageEmpty), name);
    }
    return archiveTheme(copy);
}

// ---- fetching ----

void KXThemeHelper::downloadTheme(const QString& themeId) {
    if (!isAcceptableThemeId(themeId)) {
        KXLog("KXThemeHelper refused theme id %@", themeId);
        return;
    }
    const QVariantMap parameters{{QStringLiteral("user_id"), themeUserId()},
                                 {QStringLiteral("theme_id"), themeId}};
    KXAPI::getThemeWithParameter(
        parameters, [](std::shared_ptr<JSTheme> theme, std::optional<KXError> error) {
            if (error || !theme) {
                KXLog("Get Theme Failed , Error: %@",
                      error ? error->localizedDescription : QStringLiteral("no theme in the reply"));
                return;
            }
            // A record that cannot be stored is not fetched again in a loop: the next sync tries anew.
            if (!saveTheme(*theme))
                return;
            // The reply record's own t_id is used. false here stops a record that does not read
            // back from starting yet another request.
            downloadImagesOrRecord(theme->t_id.value_or(QString()), false);
        });
}

// Fetches the record first when none is stored yet.
void KXThemeHelper::downLoadImagesWithThemeId(const QString& themeId) {
    downloadImagesOrRecord(themeId, true);
}

void KXThemeHelper::downloadImagesOrRecord(const QString& themeId, bool mayFetchRecord) {
    const auto record = unarchiveThemeWithId(themeId);
    if (!record) {
        if (mayFetchRecord)
            downloadTheme(themeId);
        return;
    }
    // Pictures are stored under the record's own t_id, which may differ from the id asked for.
    const QString recordId = record->t_id.value_or(QString());
    const QString folder = getPathWithThemeId(recordId);
    if (folder.isEmpty())
        return;
    const QVariantMap needed = getNeedDownloadImagesWithThemeId(recordId);
    for (auto it = needed.begin(); it != needed.end(); ++it) {
        // Each picture is fetched on its own. A failure leaves its file missing, so the theme
        // stays incomplete and a later sync fetches it again.
        downloadImage(
            it.value().toString(), recordId, it.key(),
            [folder](const QByteArray& data, const QString& keyName) {
                // The file is named after the property, which is the name
                // getNeedDownloadImagesWithThemeId and getImageWithThemeId look for.
                if (FileUtil::writeAtomically(folder + QLatin1Char('/') + keyName, data))
                    KXLog("downloadImage Success, imageName : %@", keyName);
                else
                    KXLog("downloadImage Failed, error : %@", QStringLiteral("could not write ") + keyName);
            },
            [](const KXError& error) {
                KXLog("downloadImage Failed, error : %@", error.localizedDescription);
            });
    }
}

void KXThemeHelper::downloadImage(const QString& imagePath, const QString& themeId, const QString& keyName,
                                  ImageSuccess successBlock, ImageFailure failedBlock) {
    Q_UNUSED(themeId)
    const QUrl url(KXUtil::makeURL(imagePath, KXServerManager::sharedInstance().qiniuServer()));
    HttpRequestInfo info;
    info.url = url;
    HttpRequest::start(info, [keyName, successBlock, failedBlock](const HttpResponse& response,
                                                                  std::optional<KXError> error) {
        // Only a picture is kept: anything that does not decode would leave the skin complete
        // but blank.
        std::optional<KXError> decodeError;
        // The body is decoded only as a check; successBlock receives the raw bytes, not the
        // decoded image.
        if (!error)
            ImageCache::decode(response.body, &decodeError);
        if (error || decodeError) {
            // A transport error is reported before a decode error.
            const KXError& failure = error ? *error : *decodeError;
            KXLog("KXThemeHelper Download Image error %@", failure);
            if (failedBlock)
                failedBlock(failure);
            return;
        }
        if (successBlock)
            successBlock(response.body, keyName);
    });
}

// ---- pictures ----

QImage KXThemeHelper::imageByScalingImage(const QImage& image, const QSize& size) {
    // A null image, an empty size, or a surface that cannot be allocated all give a null image.
    if (image.isNull() || size.isEmpty()) {
        KXLog("could not scale image");
        return QImage();
    }
    QImage surface(size, QImage::Format_ARGB32_Premultiplied);
    if (surface.isNull()) {
        KXLog("could not scale image");
        return QImage();
    }
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image.size() == size) {
        painter.drawImage(QRect(QPoint(0, 0), size), image);
    } else {
        // Fits the image inside size, keeping its aspect ratio, and centres it on transparency.
        // Example: 200x100 into 100x100 gives factor 0.5, drawn 100x50 at y 25.
        const double factor =
            std::min(double(size.width()) / image.width(), double(size.height()) / image.height());
        const QSizeF drawn(image.width() * factor, image.height() * factor);
        const QRectF target((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2,
                            drawn.width(), drawn.height());
        painter.drawImage(target, image);
    }
    painter.end();
    return surface;
}

QImage KXThemeHelper::getImageWithThemeId(const QString& themeId, const QString& imageName) {
    const QString folder = getPathWithThemeId(themeId);
    // Only picture property names are accepted as file names.
    if (folder.isEmpty() || !JSTheme::getDownloadImagePropertyNames().contains(imageName))
        return QImage();
    bool ok = false;
    const QByteArray data = FileUtil::readAll(folder + QLatin1Char('/') + imageName, &ok);
    const QImage image = ok ? ImageCache::decode(data) : QImage();
    // Halves the stored picture: 120x80 on disk gives a 60x40 image. A missing or undecodable file
    // gives a null image.
    return imageByScalingImage(image, QSize(image.width() / 2, image.height() / 2));
}

// ---- local models ----

const JSTheme& KXThemeHelper::defaultThemeRecord() {
    // Built once on the first call.
    static const JSTheme record = [] {
        JSTheme theme;
        theme.t_id = kDefaultThemeId;
        theme.works_check = QStringLiteral("browseButtonO");
        theme.works_uncheck = QStringLiteral("browseButton");
        theme.create_check = QStringLiteral("createButtonO");
        theme.create_uncheck = QStringLiteral("createButton");
        theme.me_check = QStringLiteral("meButtonO");
        theme.me_uncheck = QStringLiteral("meButton");
        theme.me_notice = QStringLiteral("MessageBtn");
        theme.type_img = QStringLiteral("CategoryBarItem");
        theme.home_img = QStringLiteral("RankButton");
        theme.home_title_img = QStringLiteral("NavBar");
        theme.me_title_img = QStringLiteral("NavBar");
        theme.tag_img = QStringLiteral("TabBar");
        theme.bg_img = QStringLiteral("BG_Starry");
        theme.bg_tessel = QStringLiteral("testImage");
        theme.check_color = QStringLiteral("#e851aa");
        theme.uncheck_color = QStringLiteral("#ffffff");
        return theme;
    }();
    return record;
}

const JSLocalTheme& KXThemeHelper::getDefaultLocalTheme() {
    // Texts are copied from the built-in record; pictures are loaded from the app's images by the
    // names that record holds.
    static const JSLocalTheme local = [] {
        const JSTheme& record = defaultThemeRecord();
        JSLocalTheme theme;
        for (const QString& name : JSTheme::getNormalStringPropertyNames())
            theme.setText(record.valueForKey(name).toString(), name);
        for (const QString& name : JSTheme::getDownloadImagePropertyNames())
            theme.setImage(KXAppImage::named(record.valueForKey(name).toString()), name);
        return theme;
    }();
    return local;
}

// Each property falls back on its own. A missing record gives the default's values throughout. A
// non-string text takes the default text. A picture that is absent or kImageEmpty takes the
// default picture, and any other picture is loaded from the theme folder as it is.
JSLocalTheme KXThemeHelper::getLocalThemeModelWithId(const QString& themeId) {
    const JSLocalTheme& fallback = getDefaultLocalTheme();
    if (themeId == kDefaultThemeId)
        return fallback;
    JSLocalTheme theme;
    const auto record = unarchiveThemeWithId(themeId);
    for (const QString& name : JSTheme::getNormalStringPropertyNames()) {
        const QJsonValue value = record ? record->valueForKey(name) : QJsonValue();
        theme.setText(value.isString() ? value.toString() : fallback.textForKey(name), name);
    }
    for (const QString& name : JSTheme::getDownloadImagePropertyNames()) {
        const QJsonValue value = record ? record->valueForKey(name) : QJsonValue();
        if (!value.isString() || value.toString() == kImageEmpty)
            theme.setImage(fallback.imageForKey(name), name);
        else
            theme.setImage(getImageWithThemeId(themeId, name), name);
    }
    return theme;
}

const JSLocalTheme& KXThemeHelper::currentUsingTheme() {
    RunState& state = runState();
    // Picks the current id if it is complete, else the stored last id if that is complete, else
    // the default. Later calls return this cached model until resetRunState.
    if (!state.currentModel) {
        QString themeId = kDefaultThemeId;
        if (isValidThemeId(state.currentThemeId))
            themeId = state.currentThemeId;
        else if (isValidThemeId(lastUsingThemeId()))
            themeId = lastUsingThemeId();
        state.currentModel = getLocalThemeModelWithId(themeId);
    }
    return *state.currentModel;
}
