/*
 * Exercises the local-socket push path. PushRelay listens on a named endpoint and reads frames
 * made of a 4-byte big-endian length followed by the payload. For each frame it emits
 * payloadReceived, or it emits payloadRejected and answers the bad frame with the single byte R.
 * Senders run on a second thread while the test thread keeps its events turning through
 * TestSupport::waitUntil, so the relay can serve. DesktopPushClient is then driven through start,
 * payload handover, aliases, destroy and restart, and FakePushClient is checked as a recorder of
 * the same handler interface.
 */
#include "services/DesktopPushClient.h"
#include "services/PushRelay.h"
#include "support/FakePushClient.h"
#include "support/TestHome.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>
#include <QtEndian>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A fresh name per test keeps endpoints from colliding when tests repeat or run side by side.
QString uniqueName() {
    return QStringLiteral("tessel-push-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Sends from another thread (as the second process would) while this thread serves.
bool sendAndServe(const QString& name, const QByteArray& payload, QString* error = nullptr) {
    bool done = false;
    bool ok = false;
    std::thread sender([&]() {
        ok = PushRelay::send(name, payload, 3000, error);
        done = true;
    });
    // The 10 s limit is well above the 3000 ms passed to send, so the sender has normally returned
    // before join.
    TestSupport::waitUntil([&done]() { return done; }, 10000);
    sender.join();
    return ok;
}

// Writes raw bytes from another thread and returns the relay's one-byte answer (empty if none).
QByteArray rawExchange(const QString& name, const QByteArray& bytes) {
    QByteArray answer;
    bool done = false;
    std::thread sender([&]() {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(3000)) {
            socket.write(bytes);
            socket.waitForBytesWritten(3000);
            if (socket.waitForReadyRead(7000))
                answer = socket.readAll();
        }
        done = true;
    });
    // 15 s covers the sender's worst case: 3 s to connect, 3 s to write and 7 s for the answer, 13
    // s in all.
    TestSupport::waitUntil([&done]() { return done; }, 15000);
    sender.join();
    return answer;
}

// The declared length is written apart from the payload so that a frame can misstate its size. For
// example, frame("abc", 10) gives 00 00 00 0A followed by abc.
QByteArray frame(const QByteArray& payload, quint32 declared) {
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(declared, bytes.data());
    return bytes + payload;
}

TEST(PushRelay, DeliversAPayloadBetweenTwoEndpoints) {
    PushRelay relay;
    const QString name = uniqueName();
    ASSERT_TRUE(relay.listen(name));
    QSignalSpy received(&relay, &PushRelay::payloadReceived);

    const QByteArray payload = R"({"type":2,"id":"45","text":"新消息"})";
    EXPECT_TRUE(sendAndServe(name, payload));
    ASSERT_TRUE(TestSupport::waitUntil([&received]() { return received.size() == 1; }));
    // The payload arrives as the signal's first argument, byte for byte as it was sent.
    EXPECT_EQ(received.at(0).at(0).toByteArray(), payload);
}

TEST(PushRelay, HostilePayloadsAreDropped) {
    PushRelay relay;
    const QString name = uniqueName();
    ASSERT_TRUE(relay.listen(name));
    QSignalSpy received(&relay, &PushRelay::payloadReceived);
    QSignalSpy rejected(&relay, &PushRelay::payloadRejected);

    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"declaredTooLong", frame(QByteArray(100, 'x'), PushRelay::kMaxPayload + 1)},
        {"oversized", frame(QByteArray(PushRelay::kMaxPayload + 10, 'x'), PushRelay::kMaxPayload + 10)},
        {"zeroLength", frame({}, 0)},
        {"notUtf8", frame("\xff\xfe\xfd", 3)},
        {"embeddedNul", frame(QByteArray("a\0b", 3), 3)},
        {"trailingBytes", frame("ok", 2) + "extra"},
    };
    // index counts the cases handled so far, so each case must raise the rejection count by
    // exactly one before the next case starts.
    int index = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(rawExchange(name, c.bytes), QByteArray("R")) << c.label;
        ++index;
        EXPECT_TRUE(TestSupport::waitUntil([&rejected, index]() { return rejected.size() == index; }))
            << c.label;
    }
    EXPECT_EQ(received.size(), 0);

    // The sender side refuses them too, and a good payload still goes through afterwards.
    QString error;
    // send refuses an oversized payload itself and fills in the error text. The relay then still
    // accepts a good payload, which shows the rejections left it serving.
    EXPECT_FALSE(PushRelay::send(name, QByteArray(PushRelay::kMaxPayload + 1, 'x'), 1000, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(sendAndServe(name, "fine"));
    EXPECT_TRUE(TestSupport::waitUntil([&received]() { return received.size() == 1; }));
}

TEST(PushRelay, IncompleteFrameIsCutOff) {
    PushRelay relay;
    const QString name = uniqueName();
    ASSERT_TRUE(relay.listen(name));
    QSignalSpy rejected(&relay, &PushRelay::payloadRejected);
    // Declares ten bytes, sends three and waits: the relay gives up and refuses.
    EXPECT_EQ(rawExchange(name, frame("abc", 10)), QByteArray("R"));
    // Checked without waiting, because rawExchange kept this thread's events running until the R
    // came back.
    EXPECT_EQ(rejected.size(), 1);
}

TEST(PushRelay, OneListenerPerNameAndNamesFollowTheHome) {
    const QString name = uniqueName();
    PushRelay first;
    ASSERT_TRUE(first.listen(name));
    PushRelay second;
    QString error;
    // A second relay on a taken name fails with an error and leaves the first one listening.
    EXPECT_FALSE(second.listen(name, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(first.isListening());

    // serverName ignores a trailing slash on the home path but gives different names for different
    // paths.
    EXPECT_EQ(PushRelay::serverName(QStringLiteral("/tmp/a")),
              PushRelay::serverName(QStringLiteral("/tmp/a/")));
    EXPECT_NE(PushRelay::serverName(QStringLiteral("/tmp/a")),
              PushRelay::serverName(QStringLiteral("/tmp/b")));

    // Nobody listening: the sender reports failure instead of pretending.
    first.close();
    EXPECT_FALSE(PushRelay::send(name, "hello", 500, &error));
}

TEST(DesktopPushClient, RegistersHandsOverPayloadsAndStops) {
    DesktopPushClient client;
    client.setServerName(uniqueName());

    QStringList registered;
    QList<QPair<QString, QString>> arrived;
    PushClientHandlers handlers;
    handlers.registered = [&registered](const QString& id) { registered.append(id); };
    handlers.payloadArrived = [&arrived](const QString& id, const QString& app) {
        arrived.append({id, app});
    };

    // An empty key is refused at once with InvalidCredentials and leaves the client unstarted.
    const auto refused =
        client.start(QStringLiteral("app"), QString(), QStringLiteral("secret"), "0.0.0", handlers);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->code, PushClient::InvalidCredentials);
    EXPECT_FALSE(client.isStarted());

    ASSERT_EQ(client.start(QStringLiteral("app-id"), QStringLiteral("key"), QStringLiteral("secret"), "0.0.0",
                           handlers),
              std::nullopt);
    EXPECT_TRUE(client.isStarted());
    EXPECT_TRUE(registered.isEmpty()); // reported later, not inside start()
    // Registration is reported from a later event and carries the 32-character client id.
    ASSERT_TRUE(TestSupport::waitUntil([&registered]() { return registered.size() == 1; }));
    EXPECT_EQ(registered.first(), client.clientId());
    EXPECT_EQ(client.clientId().size(), 32);

    QSignalSpy emitted(&client, &DesktopPushClient::payloadReceived);
    EXPECT_TRUE(sendAndServe(client.serverName(), R"({"type":1})"));
    ASSERT_TRUE(TestSupport::waitUntil([&arrived]() { return arrived.size() == 1; }));
    EXPECT_EQ(arrived.first().second, QStringLiteral("app-id"));
    EXPECT_EQ(emitted.size(), 1);
    // A delivered payload is kept under the id given to payloadArrived, whose second argument is
    // the app id from start. It can be retrieved only once, and unknown ids give empty bytes.
    EXPECT_EQ(client.retrievePayload(arrived.first().first), QByteArray(R"({"type":1})"));
    EXPECT_TRUE(client.retrievePayload(arrived.first().first).isEmpty()); // handed out once
    EXPECT_TRUE(client.retrievePayload(QStringLiteral("unknown")).isEmpty());

    client.bindAlias(QStringLiteral("user1234"));
    EXPECT_EQ(client.alias(), QStringLiteral("user1234"));
    // unbindAlias clears the alias only when the name matches the bound one.
    client.unbindAlias(QStringLiteral("user99")); // not the bound one: it stays
    EXPECT_EQ(client.alias(), QStringLiteral("user1234"));
    client.unbindAlias(QStringLiteral("user1234"));
    EXPECT_TRUE(client.alias().isEmpty());

    client.destroy();
    EXPECT_FALSE(client.isStarted());
    EXPECT_TRUE(client.clientId().isEmpty());
    // After destroy, nobody listens on the server name, so sending fails and the client id is
    // gone.
    EXPECT_FALSE(sendAndServe(client.serverName(), "late"));

    // A restarted client registers again.
    ASSERT_EQ(client.start(QStringLiteral("app-id"), QStringLiteral("key"), QStringLiteral("secret"), "0.0.0",
                           handlers),
              std::nullopt);
    EXPECT_TRUE(TestSupport::waitUntil([&registered]() { return registered.size() == 2; }));
}

TEST(DesktopPushClient, DeviceTokenIsStableAndThirtyTwoBytes) {
    const QByteArray token = DesktopPushClient::deviceTokenForThisInstall();
    EXPECT_EQ(token.size(), 32);
    EXPECT_EQ(token, DesktopPushClient::deviceTokenForThisInstall());
}

TEST(FakePushClient, RecordsAndDrivesHandlers) {
    FakePushClient fake;
    QString arrivedId;
    PushClientHandlers handlers;
    handlers.payloadArrived = [&arrivedId](const QString& id, const QString&) { arrivedId = id; };
    ASSERT_EQ(fake.start("id", "key", "secret", "0.0.0", handlers), std::nullopt);
    // The fake records the id, key and version, but not the secret.
    EXPECT_EQ(fake.startArguments, (QStringList{"id", "key", "0.0.0"}));
    const QString id = fake.deliverPayload("{}");
    EXPECT_EQ(arrivedId, id);
    EXPECT_EQ(fake.retrievePayload(id), QByteArray("{}"));
}

} // namespace
