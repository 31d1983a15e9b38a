// Per-user records: unread counters, the local-draft counter, task and sign-in records,
// recent-material lists and the material shop's search history.
#include "foundation/Settings.h"

#include "core/Clock.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/SettingsStore.h"

namespace {

using SettingsStore::key;
using SettingsStore::prefs;

const QString kTime = QStringLiteral("time");
const QString kDaySignEntry = QStringLiteral("day_sign");

// Task entries are texts; a value of another type is compared as it is, so it never counts
// as open.
bool isOpen(const QVariant& entry) {
    return entry.metaType().id() == QMetaType::QString && entry.toString() == QLatin1String("0");
}

// Two date-and-time texts name different days: both have at least 10 characters and their
// first 10 differ. A shorter text never counts as another day.
bool differentDays(const QString& a, const QString& b) {
    return a.size() >= 10 && b.size() >= 10 && a.left(10) != b.left(10);
}

} // namespace

// ---- Unread counters ----

qint64 Settings::getUnreadNumberWith(const QString& counterKey) {
    if (counterKey.isEmpty())
        return 0;
    return prefs().integerValue(counterKey);
}

void Settings::increaseUnreadNumberWith(const QString& counterKey) {
    if (counterKey.isEmpty())
        return;
    const QString total = key(SettingsKey::UnreadNumber);
    if (counterKey != total) {
        write(total, getUnreadNumberWith(total) + 1);
        NotificationCenter::defaultCenter().post(KXFoundationNotification::UpdateBadge);
    }
    write(counterKey, getUnreadNumberWith(counterKey) + 1);
}

void Settings::unreadNumberZeroWith(const QString& counterKey) {
    if (!counterKey.isEmpty())
        write(counterKey, qint64(0));
}

void Settings::setUnreadNumberWith(qint64 number, const QString& counterKey) {
    if (!counterKey.isEmpty())
        write(counterKey, number);
}

// ---- Local-draft counter ----

qint64 Settings::getOnlyInLocalDraftCount() {
    const QString name = key(SettingsKey::CountOnlyInLocal);
    const qint64 count = prefs().integerValue(name);
    if (count < 0) {
        write(name, qint64(0));
        return 0;
    }
    return count;
}

void Settings::OnlyInLocalDraftCountPlus() {
    write(key(SettingsKey::CountOnlyInLocal), getOnlyInLocalDraftCount() + 1);
}

void Settings::OnlyInLocalDraftCountMinus() {
    write(key(SettingsKey::CountOnlyInLocal), getOnlyInLocalDraftCount() - 1);
}

void Settings::OnlyInLocalDraftCountZero() {
    write(key(SettingsKey::CountOnlyInLocal), qint64(0));
}

// ---- Task and sign-in records ----

std::optional<QVariantMap> Settings::getMyTaskData() {
    const QVariant record = prefs().value(key(SettingsKey::TodayTaskDict));
    if (!record.isValid())
        return std::nullopt;
    return record.toMap();
}

void Settings::saveMyTaskDirectly(const QVariantMap& record) {
    write(key(SettingsKey::TodayTaskDict), record);
}

void Settings::removeMyTask() {
    prefs().remove(key(SettingsKey::TodayTaskDict));
}

void Settings::saveMyTaskBy(const QString& type, const QString& time) {
    const std::optional<QVariantMap> stored = getMyTaskData();
    if (!stored)
        return; // nothing is recorded until the My Tasks page has stored a record
    QVariantMap record = *stored;

    const bool dayChanged = differentDays(time, record.value(kTime).toString());
    if (dayChanged) {
        for (auto it = record.begin(); it != record.end(); ++it)
            it.value() = (it.key() == kTime) ? QVariant(time) : QVariant(QStringLiteral("0"));
        increaseUnreadNumberWith(key(SettingsKey::UnreadNumber));
        NotificationCenter::defaultCenter().post(KXFoundationNotification::UpdateBadge);
    }

    // The completed type is marked in the record as it now stands: on a new day that is the
    // reset record, so the task just done counts as done today.
    bool marked = false;
    if (record.contains(type) && isOpen(record.value(type))) {
        record.insert(type, QStringLiteral("1"));
        marked = true;
    }
    if (!marked && !dayChanged)
        return;

    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
    saveMyTaskDirectly(record);
}

qint64 Settings::getUndoTaskCount() {
    if (!isLogin())
        return -1;
    const std::optional<QVariantMap> record = getMyTaskData();
    if (!record)
        return -1;
    const QString today = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (differentDays(today, record->value(kTime).toString()))
        return -1;

    qint64 count = 0;
    for (auto it = record->cbegin(); it != record->cend(); ++it) {
        if (it.key() != kDaySignEntry && isOpen(it.value()))
            ++count;
    }
    if (getDaySign())
        ++count;
    return count;
}

std::optional<QVariantMap> Settings::getDaySign() {
    const QVariant record = prefs().value(key(SettingsKey::DaySign));
    if (!record.isValid())
        return std::nullopt;
    return record.toMap();
}

qint64 Settings::getTodayTaskNum() {
    return prefs().integerValue(key(SettingsKey::TodayTaskNum));
}
void Settings::saveTodayTaskNum(qint64 number) {
    write(key(SettingsKey::TodayTaskNum), number);
}

QString Settings::getTodayTaskDate() {
    return prefs().stringValue(key(SettingsKey::TodayTaskDate));
}
void Settings::saveTodayTaskDate(const QString& date) {
    write(key(SettingsKey::TodayTaskDate), date);
}

QString Settings::getDailyTaskDate() {
    return prefs().stringValue(key(SettingsKey::TodayTopicTaskDate));
}
void Settings::saveDailyTaskDate(const QString& date) {
    write(key(SettingsKey::TodayTopicTaskDate), date);
}

qint64 Settings::getTaskSignDays() {
    return prefs().integerValue(key(SettingsKey::TaskSignDays));
}
bool Settings::hasTaskSignDays() {
    return prefs().value(key(SettingsKey::TaskSignDays)).isValid();
}
void Settings::saveTaskSignDays(qint64 days) {
    write(key(SettingsKey::TaskSignDays), days);
}
void Settings::clearTaskSignDays() {
    erase(key(SettingsKey::TaskSignDays));
}

QVariant Settings::getTaskSignDate() {
    return prefs().value(key(SettingsKey::TaskSignDate));
}
void Settings::saveTaskSignDate(const QVariant& date) {
    write(key(SettingsKey::TaskSignDate), date);
}

QVariantMap Settings::getSignDayCount() {
    return prefs().value(key(SettingsKey::SignDayCount)).toMap();
}
void Settings::saveSignDayCount(const QVariantMap& calendar) {
    write(key(SettingsKey::SignDayCount), calendar);
}

// ---- Recent materials and search history ----

#define SETTINGS_LIST_ACCESSORS(Getter, Setter, Key)                                                         \
    QVariantList Settings::Getter() {                                                                        \
        return prefs().value(key(SettingsKey::Key)).toList();                                                \
    }                                                                                                        \
    void Settings::Setter(const QVariantList& list) {                                                        \
        write(key(SettingsKey::Key), list);                                                                  \
    }

SETTINGS_LIST_ACCESSORS(getRecentBGColors, saveRecentBGColors, RecentBGColors)
SETTINGS_LIST_ACCESSORS(getRecentBGPhotos, saveRecentBGPhotos, RecentBGPhotos)
SETTINGS_LIST_ACCESSORS(getRecentChars, saveRecentChars, RecentChars)
SETTINGS_LIST_ACCESSORS(getRecentProps, saveRecentProps, RecentProps)
SETTINGS_LIST_ACCESSORS(getRecentFGs, saveRecentFGs, RecentFGs)
SETTINGS_LIST_ACCESSORS(getRecentSpecials, saveRecentSpecials, RecentSpecials)
SETTINGS_LIST_ACCESSORS(getRecentDialogs, saveRecentDialogs, RecentDialogs)
SETTINGS_LIST_ACCESSORS(getRecentIntro, saveRecentIntro, CreateIntro)
SETTINGS_LIST_ACCESSORS(getPackageSearchHistory, savePackageSearchHistory, PackageSearchHistory)

#undef SETTINGS_LIST_ACCESSORS

QVariantList Settings::getRecentDataBy(const QString& recentKey) {
    return prefs().value(recentKey).toList();
}
void Settings::saveRecentData(const QVariantList& list, const QString& recentKey) {
    write(recentKey, list);
}
