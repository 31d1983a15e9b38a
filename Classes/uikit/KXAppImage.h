#pragma once
// Pictures the app ships, by name ("DIY_N_TabNew", "icon_s"): looked up in the resources folder
// and its images/ subfolder as PNG, JPEG or SVG. A null image when there is none.
#include <QImage>
#include <QString>

namespace KXAppImage {

QImage named(const QString& name);

} // namespace KXAppImage
