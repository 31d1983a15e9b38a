#pragma once
// The former stand-in of the Me tab (the works library's Me tab is registered over it): the stand-in with the
// two ways into the social screens that the page has, the mail button ("MessageListSegue", with the unread
// total on it) and the user's own page ("SomeoneSegue" with the signed-in user's id). Signed out,
// both present the sign-in screen instead.
#include "shell/KXStandInViewController.h"

class KXPlainButton;

class KXMeStandInViewController : public KXStandInViewController {
    Q_OBJECT
  public:
    explicit KXMeStandInViewController(QObject* parent = nullptr);

    KXPlainButton* mailButton() const { return m_mail; }
    KXPlainButton* ownPageButton() const { return m_ownPage; }
    void openMessages();
    void openOwnPage();
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    bool signInFirst();
    void updateMailTitle();

    KXPlainButton* m_mail = nullptr;
    KXPlainButton* m_ownPage = nullptr;
};
