#pragma once
// One server action as a row of data, and the reply every action receives.
//
// An action is a `KXAPIAction` row: controller and action (the query "?m=Api&c=<c>&a=<a>"), the verb,
// the key order of its parameters (signed and sent in that order), whether "version" = 1 is appended,
// the reply descriptors that map models out of the reply, payload paths that must be present, whether
// the reward part of the reply is parsed, and the name its log lines carry. `KXAPICore::send(row,
// parameters, done)` signs, sends and maps it; `done` gets one `KXAPIReply` on the main thread, exactly
// once (also for a missing required id, a refused host or a transport failure).
//
// A row (in the action's .cpp, e.g. KXAPIFeed.cpp), then the action method:
//
//   static const KXAPIAction& topicComicsRow() {
//       static const KXAPIAction row{.controller = "Comic", .action = "pos_comics", .verb = KXVerb::Post,
//                                    .keys = {"id", "page", "pagesize", "comic_id"},
//                                    .replies = {{"data.comics", JSONMapping::withKeys<JSComic>(
//                                                     JSComic::getProperties()), KXMethod::POST}},
//                                    .log = "getTopicComicListWithParameter"};
//       return row;
//   }
//   void KXAPIFeed::getTopicComicListWithParameter(const QVariantMap& parameters,
//                                                  KXResultCompletion<QList<std::shared_ptr<JSComic>>>
//                                                  completion, const QObject* owner) {
//       KXAPICore::send(topicComicsRow(), parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(),
//       completion), owner);
//   }
//
// Every action takes the owner last (`const QObject* owner = nullptr` in its declaration) and hands
// it to the road: a screen writes KXAPI::getTopicComicListWithParameter(p, done, this), and when the
// screen goes first the request is cancelled and `done` is never called (KXAPICore.h, "Owners").
//
// An action that changes what the server keeps (a follow, a like, a gift, a purchase, a comment) sets
// `.changesState = true` and takes a `KXSplit` completion: its request outlives the owner, the model
// part runs for every reply and the screen part only while the owner lives:
//
//   KXAPI::followOrNot(KXAPI::kFollowQuery, {{"following_id", id}},
//                      {[](auto, auto, std::optional<KXError> error) { /* counters, notifications */ },
//                       [this](auto, auto reward, std::optional<KXError> error) { /* buttons, toasts */ }},
//                      this);
//
// A special case reads the whole reply itself; the reward record is already parsed (before the
// status is looked at) when the row asks for it, and `reply.error` is already set for a failure:
//
//   void KXAPIStartup::sync(KXRewardCompletion<QJsonValue> completion, const QVariantMap&,
//                           const QObject* owner) {
//       static const KXAPIAction row{.controller = "App", .action = "sync", .keys = {"version"},
//                                    .reward = KXReward::Pass, .log = "sync"};
//       KXAPICore::send(row, {{"version", "1"}}, [completion](const KXAPIReply& reply) {
//           if (reply.response)                      // any envelope, "ok" or not
//               Settings::saveSignDayCount(signDayRecord(reply.data()));
//           if (reply.error)
//               return completion(QJsonValue(), nullptr, reply.error);
//           completion(reply.data(), reply.reward, std::nullopt);
//       }, owner);
//   }
//
// Caller-given key lists: `KXAPICore::send(row, parameters, done, keys, owner)`. Rows whose action takes no
// key list at all (nothing signed, the URL still carries the parameters): `.withoutKeys = true`.
#include "api/JSResponse.h"
#include "net/JSONMapper.h"
#include "net/JSONMapping.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class JSAchievement;

// Request method numbers of the mapping layer. Actions send GET or POST; a reply descriptor may apply
// to any method.
enum class KXMethod : int {
    GET = 1,
    POST = 2,
    PUT = 4,
    DELETE = 8,
    HEAD = 16,
    PATCH = 32,
    OPTIONS = 64,
    Any = 127
};

enum class KXVerb : int { Get = 1, Post = 2 };

// How a reply's reward part is read. Every parsed reply is parsed before its status is looked at; an
// error reply changes only the asset totals (JSResponse::parseAchievement).
enum class KXReward {
    None,        // not parsed
    Pass,        // parsed; the record is handed on (KXAPIReply::reward)
    EffectsOnly, // parsed for its effects (assets, sign-in records); the record is dropped
};

// Maps the models at a key path of the reply ("data", "data.comics"). Only replies with status 200
// are mapped. `required`: an "ok" reply without anything at this path is a failure.
struct KXReplyDescriptor {
    QString keyPath;
    JSONMapping mapping;
    KXMethod method = KXMethod::Any;
    bool required = false;
};

struct KXAPIAction {
    QString controller; // "App", "User", "Comic", ...
    QString action;     // "sync"
    KXVerb verb = KXVerb::Get;
    QStringList keys;                 // key order of the parameters (signed, and the POST body order)
    bool withoutKeys = false;         // no key list at all (see KXAPICore::callApi)
    bool appendVersion = false;       // sets "version" = 1 and appends "version" to the keys
    QList<KXReplyDescriptor> replies; // models mapped out of the reply
    QStringList requiredPaths;        // reply key paths ("data.notification_status") an "ok" reply must hold
    QStringList requiredParameters;   // without a non-empty value for each, fail at once, nothing sent
    KXReward reward = KXReward::None;
    QString log;               // the method name of the log lines ("KXAPI <log>() success ...");
                               // empty: no success/failure lines
    bool quietSuccess = false; // no success line (the failure line stays)
    // The action changes what the server keeps. Its request is never cancelled by the owner, since
    // the server may have taken it already: the reply reaches the app's models whenever it comes, and
    // only the screen part of the completion waits for the owner (KXSplit).
    bool changesState = false;

    // "?m=Api&c=<controller>&a=<action>"
    QString query() const { return QStringLiteral("?m=Api&c=%1&a=%2").arg(controller, action); }
};

// The models mapped from one reply: every mapped object in order (the envelope first) and the result
// of each descriptor by its key path.
struct KXMappingResult {
    QList<std::shared_ptr<JSModel>> array;
    QMap<QString, JSONMapper::Result> dictionary;
    QJsonObject document; // the reply as received

    std::shared_ptr<JSResponse> response() const {
        return array.isEmpty() ? nullptr : std::dynamic_pointer_cast<JSResponse>(array.first());
    }
    // Whether a dictionary or an array stood at the key path.
    bool found(const QString& keyPath) const { return dictionary.value(keyPath).found; }
    template <class T> QList<std::shared_ptr<T>> list(const QString& keyPath) const {
        return JSModel::castList<T>(dictionary.value(keyPath).models);
    }
    template <class T> std::shared_ptr<T> first(const QString& keyPath) const {
        const auto models = list<T>(keyPath);
        return models.isEmpty() ? nullptr : models.first();
    }
};

// What `done` receives. `error` is set for a transport failure (the network layer's error), a reply
// that is not a mappable JSON envelope with status 200, an envelope whose status is not "ok"
// (KXAPICore::parseError), an "ok" envelope without a required payload, and a missing required
// parameter. `response` and `result` are there whenever an envelope was mapped, "ok" or not.
struct KXAPIReply {
    std::shared_ptr<JSResponse> response;
    KXMappingResult result;
    std::shared_ptr<JSAchievement> reward; // KXReward::Pass only
    std::optional<KXError> error;
    QString primaryPath; // key path of the row's first descriptor
    // The call's owner, when it named one. Only a row that changes the server's state is completed
    // after its owner has gone; screen parts are skipped then.
    QPointer<const QObject> owner;
    bool owned = false;

    bool ok() const { return !error; }
    bool ownerGone() const { return owned && !owner; }
    QJsonValue data() const { return response ? response->data.value_or(QJsonValue()) : QJsonValue(); }
    // The value at a key path of the reply document ("data.auth_token"); Undefined when missing.
    QJsonValue value(const QString& keyPath) const {
        return JSONMapper::valueAtKeyPath(result.document, keyPath);
    }
    template <class T> QList<std::shared_ptr<T>> list(const QString& keyPath) const {
        return result.list<T>(keyPath);
    }
    template <class T> std::shared_ptr<T> first(const QString& keyPath) const {
        return result.first<T>(keyPath);
    }
};

using KXAPIDone = std::function<void(const KXAPIReply& reply)>;

// The completion of an action that changes the server's state, in two parts. `model` carries the reply
// into what outlives the screen that asked (the account's coins, counters, stored comics, series and
// users, notifications) and runs for every reply; `screen` changes only what that screen shows and
// runs while the call's owner lives, so it may use the screen freely. A plain completion given where a
// split one is asked for is a screen part alone. Both parts get the same results, model part first.
template <class F> struct KXSplit {
    F model;
    F screen;

    KXSplit() = default;
    KXSplit(F modelPart, F screenPart) : model(std::move(modelPart)), screen(std::move(screenPart)) {}
    template <class S>
    requires(!std::is_same_v<std::remove_cvref_t<S>, KXSplit> && std::is_constructible_v<F, S>)
        KXSplit(S&& screenPart)
        : screen(std::forward<S>(screenPart)) {}

    explicit operator bool() const { return model || screen; }
    template <class... A> void deliver(const KXAPIReply& reply, const A&... results) const {
        if (model)
            model(results...);
        if (screen && !reply.ownerGone())
            screen(results...);
    }
};

// The common completion shapes: results first, the error last; on failure every result is empty.
using KXErrorCompletion = std::function<void(std::optional<KXError> error)>;
template <class R> using KXResultCompletion = std::function<void(R result, std::optional<KXError> error)>;
template <class R>
using KXRewardCompletion =
    std::function<void(R result, std::shared_ptr<JSAchievement> reward, std::optional<KXError> error)>;
template <class R, class S>
using KXPairCompletion = std::function<void(R result, S second, std::optional<KXError> error)>;

// What a completion receives out of a successful reply.
template <class R> using KXPick = std::function<R(const KXAPIReply& reply)>;

namespace KXAPIPick {
// The envelope's data.
inline KXPick<QJsonValue> data() {
    return [](const KXAPIReply& r) { return r.data(); };
}
// The value at a key path of the reply ("data.auth_token").
inline KXPick<QJsonValue> value(const QString& keyPath) {
    return [keyPath](const KXAPIReply& r) { return r.value(keyPath); };
}
// The envelope itself.
inline KXPick<std::shared_ptr<JSResponse>> response() {
    return [](const KXAPIReply& r) { return r.response; };
}
// The mapping result's whole list, envelope first.
inline KXPick<QList<std::shared_ptr<JSModel>>> all() {
    return [](const KXAPIReply& r) { return r.result.array; };
}
// Models of a descriptor (by default the row's first).
template <class T> KXPick<QList<std::shared_ptr<T>>> list(const QString& keyPath = {}) {
    return [keyPath](const KXAPIReply& r) { return r.list<T>(keyPath.isNull() ? r.primaryPath : keyPath); };
}
template <class T> KXPick<std::shared_ptr<T>> model(const QString& keyPath = {}) {
    return [keyPath](const KXAPIReply& r) { return r.first<T>(keyPath.isNull() ? r.primaryPath : keyPath); };
}
} // namespace KXAPIPick

namespace KXAPIAdapt {
// Each adapter takes a plain or a split completion (KXSplit); a plain one runs as a screen part.
// (error): nil on success.
inline KXAPIDone errorOnly(KXSplit<KXErrorCompletion> completion) {
    return [completion](const KXAPIReply& r) {
        if (completion)
            completion.deliver(r, r.error);
    };
}
// (result, error)
template <class R>
KXAPIDone result(KXPick<R> pick, std::type_identity_t<KXSplit<KXResultCompletion<R>>> completion) {
    return [pick, completion](const KXAPIReply& r) {
        if (!completion)
            return;
        if (r.error)
            completion.deliver(r, R{}, r.error);
        else
            completion.deliver(r, pick(r), std::optional<KXError>());
    };
}
// (result, reward record, error)
template <class R>
KXAPIDone reward(KXPick<R> pick, std::type_identity_t<KXSplit<KXRewardCompletion<R>>> completion) {
    return [pick, completion](const KXAPIReply& r) {
        if (!completion)
            return;
        if (r.error)
            completion.deliver(r, R{}, std::shared_ptr<JSAchievement>(), r.error);
        else
            completion.deliver(r, pick(r), r.reward, std::optional<KXError>());
    };
}
// (result, second result, error)
template <class R, class S>
KXAPIDone pair(KXPick<R> first, KXPick<S> second,
               std::type_identity_t<KXSplit<KXPairCompletion<R, S>>> completion) {
    return [first, second, completion](const KXAPIReply& r) {
        if (!completion)
            return;
        if (r.error)
            completion.deliver(r, R{}, S{}, r.error);
        else
            completion.deliver(r, first(r), second(r), std::optional<KXError>());
    };
}
} // namespace KXAPIAdapt
