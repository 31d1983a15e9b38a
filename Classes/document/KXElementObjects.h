#pragma once
// The element objects of a page: "entity" (a picked picture or sprite sheet), "dialog" (a speech
// bubble, caption or text box) and "group" (elements joined into one). Characters are
// KXCharacterModel. Each holds what its object stores, in page units, and converts its placement to
// and from a scene whose page is shown with F points per unit (KXPageUnits).
#include "document/KXDocumentJson.h"
#include "document/KXDocumentValues.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// "properties" and "origin" as every element object carries them.
struct KXElementPlacement {
    float x = 0; // "origin" "x" and "y": the kind's anchor point in page units
    float y = 0;
    qint64 z = 0;        // "origin" "z"
    qint64 rotation = 0; // "properties" "rotation": stored degrees
    float scale = 1;     // "properties" "scale"
    qint64 flipped = 1;  // 1 as drawn, −1 mirrored
    std::optional<KXDocumentColor> tint;

    static KXElementPlacement fromObject(const QJsonObject& object);
    // "properties" without the size: rotation, scale, flipped and the three "colormatrix_" fields.
    KXJson propertiesJson() const;
    // "origin": x, y, "default_x", "default_y" (the same values) and z.
    KXJson originJson() const;
    static KXJson tweenJson(); // {"type": 0, "dir": "N"}

    float rotationRadians() const;
    void setRotationRadians(double radians);
};

// A plain element: its material record and its placement.
class KXEntityObject {
  public:
    QJsonObject record; // the material record (KXMaterialRecord)
    KXElementPlacement placement;

    // None when "type" is not "entity" or "fullpath" is not a safe relative path.
    static std::optional<KXEntityObject> fromJson(const QJsonObject& object);
    QJsonObject toJson() const { return writeJson().toObject(); }
    KXJson writeJson() const;

    // One cell of the picture in page units.
    QSizeF naturalSize() const;
    // The record names a sprite sheet that the element plays.
    bool playsAnimation() const;
    // The centre in the scene, from the top-left anchor of the unscaled picture.
    QPointF centre(double factor) const;
    void setCentre(const QPointF& centre, double factor);
};

// A speech bubble. Its resource data string (record "data") is "<kind>|bounds[x,y,w,h]|<dir>".
class KXDialogObject {
  public:
    QJsonObject record; // the bubble record, with "version" ("1_iOS" or empty)
    KXElementPlacement placement;
    QString text;
    KXDocumentColor textColor = KXDocumentColor::black();
    QRectF bounds;         // the text area in page units, from the picture's top-left corner
    float fontSize = 24;   // "fontsize"
    bool pageUnits = true; // "fontsize" is in page units (else points of the writing screen)

    // None when "type" is not "dialog" or "fullpath" is not a safe relative path.
    static std::optional<KXDialogObject> fromJson(const QJsonObject& object);
    QJsonObject toJson() const { return writeJson().toObject(); }
    KXJson writeJson() const;

    QString kind() const;      // field 0: "locked", "adjustable" or another text
    QString direction() const; // field 2, empty when absent
    bool isAdjustable() const;
    bool isFreeSize() const; // "adjustable" with "transparent", "semi" or "opaque"
    bool isLocked() const;
    QString version() const;
    // The text area the resource defines, in page units; the whole picture when it names none, the
    // empty rectangle when its entry does not hold four numbers.
    QRectF resourceTextArea() const;
    QSizeF naturalSize() const;

    // An adjustable bubble with a version stores its centre; without one it was stored by the older
    // rule, which needs the width of its first text area and of its current one (points). Every other
    // bubble anchors at the picture's top-left corner.
    QPointF centre(double factor, double initialAreaWidth, double currentAreaWidth) const;
    // Stores the centre by the current rule (an adjustable bubble gets the version "1_iOS").
    void setCentre(const QPointF& centre, double factor);
    // The font size in points on a page shown with `factor`.
    double fontSizeInPoints(double factor) const;
};

// A group: plain elements whose origins are relative to the group's centre (page units, y down).
class KXGroupObject {
  public:
    QList<KXEntityObject> children;
    KXElementPlacement placement; // scale is the group's own (1: the members as grouped)
    float width = 0;              // the group frame's size, floored
    float height = 0;
    bool pageUnits = true; // the size (and so "x" and "y") is in page units; else points of the writer

    // None when "type" is not "group" or no child is an acceptable "entity" object; children of any
    // other kind or with an unsafe path are left out.
    static std::optional<KXGroupObject> fromJson(const QJsonObject& object);
    QJsonObject toJson() const { return writeJson().toObject(); }
    KXJson writeJson() const;

    // The frame's size in points on a page shown with `factor`.
    QSizeF sizeInPoints(double factor) const;
    QPointF centre(double factor) const;
    // Places the group's frame (centre and size in points), stored in page units.
    void setFrame(const QPointF& centre, const QSizeF& sizeInPoints, double factor);

    // A group of elements given with their absolute origins: each origin becomes an offset from the
    // frame's centre (x − cx ÷ F, y + cy ÷ F, in single precision).
    static KXGroupObject fromMembers(const QList<KXEntityObject>& members, const QPointF& frameCentre,
                                     const QSizeF& frameSize, double factor);
    // The members as plain elements of the page, with the group's scale, rotation and mirror composed
    // into each: the scale multiplies, the rotation adds (mirrored when the group is), the flip states
    // multiply, and each centre is where the group shows it.
    QList<KXEntityObject> ungroupedMembers(double factor) const;
    // A member's centre inside the group's content, before the group's own transform.
    static QPointF memberOffset(const KXEntityObject& member, double factor);
};

namespace KXElementMarkers {
// "properties" "units": "page" marks a group size and a bubble font size written in page units.
inline constexpr const char* kUnitsKey = "units";
inline constexpr const char* kPageUnits = "page";
// "version" of an adjustable bubble that stores its centre.
inline constexpr const char* kDialogVersion = "1_iOS";
} // namespace KXElementMarkers
