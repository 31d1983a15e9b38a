#pragma once
// The sign-in screen. Until sign-in arrives it says so and offers only a close button, which
// dismisses the screen (and the navigation controller it was presented in).
#include "uikit/BaseViewController.h"

#include <QPointer>
#include <QPushButton>

class KXLoginViewController : public BaseViewController {
    Q_OBJECT
  public:
    explicit KXLoginViewController(QObject* parent = nullptr);

    QPushButton* closeButton() const { return m_close; }
    void close();

  protected:
    void viewDidLoad() override;

  private:
    QPointer<QPushButton> m_close;
};
