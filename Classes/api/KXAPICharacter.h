/*
 * Declares static calls for characters that keep no state. Each call takes its inputs, a
 * completion and an optional owner object, returns nothing, and hands its outcome to the
 * completion. Classic characters are sent as caller-built parameter maps and come back as a list
 * or as the reply envelope. Beauty characters are sent as whole JSCharacter models. The SPDIY
 * calls fetch the pieces a beauty character is assembled from, by gender, category, package,
 * resource or chosen part ids. Two plain helpers turn reply fields into a direction number and a
 * category-keyed marker map.
 */
#pragma once
// Characters: the classic ones kept on the server, and the beauty characters with every part they
// are built from (base character, part packages, parts, clothes actions, new-part markers).
#include "api/KXAPIAction.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// These are only forward-declared because the header names them inside shared_ptr alone. Their
// full definitions are needed only where replies are built or read.
class JSCharacter;
class JSSPDIYPackage;
class JSSPDIYResInfo;

// Holds no fields and every member is static, so callers use it without an instance.
class KXAPICharacter {
  public:
    using Characters = QList<std::shared_ptr<JSCharacter>>;
    using Parts = QList<std::shared_ptr<JSSPDIYResInfo>>;
    using Packages = QList<std::shared_ptr<JSSPDIYPackage>>;
    using Envelope = std::shared_ptr<JSResponse>;

    // The four classic calls take a caller-built parameter map. Only the list call decodes models;
    // update, delete and add hand back the raw reply envelope.
    static void getCharacterListWith(const QVariantMap& parameters, KXResultCompletion<Characters> completion,
                                     const QObject* owner = nullptr);
    static void updateCharacterWith(const QVariantMap& parameters, KXResultCompletion<Envelope> completion,
                                    const QObject* owner = nullptr);
    static void deleteCharacterWith(const QVariantMap& parameters, KXResultCompletion<Envelope> completion,
                                    const QObject* owner = nullptr);
    static void addCharacterWith(const QVariantMap& parameters, KXResultCompletion<Envelope> completion,
                                 const QObject* owner = nullptr);

    // The count is the reply's "data"."count" as sent (undefined when missing).
    static void getBeautyCharacterListWithCompletion(KXPairCompletion<Characters, QJsonValue> completion,
                                                     const QObject* owner = nullptr);
    // Update and add take a whole character model and answer with a character rather than the
    // envelope.
    static void updateBeautyCharacter(const std::shared_ptr<JSCharacter>& character,
                                      KXResultCompletion<std::shared_ptr<JSCharacter>> completion,
                                      const QObject* owner = nullptr);
    static void addBeautyCharacter(const std::shared_ptr<JSCharacter>& character,
                                   KXResultCompletion<std::shared_ptr<JSCharacter>> completion,
                                   const QObject* owner = nullptr);
    // Only the id is needed, and the completion carries just an error, so success is the absence
    // of one.
    static void deleteBeautyCharacter(const QVariant& characterId, KXErrorCompletion completion,
                                      const QObject* owner = nullptr);

    // The direction is the number of the reply's direction name (0 for none or an unknown one).
    static void getSPDIYBaseCharacterByGender(int gender, KXPairCompletion<Parts, int> completion,
                                              const QObject* owner = nullptr);
    // Category and gender are plain ints here, while the package and resource calls below take
    // QVariant ids.
    static void getSPDIYResArrayByCategoryId(int category, int gender,
                                             KXResultCompletion<Packages> completion,
                                             const QObject* owner = nullptr);
    static void getSPDIYPackagesListByCategoryId(int category, int gender,
                                                 KXResultCompletion<Packages> completion,
                                                 const QObject* owner = nullptr);
    static void getSPDIYPackageInfoWithPackageID(const QVariant& packageId,
                                                 KXResultCompletion<Parts> completion,
                                                 const QObject* owner = nullptr);
    static void getSPDIYActionResListByResID(const QVariant& resId, KXResultCompletion<Parts> completion,
                                             const QObject* owner = nullptr);
    static void getSPDIYActionInfoByResID(const QVariant& actionId,
                                          KXResultCompletion<std::shared_ptr<JSSPDIYResInfo>> completion,
                                          const QObject* owner = nullptr);
    // The four chosen ids (hair, face, facial set and body) go together in one request, and the
    // answer is a single flat parts list.
    static void getSPDIYCharaterInitResListByHairResID(const QVariant& hairId, const QVariant& faceId,
                                                       const QVariant& facialSetId, const QVariant& bodyId,
                                                       KXResultCompletion<Parts> completion,
                                                       const QObject* owner = nullptr);
    // Markers by part category number (1 hair, 2 face, 3 facial expressions, 4 clothes, 5 head).
    static void getSPDIYNewTagWithGender(const QVariant& gender,
                                         KXResultCompletion<QMap<int, QVariant>> completion,
                                         const QObject* owner = nullptr);
    // Reports only an error, so a caller learns just whether the marker was removed.
    static void removeSPDIYTagByPackageId(const QVariant& packageId, KXErrorCompletion completion,
                                          const QObject* owner = nullptr);

    // "turn_front" 1, "turn_right_front" 2, "turn_right_back" 3, "turn_left_front" 4,
    // "turn_left_back" 5, anything else 0.
    static int directionNumber(const QString& name);
    // The new-marker dictionary of a reply's data, keyed by category number.
    static QMap<int, QVariant> newTagMarkers(const QJsonObject& data);
};
