// Hostile and concurrent use of the mapping: deep nesting, odd payloads, several worker threads.
#include "TestModels.h"
#include "net/JSONMapper.h"

#include <QJsonDocument>
#include <atomic>
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

namespace {

// A model whose list and reference fields hold its own type, so mapping recurses as deep as the
// input nests.
class TMNode : public JSModel {
    TESSEL_JS_MODEL(TMNode)
  public:
    JSInt id;
    JSList<TMNode> children;
    JSRef<TMNode> parent;
};

// The descriptor is a function-local static built on the first call; no field is renamed, so each
// reply key equals its property name.
const ModelDescriptor& TMNode::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<TMNode>("TMNode", {
                                                  field("id", &TMNode::id),
                                                  field("children", &TMNode::children),
                                                  field("parent", &TMNode::parent),
                                              });
    return d;
}

TEST(JSONMapperRobustness, DeeplyNestedReplyMapsOrIsRefusedWithoutCrashing) {
    // As deep as the JSON reader accepts: the mapping follows it.
    QByteArray json;
    const int depth = 500;
    // Each level opens an object whose "id" is its depth and whose "children" array holds the next
    // level.
    for (int i = 0; i < depth; ++i)
        json += "{\"id\": " + QByteArray::number(i) + ", \"children\": [";
    // The innermost child is an empty object, which maps to a node without a children list and
    // ends the walk below. So each of the 500 outer levels adds one, and levels ends at exactly
    // depth.
    json += "{}";
    for (int i = 0; i < depth; ++i)
        json += "]}";
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    ASSERT_TRUE(doc.isObject());
    auto root = TMNode::fromJson(doc.object());
    int levels = 0;
    for (auto n = root; n && n->children && !n->children->isEmpty(); n = n->children->first())
        ++levels;
    EXPECT_EQ(levels, depth);

    // Deeper than the reader's limit: no document, so nothing to map.
    QByteArray tooDeep = QByteArray(5000, '[') + QByteArray(5000, ']');
    const QJsonDocument refused = QJsonDocument::fromJson(tooDeep);
    // The refused document is not an array, so an undefined value is mapped with an empty path,
    // and the result must be an empty list.
    EXPECT_TRUE(JSONMapper::map<TMNode>(refused.isArray() ? QJsonValue(refused.array()) : QJsonValue(), "")
                    .list.isEmpty());
}

TEST(JSONMapperRobustness, OddPayloads) {
    // Each payload has "data" present, so found must be true even where nothing maps, and no
    // produced entry may be null.
    const char* payloads[] = {
        R"({"data": [null, 1, "x", [], {"id": "5", "children": [[], null, {"id": 6}], "parent": []}]})",
        R"({"data": {"id": {"nested": true}, "children": {"id": 1}, "parent": {"id": "p"}}})",
        R"({"data": [true, false]})",
        R"({"data": {"": 1, "id": 1e300}})",
    };
    for (const char* p : payloads) {
        const QJsonObject envelope = QJsonDocument::fromJson(p).object();
        auto r = JSONMapper::map<TMNode>(envelope, "data");
        EXPECT_TRUE(r.found) << p;
        for (const auto& n : r.list)
            EXPECT_TRUE(n) << p;
    }
    // Of the five array items only the dictionary maps. Its text id "5" converts to 5, only {"id":
    // 6} among its children is a dictionary, and an array where a record is expected leaves parent
    // absent.
    auto first = JSONMapper::map<TMNode>(QJsonDocument::fromJson(payloads[0]).object(), "data").list;
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.at(0)->id, 5);
    ASSERT_TRUE(first.at(0)->children);
    EXPECT_EQ(first.at(0)->children->size(), 1);
    EXPECT_FALSE(first.at(0)->parent);
    // An object where an integer is expected leaves id absent, a single dictionary for children
    // becomes a list of one, and parent is present but its id "p" cannot be converted.
    auto second = JSONMapper::map<TMNode>(QJsonDocument::fromJson(payloads[1]).object(), "data").first();
    EXPECT_FALSE(second->id);
    ASSERT_TRUE(second->children);
    EXPECT_EQ(second->children->size(), 1);
    ASSERT_TRUE(second->parent);
    EXPECT_FALSE(second->parent->id);
    // A number beyond 64 bits saturates, as every outside number that becomes an integer does.
    EXPECT_EQ(JSONMapper::map<TMNode>(QJsonDocument::fromJson(payloads[3]).object(), "data").first()->id,
              std::numeric_limits<qint64>::max());
}

TEST(JSONMapperRobustness, MappingOnSeveralThreadsAtOnce) {
    // The second album's cover is not in the mapping, so it must stay absent even though the reply
    // has one.
    const QJsonObject envelope = QJsonDocument::fromJson(R"({"data": {"albums": [
        {"id": 1, "name": "a", "photo_list": [{"image": "x", "width": 2}], "created": "2026-01-01 00:00:00"},
        {"id": 2, "name": "b", "cover": {"image": "y"}}]}})")
                                     .object();
    const JSONMapping mapping = JSONMapping::withKeys<TMAlbum>({"name", "created"})
                                    .addRename("id", "album_id")
                                    .addRelationship("photo_list", "photos");
    // Atomic because all eight workers increment it at once.
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    // All threads share one const envelope and one mapping, so any hidden mutable state in mapping
    // would show up as a wrong or missing count.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&envelope, &mapping, &good]() {
            for (int i = 0; i < 200; ++i) {
                auto list = JSONMapper::map<TMAlbum>(envelope, "data.albums", mapping).list;
                if (list.size() == 2 && list.at(0)->album_id == 1 && list.at(0)->photos &&
                    list.at(0)->photos->at(0)->width == 2 && list.at(1)->name == QStringLiteral("b") &&
                    !list.at(1)->cover)
                    ++good;
            }
        });
    for (auto& t : threads)
        t.join();
    // Every one of the 8 × 200 = 1600 mappings must give the full, correct result.
    EXPECT_EQ(good.load(), 8 * 200);
}

} // namespace
