/*
 * Implements the widget-free Daily tab rules declared in the header. Each function that reads a
 * task does so only through kindOf, statusOf or its name, with absent fields reading 0 or empty,
 * so every rule maps task fields, the sign-in state and the screen width to a decision, a size or
 * an event id without side effects.
 */
#include "rewards/KXDailyTaskRules.h"

#include "core/Localization.h"
#include "store/KXTask.h"

#include <QStringList>

namespace KXDailyTaskRules {

qint64 kindOf(const KXTask& task) {
    return task.type_id.value_or(0);
}

qint64 statusOf(const KXTask& task) {
    return task.status.value_or(0);
}

// Null entries are skipped. A newcomer kind with status 2 or higher, any kind outside 1 to 11 and
// an absent kind (0) all become the top task, and each one overwrites the last. For kinds [3 with
// status 2, 12], top is the kind-12 task.
Sorted sortTasks(const QList<std::shared_ptr<KXTask>>& tasks) {
    Sorted sorted;
    for (const auto& task : tasks) {
        if (!task)
            continue;
        const qint64 kind = kindOf(*task);
        if (kind >= kFirstNewcomerKind && kind <= kLastNewcomerKind && statusOf(*task) <= 1)
            sorted.newcomer.append(task);
        else if (kind >= kSignInKind && kind <= kLastTodayKind)
            sorted.today.append(task);
        else
            sorted.top = task;
    }
    return sorted;
}

int rowCount(bool hasNewcomerTasks) {
    return hasNewcomerTasks ? 4 : 3;
}

bool narrowScreen(double screenWidth) {
    return screenWidth <= 320;
}

double todayRowHeight(double screenWidth) {
    return narrowScreen(screenWidth) ? 360 : 480;
}

double lineHeight(double screenWidth) {
    return narrowScreen(screenWidth) ? 45 : 60;
}

// Only exact widths match 414 and 375; 414 is checked before the narrow test. Any other width
// above 320, such as 390, gets 170.
double redDotLeft(double screenWidth) {
    if (screenWidth == 414)
        return 78;
    if (narrowScreen(screenWidth))
        return 56;
    if (screenWidth == 375)
        return 70;
    return 170;
}

QPointF coinStart(const QPointF& buttonCentre, int lineIndex, double screenWidth) {
    return buttonCentre + QPointF(0, (lineIndex + 1) * lineHeight(screenWidth));
}

LineLook lineLook(const KXTask& task, bool signedIn) {
    LineLook look;
    const qint64 kind = kindOf(task);
    const qint64 status = statusOf(task);
    // The kind branches give sign-in and share lines their look. Unless the task carries one of
    // the two special names, the status switch below overrides that look.
    if (kind == kSignInKind) {
        look.enabled = true;
        look.whiteTitle = true;
        if (signedIn) {
            look.doneImage = true;
        } else {
            look.title = QString::fromUtf8(KX_TEXT("签到"));
            look.background = Background::Brand;
        }
    } else if (kind == kRecommendKind) {
        look.enabled = true;
        look.background = Background::Brand;
        // Status 2 and 1 return here and skip the name check entirely.
        if (status == 2) {
            look.title = QString::fromUtf8(KX_TEXT("已分享"));
            return look;
        }
        look.whiteTitle = true;
        if (status == 1) {
            look.title = QString::fromUtf8(KX_TEXT("领取"));
            return look;
        }
        look.title = QString::fromUtf8(KX_TEXT("分享"));
    }
    const QString name = task.name.value_or(QString());
    // A task of kind 5 or 11 under any other name still takes the status look. A status outside 0
    // to 2 keeps the kind look or the defaults: enabled, clear and untitled.
    if (name == kSignInName || name == kRecommendName)
        return look;
    switch (status) {
    case 0:
        look.enabled = false;
        look.background = Background::Clear;
        look.title = QString::fromUtf8(KX_TEXT("未完成"));
        look.whiteTitle = false;
        break;
    case 1:
        look.enabled = true;
        look.background = Background::Brand;
        look.title = QString::fromUtf8(KX_TEXT("领取"));
        look.whiteTitle = true;
        break;
    case 2:
        look.enabled = false;
        look.doneImage = true;
        break;
    default:
        break;
    }
    return look;
}

bool takesDoneLookOnTap(int lineIndex, bool signedIn) {
    return signedIn && lineIndex >= 1 && lineIndex <= 5;
}

// Signed out, every tap goes through at once, and so does the sign-in line. A share line waits for
// the coin only at status 1 (claimable); every other kind always waits.
bool callsBackAtOnce(const KXTask& task, bool signedIn) {
    const qint64 kind = kindOf(task);
    if (kind == kSignInKind || !signedIn)
        return true;
    return kind == kRecommendKind && statusOf(task) != 1;
}

// Kind 5 (sign-in) has no entry here; signInEvents covers it.
QString todayClaimEvent(qint64 kind) {
    switch (kind) {
    case 6:
        return QStringLiteral("UM_D_TASK_G_D_PUBLISH");
    case 7:
        return QStringLiteral("UM_D_TASK_G_D_SHARECOMIC");
    case 8:
        return QStringLiteral("UM_D_TASK_G_D_COMMENT");
    case 9:
        return QStringLiteral("UM_D_TASK_G_D_FOLLOW");
    case 10:
        return QStringLiteral("UM_D_TASK_G_D_LIKE");
    case 11:
        return QStringLiteral("UM_D_TASK_G_D_SHAREAPP");
    default:
        return {};
    }
}

QString newcomerClaimEvent(qint64 kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("UM_D_TASK_G_AVATAR");
    case 2:
        return QStringLiteral("UM_D_TASK_G_NICKNAME");
    case 3:
        return QStringLiteral("UM_D_TASK_G_PUBLISH");
    case 4:
        return QStringLiteral("UM_D_TASK_G_INTRO");
    default:
        return {};
    }
}

// dayCount 5 adds kDays[2]. Counts outside 3 to 7 give only the first id.
QStringList signInEvents(qint64 dayCount) {
    QStringList events{QStringLiteral("UM_D_TASK_G_D_DAYSIGN")};
    static const char* const kDays[] = {"UM_D_THREEDAY", "UM_D_FOURDAY", "UM_D_FIVEDAY", "UM_D_SIXDAY",
                                        "UM_D_SEVENDAY"};
    if (dayCount >= 3 && dayCount <= 7)
        events << QLatin1String(kDays[dayCount - 3]);
    return events;
}

// An absent name gives an empty string.
QString shownName(const KXTask& task) {
    const QString name = task.name.value_or(QString());
    if (name == kSignInName)
        return KXLocalizedString(kSignInName);
    if (name == kRecommendName)
        return KXLocalizedString(kRecommendName);
    return name;
}

} // namespace KXDailyTaskRules
