#pragma once
// Fetching an avatar that a social platform named by its address, before it is uploaded as the
// user's own: the address comes from outside, so only https (or http to this machine) is fetched,
// within a time and a size, and only bytes that decode as a picture are handed on, as JPEG.
#include "core/KXError.h"

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <optional>

namespace KXAvatarFetch {

inline const QString kErrorDomain = QStringLiteral("KXAvatarFetch");
enum ErrorCode { RefusedAddress = 1, TooLarge = 2, NotAnImage = 3 };

struct Limits {
    int idleTimeoutMs = 15000;  // no byte for this long ends the fetch
    int totalTimeoutMs = 30000; // the whole fetch
    qint64 maxBytes = 5 << 20;  // 5 MiB
};

// https with a host, or http to a loopback host; never user info in the address.
bool isAcceptableURL(const QUrl& url);

// The picture at the address as JPEG bytes, or the error; the completion runs once, on the main
// thread, never inside the call.
using Completion = std::function<void(const QByteArray& jpeg, std::optional<KXError> error)>;
void fetch(const QUrl& url, Completion completion, const Limits& limits = {});

} // namespace KXAvatarFetch
