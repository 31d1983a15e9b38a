/*
 * Helpers that read JSON replies for the model tests. load opens a named fixture in the configured
 * folder, records a test failure for a missing file or a parse error, and returns an empty object
 * in those cases. parse turns inline JSON into an object.
 */
#pragma once
// Reply fixtures of the model tests (tests/store/models/fixtures/<name>.json).
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace ModelFixtures {

inline QJsonObject load(const QString& name) {
    QFile f(QStringLiteral(TESSEL_MODEL_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return {};
    }
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << name.toStdString();
    return d.object();
}

inline QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace ModelFixtures
