#pragma once
// The game house (card draw, horoscope) and the finding of comics (search, hot keywords, the
// featured feed of the older comic feed).
#include "api/KXAPIAction.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <variant>

class JSCategory;
class JSComic;
class JSHoroscope;
class JSKeyWord;

// One entry of the featured feed: a comic, a news item as sent, or a feed section.
using KXFeaturedEntry = std::variant<std::shared_ptr<JSComic>, QJsonObject, std::shared_ptr<JSCategory>>;

class KXAPISearch {
  public:
    using Envelope = std::shared_ptr<JSResponse>;

    static void getCardGameDrawWithParameter(const QVariantMap& parameters,
                                             KXRewardCompletion<Envelope> completion,
                                             const QObject* owner = nullptr);
    // The horoscope is null when the reply carries none.
    static void getHoroscopeInfoWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                              KXResultCompletion<std::shared_ptr<JSHoroscope>> completion,
                                              const QObject* owner = nullptr);
    static void unlockDestineWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                           KXResultCompletion<Envelope> completion,
                                           const QObject* owner = nullptr);
    static void checkTodayHoroWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                            KXResultCompletion<Envelope> completion,
                                            const QObject* owner = nullptr);
    // The users are the reply's "data"."user_list" as sent.
    static void searchWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                    KXPairCompletion<QList<std::shared_ptr<JSComic>>, QJsonValue> completion,
                                    const QObject* owner = nullptr);
    static void getKeywordListWithParameter(const QVariantMap& parameters,
                                            KXResultCompletion<QList<std::shared_ptr<JSKeyWord>>> completion,
                                            const QObject* owner = nullptr);
    // Comics, then news items, then sections, in one list.
    static void getFeatureNewsWith(const QString& featured,
                                   KXResultCompletion<QList<KXFeaturedEntry>> completion,
                                   const QObject* owner = nullptr);
};
