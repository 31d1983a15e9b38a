/*
 * Sends the search, keyword, featured and luck requests: each action is a KXAPIAction row built
 * once in a function-local static, and each public call sends its row through KXAPICore::send.
 * Most results come from a KXAPIPick adapted by KXAPIAdapt; the horoscope reads its model in its
 * own handler, and the featured list merges three kinds of entries into one list. The card draw
 * and the featured call without a value send no caller parameters.
 */
#include "api/KXAPISearch.h"

#include "api/KXAPICore.h"
#include "api/KXAPIRows.h"
#include "store/JSCategory.h"
#include "store/JSComic.h"
#include "store/JSHoroscope.h"
#include "store/JSKeyWord.h"

#include <QJsonArray>

namespace {

using KXAPIRows::comicMapping;

const KXAPIAction& cardDrawRow() {
    // reward is Pass, and getCardGameDrawWithParameter hands the reply to a reward adapter rather
    // than a plain result.
    static const KXAPIAction row{.controller = "User",
                                 .action = "card_game_draw",
                                 .reward = KXReward::Pass,
                                 .log = "getCardGameDrawWithParameter"};
    return row;
}
const KXAPIAction& luckRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "user_luck",
        .replies = {{"data", JSONMapping::withKeys<JSHoroscope>(JSHoroscope::getProperties())}},
        .log = "getHoroscopeInfoWithParameter"};
    return row;
}
// The unlock and the check rows declare no replies; their calls pass on only the response
// envelope.
const KXAPIAction& destineRow() {
    static const KXAPIAction row{
        .controller = "User", .action = "user_destine", .log = "unlockDestineWithParameter"};
    return row;
}
const KXAPIAction& checkLuckRow() {
    static const KXAPIAction row{
        .controller = "User", .action = "check_luck", .log = "checkTodayHoroWithParameter"};
    return row;
}
// Sent as a POST; only the comic list has a descriptor, and "data.user_list" is read raw by
// searchWithParameter.
const KXAPIAction& comicSearchRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "comic_search_new",
                                 .verb = KXVerb::Post,
                                 .replies = {{"data.comic_list", comicMapping()}},
                                 .log = "searchWithParameter"};
    return row;
}
// The row carries its own key list and getKeywordListWithParameter passes none, so the keys are
// fixed here; the keyword descriptor is written out in the four-field form, with true as in
// required().
const KXAPIAction& keywordRow() {
    static const KXAPIAction row{
        .controller = "App",
        .action = "keyword_list",
        .verb = KXVerb::Post,
        .keys = {"hot", "page", "pagesize"},
        .replies = {{"data",
                     JSONMapping::withKeys<JSKeyWord>(JSKeyWord::getProperties()).addRename("id", "key_id"),
                     KXMethod::Any, true}},
        .log = "getKeywordListWithParameter"};
    return row;
}
// Two rows for one action: with a featured value the row names the key "featured" and sets
// appendVersion; without one it sets withoutKeys and no parameters are sent.
const KXAPIAction& searchFeaturedRow(bool withFeatured) {
    static const KXAPIAction with{.controller = "App",
                                  .action = "featured_news",
                                  .keys = {"featured"},
                                  .appendVersion = true,
                                  .replies = {{"data.comics", comicMapping()}},
                                  .log = "getFeatureNewsWith"};
    static const KXAPIAction without{.controller = "App",
                                     .action = "featured_news",
                                     .withoutKeys = true,
                                     .replies = {{"data.comics", comicMapping()}},
                                     .log = "getFeatureNewsWith"};
    return withFeatured ? with : without;
}

} // namespace

void KXAPISearch::getCardGameDrawWithParameter(const QVariantMap&, KXRewardCompletion<Envelope> completion,
                                               const QObject* owner) {
    // The draw carries no parameters, whatever the caller passes.
    KXAPICore::send(cardDrawRow(), {}, KXAPIAdapt::reward(KXAPIPick::response(), completion), owner);
}

void KXAPISearch::getHoroscopeInfoWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                                KXResultCompletion<std::shared_ptr<JSHoroscope>> completion,
                                                const QObject* owner) {
    KXAPICore::send(
        luckRow(), parameters,
        [completion](const KXAPIReply& reply) {
            if (!completion)
                return;
            // On error the horoscope is null; otherwise it may still be null if "data" yields
            // none, and only a non-null one is filled in.
            if (reply.error)
                return completion(nullptr, reply.error);
            // The horoscope screen reads every value: absent ones become "" (numbers 0).
            auto horoscope = reply.first<JSHoroscope>("data");
            if (horoscope)
                horoscope->checkValueNull();
            completion(horoscope, std::nullopt);
        },
        keys, owner);
}

void KXAPISearch::unlockDestineWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                             KXResultCompletion<Envelope> completion, const QObject* owner) {
    KXAPICore::send(destineRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), keys,
                    owner);
}

void KXAPISearch::checkTodayHoroWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                              KXResultCompletion<Envelope> completion, const QObject* owner) {
    KXAPICore::send(checkLuckRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), keys,
                    owner);
}

void KXAPISearch::searchWithParameter(
    const QVariantMap& parameters, const QStringList& keys,
    KXPairCompletion<QList<std::shared_ptr<JSComic>>, QJsonValue> completion, const QObject* owner) {
    // The pair's second value is the raw JSON at "data.user_list", handed over undecoded.
    KXAPICore::send(
        comicSearchRow(), parameters,
        KXAPIAdapt::pair(KXAPIPick::list<JSComic>(), KXAPIPick::value("data.user_list"), completion), keys,
        owner);
}

void KXAPISearch::getKeywordListWithParameter(
    const QVariantMap& parameters, KXResultCompletion<QList<std::shared_ptr<JSKeyWord>>> completion,
    const QObject* owner) {
    KXAPICore::send(keywordRow(), parameters, KXAPIAdapt::result(KXAPIPick::list<JSKeyWord>(), completion),
                    owner);
}

void KXAPISearch::getFeatureNewsWith(const QString& featured,
                                     KXResultCompletion<QList<KXFeaturedEntry>> completion,
                                     const QObject* owner) {
    // An empty string selects the row without keys and an empty map; any other value is sent as
    // "featured".
    const bool withFeatured = !featured.isEmpty();
    const QVariantMap parameters = withFeatured ? QVariantMap{{"featured", featured}} : QVariantMap();
    // Entries keep a fixed order: comics first, then news as raw JSON objects, then pos entries as
    // categories. With 2 comics, news [{…}, 5] and pos [{…}], the list holds 4 entries, as the 5
    // is not an object and is skipped.
    const KXPick<QList<KXFeaturedEntry>> combined = [](const KXAPIReply& reply) {
        QList<KXFeaturedEntry> entries;
        for (const auto& comic : reply.list<JSComic>(QStringLiteral("data.comics")))
            entries.append(comic);
        for (const QJsonValue news : reply.value(QStringLiteral("data.news")).toArray())
            if (news.isObject())
                entries.append(news.toObject());
        for (const QJsonValue pos : reply.value(QStringLiteral("data.pos")).toArray()) {
            if (!pos.isObject())
                continue;
            // Each pos object becomes a fresh category loaded straight from the dictionary, not
            // through the row's mapping.
            auto section = std::make_shared<JSCategory>();
            section->loadFromDictionary(pos.toObject());
            entries.append(section);
        }
        return entries;
    };
    KXAPICore::send(searchFeaturedRow(withFeatured), parameters, KXAPIAdapt::result(combined, completion),
                    owner);
}
