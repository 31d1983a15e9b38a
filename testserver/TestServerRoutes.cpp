// The router: API actions (signature check, session, override, handler, fixture), the configuration
// document, uploads, file downloads and share pages.
#include "foundation/KXConstants.h"
#include "testserver/RequestSignature.h"
#include "testserver/TestServerShared.h"
#include <QBuffer>
#include <QImage>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {

// Allows 1 to 64 ASCII letters, digits or underscores. Because "/", "." and ".." cannot match, a
// controller or action name cannot reach outside the fixture folder when it is joined into a path.
bool isName(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return pattern.match(text).hasMatch();
}

// Stores the reason on the request, where tests can read it, and sends the same text as the 400
// body.
TestReply badRequest(RecordedRequest& request, const QString& why) {
    request.refusal = why;
    return TestReply::raw(400, why.toUtf8());
}

// The fixture file of an action: {"keys": [...], "reply": {...}}; nullopt when missing or broken.
std::optional<QJsonObject> readFixture(const QString& dataDir, const QString& controller,
                                       const QString& action, bool* broken = nullptr) {
    // An empty dataDir means no fixtures at all, rather than paths relative to the working folder.
    if (!isName(controller) || !isName(action) || dataDir.isEmpty())
        return std::nullopt;
    QFile file(dataDir + QLatin1Char('/') + controller + QLatin1Char('/') + action + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Only a file that opens but does not hold a JSON object sets *broken. A missing file leaves
    // it false, which lets routeApi tell "Broken fixture" from "No fixture".
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        if (broken)
            *broken = true;
        return std::nullopt;
    }
    return document.object();
}

// The comic documents a reply names: every "data_json" text in it.
void collectDocuments(const QJsonValue& value, QStringList* keys) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectDocuments(item, keys);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QLatin1String("data_json") && it.value().isString()) {
                QString key = it.value().toString();
                // Leading slashes are stripped, so "/a/b.json" and "//a/b.json" both become the
                // store key "a/b.json".
                while (key.startsWith(QLatin1Char('/')))
                    key.remove(0, 1);
                if (TestFileStore::isSafeKey(key))
                    keys->append(key);
            } else {
                collectDocuments(it.value(), keys);
            }
        }
    }
}

QString htmlEscape(const QString& text) {
    return text.toHtmlEscaped();
}

// One range of a file as a "Range" header asks for it: 206 with "Content-Range", 416 when the range
// starts past the end; a header in any other form (several ranges, another unit, garbage) is ignored
// and the whole file goes out, as HTTP allows.
TestReply fileRange(const RecordedRequest& request, const QByteArray& bytes, const QByteArray& type) {
    // Both the full reply and a partial reply advertise "Accept-Ranges: bytes", so a client learns
    // it may ask for ranges.
    TestReply whole = TestReply::raw(200, bytes, type);
    whole.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    const QByteArray header = request.header("Range").trimmed();
    static const QRegularExpression pattern(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const auto match = pattern.match(QString::fromLatin1(header));
    // "bytes=-" matches the pattern but names no bound on either side, so it is ignored like any
    // malformed header.
    if (header.isEmpty() || !match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return whole;
    const qint64 size = bytes.size();
    qint64 first = 0;
    qint64 last = size - 1;
    bool ok = true;
    // Suffix form: "bytes=-500" on a 1200-byte file gives first 700 and last 1199. A suffix longer
    // than the file starts at 0.
    if (match.captured(1).isEmpty()) {
        const qint64 suffix = match.captured(2).toLongLong(&ok);
        if (!ok)
            return whole;
        // A zero-length suffix, or any suffix on an empty file, sets first to size so that the
        // check below answers 416.
        if (suffix == 0 || size == 0)
            first = size; // nothing to send: unsatisfiable
        else
            first = std::max<qint64>(0, size - suffix);
    } else {
        // Numbers too large for qint64 fail toLongLong, and the header is then ignored.
        // "bytes=100-" keeps last at size - 1.
        first = match.captured(1).toLongLong(&ok);
        if (!ok)
            return whole;
        if (!match.captured(2).isEmpty()) {
            const qint64 end = match.captured(2).toLongLong(&ok);
            if (!ok || end < first)
                return whole; // not a valid range: ignored
            // The end is clipped to the file, so "bytes=0-9999" on a 1200-byte file sends bytes 0
            // to 1199.
            last = std::min(end, size - 1);
        }
    }
    if (first >= size) {
        TestReply refused = TestReply::raw(416, "range not satisfiable");
        refused.headers.append(qMakePair(QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)));
        return refused;
    }
    // last - first + 1 is the inclusive length. For first 700 and last 1199 that is 500 bytes,
    // sent with "Content-Range: bytes 700-1199/1200".
    TestReply part = TestReply::raw(206, bytes.mid(first, last - first + 1), type);
    part.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    part.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                                                   QByteArray::number(last) + '/' +
                                                                   QByteArray::number(size)));
    return part;
}

} // namespace

std::optional<QJsonObject> TestServer::fixtureReply(const QString& controller, const QString& action) const {
    const auto fixture = readFixture(m_shared->dataDir, controller, action);
    // Returns nothing when the fixture file is missing, cannot be parsed, or has no object under
    // "reply".
    if (!fixture || !fixture->value(QStringLiteral("reply")).isObject())
        return std::nullopt;
    return fixture->value(QStringLiteral("reply")).toObject();
}

std::optional<QStringList> TestServer::fixtureKeys(const QString& controller, const QString& action) const {
    const auto fixture = readFixture(m_shared->dataDir, controller, action);
    // Returns nothing when there is no "keys" array. An empty array gives an empty list, which
    // routeApi uses to try an unsigned POST body. Items that are not strings become empty names.
    if (!fixture || !fixture->value(QStringLiteral("keys")).isArray())
        return std::nullopt;
    QStringList keys;
    for (const QJsonValue& key : fixture->value(QStringLiteral("keys")).toArray())
        keys << key.toString();
    return keys;
}

TestReply TestServer::Shared::route(RecordedRequest& request, TestServer& server) {
    // Path overrides are checked before any route or method check, so they can replace any path,
    // including "/secure/".
    if (auto reply = takeOverride(pathOverrides, request.path))
        return *reply;
    const QString& path = request.path;
    if (path == QLatin1String("/secure/") || path == QLatin1String("/secure"))
        return routeApi(request, server);
    if (path == QLatin1String("/config/ios.json"))
        return routeConfig(request, server);
    if (path == QLatin1String("/upload"))
        return routeUpload(request);
    // "/files/" serves the user file store, and "/resources/" serves the public one.
    if (path.startsWith(QLatin1String("/files/")))
        return routeFile(request, false);
    if (path.startsWith(QLatin1String("/resources/")))
        return routeFile(request, true);
    if (path.startsWith(QLatin1String("/export/")))
        return routeExport(request);
    if (path.startsWith(QLatin1String("/site/")))
        return routeSite(request);
    if (path == QLatin1String("/") || path == QLatin1String("/shareApp.html") ||
        path == QLatin1String("/shareTopic.html"))
        return routeShare(request);
    return TestReply::raw(404, "not found");
}

TestReply TestServer::Shared::routeApi(RecordedRequest& request, TestServer& server) {
    // The route: the last of equal keys wins. A handler's parameters: every item but the first "m", "c"
    // and "a" (so "ids=&ids=1,2" gives "ids" = "1,2").
    QString module, controller, action;
    QSet<QString> seen;
    QList<QPair<QString, QString>> urlParams;
    // The first "m", "c" and "a" are consumed as the route. A repeated one still replaces the
    // route value, and it is also passed on as a parameter. For example, in "a=x&a=y" the action
    // is "y" and "a=y" becomes a parameter.
    for (const auto& [key, value] : request.query) {
        const bool routeKey =
            key == QLatin1String("m") || key == QLatin1String("c") || key == QLatin1String("a");
        if (routeKey) {
            (key == QLatin1String("m") ? module : key == QLatin1String("c") ? controller : action) = value;
            if (!seen.contains(key)) {
                seen.insert(key);
                continue;
            }
        }
        urlParams.append({key, value});
    }
    // The module must be exactly "Api". The names are checked with isName before they are used as
    // fixture paths or table keys.
    if (module != QLatin1String("Api") || !isName(controller) || !isName(action))
        return badRequest(request, QStringLiteral("no action in the query"));
    // Controller and action are recorded before the method and signature checks, so refused
    // requests still show what they aimed at.
    request.controller = controller;
    request.action = action;
    const bool isGet = request.method == "GET";
    if (!isGet && request.method != "POST") {
        request.refusal = QStringLiteral("method not allowed");
        return TestReply::raw(405, "method not allowed");
    }
    // A POST with an empty body is accepted whatever its Content-Type.
    if (!isGet && !request.body.isEmpty() &&
        !request.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        return badRequest(request, QStringLiteral("body is not a form"));

    // A GET signs and hands over its URL items, minus the route keys. A POST uses its parsed form
    // body, and its URL items beyond the route are not passed to a handler.
    const QList<QPair<QString, QString>> params = isGet ? urlParams : request.form;

    // The signature.
    QString appKey, token, signature;
    const QString header = QString::fromUtf8(request.header("MAuthorization"));
    // The header must split into app key, install token and signature. Anything else is refused
    // before any fixture or handler is looked at.
    if (!RequestSignature::splitHeader(header, &appKey, &token, &signature)) {
        request.refusal = QStringLiteral("no MAuthorization");
        return TestReply::error(QStringLiteral("error_401"), QStringLiteral("Missing authorization"));
    }
    // The token is kept even when a later check refuses the request, so tests can see which
    // install sent it.
    request.installToken = token;
    if (!RequestSignature::sameText(appKey, KXConstants::apiAppKey())) {
        request.refusal = QStringLiteral("wrong app key");
        return TestReply::error(QStringLiteral("error_401"), QStringLiteral("Unknown app key"));
    }
    // The keys declared in a fixture file take precedence over those registered in signedKeys. The
    // registered table is read under the mutex because it is shared with the TestServer object's
    // side.
    std::optional<QStringList> keys = server.fixtureKeys(controller, action);
    if (!keys) {
        QMutexLocker lock(&mutex);
        const auto it = signedKeys.constFind(key(controller, action));
        if (it != signedKeys.cend())
            keys = *it;
    }
    // The client signs its action query as written (which may end in items of its own, such as "&ids=")
    // followed by the parameters it appends; the server does not know where the one ends and the other
    // begins, so it tries every split after the first "m", "c" and "a".
    const QByteArray rawQuery = request.target.mid(request.target.indexOf('?') + 1);
    QStringList segments;
    if (request.target.contains('?')) {
        for (const QByteArray& segment : rawQuery.split('&')) {
            // Empty segments, from "&&" or a trailing "&", are dropped. Each segment is
            // percent-decoded as a whole, so "=" inside it stays.
            if (!segment.isEmpty())
                segments << QString::fromUtf8(QByteArray::fromPercentEncoding(segment));
        }
    }
    // firstSplit ends just past the item where the third distinct route key was seen. For
    // "m=Api&c=User&a=info&ids=1" it is 3. The check above guarantees all three keys are present.
    qsizetype firstSplit = 0;
    {
        QSet<QString> found;
        for (qsizetype i = 0; i < request.query.size() && found.size() < 3; ++i) {
            const QString& k = request.query.at(i).first;
            if (k == QLatin1String("m") || k == QLatin1String("c") || k == QLatin1String("a"))
                found.insert(k);
            firstSplit = i + 1;
        }
    }
    QStringList candidates;
    // Duplicates are skipped, so identical data is signed and compared only once.
    const auto addCandidate = [&candidates](const QString& data) {
        if (!candidates.contains(data))
            candidates << data;
    };
    if (isGet) {
        // Later splits are tried only when the raw segments and the parsed items line up one to
        // one. For example, with 5 items and firstSplit 3, splits 3, 4 and 5 are tried; otherwise
        // only split 3.
        const qsizetype lastSplit = segments.size() == request.query.size() ? segments.size() : firstSplit;
        for (qsizetype split = firstSplit; split <= lastSplit; ++split) {
            // The query prefix is the decoded segments up to the split, joined back with "&".
            const QString query = QStringList(segments.mid(0, split)).join(QLatin1Char('&'));
            const RequestSignature::Items rest = request.query.mid(split);
            // For each declared key, in declared order, the last item of that name among the
            // remaining parameters is signed. Keys absent from the request are skipped.
            if (keys) {
                RequestSignature::Items ordered;
                for (const QString& k : *keys) {
                    for (qsizetype i = rest.size() - 1; i >= 0; --i) {
                        if (rest.at(i).first == k) {
                            ordered.append(rest.at(i));
                            break;
                        }
                    }
                }
                addCandidate(RequestSignature::getData(query, ordered));
            }
            // Two more candidates are tried for each split: one with no appended parameters, and
            // one with them sorted by name. stable_sort keeps items of equal name in arrival
            // order.
            addCandidate(RequestSignature::getData(query, {}));
            RequestSignature::Items ascending = rest;
            std::stable_sort(ascending.begin(), ascending.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            addCandidate(RequestSignature::getData(query, ascending));
        }
    } else {
        // A POST is tried with the whole decoded query plus the form items in arrival order. Only
        // a fixture that declares an empty keys list adds a candidate without the form.
        const QString query = segments.join(QLatin1Char('&'));
        addCandidate(RequestSignature::postData(query, params));
        if (keys && keys->isEmpty())
            addCandidate(RequestSignature::postData(query, {}));
    }
    const QString appKeyValue = KXConstants::apiAppKey();
    const QString signingKey = KXConstants::apiSigningKey();
    for (const QString& data : std::as_const(candidates)) {
        // The first candidate whose signature matches wins, and its data is stored as signedData
        // for tests to inspect.
        if (RequestSignature::sameText(RequestSignature::sign(data, appKeyValue, signingKey), signature)) {
            request.signatureValid = true;
            request.signedData = data;
            break;
        }
    }
    if (!request.signatureValid) {
        request.refusal = QStringLiteral("signature mismatch");
        return TestReply::error(QStringLiteral("error_401"), QStringLiteral("Signature refused"));
    }
    // A token without a session gives user 0.
    request.userId = state.sessionUser(token);

    // Action overrides are taken only after the signature passes, so a refused request never uses
    // up one of an override's answers.
    if (auto reply = takeOverride(overrides, key(controller, action)))
        return *reply;
    ApiHandler handler;
    {
        QMutexLocker lock(&mutex);
        // The handler is copied under the lock and called after it is released. The state it
        // receives takes its own lock.
        handler = handlers.value(key(controller, action));
    }
    if (handler) {
        ApiRequest api{controller, action, request.method, params, token, request};
        // Handlers get the English table only when the reader's Locale header is English and the
        // table was loaded.
        if (DemoTexts::isEnglish(request.header("Locale")) && !demoTexts.isEmpty())
            api.english = &demoTexts;
        // Handler replies, like fixture replies, pass through the locale step, which also notes
        // the documents they name.
        return inReadersLocale(request, handler(api, state, request.userId));
    }
    bool broken = false;
    const auto fixture = readFixture(dataDir, controller, action, &broken);
    if (fixture && fixture->value(QStringLiteral("reply")).isObject())
        return inReadersLocale(request, TestReply::json(fixture->value(QStringLiteral("reply")).toObject()));
    // A fixture that failed to parse and a missing fixture give different texts, both as an
    // error_900 reply naming controller/action.
    return TestReply::error(QStringLiteral("error_900"), (broken ? QStringLiteral("Broken fixture for %1/%2")
                                                                 : QStringLiteral("No fixture for %1/%2"))
                                                             .arg(controller, action));
}

TestReply TestServer::Shared::inReadersLocale(const RecordedRequest& request, TestReply reply) {
    // Without the table (a test's own fixtures) every reader reads the texts as kept.
    if (demoTexts.isEmpty() || !reply.contentType.startsWith("application/json") || reply.body.isEmpty())
        return reply;
    // Bodies that are not a JSON object go out unchanged.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return reply;
    const bool english = DemoTexts::isEnglish(request.header("Locale"));
    // Named documents are noted for every reader, not only English ones. A later non-English reply
    // naming the same key resets it to false.
    QStringList documents;
    collectDocuments(document.object(), &documents);
    if (!documents.isEmpty()) {
        QMutexLocker lock(&mutex);
        for (const QString& key : std::as_const(documents))
            documentsInEnglish.insert(key, english);
    }
    // Only English readers get a rewritten body. Other readers receive the original bytes, not a
    // re-serialized copy.
    if (english)
        reply.body =
            QJsonDocument(demoTexts.english(document.object()).toObject()).toJson(QJsonDocument::Compact);
    return reply;
}

QByteArray TestServer::Shared::userFileForReader(const QString& key, QByteArray bytes) const {
    // Only JSON files are candidates, and nothing changes when no English table was loaded.
    if (!key.endsWith(QLatin1String(".json")) || demoTexts.isEmpty())
        return bytes;
    {
        QMutexLocker lock(&mutex);
        // value() defaults to false, so a document that no reply has named is served as stored.
        if (!documentsInEnglish.value(key))
            return bytes;
    }
    // The demo check runs after the lock is released.
    if (!isDemoUserFile(key))
        return bytes; // a user's own document is served as written
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return bytes;
    return QJsonDocument(demoTexts.english(document.object()).toObject()).toJson(QJsonDocument::Compact);
}

TestReply TestServer::Shared::routeConfig(const RecordedRequest& request, const TestServer& server) {
    if (request.method != "GET")
        return TestReply::raw(405, "method not allowed");
    return TestReply::json(server.configDocument());
}

TestReply TestServer::Shared::routeFile(const RecordedRequest& request, bool publicFile) {
    // The reader page (on the app's local web server, another origin) reads documents and draws
    // pictures into a canvas, so the file store answers every origin, as the cloud store does.
    const auto anyOrigin = [](TestReply reply) {
        reply.headers.append({QByteArray("Access-Control-Allow-Origin"), QByteArray("*")});
        return reply;
    };
    if (request.method != "GET")
        return TestReply::raw(405, "method not allowed");
    // 11 and 7 are the lengths of "/resources/" and "/files/". route has already checked that the
    // path starts with one of them.
    const QString key = request.path.mid(publicFile ? 11 : 7); // after "/resources/" or "/files/"
    // Error replies carry the CORS header too, so the cross-origin reader page sees the real
    // status code.
    if (!TestFileStore::isSafeKey(key))
        return anyOrigin(TestReply::raw(400, "bad key"));
    const std::optional<QByteArray> bytes = publicFile ? readPublicFile(key) : readUserFile(key);
    if (!bytes)
        return anyOrigin(TestReply::raw(404, "not found"));
    // User files go through the reader's locale before the range is cut. Public files are served
    // as stored.
    return anyOrigin(fileRange(request, publicFile ? *bytes : userFileForReader(key, *bytes),
                               TestFileStore::contentType(key)));
}

// The image-export service: "/export/<percent-encoded address of a comic document>" answers a JPEG
// picture of a document the user file store holds (the address's path, less a "/files/" prefix,
// names the file), else 404.
TestReply TestServer::Shared::routeExport(const RecordedRequest& request) {
    if (request.method != "GET")
        return TestReply::raw(405, "method not allowed");
    const QUrl address(request.path.mid(8));
    QString key = address.path();
    if (key.startsWith(QLatin1String("/files/")))
        key = key.mid(7);
    else if (key.startsWith(QLatin1Char('/')))
        key = key.mid(1);
    // The key must be a safe JSON document key that the user store actually holds. Every failure
    // answers 404, never 400.
    if (!address.isValid() || !TestFileStore::isSafeKey(key) || !key.endsWith(QLatin1String(".json")))
        return TestReply::raw(404, "not found");
    const std::optional<QByteArray> document = readUserFile(key);
    if (!document)
        return TestReply::raw(404, "not found");
    QImage picture(640, 400, QImage::Format_RGB32);
    // The picture is one flat colour whose hue, from 0 to 359, comes from the key's hash. The same
    // key gives the same colour.
    picture.fill(QColor::fromHsv(int(qHash(key) % 360), 90, 240));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The JPEG is encoded in memory at quality 85.
    picture.save(&buffer, "JPG", 85);
    return TestReply::raw(200, jpeg, "image/jpeg");
}

// The product's web site: "/site/<page>.html" answers <data>/_site/<page>.html (the ranking rules,
// the terms), else 404.
TestReply TestServer::Shared::routeSite(const RecordedRequest& request) {
    if (request.method != "GET")
        return TestReply::raw(405, "method not allowed");
    // The pattern allows no "/" or ".." in the name, so only files directly inside <data>/_site
    // can be read.
    static const QRegularExpression page(QStringLiteral("^[A-Za-z0-9_]+\\.html$"));
    // 6 is the length of "/site/".
    const QString name = request.path.mid(6);
    if (!page.match(name).hasMatch())
        return TestReply::raw(404, "not found");
    QFile file(QDir(dataDir).filePath(QStringLiteral("_site/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return TestReply::raw(404, "not found");
    return TestReply::html(file.readAll());
}

TestReply TestServer::Shared::routeShare(const RecordedRequest& request) {
    if (request.method != "GET")
        return TestReply::raw(405, "method not allowed");
    QString title;
    QString detail;
    // The named share pages read fixed query items. Plain "/" is answered by the first of
    // "json_id", "group_id" or "news_id" that is non-empty, in that order; for example
    // "/?group_id=7" gives "Series" and "series 7".
    if (request.path == QLatin1String("/shareApp.html")) {
        title = QStringLiteral("Tessel");
        detail = QStringLiteral("user ") + request.queryValue(QStringLiteral("user_id"));
    } else if (request.path == QLatin1String("/shareTopic.html")) {
        title = QStringLiteral("Topic");
        detail = QStringLiteral("topic ") + request.queryValue(QStringLiteral("topic_id")) +
                 QStringLiteral(" (") + request.queryValue(QStringLiteral("mode")) + QLatin1Char(')');
    } else if (!request.queryValue(QStringLiteral("json_id")).isEmpty()) {
        title = QStringLiteral("Comic");
        detail = QStringLiteral("comic ") + request.queryValue(QStringLiteral("json_id"));
    } else if (!request.queryValue(QStringLiteral("group_id")).isEmpty()) {
        title = QStringLiteral("Series");
        detail = QStringLiteral("series ") + request.queryValue(QStringLiteral("group_id"));
    } else if (!request.queryValue(QStringLiteral("news_id")).isEmpty()) {
        title = QStringLiteral("News");
        detail = QStringLiteral("news ") + request.queryValue(QStringLiteral("news_id"));
    } else {
        // A request to "/" carrying none of the three ids has no page.
        return TestReply::raw(404, "not found");
    }
    // Title and detail are escaped before being placed in the page, so query values show as text
    // rather than markup. %1 fills both the title element and the heading.
    const QString page =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                       "<body><h1>%1</h1><p>%2</p></body></html>\n")
            .arg(htmlEscape(title), htmlEscape(detail));
    return TestReply::html(page.toUtf8());
}
