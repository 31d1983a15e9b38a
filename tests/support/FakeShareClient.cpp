/*
 * Keeps each call in the public lists and answers from the fields the test set. share and
 * authorize pass their result to the completion through Dispatch::main instead of calling it
 * directly.
 */
#include "FakeShareClient.h"

#include "core/Dispatch.h"

void FakeShareClient::setPlatform(SharePlatform platform, const SharePlatformKeys& keys) {
    platforms.append({platform, keys});
}

// A platform counts as configured after any setPlatform call for it, whatever keys it had.
bool FakeShareClient::isConfigured(SharePlatform platform) const {
    for (const PlatformCall& call : platforms) {
        if (call.platform == platform)
            return true;
    }
    return false;
}

void FakeShareClient::share(SharePlatform platform, const ShareContent& content, ShareCompletion completion) {
    shares.append({platform, content});
    if (completion)
        Dispatch::main([completion, error = shareError]() { completion(error); });
}

void FakeShareClient::authorize(SharePlatform platform, AuthCompletion completion) {
    authorizations.append(platform);
    if (!completion)
        return;
    std::optional<KXError> error = authError;
    // With neither a user nor an error set, the sign-in reports a Cancelled error.
    if (!authUser && !error)
        error = KXError(kErrorDomain, Cancelled, QStringLiteral("Cancelled"));
    // Only a successful sign-in adds the platform to authorized.
    if (authUser)
        authorized.insert(platform);
    Dispatch::main([completion, user = authUser, error]() {
        if (user)
            completion(user, std::nullopt);
        else
            completion(std::nullopt, error);
    });
}

bool FakeShareClient::handleOpenURL(const QUrl& url) {
    openedUrls.append(url);
    return handlesUrls;
}
