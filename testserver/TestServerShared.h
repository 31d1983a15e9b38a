#pragma once
// What the TestServer object and its worker thread share. Internal to the test server.
#include "testserver/DemoTexts.h"
#include "testserver/TestServer.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

struct TestServer::Shared {
    struct Override {
        TestReply reply;
        int remaining = -1; // -1: until cleared
    };

    Options options;
    QString dataDir;
    QString filesDir;
    std::unique_ptr<QTemporaryDir> tempFiles;
    QString base; // "http://127.0.0.1:<port>/" once started

    mutable QMutex mutex;                   // guards everything below except the state, which locks itself
    QHash<QString, ApiHandler> handlers;    // "Controller/action"
    QHash<QString, QStringList> signedKeys; // "Controller/action"
    QHash<QString, Override> overrides;     // "Controller/action"
    QHash<QString, Override> pathOverrides; // decoded path
    std::optional<QJsonObject> configDocument;
    QList<RecordedRequest> requests;
    quint64 nextSerial = 1;
    QString demoDir;                 // read-only user files the server starts with; empty: none
    QSet<QString> removedDemoKeys;   // demo files deleted (since the start, or kept in the state file)
    quint64 removedDemoRevision = 0; // grows with removedDemoKeys

    TestServerState state;

    // The demo texts in English (<data>/_locale/en-us.json), read once before the thread starts.
    DemoTexts demoTexts;
    // Demo comic documents by key: whether the reply that last named one ("data_json") went to an
    // English reader. The reader page fetches the document right after asking for the comic, without
    // a "Locale" of its own, so the document follows that reply. Guarded by mutex.
    QHash<QString, bool> documentsInEnglish;

    // The state file (Options::stateFile): what was last written, guarded by saveMutex.
    QString stateFile;
    mutable QMutex saveMutex;
    quint64 savedStateRevision = 0;
    quint64 savedDemoRevision = 0;
    // Seeds the state, or restores it from the state file (a damaged one is set aside and logged).
    void loadState();
    bool stateChanged() const;
    bool saveState();

    static QString key(const QString& controller, const QString& action) {
        return controller + QLatin1Char('/') + action;
    }
    // The users' files: those stored since the start, then the demo files not deleted since.
    std::optional<QByteArray> readUserFile(const QString& key) const;
    bool writeUserFile(const QString& key, const QByteArray& bytes);
    bool removeUserFile(const QString& key);
    // Public files: those put since the start, the drawn ones (<demoDir>/public), the fixtures' ones.
    std::optional<QByteArray> readPublicFile(const QString& path) const;
    // Whether the user file under the key is a drawn demo file (none stored since shadows it).
    bool isDemoUserFile(const QString& key) const;

    // Takes one answer of a matching override, if any.
    std::optional<TestReply> takeOverride(QHash<QString, Override>& table, const QString& key);
    // Records a request and gives its serial.
    quint64 record(RecordedRequest request);
    void markClosedUnanswered(quint64 serial);

    // Answers one request; fills the request's API fields (controller, action, session, refusal).
    TestReply route(RecordedRequest& request, TestServer& server);

  private:
    TestReply routeApi(RecordedRequest& request, TestServer& server);
    // A handler's or fixture's reply in the reader's locale; notes which documents it named.
    TestReply inReadersLocale(const RecordedRequest& request, TestReply reply);
    // A user file as the reader of its last naming reply reads it: demo documents in English for
    // an English reader, everything else as stored.
    QByteArray userFileForReader(const QString& key, QByteArray bytes) const;
    TestReply routeConfig(const RecordedRequest& request, const TestServer& server);
    TestReply routeUpload(RecordedRequest& request);
    TestReply routeFile(const RecordedRequest& request, bool publicFile);
    TestReply routeShare(const RecordedRequest& request);
    TestReply routeSite(const RecordedRequest& request);
    TestReply routeExport(const RecordedRequest& request);
};

// Safe cloud keys and the folders behind them.
namespace TestFileStore {
// A key is one or more non-empty path segments: no "..", ".", leading "/", backslash or control characters.
bool isSafeKey(const QString& key);
QString pathFor(const QString& root, const QString& key); // empty for an unsafe key
std::optional<QByteArray> read(const QString& root, const QString& key);
bool write(const QString& root, const QString& key, const QByteArray& bytes);
bool remove(const QString& root, const QString& key);
QByteArray contentType(const QString& key);
} // namespace TestFileStore
