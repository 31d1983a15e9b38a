// Handlers for the beauty characters' parts: the packages of hair, faces, expressions and clothes
// that the beauty builder, the editor's beauty menu and the beauty shop list, a package's parts, the
// poses of clothes, a new character's base parts and the parts of a worn set in every direction.
// The catalogue is the state table "spdiy_packages": one row per package ("category" 1 hair, 2 face,
// 3 expression, 4 clothes; "sex" 0 lady, 1 man, 2 both; "parts" and, for clothes, "poses" as whole
// part records, each with the one placement "data" it keeps from every side and the "look"
// tools/make-resources draws it by). A package the "packages" table prices is sold in the shop; any
// other is built in, and every user has it. What a user bought and which "new" marks a user has
// seen are the rows of "purchases" and "spdiy_seen".
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>

namespace {

using namespace HandlerSupport;

const QString kCatalogue = QStringLiteral("spdiy_packages");
const QString kSeen = QStringLiteral("spdiy_seen");
const QString kKind = QStringLiteral("spdiy");

// A new character's parts: hair, face, expression and clothes (package ids) for a lady and a man.
const QList<qint64> kLadyBase{71, 62, 63, 82};
const QList<qint64> kManBase{61, 62, 63, 64};

// Builder and menu lists take 1 for a man and 0 for a lady; the shop's lists also 2 for both.
bool fitsSex(const QJsonObject& package, qint64 asked) {
    const qint64 sex = package.value("sex").toInteger(2);
    return asked == 2 || sex == 2 || sex == asked;
}

bool isSold(const TestServerState& state, qint64 packageId) {
    const auto row = state.row(QStringLiteral("packages"), packageId);
    return row && row->value("kind").toString() == kKind && row->value("price").toInteger() > 0;
}

bool hasPackage(const TestServerState& state, qint64 userId, qint64 packageId) {
    return !isSold(state, packageId) || ownsPackage(state, userId, kKind, packageId);
}

bool isNewFor(const TestServerState& state, const QJsonObject& package, qint64 userId) {
    if (package.value("is_new").toInteger() != 1)
        return false;
    const qint64 id = idOf(package);
    return !state
                .findFirst(kSeen,
                           [userId, id](const QJsonObject& r) {
                               return r.value("user_id").toInteger() == userId &&
                                      r.value("package_id").toInteger() == id;
                           })
                .has_value();
}

// ---- part records in the forms the actions send ----

enum class PartForm {
    ResId,     // "res_id" and the one placement "data" (base character, builder lists)
    WithViews, // "id" and a placement for each view (parts in every direction)
    Listed     // "id", no placement (lists of poses and a package's preview)
};

QJsonObject partReply(QJsonObject part, PartForm form) {
    const QJsonValue placement = part.take("data");
    part.remove("look");
    switch (form) {
    case PartForm::ResId:
        part.insert("res_id", part.take("id"));
        part.insert("data", placement);
        break;
    case PartForm::WithViews:
        for (const char* view : {"data_front", "data_right_front", "data_right_back"})
            part.insert(QLatin1String(view), placement);
        break;
    case PartForm::Listed:
        break;
    }
    return part;
}

QJsonArray partsReply(const QJsonArray& parts, PartForm form) {
    QJsonArray out;
    for (const QJsonValue& v : parts)
        out.append(partReply(v.toObject(), form));
    return out;
}

// Every part and pose of the catalogue with that id and category, in catalogue order.
QJsonArray partsWithId(const TestServerState& state, qint64 category, qint64 id) {
    QJsonArray found;
    for (const QJsonObject& package : state.rows(kCatalogue))
        for (const char* list : {"parts", "poses"})
            for (const QJsonValue& v : package.value(QLatin1String(list)).toArray())
                if (v.toObject().value("id").toInteger() == id &&
                    v.toObject().value("category").toInteger() == category)
                    found.append(v);
    return found;
}

// A package as the lists send it, with the user's "has_buy", "is_new" and the price.
QJsonObject packageReply(const TestServerState& state, qint64 userId, QJsonObject package,
                         std::optional<PartForm> parts) {
    const qint64 id = idOf(package);
    const QJsonArray records = package.value("parts").toArray();
    for (const char* key : {"parts", "poses", "sex", "featured"})
        package.remove(QLatin1String(key));
    package.insert("price", 0);
    package = withChargedPrice(state, kKind, id, package);
    package.insert("has_buy", hasPackage(state, userId, id) ? 1 : 0);
    package.insert("is_new", isNewFor(state, package, userId) ? 1 : 0);
    if (parts)
        package.insert("res_list", partsReply(records, *parts));
    return package;
}

// The beauty actions' replies, as the old fixtures wrote them.
const QString kDone = QStringLiteral("操作成功");

TestReply envelope(const QJsonValue& data) {
    return TestReply::ok(data, kDone);
}

// The packages a builder or the editor's menu offers: the category's built-in and bought ones.
TestReply ownedList(const ApiRequest& request, const TestServerState& state, qint64 userId, bool withParts) {
    const qint64 category = number(request, "category");
    const qint64 sex = number(request, "sex");
    QJsonArray packages;
    for (const QJsonObject& package : state.rows(kCatalogue))
        if (package.value("category").toInteger() == category && fitsSex(package, sex) &&
            hasPackage(state, userId, idOf(package)))
            packages.append(packageReply(state, userId, package,
                                         withParts ? std::optional(PartForm::ResId) : std::nullopt));
    return envelope(QJsonObject{{"package_base_list", packages}});
}

// The shop's lists: the packages it sells of a category (or its featured ones) for the sex.
TestReply shopList(const ApiRequest& request, const TestServerState& state, qint64 userId, bool featured) {
    const qint64 sex = request.has("sex") ? number(request, "sex") : 2;
    QJsonArray packages;
    for (const QJsonObject& package : state.rows(kCatalogue)) {
        const bool listed = featured ? package.value("featured").toInteger() == 1
                                     : package.value("category").toInteger() == number(request, "category");
        if (listed && isSold(state, idOf(package)) && fitsSex(package, sex))
            packages.append(packageReply(state, userId, package, std::nullopt));
    }
    QJsonObject data{{"package_base_list", packages}};
    if (userId != 0)
        data.insert("asset", assetsOf(state, userId));
    return envelope(data);
}

std::optional<QJsonObject> packageOf(const TestServerState& state, const ApiRequest& request) {
    return state.row(kCatalogue, number(request, "package_id"));
}

TestReply noPackage() {
    return TestReply::error("error_900", QStringLiteral("素材包不存在"));
}

// A package for the shop's preview: one entry per part (a hair's front and back are one) and its poses.
TestReply packageInfo(const ApiRequest& request, const TestServerState& state, qint64 userId) {
    const auto package = packageOf(state, request);
    if (!package)
        return noPackage();
    QJsonArray actions;
    QList<qint64> seen;
    for (const char* list : {"parts", "poses"})
        for (const QJsonValue& v : package->value(QLatin1String(list)).toArray()) {
            const qint64 id = v.toObject().value("id").toInteger();
            if (!seen.contains(id))
                actions.append(partReply(v.toObject(), PartForm::Listed));
            seen.append(id);
        }
    QJsonObject data = packageReply(state, userId, *package, std::nullopt);
    data.insert("actionList", actions);
    return envelope(data);
}

TestReply packageParts(const ApiRequest& request, const TestServerState& state) {
    const auto package = packageOf(state, request);
    if (!package)
        return noPackage();
    return envelope(
        QJsonObject{{"res_list", partsReply(package->value("parts").toArray(), PartForm::WithViews)}});
}

TestReply baseCharacter(const ApiRequest& request, const TestServerState& state) {
    QJsonArray parts;
    for (const qint64 id : number(request, "sex") == 1 ? kManBase : kLadyBase)
        if (const auto package = state.row(kCatalogue, id))
            for (const QJsonValue& v : partsReply(package->value("parts").toArray(), PartForm::ResId))
                parts.append(v);
    return envelope(QJsonObject{{"direction", "turn_front"}, {"baseResList", parts}});
}

// The worn set in every direction: the parts of the four ids, hair first.
TestReply initialParts(const ApiRequest& request, const TestServerState& state) {
    QJsonArray parts;
    const QList<std::pair<const char*, qint64>> worn{
        {"res_hair_id", 1}, {"res_face_id", 2}, {"res_phiz_id", 3}, {"res_cloth_id", 4}};
    for (const auto& [key, category] : worn)
        for (const QJsonValue& v : partsReply(
                 partsWithId(state, category, number(request, QLatin1String(key))), PartForm::WithViews))
            parts.append(v);
    return envelope(parts);
}

// The poses of the clothes the record is (or is a pose of): the clothes standing first.
TestReply clothesPoses(const ApiRequest& request, const TestServerState& state) {
    const qint64 id = number(request, "res_id");
    QJsonArray poses;
    for (const QJsonObject& package : state.rows(kCatalogue)) {
        if (package.value("poses").toArray().isEmpty())
            continue;
        bool wears = false;
        for (const char* list : {"parts", "poses"})
            for (const QJsonValue& v : package.value(QLatin1String(list)).toArray())
                wears = wears || v.toObject().value("id").toInteger() == id;
        if (!wears)
            continue;
        for (const char* list : {"parts", "poses"})
            for (const QJsonValue& v : package.value(QLatin1String(list)).toArray())
                poses.append(partReply(v.toObject(), PartForm::Listed));
    }
    return envelope(QJsonObject{{"action_list", poses}});
}

TestReply poseInfo(const ApiRequest& request, const TestServerState& state) {
    const QJsonArray parts = partsWithId(state, 4, number(request, "res_cloth_id"));
    if (parts.isEmpty())
        return TestReply::error("error_900", QStringLiteral("动作不存在"));
    return envelope(partReply(parts.first().toObject(), PartForm::WithViews));
}

// Whether each category has a package the user has and has not seen yet (1) or not (0), for the
// tabs' marks; the head's mark stands for its hair, face and expression.
TestReply newMarks(const ApiRequest& request, const TestServerState& state, qint64 userId) {
    static const QList<std::pair<qint64, const char*>> keys{
        {1, "hair"}, {2, "face"}, {3, "phiz"}, {4, "cloth"}};
    const qint64 sex = number(request, "sex");
    QJsonObject marks;
    bool head = false;
    for (const auto& [category, key] : keys) {
        bool fresh = false;
        for (const QJsonObject& package : state.rows(kCatalogue))
            fresh = fresh || (package.value("category").toInteger() == category && fitsSex(package, sex) &&
                              hasPackage(state, userId, idOf(package)) && isNewFor(state, package, userId));
        marks.insert(QLatin1String(key), fresh ? 1 : 0);
        head = head || (fresh && category < 4);
    }
    marks.insert("head", head ? 1 : 0);
    return envelope(marks);
}

TestReply markSeen(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 id = number(request, "package_id");
    if (!state.row(kCatalogue, id))
        return noPackage();
    state.mutate([&](TestServerState& s) {
        const auto seen = [userId, id](const QJsonObject& r) {
            return r.value("user_id").toInteger() == userId && r.value("package_id").toInteger() == id;
        };
        if (!s.findFirst(kSeen, seen))
            s.insert(kSeen, QJsonObject{{"user_id", userId}, {"package_id", id}});
    });
    return TestReply::ok(QJsonObject(), kDone);
}

} // namespace

void registerBeautyHandlers(TestServer& server) {
    // The order in which the client signs each action's parameters.
    const QStringList listKeys{"category", "page", "pagesize", "sex"};
    for (const char* list :
         {"package_category_list_character", "package_category_list_comic", "package_category_list_shop"})
        server.setSignedKeys("Spdiy", QLatin1String(list), listKeys);
    server.setSignedKeys("Spdiy", "package_featured_list", {"page", "pagesize", "sex"});
    for (const char* byPackage : {"package_info", "package_part_info", "spdiy_remove_tag"})
        server.setSignedKeys("Spdiy", QLatin1String(byPackage), {"package_id"});
    server.setSignedKeys("Spdiy", "get_base_character", {"sex"});
    server.setSignedKeys("Spdiy", "spdiy_new_tag", {"sex"});
    server.setSignedKeys("Spdiy", "spdiy_init",
                         {"res_cloth_id", "res_face_id", "res_hair_id", "res_phiz_id"});
    server.setSignedKeys("Spdiy", "cloth_action_list", {"page", "pagesize", "res_id"});
    server.setSignedKeys("Spdiy", "cloth_action_info", {"res_cloth_id"});
    server.addHandler(
        "Spdiy", "package_category_list_character",
        [](const ApiRequest& r, TestServerState& s, qint64 u) { return ownedList(r, s, u, true); });
    server.addHandler(
        "Spdiy", "package_category_list_comic",
        [](const ApiRequest& r, TestServerState& s, qint64 u) { return ownedList(r, s, u, false); });
    server.addHandler(
        "Spdiy", "package_category_list_shop",
        [](const ApiRequest& r, TestServerState& s, qint64 u) { return shopList(r, s, u, false); });
    server.addHandler(
        "Spdiy", "package_featured_list",
        [](const ApiRequest& r, TestServerState& s, qint64 u) { return shopList(r, s, u, true); });
    server.addHandler("Spdiy", "package_info", packageInfo);
    server.addHandler("Spdiy", "package_part_info",
                      [](const ApiRequest& r, TestServerState& s, qint64) { return packageParts(r, s); });
    server.addHandler("Spdiy", "get_base_character",
                      [](const ApiRequest& r, TestServerState& s, qint64) { return baseCharacter(r, s); });
    server.addHandler("Spdiy", "spdiy_init",
                      [](const ApiRequest& r, TestServerState& s, qint64) { return initialParts(r, s); });
    server.addHandler("Spdiy", "cloth_action_list",
                      [](const ApiRequest& r, TestServerState& s, qint64) { return clothesPoses(r, s); });
    server.addHandler("Spdiy", "cloth_action_info",
                      [](const ApiRequest& r, TestServerState& s, qint64) { return poseInfo(r, s); });
    server.addHandler("Spdiy", "spdiy_new_tag", newMarks);
    server.addHandler("Spdiy", "spdiy_remove_tag", markSeen);
}
