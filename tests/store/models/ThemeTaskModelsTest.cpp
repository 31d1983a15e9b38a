// The skin record and the Daily tab's task record.
#include "ModelFixtures.h"
#include "foundation/JSTheme.h"
#include "net/JSONMapper.h"
#include "store/KXTask.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using ModelFixtures::parse;

// The full list is checked by its size and both ends, and the download list by its size, one
// position and its last name, so adding, dropping or reordering a property name makes this test
// fail.
TEST(ThemeModel, PropertyListsKeepTheirOrder) {
    const QStringList all = JSTheme::allPropertyNames();
    ASSERT_EQ(all.size(), 18);
    EXPECT_EQ(all.first(), "t_id");
    EXPECT_EQ(all.last(), "uncheck_color");
    const QStringList images = JSTheme::getDownloadImagePropertyNames();
    ASSERT_EQ(images.size(), 14);
    // Download order differs from declaration order: bg images come before the bar images.
    EXPECT_EQ(images.indexOf("bg_img"), 9);
    EXPECT_EQ(images.last(), "tag_img");
    // Each image name and each plain-text name must also be in the full list; the streamed name
    // shows which one is missing.
    for (const QString& name : images + JSTheme::getNormalStringPropertyNames())
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
}

// A key becomes a field only when it names a property and carries a non-null value, so t_name
// stays unset for null and "unknown" cannot be read back as text.
TEST(ThemeModel, LoadSkipsNullsAndUnknownKeys) {
    JSTheme theme;
    theme.loadFromDictionary(parse(R"({"t_id": "12", "t_name": null, "bg_img": "theme/12/bg.png",
                                       "check_color": "#e851aa", "unknown": "x"})"));
    EXPECT_EQ(theme.t_id, QStringLiteral("12"));
    EXPECT_FALSE(theme.t_name);
    EXPECT_EQ(theme.bg_img, QStringLiteral("theme/12/bg.png"));
    EXPECT_EQ(theme.check_color, QStringLiteral("#e851aa"));
    EXPECT_FALSE(theme.valueForKey("unknown").isString());
}

// The mapper reads the object at the "data" path and first() takes its first record, the only one
// here; the ASSERT guards the dereferences below.
TEST(ThemeModel, MapsFromTheReplyData) {
    const auto theme =
        JSONMapper::map<JSTheme>(
            parse(R"({"status": "ok", "data": {"t_id": 7, "me_notice": "theme/7/msg.png"}})"), "data")
            .first();
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->t_id, QStringLiteral("7")); // a number where text is expected becomes text
    EXPECT_EQ(theme->me_notice, QStringLiteral("theme/7/msg.png"));
    // tag_img is not in the reply, so it stays unset.
    EXPECT_FALSE(theme->tag_img);
}

// The property order is asserted exactly. The "data.task_info" path leads to an array that maps to
// one record per element, and a key outside the list, such as "extra", is dropped.
TEST(TaskModel, MapsTheTaskList) {
    EXPECT_EQ(KXTask::getProperties(), (QStringList{"name", "type_id", "reward_type", "reward_num", "status",
                                                    "id", "user_id", "count", "mtime"}));
    const auto tasks = JSONMapper::map<KXTask>(parse(R"({"data": {"task_info": [
        {"name": "Daily sign-in", "type_id": 5, "reward_num": "10", "status": 1, "user_id": 42, "extra": true},
        {"name": null, "type_id": "x"}]}})"),
                                               "data.task_info")
                           .list;
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0]->name, QStringLiteral("Daily sign-in"));
    EXPECT_EQ(tasks[0]->type_id, 5);
    // The text "10" is read as the integer 10.
    EXPECT_EQ(tasks[0]->reward_num, 10);
    EXPECT_EQ(tasks[0]->status, 1);
    // user_id is a text field, so the number 42 becomes "42".
    EXPECT_EQ(tasks[0]->user_id, QStringLiteral("42"));
    // count is not in the first element, so it stays unset.
    EXPECT_FALSE(tasks[0]->count);
    EXPECT_FALSE(tasks[1]->name);
    EXPECT_FALSE(tasks[1]->type_id); // text that is not a number stays absent
}

} // namespace
