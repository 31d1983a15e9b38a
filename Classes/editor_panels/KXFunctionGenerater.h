#pragma once
// The functions the element function bar offers per element kind, as function dictionaries
// {"image", "function", "function_name"} in display order. The draw wizard dispatches on
// "function"; "function_name" is the localised caption.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace KXFunctionGenerater {
// The keys of a function dictionary (the function bar and the function sheet read them).
inline const QString kImageKey = QStringLiteral("image");
inline const QString kFunctionKey = QStringLiteral("function");
inline const QString kFunctionNameKey = QStringLiteral("function_name");

QList<QVariantMap> generateEntityAction();
QList<QVariantMap> generateCharAction();
QList<QVariantMap> generateItemAction();
QList<QVariantMap> generateDialogAction();
QList<QVariantMap> generateDIYCharacterAction();
// "ungrouped": Group and Remove; any other type: Ungroup and Remove.
QList<QVariantMap> generateGroupActionWithType(const QString& type);
} // namespace KXFunctionGenerater
