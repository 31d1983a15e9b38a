// The comic update request as its three senders build it.
#include "api/KXComicUpdateRequest.h"
#include "core/Localization.h"

#include <gtest/gtest.h>

namespace {

// One table row: the sender and fields given to build, the exact key order the request must
// report, and a partial map of values to check.
struct UpdateRequestCase {
    const char* name;
    KXComicUpdateSender sender;
    KXComicUpdateFields fields;
    QStringList keys;
    QVariantMap expected; // values that must be sent; a null QVariant: the key is absent
};

// Key order shared by the sync helper and the works list; the editor appends topic_id and group_id
// to it.
const QStringList kTenKeys{"id",         "title", "font_face", "data_json", "title_image",
                           "allow_edit", "auto",  "tags",      "category",  "block_count"};

} // namespace

TEST(KXComicUpdateRequest, EachSenderKeepsTheKeyOrderAndItsOwnDefaults) {
    KXComicUpdateFields plain;
    plain.id = 42;
    plain.title = "Cats";
    plain.fontFace = "standard";
    plain.dataJson = "app/comics/jsons/json_1.json";
    plain.titleImage = "app/comics/titles/t.jpg";
    plain.blockCount = 3;
    KXComicUpdateFields bare; // no title, tags or page count
    // A copy of plain with publishing on, a tag and a topic id; only the editor row uses it.
    KXComicUpdateFields forTopic = plain;
    forTopic.publish = true;
    forTopic.tags = "category:game";
    forTopic.topicId = 7;
    const QStringList editorKeys = kTenKeys + QStringList{"topic_id", "group_id"};
    // The rows show that the senders fill empty input differently. The helper sends id 0 and drops
    // tags and block_count. The editor fills tags with the original category and sends block_count
    // 0. The works list uses the manga category and allow_edit 0.
    const QList<UpdateRequestCase> cases{
        {"helper",
         KXComicUpdateSender::SyncHelper,
         plain,
         kTenKeys,
         {{"id", 42}, {"title", "Cats"}, {"auto", 0}, {"tags", QVariant()}, {"block_count", 3}}},
        {"helper without values",
         KXComicUpdateSender::SyncHelper,
         bare,
         kTenKeys,
         {{"id", 0},
          {"title", KXLocalizedString("Untitled")},
          {"tags", QVariant()},
          {"block_count", QVariant()}}},
        {"editor without values",
         KXComicUpdateSender::Editor,
         bare,
         editorKeys,
         {{"title", KXLocalizedString("Untitled")},
          {"tags", "category:original"},
          {"block_count", 0},
          {"topic_id", QVariant()},
          {"group_id", QVariant()}}},
        {"editor publishing for a topic",
         KXComicUpdateSender::Editor,
         forTopic,
         editorKeys,
         {{"auto", 1},
          {"tags", "category:game"},
          {"topic_id", 7},
          {"group_id", QVariant()},
          {"category", "manga"}}},
        {"works list",
         KXComicUpdateSender::WorksList,
         bare,
         kTenKeys,
         {{"tags", "category:manga"}, {"allow_edit", 0}, {"block_count", QVariant()}}},
    };
    for (const UpdateRequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KXComicUpdateRequest request = KXComicUpdateRequest::build(c.sender, c.fields);
        EXPECT_EQ(request.keys, c.keys);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            // A null expected value means the key must be absent, which is not the same as sending
            // an empty value. Other values are compared as strings, so 42 and "42" match.
            if (it.value().isNull())
                EXPECT_FALSE(request.parameters.contains(it.key())) << it.key().toStdString();
            else
                EXPECT_EQ(request.parameters.value(it.key()).toString(), it.value().toString())
                    << it.key().toStdString();
        }
        // Every sent parameter must appear in keys; keys may list parameters that are not sent,
        // but never miss one that is.
        for (const QString& key : request.parameters.keys())
            EXPECT_TRUE(request.keys.contains(key)) << key.toStdString();
    }
}
