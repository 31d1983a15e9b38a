#include "document/KXComicPage.h"

#include "document/KXPageUnits.h"
#include "core/KXLog.h"

#include <QJsonArray>

using namespace KXDocumentValues;

namespace {

const QString kPhotoFolder = QStringLiteral("app/comics/bgs");

// The fields every background and foreground object carries.
void insertLayerFields(QJsonObject& object, int pageHeight) {
    object.insert(QStringLiteral("properties"), QJsonObject{{"rotation", 0},
                                                            {"scale", singleJson(1)},
                                                            {"width", singleJson(KXPageUnits::kPageWidth)},
                                                            {"height", singleJson(pageHeight)},
                                                            {"flipped", 1}});
    object.insert(QStringLiteral("origin"),
                  QJsonObject{{"default_x", 0}, {"default_y", 0}, {"x", 0}, {"y", 0}, {"z", 1}});
    object.insert(QStringLiteral("tween"), QJsonObject{{"type", 0}, {"dir", "N"}});
    object.insert(QStringLiteral("animation"), QJsonObject{{"is_animated", 0}, {"frames", 1}, {"fps", 1}});
}

void insertNoColour(QJsonObject& object) {
    object.insert(QStringLiteral("colormatrix_r"), -1);
    object.insert(QStringLiteral("colormatrix_g"), -1);
    object.insert(QStringLiteral("colormatrix_b"), -1);
}

qint64 resIdOf(const QJsonObject& object) {
    return whole(object.value(QLatin1String("res_id")));
}

} // namespace

// ---- elements ----

namespace KXElementObjects {

std::optional<KXElementObject> read(const QJsonObject& object) {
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
    return std::visit(
        [](const auto& e) -> QJsonObject {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, KXCharacterModel>)
                return e.isSPDIY ? e.spdiy_toJSONData() : e.toJSONData();
            else
                return e.toJson();
        },
        element);
}

} // namespace KXElementObjects

// ---- library pictures ----

std::optional<KXMaterialPicture> KXMaterialPicture::fromObject(const QJsonObject& object) {
    for (const char* key : {"code", "data", "db_id", "res_id"})
        if (!object.contains(QLatin1String(key)))
            return std::nullopt;
    const QString path = text(object.value(QLatin1String("fullpath")));
    if (!isSafeRelativePath(path))
        return std::nullopt;
    return KXMaterialPicture{object.value(QLatin1String("code")), object.value(QLatin1String("data")),
                             object.value(QLatin1String("db_id")), object.value(QLatin1String("res_id")), path};
}

void KXMaterialPicture::writeFields(QJsonObject& object) const {
    object.insert(QStringLiteral("key"), lastComponent(fullpath));
    object.insert(QStringLiteral("code"), code);
    object.insert(QStringLiteral("data"), data);
    object.insert(QStringLiteral("db_id"), dbId);
    object.insert(QStringLiteral("res_id"), resId);
    object.insert(QStringLiteral("id"), dbId);
    object.insert(QStringLiteral("fullpath"), fullpath);
    object.insert(QStringLiteral("filename"), lastComponent(fullpath));
    object.insert(QStringLiteral("path"), withoutLastComponent(fullpath));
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
    background.photoFullpath = QStringLiteral("%1%2/%3").arg(userFileBase, kPhotoFolder, name);
    background.photoId = QStringLiteral("block%1bg").arg(pageIndex);
    return background;
}

QString KXPageBackground::photoURL(const QString& userFileBase) const {
    if (kind != Kind::Photo || !isPhotoBackgroundName(photoName))
        return {};
    return userFileBase + kPhotoFolder + QLatin1Char('/') + photoName;
}

KXPageBackground KXPageBackground::fromJson(const QJsonObject& object) {
    KXPageBackground background;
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
    if (number(object.value(QLatin1String("colormatrix_r")), -1) != -1)
        background.colour = KXDocumentColor(number(object.value(QLatin1String("colormatrix_r"))),
                                            number(object.value(QLatin1String("colormatrix_g"))),
                                            number(object.value(QLatin1String("colormatrix_b"))));
    return background;
}

QJsonObject KXPageBackground::toJson(int pageHeight) const {
    QJsonObject object{{"type", "bg"}};
    insertLayerFields(object, pageHeight);
    switch (kind) {
    case Kind::Library:
        picture.writeFields(object);
        object.insert(QStringLiteral("is_camera"), false);
        object.insert(QStringLiteral("iscloud"), true);
        insertNoColour(object);
        break;
    case Kind::Photo:
        object.insert(QStringLiteral("key"), photoName);
        object.insert(QStringLiteral("fullpath"), photoFullpath);
        object.insert(QStringLiteral("filename"), photoName);
        object.insert(QStringLiteral("path"), kPhotoFolder);
        object.insert(QStringLiteral("id"), photoId);
        object.insert(QStringLiteral("is_camera"), true);
        object.insert(QStringLiteral("iscloud"), true);
        insertNoColour(object);
        break;
    case Kind::Picture:
        object.insert(QStringLiteral("iscloud"), true);
        insertNoColour(object);
        break;
    case Kind::Colour:
        object.insert(QStringLiteral("colormatrix_r"), singleJson(colour.r));
        object.insert(QStringLiteral("colormatrix_g"), singleJson(colour.g));
        object.insert(QStringLiteral("colormatrix_b"), singleJson(colour.b));
        break;
    }
    return object;
}

// ---- particle effect ----

std::optional<KXPageParticle> KXPageParticle::fromJson(const QJsonObject& object) {
    const QString particle = text(object.value(QLatin1String("particle")));
    const qsizetype dot = particle.lastIndexOf(QLatin1Char('.'));
    const QString name = dot > 0 ? particle.left(dot) : particle;
    if (!isSafeName(name))
        return std::nullopt;
    return KXPageParticle{text(object.value(QLatin1String("type"))), name};
}

QJsonObject KXPageParticle::toJson() const {
    return {{"type", type}, {"particle", name + QStringLiteral(".png")}};
}

// ---- page ----

KXComicPage KXComicPage::fromJson(const QJsonObject& object) {
    KXComicPage page;
    page.order = whole(object.value(QLatin1String("order")));
    const QString type = text(object.value(QLatin1String("type")));
    if (!type.isEmpty() && type != QLatin1String("strip")) {
        page.type = type;
        page.otherKind = object;
        return page;
    }
    page.vertical = number(object.value(QLatin1String("block_height"))) == KXPageUnits::kVerticalHeight;
    const QJsonValue filename = object.value(QLatin1String("block_filename"));
    if (filename.isString() && isSafeRelativePath(filename.toString()))
        page.blockFilename = filename.toString();
    for (const QJsonValue& value : object.value(QLatin1String("entities")).toArray())
        if (auto element = KXElementObjects::read(value.toObject()))
            page.entities.append(std::move(*element));
    const QJsonValue foreground = object.value(QLatin1String("effect"));
    if (foreground.isObject())
        page.foreground = KXMaterialPicture::fromObject(foreground.toObject());
    const QJsonValue effect = object.value(QLatin1String("special_effect"));
    if (effect.isObject())
        page.specialEffect = KXPageParticle::fromJson(effect.toObject());
    page.background = KXPageBackground::fromJson(object.value(QLatin1String("bg")).toObject());
    return page;
}

QJsonObject KXComicPage::toJson() const {
    if (otherKind) {
        QJsonObject object = *otherKind;
        object.insert(QStringLiteral("order"), order);
        return object;
    }
    QJsonArray elements;
    for (const KXElementObject& element : entities)
        elements.append(KXElementObjects::write(element));
    QJsonObject object{{"order", order},
                       {"type", type},
                       {"block_width", KXPageUnits::kPageWidth},
                       {"block_height", height()},
                       {"bg", background.toJson(height())},
                       {"entities", elements}};
    if (blockFilename)
        object.insert(QStringLiteral("block_filename"), *blockFilename);
    if (specialEffect)
        object.insert(QStringLiteral("special_effect"), specialEffect->toJson());
    if (foreground) {
        QJsonObject layer{{"type", "effect"},
                          {"colormatrix_r", singleJson(1)},
                          {"colormatrix_g", singleJson(1)},
                          {"colormatrix_b", singleJson(1)},
                          {"iscloud", true}};
        insertLayerFields(layer, height());
        foreground->writeFields(layer);
        object.insert(QStringLiteral("effect"), layer);
    }
    return object;
}

int KXComicPage::layoutType() const {
    return vertical ? KXPageUnits::kVerticalLayout : KXPageUnits::kHorizontalLayout;
}

int KXComicPage::height() const {
    return vertical ? KXPageUnits::kVerticalHeight : KXPageUnits::kHorizontalHeight;
}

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
