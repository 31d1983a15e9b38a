#pragma once
// A failure: domain, numeric code and the description the user may see.
#include <QString>
#include <QVariantMap>

struct KXError {
    QString domain;
    int code = 0;
    QString localizedDescription;
    QVariantMap userInfo;

    KXError() = default;
    KXError(QString d, int c, QString description, QVariantMap info = {})
        : domain(std::move(d)), code(c), localizedDescription(std::move(description)),
          userInfo(std::move(info)) {}

    QString description() const; // "Error Domain=<d> Code=<c> \"<text>\""
    bool operator==(const KXError& other) const {
        return domain == other.domain && code == other.code &&
               localizedDescription == other.localizedDescription;
    }
};
Q_DECLARE_METATYPE(KXError)
