/*
 * Reads images by choosing the decoder from the data's leading bytes, so only the matching plugin
 * runs. Unrecognised data keeps the reader's default probing.
 */
#include "core/ImageRead.h"

#include <QIODevice>
#include <QImageReader>

QByteArray ImageRead::formatOf(const QByteArray& head) {
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return "webp";
    return {};
}

void ImageRead::chooseFormat(QImageReader& reader) {
    QIODevice* device = reader.device();
    // peek leaves the bytes unread, so the decoder still starts at the beginning. Twelve bytes
    // cover the longest signature checked.
    const QByteArray format = device ? formatOf(device->peek(12)) : QByteArray();
    if (format.isEmpty())
        return;
    reader.setFormat(format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
}

QImage ImageRead::fromFile(const QString& path) {
    QImageReader reader(path);
    // A reader built from a path holds an unopened file, which is opened here so that peek can see
    // its bytes.
    if (reader.device() && !reader.device()->isOpen())
        reader.device()->open(QIODevice::ReadOnly);
    chooseFormat(reader);
    return reader.read();
}
