#pragma once
// Material records and picture bytes for the editor tests, shared by the canvas tests and the editor
// screen's tests: a prop's record as the material panels hand it on, and a picture as PNG bytes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>

namespace EditorTest {

inline QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A prop's material record: a picture of w × h page units under "props/".
inline QJsonObject propRecord(const QString& file, int w, int h, int id) {
    return QJsonObject{{"filename", file},
                       {"bound_x", w},
                       {"bound_y", h},
                       {"data", ""},
                       {"code", QString("prop%1").arg(id)},
                       {"db_id", id},
                       {"res_id", id},
                       {"category_id", 23},
                       {"publish_type", 0},
                       {"name", "Prop"},
                       {"iscloud", false},
                       {"is_animated", 0},
                       {"frames", 1},
                       {"fps", 0}};
}

} // namespace EditorTest
