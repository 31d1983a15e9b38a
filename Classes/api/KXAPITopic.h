#pragma once
// Drawing topics: lists, a topic's comics with the topic, comics without a topic, following, and
// the material packages a topic offers.
#include "api/KXAPIAction.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class JSCloudPackage;
class JSComic;
class JSDrawTopic;

class KXAPITopic {
  public:
    using Comics = QList<std::shared_ptr<JSComic>>;

    static void getAllDrawTopics(const QVariantMap& parameters, const QStringList& keys,
                                 KXResultCompletion<QList<std::shared_ptr<JSDrawTopic>>> completion,
                                 const QObject* owner = nullptr);
    // The topic is never null: a reply without exactly one topic gives an empty one.
    static void getDrawTopicComicList(const QVariantMap& parameters, const QStringList& keys,
                                      KXPairCompletion<Comics, std::shared_ptr<JSDrawTopic>> completion,
                                      const QObject* owner = nullptr);
    static void getMyComicNothaveTopic(const QVariantMap& parameters, const QStringList& keys,
                                       KXResultCompletion<Comics> completion, const QObject* owner = nullptr);
    // Follows change the server's state: a split completion (KXSplit).
    static void followDrawTopic(const QVariantMap& parameters, const QStringList& keys,
                                KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                const QObject* owner = nullptr);
    static void unFollowDrawTopic(const QVariantMap& parameters, const QStringList& keys,
                                  KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                  const QObject* owner = nullptr);
    // Judged by the packages alone: a non-empty list succeeds whatever the status says.
    static void getTopicItemsByTopicId(const QVariant& topicId,
                                       KXResultCompletion<QList<std::shared_ptr<JSCloudPackage>>> completion,
                                       const QObject* owner = nullptr);
};
