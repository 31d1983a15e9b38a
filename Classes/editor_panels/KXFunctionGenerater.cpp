/*
 * Builds the fixed function lists for each selectable element kind as maps of image name, function
 * id and localised caption, in the order the bar shows them. Each list is made fresh on every call
 * by the functionEntry helper.
 */
#include "editor_panels/KXFunctionGenerater.h"

#include "core/Localization.h"

namespace {
QVariantMap functionEntry(const char* title, const char* function, const char* image) {
    // Only the caption goes through localisation; the image name and function id pass through as
    // Latin-1 text.
    return {{KXFunctionGenerater::kImageKey, QString::fromLatin1(image)},
            {KXFunctionGenerater::kFunctionKey, QString::fromLatin1(function)},
            {KXFunctionGenerater::kFunctionNameKey, KXLocalizedString(title)}};
}
} // namespace

namespace KXFunctionGenerater {

QList<QVariantMap> generateEntityAction() {
    return {functionEntry("Duplicate", "char-duplicate", "dakatong-fuzhi"),
            functionEntry("Flip", "char-flip", "dakatong-fanzhuan"),
            functionEntry("Remove", "char-remove", "dakatong-shanchu")};
}
// Characters share the entity list, so they get the "char-" function ids.
QList<QVariantMap> generateCharAction() {
    return generateEntityAction();
}
QList<QVariantMap> generateItemAction() {
    return {functionEntry("Duplicate", "prop-duplicate", "dakatong-fuzhi"),
            functionEntry("Flip", "prop-flip", "dakatong-fanzhuan"),
            functionEntry("Remove", "prop-remove", "dakatong-shanchu")};
}
QList<QVariantMap> generateDialogAction() {
    return {functionEntry("Text Color", "dg-color", "dakatong-yanse"),
            functionEntry("Flip", "dg-flip", "dakatong-fanzhuan"),
            functionEntry("Remove", "dg-remove", "dakatong-shanchu")};
}
QList<QVariantMap> generateDIYCharacterAction() {
    return {functionEntry("Henshin", "character-henshin", "C_Henshin"),
            functionEntry("Duplicate", "character-duplicate", "dakatong-fuzhi"),
            functionEntry("Remove", "character-remove", "dakatong-shanchu")};
}
QList<QVariantMap> generateGroupActionWithType(const QString& type) {
    // Only the exact string "ungrouped" selects Group; an empty or unknown type gets Ungroup.
    if (type == QLatin1String("ungrouped"))
        return {functionEntry("Group", "group-group", "dakatong-hebing"),
                functionEntry("Remove", "group-remove", "dakatong-shanchu")};
    return {functionEntry("Ungroup", "group-ungroup", "dakatong-chaifen"),
            functionEntry("Remove", "group-remove", "dakatong-shanchu")};
}

} // namespace KXFunctionGenerater
