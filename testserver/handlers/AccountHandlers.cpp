// Handlers for user, follow, task and notification state. See testserver/TestServer.h for how to add one.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

void registerAccountHandlers(TestServer& server) {
    (void)server;
}
