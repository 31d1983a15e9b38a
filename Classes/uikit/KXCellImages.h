#pragma once
// App-resource pictures the shared cells show (by name, with or without ".png").
#include <QImage>
#include <QString>

namespace KXCellImages {
QImage named(const QString& name);
}
