/*
 * Reads and writes the three element kinds of a page ("entity", "dialog", "group") between JSON
 * and their in-memory form, and converts stored anchors to scene centres. Each fromJson checks
 * "type", builds the material record with KXMaterialRecord::fromElementObject (which refuses an
 * unsafe "fullpath"), then reads the shared "properties" and "origin" fields with
 * KXElementPlacement::fromObject. Each writeJson does the reverse through KXJson: material fields,
 * then properties, origin, tween and, for entities and bubbles, animation. Centres go through
 * KXPageUnits with the page factor. A group holds entities whose origins are offsets from the
 * group centre; fromMembers makes those offsets and ungroupedMembers composes the group's scale,
 * rotation and mirror back into each member.
 */
#include "document/KXElementObjects.h"

#include "document/KXMaterialRecord.h"
#include "document/KXPageUnits.h"

#include <QJsonArray>
#include <cmath>

using namespace KXDocumentValues;

namespace {

// Stored widths and heights are whole numbers, so sizes are floored before being written or used
// for anchors; 120.7 × 80.2 becomes 120 × 80.
QSizeF flooredSize(const QSizeF& size) {
    return {std::floor(size.width()), std::floor(size.height())};
}

// "is_animated" follows the caller's flag, while "frames" and "fps" are written back exactly as
// read, and only when the record has them.
KXJson animationJson(const QJsonObject& record, bool plays) {
    KXJson animation = KXJson::object({{"is_animated", plays ? 1 : 0}});
    for (const QLatin1String key : {QLatin1String("frames"), QLatin1String("fps")}) {
        const QJsonValue v = record.value(key);
        if (!v.isUndefined())
            animation.insert(key, KXJson::raw(v));
    }
    return animation;
}

// Both sides are written in single precision, so a size read back gives the same numbers.
void insertSize(KXJson& properties, const QSizeF& size) {
    properties.insert("width", KXJson::single(static_cast<float>(size.width())));
    properties.insert("height", KXJson::single(static_cast<float>(size.height())));
}

// Only the exact text "page" counts; a missing or non-string "units" reads as empty text and gives
// false.
bool hasPageUnitsMarker(const QJsonObject& properties) {
    return KXDocumentValues::text(properties.value(QLatin1String(KXElementMarkers::kUnitsKey))) ==
           QLatin1String(KXElementMarkers::kPageUnits);
}

} // namespace

// ---- placement ----

KXElementPlacement KXElementPlacement::fromObject(const QJsonObject& object) {
    // A missing or non-object "properties" or "origin" gives an empty object, so every field below
    // falls back to its default.
    const QJsonObject properties = object.value(QLatin1String("properties")).toObject();
    const QJsonObject origin = object.value(QLatin1String("origin")).toObject();
    KXElementPlacement p;
    // Stored degrees are truncated toward zero: 45.9 reads as 45.
    p.rotation = whole(properties.value(QLatin1String("rotation")));
    p.scale = single(properties.value(QLatin1String("scale")), 1);
    // Only a value that truncates below zero mirrors: -1 gives -1, while -0.5 truncates to 0 and,
    // like a missing value, gives 1.
    p.flipped = whole(properties.value(QLatin1String("flipped")), 1) < 0 ? -1 : 1;
    // A missing "colormatrix_r" falls back to -1, so both it and an explicit -1 mean no tint;
    // otherwise missing green or blue read as 0, and the constructor clamps all three to [0, 1].
    if (number(properties.value(QLatin1String("colormatrix_r")), -1) != -1)
        p.tint = KXDocumentColor(number(properties.value(QLatin1String("colormatrix_r"))),
                                 number(properties.value(QLatin1String("colormatrix_g"))),
                                 number(properties.value(QLatin1String("colormatrix_b"))));
    p.x = single(origin.value(QLatin1String("x")));
    p.y = single(origin.value(QLatin1String("y")));
    // "z" is a whole number, truncated like rotation.
    p.z = whole(origin.value(QLatin1String("z")));
    return p;
}

KXJson KXElementPlacement::propertiesJson() const {
    KXJson properties =
        KXJson::object({{"rotation", rotation}, {"scale", KXJson::single(scale)}, {"flipped", flipped}}, 10);
    // No tint is written as -1 in all three fields, which fromObject reads back as no tint, so the
    // absence survives a round trip.
    if (tint) {
        properties.insert("colormatrix_r", KXJson::single(tint->r));
        properties.insert("colormatrix_g", KXJson::single(tint->g));
        properties.insert("colormatrix_b", KXJson::single(tint->b));
    } else {
        properties.insert("colormatrix_r", -1);
        properties.insert("colormatrix_g", -1);
        properties.insert("colormatrix_b", -1);
    }
    return properties;
}

KXJson KXElementPlacement::originJson() const {
    // "default_x" and "default_y" always repeat the current position; any default kept in the
    // material record is not written here.
    return KXJson::object({{"default_x", KXJson::single(x)},
                           {"default_y", KXJson::single(y)},
                           {"x", KXJson::single(x)},
                           {"y", KXJson::single(y)},
                           {"z", z}});
}

KXJson KXElementPlacement::tweenJson() {
    return KXJson::object({{"type", 0}, {"dir", "N"}});
}

float KXElementPlacement::rotationRadians() const {
    // Rotation stays an integer in stored units; only the conversion to and from radians lives in
    // KXPageUnits.
    return KXPageUnits::rotationFromStored(rotation);
}

void KXElementPlacement::setRotationRadians(double radians) {
    rotation = KXPageUnits::storedRotation(radians);
}

// ---- entity ----

std::optional<KXEntityObject> KXEntityObject::fromJson(const QJsonObject& object) {
    // None for any other type, and none when the material record refuses the object (an unsafe or
    // non-string "fullpath").
    if (KXDocumentValues::text(object.value(QLatin1String("type"))) != QLatin1String("entity"))
        return std::nullopt;
    auto record = KXMaterialRecord::fromElementObject(object, KXMaterialRecord::copiedKeys());
    if (!record)
        return std::nullopt;
    KXEntityObject entity;
    entity.record = *record;
    entity.placement = KXElementPlacement::fromObject(object);
    return entity;
}

QSizeF KXEntityObject::naturalSize() const {
    // One cell of a sheet: the record's whole-picture bound divided by the grid's columns and
    // rows.
    return KXMaterialRecord::naturalSize(record);
}

bool KXEntityObject::playsAnimation() const {
    // True only when the record counts as animated and its data names a valid "animation[c,r]"
    // grid.
    return KXMaterialRecord::sheetOf(record).has_value();
}

KXJson KXEntityObject::writeJson() const {
    KXJson object = KXJson::object({{"type", "entity"}}, 18);
    KXMaterialRecord::writeMaterialFields(record, object);
    KXJson properties = placement.propertiesJson();
    // The written size is the floored cell size; on reading, fromElementObject multiplies it back
    // by the grid to rebuild the whole-picture bound.
    insertSize(properties, flooredSize(naturalSize()));
    object.insert("properties", std::move(properties));
    object.insert("origin", placement.originJson());
    object.insert("tween", KXElementPlacement::tweenJson());
    object.insert("animation", animationJson(record, playsAnimation()));
    return object;
}

QPointF KXEntityObject::centre(double factor) const {
    // Uses the same floored size that writeJson stores, so the centre agrees with the written
    // width and height.
    return KXPageUnits::centreOfAnchor(QPointF(placement.x, placement.y), flooredSize(naturalSize()), factor);
}

void KXEntityObject::setCentre(const QPointF& centre, double factor) {
    // The inverse of centre(); the anchor is narrowed to single precision, so a round trip can
    // move it by float rounding.
    const QPointF anchor = KXPageUnits::anchorOfCentre(centre, flooredSize(naturalSize()), factor);
    placement.x = static_cast<float>(anchor.x());
    placement.y = static_cast<float>(anchor.y());
}

// ---- dialog ----

std::optional<KXDialogObject> KXDialogObject::fromJson(const QJsonObject& object) {
    if (KXDocumentValues::text(object.value(QLatin1String("type"))) != QLatin1String("dialog"))
        return std::nullopt;
    // Bubbles keep their "version" in the record besides the usual material keys.
    QStringList keys = KXMaterialRecord::copiedKeys();
    keys.append(QStringLiteral("version"));
    auto record = KXMaterialRecord::fromElementObject(object, keys);
    if (!record)
        return std::nullopt;
    KXDialogObject dialog;
    dialog.record = *record;
    // A missing or non-string version becomes empty text, which the later checks treat as no
    // version.
    if (!dialog.record.value(QLatin1String("version")).isString())
        dialog.record.insert(QStringLiteral("version"), QString());
    dialog.placement = KXElementPlacement::fromObject(object);
    // Bubbles write their own "properties" without "colormatrix_" fields, so any tint read is
    // dropped to match what is written.
    dialog.placement.tint.reset();
    // A free-size bubble is never mirrored.
    if (dialog.isFreeSize())
        dialog.placement.flipped = 1;
    dialog.text = KXDocumentValues::text(object.value(QLatin1String("text")));

    const QJsonObject properties = object.value(QLatin1String("properties")).toObject();
    // A missing or malformed colour falls back to black.
    dialog.textColor =
        KXDocumentColor::fromHex(KXDocumentValues::text(properties.value(QLatin1String("color"))))
            .value_or(KXDocumentColor::black());
    // An explicit "bounds" object wins, each non-numeric side reading as 0; otherwise the text
    // area comes from the resource data.
    const QJsonValue bounds = properties.value(QLatin1String("bounds"));
    if (bounds.isObject()) {
        const QJsonObject b = bounds.toObject();
        dialog.bounds =
            QRectF(single(b.value(QLatin1String("x"))), single(b.value(QLatin1String("y"))),
                   single(b.value(QLatin1String("width"))), single(b.value(QLatin1String("height"))));
    } else {
        dialog.bounds = dialog.resourceTextArea();
    }
    dialog.fontSize = single(properties.value(QLatin1String("fontsize")), 24);
    // A bubble read without the "page" marker keeps its font size in the writer's points, although
    // a new bubble defaults to page units.
    dialog.pageUnits = hasPageUnitsMarker(properties);
    return dialog;
}

QString KXDialogObject::kind() const {
    // Field 0 of the "|"-separated data; missing data splits into one empty field, so the kind is
    // then empty.
    return KXMaterialRecord::dataFields(record).value(0);
}

QString KXDialogObject::direction() const {
    // With data "adjustable|bounds[10,20,100,50]|semi" this returns "semi".
    const QStringList fields = KXMaterialRecord::dataFields(record);
    return fields.size() > 2 ? fields.at(2) : QString();
}

bool KXDialogObject::isAdjustable() const {
    return kind() == QLatin1String("adjustable");
}

bool KXDialogObject::isFreeSize() const {
    const QString style = direction();
    return isAdjustable() && (style == QLatin1String("transparent") || style == QLatin1String("semi") ||
                              style == QLatin1String("opaque"));
}

bool KXDialogObject::isLocked() const {
    return kind() == QLatin1String("locked");
}

QString KXDialogObject::version() const {
    return KXDocumentValues::text(record.value(QLatin1String("version")));
}

QSizeF KXDialogObject::naturalSize() const {
    return KXMaterialRecord::naturalSize(record);
}

QRectF KXDialogObject::resourceTextArea() const {
    const QString field = KXMaterialRecord::dataFields(record).value(1);
    // Takes the text between the first "bounds[" in field 1 and the next "]".
    const auto inner = KXMaterialRecord::stringBetween(field, QStringLiteral("bounds["), QStringLiteral("]"));
    // "bounds[]", blank brackets or no brackets at all mean the whole picture from its top-left
    // corner.
    if (!inner || inner->trimmed().isEmpty())
        return QRectF(QPointF(0, 0), naturalSize());
    const QStringList parts = inner->split(QLatin1Char(','));
    // "bounds[1,2,3]" gives the empty rectangle rather than a partial one.
    if (parts.size() != 4)
        return {};
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toDouble(&ok);
        // A part that is not a finite number counts as 0: "bounds[10, x, 100, 50]" gives (10, 0,
        // 100, 50).
        if (!ok || !std::isfinite(v[i]))
            v[i] = 0;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

KXJson KXDialogObject::writeJson() const {
    KXJson object = KXJson::object({{"type", "dialog"}}, 22);
    KXMaterialRecord::writeMaterialFields(record, object);
    object.insert("origin", placement.originJson());
    object.insert("tween", KXElementPlacement::tweenJson());
    object.insert("animation", animationJson(record, KXMaterialRecord::sheetOf(record).has_value()));
    // Only an adjustable bubble with a non-empty version writes "version"; for other bubbles it
    // stays only in the record.
    if (isAdjustable() && !version().isEmpty())
        object.insert("version", version());
    object.insert("text", text);
    // Free-size bubbles are written with "showdialog" 0, every other bubble with 1.
    object.insert("showdialog", isFreeSize() ? 0 : 1);

    const QStringList fields = KXMaterialRecord::dataFields(record);
    // "linewidth" repeats the text area's width, "adjustable" takes data field 2 and "anchoring"
    // data field 0.
    KXJson properties = KXJson::object(
        {
            {"rotation", placement.rotation},
            {"scale", KXJson::single(placement.scale)},
            {"flipped", placement.flipped},
            {"bounds", KXJson::object({{"x", KXJson::single(static_cast<float>(bounds.x()))},
                                       {"y", KXJson::single(static_cast<float>(bounds.y()))},
                                       {"width", KXJson::single(static_cast<float>(bounds.width()))},
                                       {"height", KXJson::single(static_cast<float>(bounds.height()))}})},
            {"linewidth", KXJson::single(static_cast<float>(bounds.width()))},
            {"textalign", "center"},
            {"fontfamily", "standard"},
            {"fontsize", KXJson::single(fontSize)},
            {"color", QStringLiteral("#") + textColor.hexString()},
            {"adjustable", fields.size() > 2 ? fields.at(2) : QString()},
            {"anchoring", fields.value(0)},
        },
        18);
    // Unlike an entity, a bubble writes its natural size unfloored.
    insertSize(properties, naturalSize());
    if (pageUnits)
        properties.insert(QLatin1String(KXElementMarkers::kUnitsKey),
                          QLatin1String(KXElementMarkers::kPageUnits));
    object.insert("properties", std::move(properties));
    return object;
}

QPointF KXDialogObject::centre(double factor, double initialAreaWidth, double currentAreaWidth) const {
    // Three rules: a bubble that is not adjustable anchors at its picture's top-left corner, an
    // adjustable one with a version stores its centre directly, and one without a version uses the
    // older rule.
    const QPointF stored(placement.x, placement.y);
    if (!isAdjustable())
        return KXPageUnits::centreOfAnchor(stored, naturalSize(), factor);
    if (!version().isEmpty())
        return KXPageUnits::scenePoint(stored, factor);
    // Stored by the older rule: the anchor moved by half the first text area, less the current one,
    // and 8 points down.
    const QSizeF size = naturalSize();
    // Example with factor 2, stored (10, 20), first area 100, current area 60, size 40 × 30: x =
    // (10 + 25 − 30 + 20) × 2 = 50, y = −(20 + 4 + 15) × 2 = −78.
    return {(stored.x() + initialAreaWidth / (2 * factor) - currentAreaWidth / factor + size.width() / 2) *
                factor,
            -(stored.y() + 8 / factor + size.height() / 2) * factor};
}

void KXDialogObject::setCentre(const QPointF& centre, double factor) {
    QPointF stored;
    // Setting the version moves an adjustable bubble onto the current rule, so later calls to
    // centre() no longer use the area widths.
    if (isAdjustable()) {
        record.insert(QStringLiteral("version"), QLatin1String(KXElementMarkers::kDialogVersion));
        stored = KXPageUnits::storedPoint(centre, factor);
    } else {
        stored = KXPageUnits::anchorOfCentre(centre, naturalSize(), factor);
    }
    placement.x = static_cast<float>(stored.x());
    placement.y = static_cast<float>(stored.y());
}

double KXDialogObject::fontSizeInPoints(double factor) const {
    // Page units scale with the page: 24 at factor 1.5 gives 36 points; a size in the writer's
    // points is returned unchanged.
    return pageUnits ? fontSize * factor : fontSize;
}

// ---- group ----

std::optional<KXGroupObject> KXGroupObject::fromJson(const QJsonObject& object) {
    if (KXDocumentValues::text(object.value(QLatin1String("type"))) != QLatin1String("group"))
        return std::nullopt;
    KXGroupObject group;
    // Children that are not acceptable "entity" objects are skipped rather than failing the group.
    for (const QJsonValue& child : object.value(QLatin1String("children")).toArray())
        if (auto entity = KXEntityObject::fromJson(child.toObject()))
            group.children.append(*entity);
    // A group with no acceptable child is refused.
    if (group.children.isEmpty())
        return std::nullopt;
    group.placement = KXElementPlacement::fromObject(object);
    const QJsonObject properties = object.value(QLatin1String("properties")).toObject();
    group.width = single(properties.value(QLatin1String("width")));
    group.height = single(properties.value(QLatin1String("height")));
    group.pageUnits = hasPageUnitsMarker(properties);
    return group;
}

KXJson KXGroupObject::writeJson() const {
    // The array is sized for all children before they are appended.
    KXJson members = KXJson::array(static_cast<size_t>(children.size()));
    for (const KXEntityObject& child : children)
        members.append(child.writeJson());
    KXJson properties = placement.propertiesJson();
    // A group writes no "animation"; its frame size is floored like an entity's.
    insertSize(properties, flooredSize(QSizeF(width, height)));
    if (pageUnits)
        properties.insert(QLatin1String(KXElementMarkers::kUnitsKey),
                          QLatin1String(KXElementMarkers::kPageUnits));
    return KXJson::object({{"type", "group"},
                           {"children", std::move(members)},
                           {"properties", std::move(properties)},
                           {"origin", placement.originJson()},
                           {"tween", KXElementPlacement::tweenJson()}});
}

QSizeF KXGroupObject::sizeInPoints(double factor) const {
    // Only a size in page units is scaled by the factor; the writer's points are returned
    // unchanged.
    return pageUnits ? QSizeF(width * factor, height * factor) : QSizeF(width, height);
}

QPointF KXGroupObject::centre(double factor) const {
    // The same formula for both units: "x" was made with the size in the units it is stored in.
    return KXPageUnits::centreOfAnchor(QPointF(placement.x, placement.y), QSizeF(width, height), factor);
}

void KXGroupObject::setFrame(const QPointF& centre, const QSizeF& sizeInPoints, double factor) {
    // Setting a frame always switches the group to page units.
    pageUnits = true;
    // Points are divided by the factor and floored: 301 points at factor 2 give 150.
    width = static_cast<float>(std::floor(sizeInPoints.width() / factor));
    height = static_cast<float>(std::floor(sizeInPoints.height() / factor));
    // The anchor comes from the floored size, the same size centre() uses.
    const QPointF anchor = KXPageUnits::anchorOfCentre(centre, QSizeF(width, height), factor);
    placement.x = static_cast<float>(anchor.x());
    placement.y = static_cast<float>(anchor.y());
}

KXGroupObject KXGroupObject::fromMembers(const QList<KXEntityObject>& members, const QPointF& frameCentre,
                                         const QSizeF& frameSize, double factor) {
    KXGroupObject group;
    for (KXEntityObject member : members) {
        // Example: member x 50, frame centre x 40, factor 2 gives 50 − 20 = 30; y adds the centre
        // instead, because scene y runs opposite to page y.
        member.placement.x = static_cast<float>(member.placement.x - frameCentre.x() / factor);
        member.placement.y = static_cast<float>(member.placement.y + frameCentre.y() / factor);
        group.children.append(member);
    }
    // The frame is set after the offsets are made, so the group's size and anchor end up in page
    // units.
    group.setFrame(frameCentre, frameSize, factor);
    return group;
}

QPointF KXGroupObject::memberOffset(const KXEntityObject& member, double factor) {
    // Uses the member's floored size, with the y axis negated for the scene, like the member's own
    // centre.
    const QSizeF size = flooredSize(member.naturalSize());
    return {(size.width() / 2 + member.placement.x) * factor,
            -(size.height() / 2 + member.placement.y) * factor};
}

QList<KXEntityObject> KXGroupObject::ungroupedMembers(double factor) const {
    const QPointF origin = centre(factor);
    const double theta = placement.rotationRadians();
    const double s = placement.scale;
    // Mirroring is taken as a sign, -1 or 1, so any negative stored value mirrors.
    const int f = placement.flipped < 0 ? -1 : 1;
    QList<KXEntityObject> out;
    for (KXEntityObject member : children) {
        const QPointF p = memberOffset(member, factor);
        // Each offset is mirrored in x, scaled, then turned by the group's angle around the group
        // centre; with angle 0, scale 2, mirror −1 and offset (10, 5), the member lands at the
        // centre plus (−20, 10).
        const double qx = f * s * p.x();
        const double qy = s * p.y();
        const QPointF centre(origin.x() + qx * std::cos(theta) - qy * std::sin(theta),
                             origin.y() + qx * std::sin(theta) + qy * std::cos(theta));
        // Mirroring the group mirrors each member's own turn; in stored degrees the turns add.
        member.placement.rotation = placement.rotation + f * member.placement.rotation;
        // Scales multiply: group 2 on member 0.5 gives 1.
        member.placement.scale = static_cast<float>(s * member.placement.scale);
        // Flip states multiply: a mirrored member in a mirrored group is drawn unmirrored.
        member.placement.flipped = f * (member.placement.flipped < 0 ? -1 : 1);
        // The centre is set last and uses only the member's natural size, so the scale and
        // rotation set just above do not change where it lands.
        member.setCentre(centre, factor);
        out.append(member);
    }
    return out;
}
