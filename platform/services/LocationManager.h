#pragma once
// Location on the desktop: there is no fix. The answer is a placemark that carries the current
// locale's country code, delivered later on the main thread through the same completion shape
// a reverse-geocoded fix has, so the app's code path stays the same.
#include "core/KXError.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct Placemark {
    QString isoCountryCode;     // "CN", "US"
    QString locality;           // empty: the desktop knows no city
    QString administrativeArea; // empty
};

class LocationManager {
  public:
    static inline const QString kErrorDomain = QStringLiteral("LocationManager");
    enum ErrorCode { NoResult = 1 };

    using Completion = std::function<void(QList<Placemark> placemarks, std::optional<KXError> error)>;

    static bool locationServicesEnabled();
    // Calls the completion once, on the main thread, unless guard is gone by then.
    static void requestPlacemark(const QObject* guard, Completion completion);
};
