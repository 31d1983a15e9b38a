// Handlers for comic editing, series, comments and likes. See testserver/TestServer.h for how to add one.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

void registerComicHandlers(TestServer& server) {
    (void)server;
}
