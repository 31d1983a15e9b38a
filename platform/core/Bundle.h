#pragma once
// The app's resources: the resources/ folder installed beside the executable
// ($TESSEL_RESOURCES overrides it).
#include <QString>

namespace Bundle {

QString resourcesPath();
void setResourcesPath(const QString& path); // tests
// Full path of a resource "name.ext" (or "name" when ext is empty, or a sub path); empty when missing.
QString pathForResource(const QString& name, const QString& ext = {});

} // namespace Bundle
