#pragma once
// The coin mall's own navigation stack, presented over the screen that opened it. Its mall pages
// leave the whole mall with weNeedGoHome: the mall delegate (held weakly; the Me screen, the wallet
// page, the Daily tab) first hears letUsGoHome when it answers it, then the stack is dismissed.
#include "uikit/KXBaseNavigationController.h"

#include <QPointer>

class KXMallNavigationDelegate {
  public:
    virtual ~KXMallNavigationDelegate() = default;
    virtual void letUsGoHome() = 0;
};

class KXMallNavigationController : public KXBaseNavigationController {
    Q_OBJECT
  public:
    explicit KXMallNavigationController(ViewController* root = nullptr, QObject* parent = nullptr)
        : KXBaseNavigationController(root, parent) {}

    // A QObject implementing KXMallNavigationDelegate (any other object is never told).
    void setMallDelegate(QObject* delegate) { m_mallDelegate = delegate; }
    QObject* mallDelegate() const { return m_mallDelegate; }
    void weNeedGoHome();

    // The mall navigation a mall page sits in; null outside one.
    static KXMallNavigationController* of(ViewController* page);

  private:
    QPointer<QObject> m_mallDelegate;
};
