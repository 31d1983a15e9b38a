#pragma once
// One page ("block") of the comic document: its background, foreground, particle effect and
// elements, as the page object stores them.
#include "document/KXCharacterModel.h"
#include "document/KXDocumentValues.h"
#include "document/KXElementObjects.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

// One element object of a page.
using KXElementObject = std::variant<KXEntityObject, KXDialogObject, KXGroupObject, KXCharacterModel>;

namespace KXElementObjects {
// The element an object describes by its "type"; none for any other type or an unacceptable object
// (an unsafe path, a group without acceptable members). A beauty character takes its stored
// direction when it is above 0, without mirroring (its "flipped" already holds the mirror).
std::optional<KXElementObject> read(const QJsonObject& object);
QJsonObject write(const KXElementObject& element);
KXJson writeJson(const KXElementObject& element);
} // namespace KXElementObjects

// A picture of the material library used as a background or foreground.
struct KXMaterialPicture {
    QJsonValue code;
    QJsonValue data;
    QJsonValue dbId;
    QJsonValue resId;
    QString fullpath; // below the resources folder and the public file base

    // None unless "code", "data", "db_id" and "res_id" are all there and "fullpath" is a safe
    // relative path.
    static std::optional<KXMaterialPicture> fromObject(const QJsonObject& object);
    void writeFields(KXJson& object) const;
};

class KXPageBackground {
  public:
    enum class Kind {
        Colour,  // a plain colour
        Library, // a picture of the material library
        Photo,   // the user's photo, kept under the user file base
        Picture, // another picture with a record: written as such, read back as nothing
    };
    Kind kind = Kind::Colour;
    KXDocumentColor colour = KXDocumentColor::white();
    KXMaterialPicture picture; // Library
    QString photoFullpath;     // Photo: the URL as stored
    QString photoName;         // Photo: "bg_<32 hex>.jpg"
    QString photoId;           // Photo: "block<page index>bg"

    // The first form that matches: a photo ("is_camera" true, its name "bg_<32 hex>.jpg"), a library
    // picture, a colour ("colormatrix_r" not −1). Anything else (also a photo with any other name or a
    // library picture with an unsafe path) reads as white, so the page still shows.
    static KXPageBackground fromJson(const QJsonObject& object);
    QJsonObject toJson(int pageHeight) const { return writeJson(pageHeight).toObject(); }
    KXJson writeJson(int pageHeight) const;

    static KXPageBackground colourBackground(const KXDocumentColor& colour);
    // A photo background for the page at `pageIndex`; its stored URL is made from the user file base.
    static KXPageBackground photo(const QString& name, const QString& userFileBase, qint64 pageIndex);
    // Where a photo background is fetched: the configured user file base, "app/comics/bgs/" and its
    // name, never the stored URL's own host. Empty when this is not a photo.
    QString photoURL(const QString& userFileBase) const;
};

struct KXPageParticle {
    QString type; // "rain", "snow", "fire", "star", "bubble", "drop", "ball" or another name
    QString name; // the particle picture's name without ".png"

    // None when "particle" names no safe picture.
    static std::optional<KXPageParticle> fromJson(const QJsonObject& object);
    QJsonObject toJson() const { return writeJson().toObject(); }
    KXJson writeJson() const;
};

class KXComicPage {
  public:
    qint64 order = 0;
    QString type = QStringLiteral("strip");
    bool vertical = false;
    std::optional<QString> blockFilename; // "app/comics/titles/<thumbnail>"
    std::optional<KXPageParticle> specialEffect;
    KXPageBackground background;
    QList<KXElementObject> entities;
    std::optional<KXMaterialPicture> foreground;
    // A page of another kind ("text", "link"): kept as it was read and written back unchanged.
    std::optional<QJsonObject> otherKind;

    static KXComicPage fromJson(const QJsonObject& object);
    QJsonObject toJson() const { return writeJson().toObject(); }
    KXJson writeJson() const;

    int layoutType() const;
    int height() const;
    bool isStrip() const { return !otherKind.has_value(); }
    // The ids of the materials the page uses directly (background, foreground, elements; not group
    // members or character parts) whose "res_id" is above 0.
    QList<qint64> materialResIds() const;
};
