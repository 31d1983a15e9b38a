/*
 * Turns the current locale's country code into a single placemark and delivers it, or a NoResult
 * error, through Dispatch::main, tied to the guard when one is given.
 */
#include "services/LocationManager.h"

#include "core/Device.h"
#include "core/Dispatch.h"

bool LocationManager::locationServicesEnabled() {
    return true;
}

void LocationManager::requestPlacemark(const QObject* guard, Completion completion) {
    if (!completion)
        return;
    // Read now, on the caller's thread: the locale is what the user had when asking.
    const QString code = Device::localeCountryCode();
    auto deliver = [completion, code]() {
        // An empty, longer or "ZZ" code gives an empty list with the NoResult error.
        if (code.size() != 2 || code == QStringLiteral("ZZ")) {
            completion(
                {}, KXError(kErrorDomain, NoResult, QStringLiteral("No country is known for this device.")));
            return;
        }
        completion({Placemark{code, {}, {}}}, std::nullopt);
    };
    // Without a guard the completion runs whatever has happened to the caller meanwhile.
    if (guard)
        Dispatch::main(guard, deliver);
    else
        Dispatch::main(deliver);
}
