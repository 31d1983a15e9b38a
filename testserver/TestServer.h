#pragma once
// The loopback stand-in for the server API, its configuration host and the cloud file store.
//
// One server on 127.0.0.1 answers, on its own thread:
//   <base>secure/?m=Api&c=<Controller>&a=<action>   every API action (signed with "MAuthorization")
//   <base>config/ios.json                           the configuration document (any query)
//   <base>upload                                    cloud uploads: multipart POST with token, key, file
//   <base>files/<key>                               the users' files (user file base), the demo
//                                                   documents among them (Options::demoDir)
//   <base>resources/<path>                          public files (public file base): the material
//                                                   packages, their pictures, covers, thumbnails
//                                                   (<demoDir>/public, drawn by the build)
//   Files answer one byte range ("Range: bytes=N-M", "N-", "-N") with 206 and Content-Range, and a
//   range that starts past the end with 416; other ranges are ignored (200, the whole file).
//   Files are answered to any origin (Access-Control-Allow-Origin: *), as the reader page reads them
//   from another origin.
//   <base>shareApp.html, shareTopic.html, <base>?json_id= / group_id= / news_id=   share pages
//   <base>site/<page>.html                           the product's web site (<dataDir>/_site): the
//                                                   ranking rules, the terms
//
// An API action is answered, in this order, by a per-test override, by a registered handler, or by
// its fixture file; without any of them by an error envelope with the key "error_900".
//
// How to add a fixture
//   Write testserver/fixtures/<Controller>/<action>.json:
//       {"keys": ["page", "pagesize"], "reply": {"status": "ok", "message": "ok", "data": {...}}}
//   "keys" (optional) is the order in which the client signs a GET action's parameters; the server
//   verifies the signature with that order restricted to the keys the URL carries (POST actions are
//   verified in the order of their body fields). "reply" is sent as it is.
//   Seed data for handlers goes into testserver/fixtures/_state/<table>.json: a JSON list of objects
//   with numeric "id"s, or {"next_id": N, "rows": [...]}. Users may carry "password" (hashed when loaded,
//   never kept in clear) or "password_hash" ("pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>").
//   Public files go into testserver/fixtures/_public/<path>.
//   A Chinese text a reader sees, in a fixture, a seed or a handler, gets its English in
//   testserver/fixtures/_locale/en-us.json (DemoTexts.h): replies to an English "Locale" carry it.
//
// How to add a handler
//   In your file under testserver/handlers/ (AccountHandlers.cpp, ComicHandlers.cpp, ShopHandlers.cpp),
//   inside its register function:
//       server.addHandler("User", "follow",
//           [](const ApiRequest& request, TestServerState& state, qint64 userId) {
//               if (userId == 0)
//                   return TestReply::error("error_888", "not signed in");
//               const qint64 target = request.value("user_id").toLongLong();
//               state.insert("follows", {{"user_id", userId}, {"follow_id", target}});
//               return TestReply::ok(QJsonObject{{"followed", true}});
//           });
//   The handler runs on the server thread; keep it to the request and the state (no widgets, no
//   main-thread objects). userId is the user of the signed session (install token -> user), never a
//   "user_id" the client sends; 0 when the session has none. request.params() are the action's
//   parameters in wire order (GET: URL query without m/c/a; POST: the form body).
//   server.fixtureReply(c, a) gives the fixture's envelope when a handler wants to start from it.
//   Taken by the server's own handlers (handlers/CoreHandlers.cpp): App/install, App/qiniu_grant_token,
//   App/qiniu_delete_file, User/login, register, thirdparty_login, get_verified, check_phone, new_register,
//   reset_pwd, forgot; (handlers/AccountLinkHandlers.cpp) bind_account, unbind_account, account_list,
//   verify_mobile, unlink_mobile, change_email, unlink_email. Sign-ins issue a fresh install token bound
//   to the user; the "accounts" table holds social accounts; an SMS check code is kept as state value
//   "check_code:<phone>", a phone verification code as "verify_mobile:<user id>" ({mobile, code}). No SMS
//   goes out: each code is logged with its phone ("Test server: SMS code <code> for <phone> ..."), which
//   `scripts/run` leaves on the terminal.
//
// Tests start it in-process on a free port:
//       TestServer server;  ASSERT_TRUE(server.start());
//       ... point the client at server.apiBase(), server.configHost() ...
//       server.setOverride("App", "sync", TestReply::status(500, "oops"));
//       ASSERT_TRUE(TestSupport::waitUntil([&] { return server.requestCount() > 0; }));
//       server.lastRequest("App", "sync")->header("MAuthorization")
//   A client that gives up on a silent or late answer (cancels, times out, its owner goes) closes the
//   connection; the request then reads closedUnanswered, and a late answer is never written. A reply
//   made heldBack() waits for server.releaseHeld(), for a test that must close a screen first.
#include "testserver/TestServerState.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class DemoTexts;
class QThread;
class TestServerWorker;

// One HTTP request as the server received it (every request, API or not, is recorded).
struct RecordedRequest {
    QByteArray method;                    // "GET", "POST", ...
    QString path;                         // decoded path, e.g. "/secure/"
    QByteArray target;                    // the raw request target, e.g. "/secure/?m=Api&c=App&a=sync"
    QList<QPair<QString, QString>> query; // decoded query items in URL order
    QList<QPair<QByteArray, QByteArray>> headers; // in the order received, names as sent
    QByteArray body;                              // raw body (after de-chunking)
    QList<QPair<QString, QString>> form;          // decoded form fields in body order (url-encoded bodies)
    QString controller;                           // API requests: the last "c" of the query
    QString action;                               // API requests: the last "a" of the query
    QString installToken;                         // middle field of "MAuthorization"
    qint64 userId = 0;                            // user of the session, 0 when none
    bool signatureValid = false;                  // API requests: the signature matched
    QString signedData;                           // API requests: the data text that matched (empty if none)
    QString refusal;                              // why the request was refused, empty when it was not
    int replyStatus = 0;                          // HTTP status answered (0: not answered yet, or never)
    QByteArray replyBody;
    quint64 serial = 0;            // arrival order, from 1
    bool closedUnanswered = false; // the client closed the connection before the (silent or late) answer

    QByteArray header(const QByteArray& name) const; // case-insensitive, first match; empty when absent
    bool hasHeader(const QByteArray& name) const;
    QString queryValue(const QString& key) const; // last one wins
    QString formValue(const QString& key) const;  // last one wins
    bool isApi() const { return !controller.isEmpty(); }
};

// The parsed API request handed to a handler.
struct ApiRequest {
    QString controller;
    QString action;
    QByteArray method;
    QList<QPair<QString, QString>> params; // action parameters in wire order
    QString installToken;
    RecordedRequest raw;
    // The demo texts in English when the request's "Locale" asks for English; null otherwise.
    const DemoTexts* english = nullptr;

    bool has(const QString& key) const;
    QString value(const QString& key, const QString& fallback = {}) const; // last one wins
    QJsonObject paramsObject() const;                                      // texts, last one wins
    // A stored text as the asking reader reads it (what a search of theirs should find it by).
    QString asRead(const QString& text) const;
};

// A reply: a JSON envelope, or any status and body, optionally late or never.
struct TestReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // extra headers
    int delayMs = 0;         // answer after this long (on the server thread; the caller's time-out can win)
    bool held = false;       // answer when the test lets the server's held replies go (releaseHeld)
    bool never = false;      // keep the connection open and never answer
    qsizetype cutAfter = -1; // >= 0: send the head and this many bytes of the body, then close

    static TestReply json(const QJsonObject& envelope, int status = 200);
    static TestReply ok(const QJsonValue& data = QJsonValue(), const QString& message = QStringLiteral("ok"));
    // {"status": "error", "message": {"message": text, "key": key}, "data": null}
    static TestReply error(const QString& key, const QString& message);
    static TestReply raw(int status, const QByteArray& body, const QByteArray& contentType = "text/plain");
    static TestReply html(const QByteArray& body, int status = 200);
    static TestReply silence(); // never answers
    TestReply delayed(int ms) const;
    // Kept back until TestServer::releaseHeld: for a test that must close a screen before the answer.
    TestReply heldBack() const;
    // The connection is closed after `bytes` of the body (a transfer cut short).
    TestReply cut(qsizetype bytes) const;
};

using ApiHandler = std::function<TestReply(const ApiRequest& request, TestServerState& state, qint64 userId)>;

class TestServer {
  public:
    struct Options {
        QString dataDir;  // fixtures, _state/, _public/; empty: the source fixture folder
        QString filesDir; // where uploaded files live; empty: a temporary folder removed with the server
        quint16 port = 0; // 0: a free port
        // Users' files the server starts with (<demoDir>/user/<key>), never written: an upload shadows
        // one, a deletion hides it until the server stops; public files it starts with
        // (<demoDir>/public/<path>, after those put since the start). Empty: the build's demo content.
        QString demoDir;
        // Where the state is kept between runs (TestServerStateFile.h): loaded at the start when it
        // is there (seeded from <data>/_state when not, or when it is damaged: set aside, logged),
        // written after changes and at stop. Empty: the state lives in memory only.
        QString stateFile;
    };

    TestServer();
    explicit TestServer(Options options);
    ~TestServer(); // stops
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool start(); // listens on 127.0.0.1; false when the port cannot be taken
    void stop();  // closes every connection and the thread; safe to call twice
    // Sends every reply kept back (TestReply::heldBack) now, in arrival order; later ones are kept again.
    void releaseHeld();
    bool isRunning() const;
    QString errorString() const;

    quint16 port() const;
    QString baseUrl() const;         // "http://127.0.0.1:<port>/": configuration host and share base
    QString apiBase() const;         // baseUrl() + "secure/"
    QString configHost() const;      // baseUrl()
    QString userFilesBase() const;   // baseUrl() + "files/"
    QString publicFilesBase() const; // baseUrl() + "resources/"
    QString uploadUrl() const;       // baseUrl() + "upload"
    QString shareBase() const;       // baseUrl()
    QString dataDir() const;
    QString filesDir() const;

    // ---- handlers and fixtures (register before start(), or at any time: they are locked) ----
    void addHandler(const QString& controller, const QString& action, ApiHandler handler);
    // The handler registered for an action, so a test can wrap it; empty when there is none.
    ApiHandler handler(const QString& controller, const QString& action) const;
    // The order in which a GET action's keys are signed, where no fixture file names it.
    void setSignedKeys(const QString& controller, const QString& action, const QStringList& keys);
    std::optional<QJsonObject> fixtureReply(const QString& controller, const QString& action) const;
    std::optional<QStringList> fixtureKeys(const QString& controller, const QString& action) const;

    // ---- per-test overrides (persistent until cleared; times > 0 answers that many requests) ----
    void setOverride(const QString& controller, const QString& action, const TestReply& reply,
                     int times = -1);
    void setPathOverride(const QString& path, const TestReply& reply,
                         int times = -1); // e.g. "/config/ios.json"
    void clearOverrides();

    // ---- configuration document ----
    QJsonObject defaultConfigDocument() const; // one entry for the app's version, pointing at this server
    void setConfigDocument(const QJsonObject& document);
    void resetConfigDocument();
    QJsonObject configDocument() const;

    // ---- recorded requests (thread-safe copies) ----
    QList<RecordedRequest> requests() const;
    qsizetype requestCount() const;
    std::optional<RecordedRequest> lastRequest() const;
    std::optional<RecordedRequest> lastRequest(const QString& controller, const QString& action) const;
    QList<RecordedRequest> requestsFor(const QString& controller, const QString& action) const;
    void clearRequests();

    // ---- state and files ----
    TestServerState& state();
    const TestServerState& state() const;
    bool reloadState(); // drops the state and seeds it again from <data>/_state
    QString stateFile() const;
    // Writes the state file now when the state changed since it was last written (the server does
    // so a moment after a request changed it, and at stop); true when there is nothing to write.
    bool saveState();
    // The fake social platform: an access token for the platform's account ("qq", "wechat", ...; the
    // account's user identifier), the given one or a fresh one. bind_account and thirdparty_login
    // accept only tokens issued here (or seeded in _state/platform_tokens.json).
    QString issuePlatformToken(const QString& platform, const QString& uid, const QString& token = {});
    // A signed-in session without going through install and sign-in: a new install token bound to the user.
    QString signIn(qint64 userId, const QJsonObject& device = {});
    // Bytes stored under a user file key, or nullopt when there is none (hostile keys: nullopt).
    std::optional<QByteArray> userFile(const QString& key) const;
    bool putUserFile(const QString& key, const QByteArray& bytes);
    bool putPublicFile(const QString& path, const QByteArray& bytes);
    // Deletes a user file (a demo file is hidden); false when there was none.
    bool removeUserFile(const QString& key);

    // The demo texts in English the server puts in replies to an English reader (DemoTexts.h); empty
    // when the data folder has no table.
    const DemoTexts& demoTexts() const;

    static QString defaultDataDir();
    // The demo content the build draws (tools/make-resources): comic and character documents, photo
    // backgrounds and the other pictures the fixtures name under user/; the material packages, their
    // pictures and the shop's pictures under public/.
    static QString defaultDemoDir();
    // Bytes of a public file (put since the start, drawn, or a fixture), or nullopt.
    std::optional<QByteArray> publicFile(const QString& path) const;

  private:
    friend class TestServerWorker;
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    QThread* m_thread = nullptr;
    TestServerWorker* m_worker = nullptr;
    quint16 m_port = 0;
    QString m_error;
};
