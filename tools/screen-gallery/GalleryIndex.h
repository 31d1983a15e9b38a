#pragma once
// The screen gallery's index page (index.html beside the PNGs): first the screens that logged warnings
// or failed calls while shown, had layout faults or could not be shot, then every shot with what it was
// handed and what it logged.
#include "ScreenGallery.h"

#include <QList>
#include <QString>

namespace GalleryIndex {

// The page's text.
QString html(const QList<GalleryShot>& shots);
// Writes <outDir>/index.html; false when it could not be written.
bool write(const QString& outDir, const QList<GalleryShot>& shots);

} // namespace GalleryIndex
