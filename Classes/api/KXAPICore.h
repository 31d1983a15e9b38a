#pragma once
// The request road that every server action takes: build the parameters in the action's key order,
// sign them ("MAuthorization"), send them to the API base, map the reply envelope and the action's
// models, and complete once on the main thread. KXAPI (api/KXAPI.h) gathers the actions.
//
// The signed texts:
//   GET:  {"query":"m=Api&c=App&a=sync&version=1"}   (each key of the key list appended as &key=value)
//   POST: {"query":"m=Api&c=User&a=login","post":{"username":"a","password":"b"}}
// Values are escaped for the signed text (KXUtil::escapeUTF8; newlines as \n; "/" as \/ in a POST).
// The header is "<app key>:<install token>:<KXUtil::getSignature of the signed data>".
//
// Hosts: the API base must be https, or http on a loopback host; anything else is refused with
// NetError::InsecureConnectionRefused before a byte is sent.
//
// Owners: every call (the road's and each action's, whose last parameter it is) may name an owner,
// the screen or view model that waits for the reply. When the owner is destroyed first, the request
// is cancelled on the wire and its completion is never called, so a screen that goes away needs no
// guard of its own against a late reply. A call without an owner completes exactly once.
// Rows that change the server's state (`changesState`) are the exception: the server may have taken
// the request before the owner went, so it is never cancelled and `done` is always called once; the
// reply names the owner (KXAPIReply::ownerGone) and a KXSplit completion runs its model part for
// every reply and its screen part only while the owner lives.
#include "api/KXAPIAction.h"
#include "core/KXError.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class KXObjectManager;
class QObject;

using KXAPISuccess = std::function<void(const KXMappingResult& result)>;
using KXAPIFailure = std::function<void(const KXError& error)>;

class KXAPICore {
  public:
    // The shared instance (made on first use, kept for the process).
    static KXAPICore& getInstance();

    // The core sender. Parameters: what is sent (an empty map counts as none); keys: the key order
    // (none: for a POST with exactly one parameter that key, else the form serialization in ascending
    // key order and nothing signed; for a GET nothing signed); method: KXMethod::GET or POST; query:
    // "?m=Api&c=..&a=.."; descriptors: the action's reply mappings. `success` runs for an HTTP 200
    // JSON reply whose envelope could be mapped (whatever its status); `failure` for everything else.
    // Exactly one of them runs, once, on the main thread; none when the owner is destroyed first.
    std::shared_ptr<KXObjectManager>
    callApi(const QVariantMap& parameters, const std::optional<QStringList>& keys, KXMethod method,
            const QString& query, const QList<KXReplyDescriptor>& descriptors, KXAPISuccess success,
            KXAPIFailure failure, const QObject* owner = nullptr);
    // The one-descriptor twin.
    std::shared_ptr<KXObjectManager>
    callApi(const QVariantMap& parameters, const std::optional<QStringList>& keys, KXMethod method,
            const QString& query, const std::optional<KXReplyDescriptor>& descriptor, KXAPISuccess success,
            KXAPIFailure failure, const QObject* owner = nullptr);

    // Sends one action row (see api/KXAPIAction.h): missing required parameters fail at once; the
    // reward part is parsed before the status when the row asks; the log lines "KXAPI <log>() success
    // message: %@" / "KXAPI <log>() failure error: %@" are written. `keys` replaces the row's key list
    // for actions whose caller gives the keys. `owner`: see "Owners" above.
    static void send(const KXAPIAction& row, const QVariantMap& parameters, KXAPIDone done,
                     const std::optional<QStringList>& keys = std::nullopt, const QObject* owner = nullptr);
    static void send(const KXAPIAction& row, const QVariantMap& parameters, KXAPIDone done,
                     const QObject* owner);

    // The "MAuthorization" value for a signed query and signed data text.
    static QString createMAuth(const QString& query, const QString& data);
    // The error of an envelope that is not "ok" (or lacks its payload): domain the API base URL, code
    // by the message's "key" (888, 371, 357, 340, 118; "error_303" is 888 with "密码错误"; else 900).
    static KXError parseError(const std::shared_ptr<JSResponse>& response);
    static KXError parseError(const JSResponse& response);

    // The signed texts of a call, as the core sender builds them (also used by tests).
    struct Signed {
        QString query;          // the query without "?", GET keys appended
        QString data;           // {"query":..} or {"query":..,"post":{..}}
        QVariantMap parameters; // the working parameters: signed values replaced by their texts
        std::optional<QStringList> bodyKeyOrder; // for a POST the key list chosen, else the call's keys
    };
    static Signed sign(const QVariantMap& parameters, const std::optional<QStringList>& keys, KXMethod method,
                       const QString& query);

    // Tests: a shorter request time-out (milliseconds; 0 = the client's default of 60 s).
    static void setRequestTimeoutMs(int milliseconds);
    static int requestTimeoutMs();

  protected:
    KXAPICore() = default;
};
