/*
 * Holds one shared ShareClient in a function-local static, created as a DesktopShareClient on
 * first use; shareClient returns whichever client is current and setShareClient replaces it.
 */
#include "services/AppServices.h"

#include "services/DesktopShareClient.h"

namespace {
std::shared_ptr<ShareClient>& current() {
    static std::shared_ptr<ShareClient> client = std::make_shared<DesktopShareClient>();
    return client;
}
} // namespace

namespace AppServices {

ShareClient& shareClient() {
    // The reference can dangle once setShareClient drops the last owner of this client.
    return *current();
}

void setShareClient(std::shared_ptr<ShareClient> client) {
    current() = client ? std::move(client) : std::make_shared<DesktopShareClient>();
}

} // namespace AppServices
