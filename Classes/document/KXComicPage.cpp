/*
 * Reads and writes one page and its parts: elements chosen by "type", library pictures, the
 * background, the particle effect and the foreground layer. Reading drops any part whose path or
 * name fails the KXDocumentValues checks, logging refused elements and backgrounds, so the next
 * write no longer holds it. Writing rebuilds each layer with fixed layer fields sized to height().
 * materialResIds collects the material ids the page uses.
 */
#include "document/KXComicPage.h"

#include "core/KXLog.h"
#include "document/KXPageUnits.h"

#include <QJsonArray>

using namespace KXDocumentValues;

namespace {

// Photo backgrounds are kept under this folder, below the user file base.
const QString kPhotoFolder = QStringLiteral("app/comics/bgs");

// The fields every background and foreground object carries.
void insertLayerFields(KXJson& object, int pageHeight) {
    // The layer spans the full page width and the given height, unscaled and unrotated, with z 1.
    object.insert("properties", KXJson::object({{"rotation", 0},
                                                {"scale", KXJson::single(1)},
                                                {"width", KXJson::single(KXPageUnits::kPageWidth)},
                                                {"height", KXJson::single(static_cast<float>(pageHeight))},
                                                {"flipped", 1}}));
    object.insert("origin",
                  KXJson::object({{"default_x", 0}, {"default_y", 0}, {"x", 0}, {"y", 0}, {"z", 1}}));
    object.insert("tween", KXJson::object({{"type", 0}, {"dir", "N"}}));
    object.insert("animation", KXJson::object({{"is_animated", 0}, {"frames", 1}, {"fps", 1}}));
}

// -1 in each channel marks a layer with no colour. fromJson treats a colormatrix_r of -1 the same
// as an absent one.
void insertNoColour(KXJson& object) {
    object.insert("colormatrix_r", -1);
    object.insert("colormatrix_g", -1);
    object.insert("colormatrix_b", -1);
}

qint64 resIdOf(const QJsonObject& object) {
    return whole(object.value(QLatin1String("res_id")));
}

} // namespace

// ---- elements ----

namespace KXElementObjects {

std::optional<KXElementObject> read(const QJsonObject& object) {
    // An element is kept only when its type is one of the four known types and that reader accepts
    // it. Anything else is logged and dropped, so the next write of the page leaves it out.
    const QString type = text(object.value(QLatin1String("type")));
    if (type == QLatin1String("entity")) {
        if (auto entity = KXEntityObject::fromJson(object))
            return KXElementObject(std::move(*entity));
    } else if (type == QLatin1String("dialog")) {
        if (auto dialog = KXDialogObject::fromJson(object))
            return KXElementObject(std::move(*dialog));
    } else if (type == QLatin1String("group")) {
        if (auto group = KXGroupObject::fromJson(object))
            return KXElementObject(std::move(*group));
    } else if (type == QLatin1String("character")) {
        // A beauty character read from a page takes its stored direction but is not mirrored,
        // because flip is false.
        if (auto character = KXCharacterModel::fromJSONData(object)) {
            if (character->isSPDIY)
                character->spdiy_configDirectionFromSPDIYJSON(object, false);
            return KXElementObject(std::move(*character));
        }
    }
    KXLog("Skipped an element of type %@ that cannot be read", type);
    return std::nullopt;
}

QJsonObject write(const KXElementObject& element) {
    return writeJson(element).toObject();
}

KXJson writeJson(const KXElementObject& element) {
    return std::visit([](const auto& e) -> KXJson { return e.writeJson(); }, element);
}

} // namespace KXElementObjects

// ---- library pictures ----

std::optional<KXMaterialPicture> KXMaterialPicture::fromObject(const QJsonObject& object) {
    // All four keys must be present, whatever their values. A missing key, or a fullpath that
    // fails isSafeRelativePath, refuses the picture.
    for (const char* key : {"code", "data", "db_id", "res_id"})
        if (!object.contains(QLatin1String(key)))
            return std::nullopt;
    const QString path = text(object.value(QLatin1String("fullpath")));
    if (!isSafeRelativePath(path))
        return std::nullopt;
    // The four values are kept as raw JSON, so writeFields writes them back exactly as read.
    return KXMaterialPicture{object.value(QLatin1String("code")), object.value(QLatin1String("data")),
                             object.value(QLatin1String("db_id")), object.value(QLatin1String("res_id")),
                             path};
}

void KXMaterialPicture::writeFields(KXJson& object) const {
    // key, filename and path are derived from fullpath on every write, and "id" repeats db_id.
    object.insert("key", lastComponent(fullpath));
    object.insert("code", KXJson::raw(code));
    object.insert("data", KXJson::raw(data));
    object.insert("db_id", KXJson::raw(dbId));
    object.insert("res_id", KXJson::raw(resId));
    object.insert("id", KXJson::raw(dbId));
    object.insert("fullpath", fullpath);
    object.insert("filename", lastComponent(fullpath));
    object.insert("path", withoutLastComponent(fullpath));
}

// ---- background ----

KXPageBackground KXPageBackground::colourBackground(const KXDocumentColor& colour) {
    KXPageBackground background;
    background.colour = colour;
    return background;
}

KXPageBackground KXPageBackground::photo(const QString& name, const QString& userFileBase, qint64 pageIndex) {
    KXPageBackground background;
    background.kind = Kind::Photo;
    background.photoName = name;
    // userFileBase is put in front with no separator of its own. Base "u/" and name "p.jpg" give
    // "u/app/comics/bgs/p.jpg", and page 3 gets the id "block3bg".
    background.photoFullpath = QStringLiteral("%1%2/%3").arg(userFileBase, kPhotoFolder, name);
    background.photoId = QStringLiteral("block%1bg").arg(pageIndex);
    return background;
}

QString KXPageBackground::photoURL(const QString& userFileBase) const {
    // Answers empty for any kind but a photo, or for a photo whose name fails
    // isPhotoBackgroundName.
    if (kind != Kind::Photo || !isPhotoBackgroundName(photoName))
        return {};
    return userFileBase + kPhotoFolder + QLatin1Char('/') + photoName;
}

KXPageBackground KXPageBackground::fromJson(const QJsonObject& object) {
    KXPageBackground background;
    // The kinds are tried in a fixed order: camera photo, then library picture, then colour. A
    // refused photo or picture returns the default-constructed background instead of trying the
    // next kind.
    if (boolean(object.value(QLatin1String("is_camera")))) {
        const QString fullpath = text(object.value(QLatin1String("fullpath")));
        const QString name = lastComponent(fullpath);
        if (!isPhotoBackgroundName(name)) {
            KXLog("Refused the photo background %@", name);
            return background;
        }
        background.kind = Kind::Photo;
        background.photoFullpath = fullpath;
        background.photoName = name;
        background.photoId = text(object.value(QLatin1String("id")));
        return background;
    }
    // With all four keys present, a bad path refuses the picture outright rather than letting the
    // object be read as a colour.
    const bool named = object.contains(QLatin1String("code")) && object.contains(QLatin1String("data")) &&
                       object.contains(QLatin1String("db_id")) && object.contains(QLatin1String("res_id"));
    if (named) {
        if (auto picture = KXMaterialPicture::fromObject(object)) {
            background.kind = Kind::Library;
            background.picture = *picture;
        } else {
            KXLog("Refused the background picture %@", text(object.value(QLatin1String("fullpath"))));
        }
        return background;
    }
    // A colour is read only when colormatrix_r is present and not -1; the g and b channels are
    // then read with no fallback.
    if (number(object.value(QLatin1String("colormatrix_r")), -1) != -1)
        background.colour = KXDocumentColor(number(object.value(QLatin1String("colormatrix_r"))),
                                            number(object.value(QLatin1String("colormatrix_g"))),
                                            number(object.value(QLatin1String("colormatrix_b"))));
    return background;
}

KXJson KXPageBackground::writeJson(int pageHeight) const {
    KXJson object = KXJson::object({{"type", "bg"}}, 20);
    insertLayerFields(object, pageHeight);
    // Library and photo layers write their picture keys, is_camera and the no-colour marks. A
    // colour layer writes only its three channels, with no iscloud.
    switch (kind) {
    case Kind::Library:
        picture.writeFields(object);
        object.insert("is_camera", false);
        object.insert("iscloud", true);
        insertNoColour(object);
        break;
    case Kind::Photo:
        object.insert("key", photoName);
        object.insert("fullpath", photoFullpath);
        object.insert("filename", photoName);
        object.insert("path", kPhotoFolder);
        object.insert("id", photoId);
        object.insert("is_camera", true);
        object.insert("iscloud", true);
        insertNoColour(object);
        break;
    case Kind::Picture:
        object.insert("iscloud", true);
        insertNoColour(object);
        break;
    case Kind::Colour:
        object.insert("colormatrix_r", KXJson::single(colour.r));
        object.insert("colormatrix_g", KXJson::single(colour.g));
        object.insert("colormatrix_b", KXJson::single(colour.b));
        break;
    }
    return object;
}

// ---- particle effect ----

std::optional<KXPageParticle> KXPageParticle::fromJson(const QJsonObject& object) {
    const QString particle = text(object.value(QLatin1String("particle")));
    const qsizetype dot = particle.lastIndexOf(QLatin1Char('.'));
    // The extension is cut at the last dot unless that dot is the first character: "rain.png"
    // gives "rain", while ".png" stays whole for isSafeName to judge.
    const QString name = dot > 0 ? particle.left(dot) : particle;
    if (!isSafeName(name))
        return std::nullopt;
    return KXPageParticle{text(object.value(QLatin1String("type"))), name};
}

KXJson KXPageParticle::writeJson() const {
    // ".png" is always added, so a particle read as "rain.gif" is written back as "rain.png".
    return KXJson::object({{"type", type}, {"particle", name + QStringLiteral(".png")}});
}

// ---- page ----

KXComicPage KXComicPage::fromJson(const QJsonObject& object) {
    KXComicPage page;
    page.order = whole(object.value(QLatin1String("order")));
    const QString type = text(object.value(QLatin1String("type")));
    // Any non-empty type other than "strip" keeps the whole object in otherKind, and it is written
    // back with only its order replaced.
    if (!type.isEmpty() && type != QLatin1String("strip")) {
        page.type = type;
        page.otherKind = object;
        return page;
    }
    // A page is vertical only when block_height equals the vertical height exactly. Any other
    // height reads as horizontal and is written back as the horizontal height.
    page.vertical = number(object.value(QLatin1String("block_height"))) == KXPageUnits::kVerticalHeight;
    const QJsonValue filename = object.value(QLatin1String("block_filename"));
    // block_filename survives only as a string that passes isSafeRelativePath; otherwise it is not
    // written back.
    if (filename.isString() && isSafeRelativePath(filename.toString()))
        page.blockFilename = filename.toString();
    // A non-object entry becomes an empty object with an empty type, so read logs it and skips it.
    for (const QJsonValue& value : object.value(QLatin1String("entities")).toArray())
        if (auto element = KXElementObjects::read(value.toObject()))
            page.entities.append(std::move(*element));
    const QJsonValue foreground = object.value(QLatin1String("effect"));
    // A foreground or particle effect its reader refuses leaves the optional empty, and it is not
    // written back.
    if (foreground.isObject())
        page.foreground = KXMaterialPicture::fromObject(foreground.toObject());
    const QJsonValue effect = object.value(QLatin1String("special_effect"));
    if (effect.isObject())
        page.specialEffect = KXPageParticle::fromJson(effect.toObject());
    // A missing or non-object "bg" reads as an empty object, which gives fromJson's
    // default-constructed background.
    page.background = KXPageBackground::fromJson(object.value(QLatin1String("bg")).toObject());
    return page;
}

KXJson KXComicPage::writeJson() const {
    if (otherKind) {
        KXJson object = KXJson::fromObject(*otherKind);
        object.insert("order", order);
        return object;
    }
    KXJson elements = KXJson::array(static_cast<size_t>(entities.size()));
    for (const KXElementObject& element : entities)
        elements.append(KXElementObjects::writeJson(element));
    // block_width is fixed, and block_height follows the layout; each layer below is sized with
    // the same height.
    KXJson object = KXJson::object({{"order", order},
                                    {"type", type},
                                    {"block_width", KXPageUnits::kPageWidth},
                                    {"block_height", height()}},
                                   10);
    object.insert("bg", background.writeJson(height()));
    object.insert("entities", std::move(elements));
    if (blockFilename)
        object.insert("block_filename", *blockFilename);
    if (specialEffect)
        object.insert("special_effect", specialEffect->writeJson());
    // The foreground is written as an "effect" layer with every colour channel at 1 and the same
    // layer fields as the background.
    if (foreground) {
        KXJson layer = KXJson::object({{"type", "effect"},
                                       {"colormatrix_r", KXJson::single(1)},
                                       {"colormatrix_g", KXJson::single(1)},
                                       {"colormatrix_b", KXJson::single(1)},
                                       {"iscloud", true}});
        insertLayerFields(layer, height());
        foreground->writeFields(layer);
        object.insert("effect", std::move(layer));
    }
    return object;
}

int KXComicPage::layoutType() const {
    return vertical ? KXPageUnits::kVerticalLayout : KXPageUnits::kHorizontalLayout;
}

int KXComicPage::height() const {
    return vertical ? KXPageUnits::kVerticalHeight : KXPageUnits::kHorizontalHeight;
}

// Ids of 0 or below are skipped and duplicates are kept, in the order foreground, background, then
// elements. Group elements are not looked into.
QList<qint64> KXComicPage::materialResIds() const {
    QList<qint64> ids;
    const auto add = [&ids](qint64 id) {
        if (id > 0)
            ids.append(id);
    };
    if (foreground)
        add(whole(foreground->resId));
    if (background.kind == KXPageBackground::Kind::Library)
        add(whole(background.picture.resId));
    for (const KXElementObject& element : entities) {
        if (const auto* entity = std::get_if<KXEntityObject>(&element))
            add(resIdOf(entity->record));
        else if (const auto* dialog = std::get_if<KXDialogObject>(&element))
            add(resIdOf(dialog->record));
        else if (const auto* character = std::get_if<KXCharacterModel>(&element))
            add(resIdOf(character->data));
    }
    return ids;
}
