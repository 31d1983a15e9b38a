#pragma once
// What the document tests share: the golden documents and small element objects.
#include "document/KXComicDocument.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <gtest/gtest.h>

namespace DocumentFixtures {

inline QByteArray goldenBytes(const QString& name) {
    QFile file(QStringLiteral(TESSEL_DOCUMENT_GOLDEN) + QLatin1Char('/') + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

inline QJsonObject goldenObject(const QString& name) {
    return QJsonDocument::fromJson(goldenBytes(name)).object();
}

// A plain element made from a material record of a still picture `width` × `height` units.
inline QJsonObject entityObject(const QString& fullpath, double width = 100, double height = 50) {
    return QJsonObject{
        {"type", "entity"},
        {"code", "thing"},
        {"data", ""},
        {"db_id", 1},
        {"res_id", 2},
        {"category_id", 23},
        {"publish_type", 1},
        {"name", "thing"},
        {"fullpath", fullpath},
        {"iscloud", false},
        {"properties",
         QJsonObject{{"rotation", 0}, {"scale", 1}, {"width", width}, {"height", height}, {"flipped", 1}}},
        {"origin", QJsonObject{{"x", 10}, {"y", 20}, {"z", 3}}},
        {"animation", QJsonObject{{"is_animated", 0}, {"frames", 1}, {"fps", 0}}},
    };
}

} // namespace DocumentFixtures
