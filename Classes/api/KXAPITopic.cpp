/*
 * Declares the drawing-topic actions as function-local static rows and sends each one through
 * KXAPICore::send. Most use a KXAPIAdapt completion that picks a list, a pair or the envelope.
 * getTopicItemsByTopicId instead judges its own reply, by whether any packages came back. Topic
 * and comic rows share mappings (topicMapping and JSComic::mappingWithoutId), so every topic or
 * comic is mapped the same way whichever action returns it. The follow and unfollow rows are
 * marked as changing state, and only the follow row appends the version.
 */
#include "api/KXAPITopic.h"

#include "api/KXAPICore.h"
#include "core/KXLog.h"
#include "store/JSCloudPackage.h"
#include "store/JSComic.h"
#include "store/JSDrawTopic.h"

namespace {

JSONMapping topicMapping() {
    return JSONMapping::withKeys<JSDrawTopic>(JSDrawTopic::getProperties());
}

const KXAPIAction& topicListRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "topic_list",
                                 .replies = {{"data", topicMapping(), KXMethod::Any, true}},
                                 .log = "getAllDrawTopics"};
    return row;
}

// The "data.topic" entry uses the default method and is not marked required, so a reply can lack
// it. getDrawTopicComicList then falls back to an empty topic.
const KXAPIAction& topicComicRow() {
    static const KXAPIAction row{
        .controller = "Comic",
        .action = "topic_comic",
        .replies = {{"data.comics", JSComic::mappingWithoutId(), KXMethod::Any, true},
                    {"data.topic", topicMapping()}},
        .log = "getDrawTopicComicList"};
    return row;
}

const KXAPIAction& noTopicRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "my_comic_notopic",
                                 .replies = {{"data", JSComic::mappingWithoutId(), KXMethod::Any, true}},
                                 .log = "getMyComicNothaveTopic"};
    return row;
}

// Only the follow row sets appendVersion; the unfollow row leaves it out.
const KXAPIAction& followRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "topic_follow",
                                 .verb = KXVerb::Post,
                                 .appendVersion = true,
                                 .log = "followDrawTopic",
                                 .changesState = true};
    return row;
}

const KXAPIAction& unfollowRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "topic_follow_remove",
                                 .verb = KXVerb::Post,
                                 .log = "unFollowDrawTopic",
                                 .changesState = true};
    return row;
}

// No log row: a transport failure writes no line; the success line is written below.
const KXAPIAction& topicItemRow() {
    static const KXAPIAction row{
        .controller = "Comic",
        .action = "topic_item",
        .keys = {"topic_id", "version"},
        .replies = {{"data", JSONMapping::withKeys<JSCloudPackage>(JSCloudPackage::getProperties())}}};
    return row;
}

} // namespace

void KXAPITopic::getAllDrawTopics(const QVariantMap& parameters, const QStringList& keys,
                                  KXResultCompletion<QList<std::shared_ptr<JSDrawTopic>>> completion,
                                  const QObject* owner) {
    KXAPICore::send(topicListRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSDrawTopic>(), completion), keys, owner);
}

void KXAPITopic::getDrawTopicComicList(const QVariantMap& parameters, const QStringList& keys,
                                       KXPairCompletion<Comics, std::shared_ptr<JSDrawTopic>> completion,
                                       const QObject* owner) {
    // The topic is read as a list and accepted only when the list has exactly one item. A reply
    // with two topics gets an empty topic, not the first one.
    const KXPick<std::shared_ptr<JSDrawTopic>> onlyTopic = [](const KXAPIReply& reply) {
        const auto topics = reply.list<JSDrawTopic>(QStringLiteral("data.topic"));
        return topics.size() == 1 ? topics.first() : std::make_shared<JSDrawTopic>();
    };
    KXAPICore::send(topicComicRow(), parameters,
                    KXAPIAdapt::pair(KXAPIPick::list<JSComic>(), onlyTopic, completion), keys, owner);
}

void KXAPITopic::getMyComicNothaveTopic(const QVariantMap& parameters, const QStringList& keys,
                                        KXResultCompletion<Comics> completion, const QObject* owner) {
    KXAPICore::send(noTopicRow(), parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), completion),
                    keys, owner);
}

void KXAPITopic::followDrawTopic(const QVariantMap& parameters, const QStringList& keys,
                                 KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                 const QObject* owner) {
    KXAPICore::send(followRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), keys,
                    owner);
}

void KXAPITopic::unFollowDrawTopic(const QVariantMap& parameters, const QStringList& keys,
                                   KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                   const QObject* owner) {
    KXAPICore::send(unfollowRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), keys,
                    owner);
}

void KXAPITopic::getTopicItemsByTopicId(const QVariant& topicId,
                                        KXResultCompletion<QList<std::shared_ptr<JSCloudPackage>>> completion,
                                        const QObject* owner) {
    // The version is fixed at 1, and the topic id is sent as given, in the row's key order of
    // topic_id then version.
    const QVariantMap parameters{{"topic_id", topicId}, {"version", 1}};
    KXAPICore::send(
        topicItemRow(), parameters,
        [completion](const KXAPIReply& reply) {
            if (!completion)
                return;
            // A missing envelope means the request itself failed. That error is passed on, and
            // nothing is logged because the row has no log name.
            if (!reply.response)
                return completion({}, reply.error);
            // The success line is written before the packages are checked, so a reply with no
            // packages still logs its message.
            KXLog("KXAPI getTopicItemsByTopicId() success message: %@", reply.response->messageText());
            const auto packages = reply.list<JSCloudPackage>(QStringLiteral("data"));
            if (!packages.isEmpty())
                return completion(packages, std::nullopt);
            // An empty package list fails even on an "ok" status, with the error parsed from the
            // envelope.
            completion({}, KXAPICore::parseError(*reply.response));
        },
        owner);
}
