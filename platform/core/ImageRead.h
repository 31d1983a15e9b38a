#pragma once
// Reading pictures by their own format. Told no format, Qt's reader loads every image plugin of the
// system (about ten libraries) to ask each whether it reads the data: tens of milliseconds at the
// first picture of a process, which is the first frame. The format is taken from the data's first
// bytes instead, so only its own decoder runs; data of another kind is left to Qt's probing.
#include <QByteArray>
#include <QImage>
#include <QString>

class QImageReader;

namespace ImageRead {

// "png", "jpeg", "gif" or "webp" from the first bytes of the data; empty for anything else.
QByteArray formatOf(const QByteArray& head);
// Gives the reader the format of the data it will read (its device is open) and turns probing off;
// the reader's own settings stay when the format is not known.
void chooseFormat(QImageReader& reader);
// The picture in the file, or a null image.
QImage fromFile(const QString& path);

} // namespace ImageRead
