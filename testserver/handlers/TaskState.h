#pragma once
// The users' tasks on the test server: every user has one row per kind in the "tasks" table, made on
// first use (newcomer kinds 1 to 4, today's kinds 5 to 11, and the game-house row 12). Today's kinds
// and the game-house row belong to one server day: on a new day they open again (status 0). The day
// is the server's clock, which a test can set (setServerDate) to step into tomorrow.
//
// Any handler completes a task with TaskState::complete(state, userId, kind); the task handlers also
// complete the tasks of actions that other files answer (publishing, shares, comments, likes,
// follows, profile edits) by wrapping those actions, so those files need not know about tasks.
#include "testserver/TestServerState.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

class TestServer;

namespace TaskState {

inline const QString kTasks = QStringLiteral("tasks");
// Sign-in records: {user_id, type "day_sign", data (the day count as text), state, coins, created}.
inline const QString kSignRecords = QStringLiteral("sign_records");

enum Kind : int {
    Avatar = 1,
    Nickname = 2,
    FirstComic = 3,
    Introduction = 4,
    SignIn = 5,
    Publish = 6,
    Share = 7,
    Comment = 8,
    Follow = 9,
    Like = 10,
    Recommend = 11,
    GameHouse = 12,
};

// The server's day: the one a test set, else the system's.
QDate serverDate(const TestServerState& state);
void setServerDate(TestServerState& state, const QDate& date);
// The server's time now: its day with the system's time of day, "yyyy-MM-dd HH:mm:ss".
QString serverNow(const TestServerState& state);

// Gives the user a row of every kind and opens today's kinds again on a new day.
void ensure(TestServerState& state, qint64 userId);
// The user's row of a kind (after ensure), or an empty object.
QJsonObject task(const TestServerState& state, qint64 userId, int kind);
// Marks the user's task of a kind done (status 1) when it is open; true when it changed.
bool complete(TestServerState& state, qint64 userId, int kind);
// Sets a task's status outright (tests and the sign-in, which pays at once).
void setStatus(TestServerState& state, qint64 userId, int kind, int status);

} // namespace TaskState

// Registers the task actions and wraps the actions that complete tasks. Runs after every other
// handler file, so that the actions it wraps are registered.
void registerTaskHandlers(TestServer& server);
