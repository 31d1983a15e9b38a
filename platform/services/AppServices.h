#pragma once
// Process-wide clients of the platform services: the app sets them up at launch, and every subsystem
// (accounts, publishing, the reader) reaches them here. Tests replace them with recording fakes.
#include <memory>

class ShareClient;

namespace AppServices {

ShareClient& shareClient();
void setShareClient(std::shared_ptr<ShareClient> client); // null: back to the desktop client

} // namespace AppServices
