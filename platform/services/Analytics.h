#pragma once
// Usage analytics on the desktop: page views and events are written as JSON lines to
// Library/Caches/analytics.log and handed to recorders (tests). Thread-safe.
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>

struct AnalyticsRecord {
    QString kind;           // "start", "pageBegin", "pageEnd", "event"
    QString name;           // page name or event id ("UM_…"); the app version for "start"
    QVariantMap attributes; // event attributes
    qint64 durationMs = -1; // "pageEnd" after a matching "pageBegin"
    QDateTime time;
};

class Analytics {
  public:
    static void setCrashReportEnabled(bool enabled);
    static void setAppVersion(const QString& version);
    static void start(const QString& appKey, int reportPolicy = 0, const QString& channelId = {});
    static bool isStarted();

    static void beginLogPageView(const QString& page);
    static void endLogPageView(const QString& page);
    // An empty id counts nothing.
    static void event(const QString& eventId, const QVariantMap& attributes = {});

    static QString logFilePath();

    using Recorder = std::function<void(const AnalyticsRecord&)>;
    static int addRecorder(Recorder recorder);
    static void removeRecorder(int token);
    // Forgets the started state and open pages (tests).
    static void reset();
};
