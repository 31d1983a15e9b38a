#pragma once
// The Daily tab's rules without widgets: how a task list is split into newcomer tiles, today's
// lines and the top row's task; the rows and their heights by screen width; the look of a line's
// button for its task; where a claimed line's coin starts; and the analytics ids of claims and
// sign-ins. The tab and its cells (KXDailyViewController, KXDailyCells) apply them.
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>

class KXTask;

namespace KXDailyTaskRules {

// The two names under which the sign-in and the share line keep their own looks (the server's, the same
// in every content locale).
inline const QString kSignInName = QStringLiteral("每日签到");
inline const QString kRecommendName = QStringLiteral("向朋友推荐Tessel");
// A task's name as a line shows it: the two names above through the text tables, any other as the
// server wrote it for the content locale.
QString shownName(const KXTask& task);

inline constexpr int kFirstNewcomerKind = 1;
inline constexpr int kLastNewcomerKind = 4;
inline constexpr int kSignInKind = 5;
inline constexpr int kRecommendKind = 11;
inline constexpr int kLastTodayKind = 11;

// Kind and status as whole numbers; an absent value reads 0.
qint64 kindOf(const KXTask& task);
qint64 statusOf(const KXTask& task);

struct Sorted {
    QList<std::shared_ptr<KXTask>> newcomer; // kinds 1 to 4 with status 0 or 1
    QList<std::shared_ptr<KXTask>> today;    // kinds 5 to 11, in reply order
    std::shared_ptr<KXTask> top;             // the last of the rest; none when there was none
};
Sorted sortTasks(const QList<std::shared_ptr<KXTask>>& tasks);

// ---- rows ----
inline constexpr double kNewcomerRowHeight = 150;
inline constexpr double kTopRowHeight = 100;
inline constexpr double kMoneyRowHeight = 64;
int rowCount(bool hasNewcomerTasks);
bool narrowScreen(double screenWidth); // at most 320 points
double todayRowHeight(double screenWidth);
// A line of today's row, and its header.
double lineHeight(double screenWidth);
// The red dot's left offset in the top row.
double redDotLeft(double screenWidth);
// A claimed line's coin: its button's centre moved down by the header and the lines above it.
QPointF coinStart(const QPointF& buttonCentre, int lineIndex, double screenWidth);

// ---- a line's button ----
enum class Background { Clear, Brand };
struct LineLook {
    bool enabled = true;
    Background background = Background::Clear;
    QString title;           // a key of the translation table (KX_TEXT); empty: no title
    bool whiteTitle = false; // else the brand colour, where a title is set
    bool doneImage = false;  // "creation_ok"
};
LineLook lineLook(const KXTask& task, bool signedIn);
// Lines 1 to 5 take the done look as soon as they are tapped (signed in).
bool takesDoneLookOnTap(int lineIndex, bool signedIn);
// What a tap on a line does before the tab hears it: the tab hears it at once (sign-in, the share
// page, signed out) or after the coin has flown.
bool callsBackAtOnce(const KXTask& task, bool signedIn);

// ---- analytics ----
QString todayClaimEvent(qint64 kind);      // empty for kinds without one
QString newcomerClaimEvent(qint64 kind);   // empty for kinds without one
QStringList signInEvents(qint64 dayCount); // "UM_D_TASK_G_D_DAYSIGN", and the day's own for 3 to 7

} // namespace KXDailyTaskRules
