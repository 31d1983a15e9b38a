#pragma once
// Process-wide clients of the platform services that the app sets up at launch and its screens
// use later. Tests replace them with recording fakes.
#include <memory>

class ShareClient;

namespace AppServices {

ShareClient& shareClient();
void setShareClient(std::shared_ptr<ShareClient> client); // null: back to the desktop client

} // namespace AppServices
