// Handlers for the material shop's lists: they answer from the state, so what a user bought shows as
// bought ("has_buy") and among the user's own packages. The catalogue is the state tables
// "cloud_packages" (whole package records by package id) and "cloud_columns" (columns of a shop
// category with their package ids); prices follow the "packages" table, which the purchase handlers
// charge. A user's packages of category 3 are asked for by kind: bubbles or free text. The beauty
// shop's lists are BeautyHandlers.cpp.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>

namespace {

using namespace HandlerSupport;

// "cloud_packages" holds whole catalogue records by package id. "cloud_columns" holds the columns
// of a category, each with its "package_ids".
const QString kCloudPackages = QStringLiteral("cloud_packages");
const QString kCloudColumns = QStringLiteral("cloud_columns");
// "packages" gives the price that is charged, by package id and kind. "purchases" has one row for
// each package a user owns.
const QString kShopPackages = QStringLiteral("packages");
const QString kShopPurchases = QStringLiteral("purchases");

// A catalogue record as the user sees it.
std::optional<QJsonObject> cloudPackage(const TestServerState& state, qint64 userId, qint64 packageId) {
    // A package id with no catalogue row gives no value, and each caller skips it without error.
    auto row = state.row(kCloudPackages, packageId);
    if (!row)
        return std::nullopt;
    // The catalogue price is replaced only when "packages" has a row of this id whose kind is
    // "cloud"; otherwise the record keeps its own price.
    QJsonObject record = withChargedPrice(state, "cloud", packageId, *row);
    // The catalogue's "id" column is dropped from what the user sees.
    record.remove("id");
    // "has_buy" is 1 or 0 depending on the purchases table; a user who is not signed in always
    // gets 0.
    record.insert("has_buy", ownsPackage(state, userId, "cloud", packageId) ? 1 : 0);
    return record;
}

QJsonArray columnsOfCategory(const TestServerState& state, qint64 userId, qint64 categoryId) {
    QJsonArray columns;
    // The column is copied into the loop variable, so the removal and insertion below change only
    // the reply, not the stored column.
    for (QJsonObject column : state.rows(kCloudColumns)) {
        if (column.value("cloud_category_id").toInteger() != categoryId)
            continue;
        QJsonArray packages;
        // Package ids keep the column's order. Ids without a catalogue row are skipped, so a
        // column can come back with fewer packages than ids, or with an empty list.
        for (const QJsonValue id : column.value("package_ids").toArray())
            if (auto record = cloudPackage(state, userId, id.toInteger()))
                packages.append(*record);
        // The bare "package_ids" are swapped for the full records under "package_list".
        column.remove("package_ids");
        column.insert("package_list", packages);
        columns.append(column);
    }
    return columns;
}

// The six shop categories with their display names.
const QList<std::pair<qint64, QString>>& shopCategories() {
    // This list fixes both the set of groups in "my_package" and their order: categories 1 to 6.
    static const QList<std::pair<qint64, QString>> list{
        {1, QStringLiteral("背景")}, {2, QStringLiteral("角色")}, {3, QStringLiteral("对话")},
        {4, QStringLiteral("道具")}, {5, QStringLiteral("前景")}, {6, QStringLiteral("服装")}};
    return list;
}

// Category 3 holds two kinds told apart by "sp_type": bubbles (1) and free-size text boxes (2).
bool ofSubType(const QJsonObject& row, std::optional<qint64> spType) {
    // Every row passes when no "sp_type" is asked for or when the row is outside category 3.
    if (!spType || row.value("category_id").toInteger() != 3)
        return true;
    // Only the question "is it 2?" is compared. An spType of 2 picks rows whose "sp_type" is 2.
    // Any other value, 1 or 5 alike, picks all the other rows, including rows without "sp_type",
    // which read as 0.
    return (row.value("sp_type").toInteger() == 2) == (*spType == 2);
}

QList<QJsonObject> ownedCloudPackages(const TestServerState& state, qint64 userId, qint64 categoryId,
                                      std::optional<qint64> spType = std::nullopt) {
    QList<QJsonObject> out;
    for (const QJsonObject& row : state.rows(kCloudPackages)) {
        const qint64 id = HandlerSupport::idOf(row);
        // The whole catalogue is scanned, so results follow catalogue order, and a purchase with
        // no catalogue row never appears.
        if (row.value("category_id").toInteger() == categoryId && ofSubType(row, spType) &&
            ownsPackage(state, userId, "cloud", id))
            if (auto record = cloudPackage(state, userId, id))
                out.append(*record);
    }
    return out;
}

// The envelope is built by hand with status "ok", so "data" may be either an array or an object.
TestReply listReply(const QJsonValue& data) {
    return TestReply::json(
        QJsonObject{{"status", "ok"}, {"message", QStringLiteral("操作成功")}, {"data", data}});
}

TestReply packageInfo(const TestServerState& state, qint64 userId, const ApiRequest& request) {
    // An unknown "cloud_package_id" gives error_900 instead of an empty record.
    const auto record = cloudPackage(state, userId, number(request, "cloud_package_id"));
    return record ? listReply(*record) : TestReply::error("error_900", QStringLiteral("素材包不存在"));
}

} // namespace

bool HandlerSupport::ownsPackage(const TestServerState& state, qint64 userId, const QString& kind,
                                 qint64 packageId) {
    // A user who is not signed in owns nothing. Otherwise one purchases row that matches user,
    // kind and package is enough, so duplicate purchase rows change nothing.
    if (userId == 0)
        return false;
    return state
        .findFirst(kShopPurchases,
                   [&](const QJsonObject& r) {
                       return r.value("user_id").toInteger() == userId &&
                              r.value("kind").toString() == kind &&
                              r.value("package_id").toInteger() == packageId;
                   })
        .has_value();
}

QJsonObject HandlerSupport::withChargedPrice(const TestServerState& state, const QString& kind,
                                             qint64 packageId, QJsonObject record) {
    // The record is passed by value and returned with the price changed, so the caller's copy and
    // the state both stay as they were.
    const auto row = state.row(kShopPackages, packageId);
    // "packages" is shared by several kinds, so the kind must match as well as the id before its
    // price is used.
    if (row && row->value("kind").toString() == kind)
        record.insert("price", row->value("price").toInteger());
    return record;
}

void registerCloudShopHandlers(TestServer& server) {
    // The lambda keeps a raw pointer and reads fixtures through it on every call, so the server
    // must outlive this handler.
    const TestServer* s = &server;
    server.addHandler(
        "CloudPackage", "featured_page", [s](const ApiRequest&, TestServerState& state, qint64 userId) {
            // The page's layout comes from the fixture reply; without one the action fails with
            // error_900.
            std::optional<QJsonObject> envelope = s->fixtureReply("CloudPackage", "featured_page");
            if (!envelope)
                return TestReply::error("error_900", QStringLiteral("no page"));
            QJsonObject data = envelope->value("data").toObject();
            QJsonArray featured;
            // Each featured entry is rebuilt from its "package_id" through cloudPackage, so price
            // and "has_buy" follow the current state. Entries without a catalogue row are dropped,
            // and the fixture's other fields for an entry are replaced by the catalogue record.
            for (const QJsonValue v : data.value("featured_list").toArray())
                if (auto record = cloudPackage(state, userId, v.toObject().value("package_id").toInteger()))
                    featured.append(*record);
            data.insert("featured_list", featured);
            // data is a copy taken from the envelope, so it has to be written back before the
            // reply is sent.
            envelope->insert("data", data);
            return TestReply::json(*envelope);
        });
    server.addHandler(
        "CloudPackage", "category_page_static",
        [](const ApiRequest& request, TestServerState& state, qint64 userId) {
            return listReply(QJsonObject{
                {"column_info", columnsOfCategory(state, userId, number(request, "category_id"))}});
        });
    server.addHandler("CloudPackage", "category_page_diy",
                      [](const ApiRequest&, TestServerState& state, qint64 userId) {
                          // The diy page always shows the columns of category 6 and ignores any
                          // category the request sends.
                          return listReply(QJsonObject{{"column_info", columnsOfCategory(state, userId, 6)}});
                      });
    server.addHandler("CloudPackage", "my_package",
                      [](const ApiRequest&, TestServerState& state, qint64 userId) {
                          if (userId == 0)
                              return notSignedIn();
                          QJsonArray groups;
                          // One group is built per shop category, so the reply always has six
                          // groups, and a category with nothing owned has an empty "package_list".
                          for (const auto& [categoryId, name] : shopCategories()) {
                              QJsonArray packages;
                              for (const QJsonObject& record : ownedCloudPackages(state, userId, categoryId))
                                  packages.append(record);
                              groups.append(QJsonObject{{"id", categoryId},
                                                        {"parent_id", 0},
                                                        {"name", name},
                                                        {"created", 1785542400},
                                                        {"package_list", packages}});
                          }
                          return listReply(groups);
                      });
    server.addHandler("CloudPackage", "my_package_category",
                      [](const ApiRequest& request, TestServerState& state, qint64 userId) {
                          if (userId == 0)
                              return notSignedIn();
                          QJsonArray packages;
                          // "sp_type" is passed on only when sent; without it, category 3 gives
                          // both bubbles and text boxes.
                          const std::optional<qint64> spType =
                              request.has("sp_type") ? std::optional<qint64>(number(request, "sp_type"))
                                                     : std::nullopt;
                          for (QJsonObject record :
                               ownedCloudPackages(state, userId, number(request, "category_id"), spType)) {
                              // "res_list" is stripped in this per-category list, while
                              // "my_package" sends the records whole.
                              record.remove("res_list");
                              packages.append(record);
                          }
                          return listReply(packages);
                      });
    // The static and diy info actions share packageInfo and answer the same way.
    server.addHandler("CloudPackage", "package_info_static",
                      [](const ApiRequest& request, TestServerState& state, qint64 userId) {
                          return packageInfo(state, userId, request);
                      });
    server.addHandler("CloudPackage", "package_info_diy",
                      [](const ApiRequest& request, TestServerState& state, qint64 userId) {
                          return packageInfo(state, userId, request);
                      });
    server.addHandler("CloudPackage", "search_package",
                      [](const ApiRequest& request, TestServerState& state, qint64 userId) {
                          // The keyword is trimmed, and an empty keyword returns an empty list
                          // instead of the whole catalogue.
                          const QString keyword = request.value("keyword").trimmed();
                          QJsonArray found;
                          if (!keyword.isEmpty())
                              for (const QJsonObject& row : state.rows(kCloudPackages))
                                  if (row.value("name").toString().contains(keyword, Qt::CaseInsensitive))
                                      if (auto record =
                                              cloudPackage(state, userId, HandlerSupport::idOf(row)))
                                          found.append(*record);
                          return listReply(QJsonObject{{"package_list", found}});
                      });
}
