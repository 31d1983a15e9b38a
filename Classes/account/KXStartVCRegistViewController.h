#pragma once
// The registration start screen shown to a signed-out user at launch. Until registration and
// sign-in arrive, it offers only the way on: its top-right button skips to the app, and the
// screen dismisses itself before it tells its delegate.
#include "uikit/BaseViewController.h"

#include <QPointer>
#include <functional>

#include <QPushButton>

class KXStartVCRegistViewController : public BaseViewController {
    Q_OBJECT
  public:
    explicit KXStartVCRegistViewController(QObject* parent = nullptr);

    // KXStartRegisterDelegate's didFinishRegister.
    void setDidFinishRegister(std::function<void()> done) { m_done = std::move(done); }
    QPushButton* skipButton() const { return m_skip; }
    void skip();

  protected:
    void viewDidLoad() override;

  private:
    std::function<void()> m_done;
    QPointer<QPushButton> m_skip;
};
