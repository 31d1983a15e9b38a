// Handlers for coins, purchases, mall orders and cloud packages. See testserver/TestServer.h for how to add one.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

void registerShopHandlers(TestServer& server) {
    (void)server;
}
