/*
 * Checks KXLogging's printf-style formatter and KXLog, which writes through it to sinks, stderr
 * and an optional log file. The cases cover %@ with Qt and JSON values, numeric specifiers with
 * width, padding and precision, missing arguments, literal percent signs, errors and KXLogSecret
 * redaction. LogCapture swaps stderr echo for an in-memory sink for its lifetime, so tests can
 * read the exact lines. Other tests check that each entry stays on one line, that many threads can
 * log to one file, and that a sink may log and remove itself.
 */
#include "core/KXLog.h"
#include "Printers.h"
#include "core/KXError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Captures the lines written while it lives; stderr stays quiet meanwhile.
class LogCapture {
  public:
    // Echo is turned off so captured lines do not also reach stderr; the mutex guards lines_
    // because the multithreaded test logs through this sink from several threads.
    LogCapture() {
        KXLogging::setEchoToStderr(false);
        token_ = KXLogging::addSink([this](const QString& line) {
            QMutexLocker lock(&mutex_);
            lines_.append(line);
        });
    }
    // Removes the sink by the token addSink returned and turns echo back on, so later tests log
    // normally.
    ~LogCapture() {
        KXLogging::removeSink(token_);
        KXLogging::setEchoToStderr(true);
    }
    // Returns a copy taken under the lock.
    QStringList lines() {
        QMutexLocker lock(&mutex_);
        return lines_;
    }

  private:
    // Identifier returned by addSink, needed to remove this sink.
    int token_ = 0;
    QMutex mutex_;
    QStringList lines_;
};

} // namespace

TEST(KXLog, FormatsArgumentsLikeDescriptions) {
    QJsonObject json{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QJsonArray{true, QStringLiteral("x")}}};
    // Padding example from the table: %02ld of 7 gives "07", %03d of 5 gives "005", %5d of 42
    // gives "   42", and %-3d of 1 gives "1  ".
    struct Case {
        QString format;
        QVariantList args;
        QString expected;
    };
    // Numeric specifiers follow printf. %@ prints maps, lists and JSON as compact JSON, a null or
    // missing argument as (null), an error in its Domain/Code form, and a secret as <redacted>,
    // even inside a map.
    const std::vector<Case> cases = {
        {"plain text", {}, "plain text"},
        {"user %@ logged in", {QStringLiteral("amy")}, "user amy logged in"},
        {"%@ and %@", {qint64(3), 2.5}, "3 and 2.5"},
        {"count %d / %ld / %lld / %i / %zd",
         {5, qint64(-6), qint64(1) << 40, 8, 9},
         "count 5 / -6 / 1099511627776 / 8 / 9"},
        {"unsigned %u %lu",
         {quint64(7), quint64(18446744073709551615ULL)},
         "unsigned 7 18446744073709551615"},
        {"float %f %.2f %.0f", {1.5, 3.14159, 2.5}, "float 1.500000 3.14 2"},
        {"padded %02ld:%03d %5d|%-3d|", {qint64(7), 5, 42, 1}, "padded 07:005    42|1  |"},
        {"hex %02x %X", {10, 255}, "hex 0a FF"},
        {"c-string %s", {QStringLiteral("text")}, "c-string text"},
        {"bool %@ %d", {true, false}, "bool 1 0"},
        {"null %@", {QVariant()}, "null (null)"},
        {"missing %@ %@", {QStringLiteral("one")}, "missing one (null)"},
        {"percent 100%% done %@", {QStringLiteral("x")}, "percent 100% done x"},
        {"trailing %", {}, "trailing %"},
        {"json %@", {json}, "json {\"a\":1,\"b\":[true,\"x\"]}"},
        {"array %@", {QJsonArray{1, 2}}, "array [1,2]"},
        {"map %@",
         {QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}, {QStringLiteral("n"), 2}}},
         "map {\"k\":\"v\",\"n\":2}"},
        {"list %@", {QVariant(QVariantList{1, QStringLiteral("a")})}, "list [1,\"a\"]"},
        {"strings %@", {QStringList{QStringLiteral("a"), QStringLiteral("b")}}, "strings [\"a\",\"b\"]"},
        {"bytes %@", {QByteArray("raw")}, "bytes raw"},
        {"error %@",
         {QVariant::fromValue(KXError(QStringLiteral("KXAPI"), -3, QStringLiteral("failed")))},
         "error Error Domain=KXAPI Code=-3 \"failed\""},
        {"token %@", {QVariant::fromValue(KXLogSecret(QStringLiteral("s3cret")))}, "token <redacted>"},
        {"nested %@",
         {QVariantMap{{QStringLiteral("token"), QVariant::fromValue(KXLogSecret(QStringLiteral("s3cret")))}}},
         "nested {\"token\":\"<redacted>\"}"},
        {"date %@",
         {QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC)},
         "date 2024-05-06 07:08:09 +0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KXLogging::format(c.format, c.args), c.expected) << c.format.toStdString();
}

TEST(KXLog, TemplateAcceptsTheAppsArgumentTypes) {
    LogCapture capture;
    const QString secret = QStringLiteral("hunter2");
    // A C string, a bool and a QByteArray are accepted directly; the bool prints as 1 and the
    // bytes as their text.
    KXLog("a %@ %@ %d %ld %@ %@ %@", QStringLiteral("s"), "c", 1, qint64(2), 0.25, true, QByteArray("b"));
    KXLog("b %@ %@ %@ %@", QJsonObject{{QStringLiteral("x"), 1}}, QJsonArray{2}, QVariant(3),
          QVariantMap{{QStringLiteral("y"), 4}});
    KXLog("c %@ %@ %@", QVariantList{5}, QStringList{QStringLiteral("z")},
          KXError(QStringLiteral("D"), 1, QStringLiteral("t")));
    KXLog("d token=%@", KXLogSecret(secret));
    // An empty optional and a null const char* both print as (null).
    KXLog("e %@ %@", std::optional<KXError>(), static_cast<const char*>(nullptr));
    KXLog("f %lu %u", 7ul, 8u);
    KXLog("no arguments");
    const QStringList lines = capture.lines();
    // Seven calls give exactly seven lines, one per call.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "a s c 1 2 0.25 1 b");
    EXPECT_EQ(lines[1], "b {\"x\":1} [2] 3 {\"y\":4}");
    EXPECT_EQ(lines[2], "c [5] [\"z\"] Error Domain=D Code=1 \"t\"");
    EXPECT_EQ(lines[3], "d token=<redacted>");
    EXPECT_FALSE(lines[3].contains(secret));
    EXPECT_EQ(lines[4], "e (null) (null)");
    EXPECT_EQ(lines[5], "f 7 8");
    EXPECT_EQ(lines[6], "no arguments");
}

TEST(KXLog, EveryEntryIsOneLine) {
    LogCapture capture;
    // Line breaks inside an argument or the format become a literal backslash-n or backslash-r, so
    // one entry never spans two lines.
    KXLog("reply: %@", QStringLiteral("first\nsecond\r\nthird"));
    KXLog("multi\nline format");
    const QStringList lines = capture.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "reply: first\\nsecond\\r\\nthird");
    EXPECT_EQ(lines[1], "multi\\nline format");
}

TEST(KXLog, WritesToTheLogFileAndFromManyThreads) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tessel.log"));
    LogCapture capture;
    KXLogging::setLogFile(file);
    std::vector<std::thread> threads;
    // Four threads write 50 entries each, every one with an embedded newline, so 200 lines are
    // expected in the file.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t]() {
            for (int i = 0; i < 50; ++i)
                KXLog("thread %d line %d\nsecond part", t, i);
        });
    for (auto& thread : threads)
        thread.join();
    // The last entry is logged after the file is closed, so it reaches the sink but not the file:
    // 201 captured lines against 200 in the file.
    KXLogging::setLogFile(QString());
    KXLog("after the file was closed");

    EXPECT_EQ(capture.lines().size(), 201);
    QFile log(file);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 201); // 200 lines and the empty rest after the last newline
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 200; ++i) {
        // Each file line still ends with its escaped second part, so no entry was split in two.
        EXPECT_TRUE(lines[i].endsWith("\\nsecond part")) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains(" thread ")) << lines[i].toStdString();
    }
}

TEST(KXLog, SinkMayLogAndRemoveItself) {
    KXLogging::setEchoToStderr(false);
    QStringList seen;
    int token = 0;
    // token is captured by reference because it is only known after addSink returns.
    token = KXLogging::addSink([&seen, &token](const QString& line) {
        seen.append(line);
        KXLogging::removeSink(token);
        KXLog("from the sink"); // no deadlock, and not seen: the sink is gone
    });
    // "first" reaches the sink, which removes itself, so "second" has no sink left to reach.
    KXLog("first");
    KXLog("second");
    // Echo is turned back on by hand, since no LogCapture restores it in this test.
    KXLogging::setEchoToStderr(true);
    EXPECT_EQ(seen, QStringList{QStringLiteral("first")});
}
