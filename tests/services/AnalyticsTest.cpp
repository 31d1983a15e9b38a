/*
 * Checks that Analytics sends each page and event both to an AnalyticsRecorder and to a log file
 * of one JSON object per line, in call order. The fixture resets Analytics and deletes the log
 * before each test, and resets it again afterwards, so every test starts unstarted with an empty
 * file. logLines reads that file back, and the tests use it to count what was written.
 */
#include "services/Analytics.h"
#include "support/AnalyticsRecorder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Returns an empty list when the log cannot be opened. Every non-empty line must parse as JSON, so
// a line that another writer cut or merged fails the test here.
QList<QJsonObject> logLines() {
    QList<QJsonObject> lines;
    QFile file(Analytics::logFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        lines.append(doc.object());
    }
    return lines;
}

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Analytics::reset();
        QFile::remove(Analytics::logFilePath());
    }
    void TearDown() override { Analytics::reset(); }
};

TEST_F(AnalyticsTest, PagesAndEventsReachTheLogAndTheRecorder) {
    AnalyticsRecorder recorder;
    Analytics::setAppVersion(QStringLiteral("2.6.0"));
    Analytics::start(QStringLiteral("0123456789abcdef01234567"));
    Analytics::beginLogPageView(QStringLiteral("启动页"));
    Analytics::event(QStringLiteral("UM_TABBAR_ME"));
    Analytics::event(QStringLiteral("UM_COMIC_AWARD10"), {{QStringLiteral("value"), QStringLiteral("10")}});
    Analytics::event(QString()); // counts nothing
    Analytics::endLogPageView(QStringLiteral("启动页"));

    EXPECT_EQ(recorder.names(), (QStringList{"UM_TABBAR_ME", "UM_COMIC_AWARD10"}));
    EXPECT_EQ(recorder.names(QStringLiteral("pageBegin")), QStringList{"启动页"});
    const QList<AnalyticsRecord> records = recorder.records();
    // The five records, in order, are start (named by the app version), pageBegin, the two events
    // and pageEnd. The event with an empty name adds none.
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records.at(0).kind, QStringLiteral("start"));
    EXPECT_EQ(records.at(0).name, QStringLiteral("2.6.0"));
    EXPECT_EQ(records.at(3).attributes.value(QStringLiteral("value")).toString(), QStringLiteral("10"));
    EXPECT_GE(records.at(4).durationMs, 0);

    const QList<QJsonObject> lines = logLines();
    // The log holds the same five entries as the recorder, so index 2 is the first event and index
    // 4 is the page end.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(2).value("kind").toString(), QStringLiteral("event"));
    EXPECT_EQ(lines.at(2).value("name").toString(), QStringLiteral("UM_TABBAR_ME"));
    EXPECT_EQ(lines.at(3).value("attributes").toObject().value("value").toString(), QStringLiteral("10"));
    EXPECT_EQ(lines.at(4).value("name").toString(), QStringLiteral("启动页"));
    EXPECT_TRUE(lines.at(4).contains("durationMs"));
    // The app key is not written anywhere in the log.
    QFile file(Analytics::logFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("0123456789abcdef01234567"));
}

// An empty key leaves Analytics unstarted, and a second start with a key adds no second start
// record.
TEST_F(AnalyticsTest, StartsOnceAndEndWithoutBeginHasNoDuration) {
    AnalyticsRecorder recorder;
    Analytics::start(QString());
    EXPECT_FALSE(Analytics::isStarted());
    Analytics::start(QStringLiteral("key"));
    Analytics::start(QStringLiteral("key"));
    EXPECT_TRUE(Analytics::isStarted());
    EXPECT_EQ(recorder.names(QStringLiteral("start")).size(), 1);

    Analytics::endLogPageView(QStringLiteral("never begun"));
    // The two records are the single start and this page end, whose durationMs of -1 marks that no
    // matching begin was seen.
    ASSERT_EQ(recorder.records().size(), 2);
    EXPECT_EQ(recorder.records().at(1).durationMs, -1);
}

TEST_F(AnalyticsTest, RecorderStopsWithItsLifeAndEventsFromThreadsAreWholeLines) {
    { AnalyticsRecorder shortLived; }
    AnalyticsRecorder recorder;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t]() {
            for (int i = 0; i < 50; ++i)
                Analytics::event(QStringLiteral("UM_T%1_%2").arg(t).arg(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads × 50 events = 200. The recorder destroyed above receives none of them, and
    // logLines also checks that each of the 200 lines parses on its own.
    EXPECT_EQ(recorder.names().size(), 200);
    EXPECT_EQ(logLines().size(), 200);
}

} // namespace
