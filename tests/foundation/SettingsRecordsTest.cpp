// Per-user records: unread counters, local-draft counter, task records.
#include "SettingsTest.h"

#include "core/NotificationCenter.h"

#include <QObject>
#include <memory>
#include <optional>

namespace {

const QString kBadge = QStringLiteral("UpdateBagdeNotification");
const QString kProfileChanged = QStringLiteral("UserProfileChangedNotificaiton");
const QString kTotal = QString::fromLatin1(SettingsKey::UnreadNumber);
const QString kLike = QStringLiteral("KeyUnreadLike");
const QString kComment = QStringLiteral("KeyUnreadComment");

class SettingsRecords : public SettingsTest::Fixture {
  protected:
    SettingsRecords() : Fixture({kLike, kComment}) {}

    void SetUp() override {
        Fixture::SetUp();
        owner_ = std::make_unique<QObject>();
        for (const QString& name : {kBadge, kProfileChanged})
            NotificationCenter::defaultCenter().addObserver(
                owner_.get(), name, [this](const Notification& note) { posted_ << note.name; });
    }
    void TearDown() override {
        owner_.reset();
        Fixture::TearDown();
    }

    int postedCount(const QString& name) const { return int(posted_.count(name)); }

    QStringList posted_;

  private:
    std::unique_ptr<QObject> owner_;
};

QString s(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

// ---- Unread counters ----

TEST_F(SettingsRecords, RaisingATypeCounterRaisesTheTotalAndPostsOnce) {
    Settings::increaseUnreadNumberWith(kLike);
    EXPECT_EQ(Settings::getUnreadNumberWith(kLike), 1);
    EXPECT_EQ(Settings::getUnreadNumberWith(kTotal), 1);
    EXPECT_EQ(postedCount(kBadge), 1);

    Settings::increaseUnreadNumberWith(kTotal);
    EXPECT_EQ(Settings::getUnreadNumberWith(kTotal), 2);
    EXPECT_EQ(Settings::getUnreadNumberWith(kLike), 1);
    EXPECT_EQ(postedCount(kBadge), 1); // raising the total alone posts nothing

    // Zeroing or setting a type counter leaves the total as it is.
    Settings::unreadNumberZeroWith(kLike);
    Settings::setUnreadNumberWith(7, kComment);
    EXPECT_EQ(Settings::getUnreadNumberWith(kLike), 0);
    EXPECT_EQ(Settings::getUnreadNumberWith(kComment), 7);
    EXPECT_EQ(Settings::getUnreadNumberWith(kTotal), 2);
    EXPECT_EQ(prefs().value(kComment).metaType().id(), QMetaType::LongLong);
}

TEST_F(SettingsRecords, CountersWithoutAKeyDoNothing) {
    const QStringList before = prefs().keys();
    EXPECT_EQ(Settings::getUnreadNumberWith(QString()), 0);
    Settings::increaseUnreadNumberWith(QString());
    Settings::unreadNumberZeroWith(QString());
    Settings::setUnreadNumberWith(3, QString());
    EXPECT_EQ(prefs().keys(), before);
    EXPECT_TRUE(posted_.isEmpty());
}

// ---- Local-draft counter ----

TEST_F(SettingsRecords, NegativeLocalDraftCountIsRepairedOnRead) {
    const QString key = s(SettingsKey::CountOnlyInLocal);
    Settings::OnlyInLocalDraftCountZero();
    Settings::OnlyInLocalDraftCountMinus();
    EXPECT_EQ(prefs().integerValue(key), -1);
    EXPECT_EQ(Settings::getOnlyInLocalDraftCount(), 0);
    EXPECT_EQ(prefs().value(key), QVariant(qint64(0))); // the read stored the repair

    Settings::OnlyInLocalDraftCountPlus();
    Settings::OnlyInLocalDraftCountPlus();
    EXPECT_EQ(Settings::getOnlyInLocalDraftCount(), 2);
    Settings::OnlyInLocalDraftCountMinus();
    EXPECT_EQ(Settings::getOnlyInLocalDraftCount(), 1);
}

// ---- Recording a completed task ----

struct TaskCase {
    const char* name;
    std::optional<QVariantMap> record; // stored before the call
    QString type;
    QString time;
    std::optional<QVariantMap> expected; // stored after the call
    int badgePosts;
    int profilePosts;
    qint64 totalRise;
};

TEST_F(SettingsRecords, SaveMyTaskMarksTheTaskAndTurnsOverTheDay) {
    const QVariantMap mayFirst{
        {"time", "2016-05-01 10:00:00"}, {"comic_publish", "0"}, {"comic_share", "1"}, {"day_sign", "0"}};
    QVariantMap mayFirstPublished = mayFirst;
    mayFirstPublished.insert("comic_publish", "1");
    const QVariantMap maySecondPublished{
        {"time", "2016-05-02 08:15:00"}, {"comic_publish", "1"}, {"comic_share", "0"}, {"day_sign", "0"}};
    const QVariantMap maySecondShared{
        {"time", "2016-05-02 08:15:00"}, {"comic_publish", "0"}, {"comic_share", "1"}, {"day_sign", "0"}};
    const QVariantMap maySecondNothing{
        {"time", "2016-05-02 08:15:00"}, {"comic_publish", "0"}, {"comic_share", "0"}, {"day_sign", "0"}};
    QVariantMap shortTime = mayFirst;
    shortTime.insert("time", "2016-05");
    QVariantMap shortTimePublished = shortTime;
    shortTimePublished.insert("comic_publish", "1");
    QVariantMap numericEntry = mayFirst;
    numericEntry.insert("comic_publish", qint64(0));

    const TaskCase cases[] = {
        {"no record: nothing is recorded", std::nullopt, "comic_publish", "2016-05-01 18:30:00", std::nullopt,
         0, 0, 0},
        {"same day, open task", mayFirst, "comic_publish", "2016-05-01 18:30:00", mayFirstPublished, 0, 1, 0},
        {"same day, task already done", mayFirstPublished, "comic_publish", "2016-05-01 18:30:00",
         mayFirstPublished, 0, 0, 0},
        {"same day, unknown type", mayFirst, "comic_like", "2016-05-01 18:30:00", mayFirst, 0, 0, 0},
        {"new day, task open the day before", mayFirst, "comic_publish", "2016-05-02 08:15:00",
         maySecondPublished, 1, 1, 1},
        {"new day, task done the day before is done today", mayFirst, "comic_share", "2016-05-02 08:15:00",
         maySecondShared, 1, 1, 1},
        {"new day, unknown type still turns the day", mayFirst, "comic_like", "2016-05-02 08:15:00",
         maySecondNothing, 1, 1, 1},
        {"short time never counts as another day", mayFirst, "comic_publish", "2016-05", mayFirstPublished, 0,
         1, 0},
        {"short record time never counts as another day", shortTime, "comic_publish", "2016-05-02 08:15:00",
         shortTimePublished, 0, 1, 0},
        {"an entry that is not text counts as done", numericEntry, "comic_publish", "2016-05-01 18:30:00",
         numericEntry, 0, 0, 0},
    };
    for (const TaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().remove(s(SettingsKey::TodayTaskDict));
        prefs().remove(kTotal);
        if (c.record)
            Settings::saveMyTaskDirectly(*c.record);
        posted_.clear();

        Settings::saveMyTaskBy(c.type, c.time);

        EXPECT_EQ(Settings::getMyTaskData(), c.expected);
        EXPECT_EQ(postedCount(kBadge), c.badgePosts);
        EXPECT_EQ(postedCount(kProfileChanged), c.profilePosts);
        EXPECT_EQ(Settings::getUnreadNumberWith(kTotal), c.totalRise);
    }
}

// ---- Counting open items ----

struct UndoCase {
    const char* name;
    bool signedIn;
    std::optional<QVariantMap> record;
    bool daySignPending;
    qint64 expected;
};

TEST_F(SettingsRecords, UndoTaskCountCountsTodaysOpenItems) {
    Clock::setFixed(QDateTime(QDate(2016, 5, 1), QTime(12, 0, 0)));
    const QVariantMap today{
        {"time", "2016-05-01 08:00:00"}, {"comic_publish", "0"}, {"comic_share", "1"}, {"day_sign", "0"}};
    QVariantMap yesterday = today;
    yesterday.insert("time", "2016-04-30 23:59:59");
    QVariantMap noTime = today;
    noTime.remove("time");
    QVariantMap oddValues = today;
    oddValues.insert("comic_like", qint64(0));
    oddValues.insert("comic_follow", "2");

    const UndoCase cases[] = {
        {"signed out", false, today, false, -1},
        {"no record", true, std::nullopt, false, -1},
        {"today's record", true, today, false, 1},
        {"today's record with a pending day sign-in", true, today, true, 2},
        {"yesterday's record", true, yesterday, true, -1},
        {"a record without a time is not another day", true, noTime, false, 1},
        {"values that are not the text 0 count as done", true, oddValues, false, 1},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::setLogin(c.signedIn);
        prefs().remove(s(SettingsKey::TodayTaskDict));
        prefs().remove(s(SettingsKey::DaySign));
        if (c.record)
            Settings::saveMyTaskDirectly(*c.record);
        if (c.daySignPending)
            prefs().setValue(s(SettingsKey::DaySign), QVariantMap{{"coins", qint64(5)}});
        EXPECT_EQ(Settings::getUndoTaskCount(), c.expected);
    }
}

TEST_F(SettingsRecords, UndoTaskCountFollowsTheClockAcrossMidnight) {
    Settings::setLogin(true);
    Settings::saveMyTaskDirectly({{"time", "2016-05-01 08:00:00"}, {"comic_publish", "0"}});
    Clock::setFixed(QDateTime(QDate(2016, 5, 1), QTime(23, 59, 59)));
    EXPECT_EQ(Settings::getUndoTaskCount(), 1);
    Clock::setFixed(QDateTime(QDate(2016, 5, 2), QTime(0, 0, 0)));
    EXPECT_EQ(Settings::getUndoTaskCount(), -1);
}

// ---- Records as they are stored ----

TEST_F(SettingsRecords, RecordsSurviveAReopen) {
    const QVariantMap record{{"time", "2016-05-01 08:00:00"}, {"comic_publish", "1"}};
    const QVariantMap calendar{{"days", QVariantList{qint64(1), qint64(0)}}};
    Settings::saveMyTaskDirectly(record);
    Settings::saveSignDayCount(calendar);
    Settings::saveTaskSignDays(3);
    Settings::saveTodayTaskDate(s("2016-05-01"));
    Settings::savePackageSearchHistory({});

    Preferences reopened(prefs().filePath());
    EXPECT_EQ(reopened.value(s(SettingsKey::TodayTaskDict)).toMap(), record);
    EXPECT_EQ(reopened.value(s(SettingsKey::SignDayCount)).toMap(), calendar);
    EXPECT_EQ(reopened.value(s(SettingsKey::TaskSignDays)), QVariant(qint64(3)));
    EXPECT_EQ(reopened.stringValue(s(SettingsKey::TodayTaskDate)), s("2016-05-01"));
    // An empty history is stored as an empty list, not as nothing.
    EXPECT_TRUE(reopened.contains(s(SettingsKey::PackageSearchHistory)));
    EXPECT_TRUE(reopened.value(s(SettingsKey::PackageSearchHistory)).toList().isEmpty());

    Settings::clearTaskSignDays();
    EXPECT_FALSE(prefs().contains(s(SettingsKey::TaskSignDays)));
    Settings::removeMyTask();
    EXPECT_EQ(Settings::getMyTaskData(), std::nullopt);
}
