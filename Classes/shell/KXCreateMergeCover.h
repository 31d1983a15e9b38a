#pragma once
// The one-time merge of the built-in character packages as the create flow's hosts run it: the
// merge itself with its progress moved to the main thread, and the full-window loading view over
// the key window while it runs. Shared by the root tab bar's centre menu and the Create hub.
#include "core/KXError.h"

#include <QObject>
#include <QPointer>
#include <functional>

#include "materials/KXResLoadingView.h"

class KXCreateMergeCover : public QObject {
    Q_OBJECT
  public:
    explicit KXCreateMergeCover(QObject* parent = nullptr) : QObject(parent) {}

    // Progress 0 to 100 on the main thread; on a failure, failed instead of 100.
    void mergePackages(std::function<void(int value)> progress,
                       std::function<void(const KXError& error)> failed);
    void showMergeCover();
    void setMergeProgress(double fraction);
    void hideMergeCover();
    KXResLoadingView* loadingView() const { return m_loadingView; }

  private:
    QPointer<KXResLoadingView> m_loadingView;
};
