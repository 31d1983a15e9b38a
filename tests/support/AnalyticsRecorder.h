#pragma once
// Records analytics while it lives (header-only: it needs platform_services, which the test links).
#include "services/Analytics.h"

#include <QList>
#include <QMutex>
#include <QStringList>

class AnalyticsRecorder {
  public:
    AnalyticsRecorder() {
        token_ = Analytics::addRecorder([this](const AnalyticsRecord& record) {
            QMutexLocker lock(&mutex_);
            records_.append(record);
        });
    }
    ~AnalyticsRecorder() { Analytics::removeRecorder(token_); }
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    QList<AnalyticsRecord> records() const {
        QMutexLocker lock(&mutex_);
        return records_;
    }
    // The names of the records of one kind ("event", "pageBegin", "pageEnd"), in order.
    QStringList names(const QString& kind = QStringLiteral("event")) const {
        QStringList list;
        for (const AnalyticsRecord& record : records()) {
            if (record.kind == kind)
                list.append(record.name);
        }
        return list;
    }
    void clear() {
        QMutexLocker lock(&mutex_);
        records_.clear();
    }

  private:
    mutable QMutex mutex_;
    QList<AnalyticsRecord> records_;
    int token_ = 0;
};
