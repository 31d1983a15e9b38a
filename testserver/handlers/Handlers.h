#pragma once
// The test server's handler files. Each registers its actions' handlers on the server;
// TestServer's constructor calls every one of them.
class TestServer;

void registerCoreHandlers(TestServer& server);    // install, sign-in sessions, upload tokens, file removal
void registerAccountHandlers(TestServer& server); // user, follow, task, notification state
void registerComicHandlers(TestServer& server);   // comic edit, series, comments, likes
void registerShopHandlers(TestServer& server);    // coins, purchases, mall orders, cloud packages
