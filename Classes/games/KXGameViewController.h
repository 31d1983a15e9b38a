#pragma once
// The game house: a full-screen scene view that plays the card game scene, which opens on the
// game-house menu. The card game runs inside the scene; the horoscope road runs here: has the
// user looked today (check_luck) → the birthday panel when not → a 3 s busy spin → today's
// horoscope (user_luck) on the horoscope card with the destined person's panel below it: the
// first tap unlocks the person (user_destine), a later one follows and opens their page.
// A new scene is built every time the screen is about to show. Flow of the horoscope and the
// destined person in KXGameHoroscopeFlow.cpp.
#include "games/KXBirthdayChooseView.h"
#include "games/KXGameScene.h"
#include "games/KXHoroscopeView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "uikit/BaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <memory>

class ClockTimer;
class JSHoroscope;
class KXCardScene;
class SceneView;

class KXGameExitDelegate {
  public:
    virtual ~KXGameExitDelegate() = default;
    virtual void requestsExitBySender(QObject* sender) = 0;
};

class KXGameViewController : public BaseViewController, public KXGameViewDelegate {
    Q_OBJECT
  public:
    explicit KXGameViewController(QObject* parent = nullptr);
    ~KXGameViewController() override;

    SceneView* skView() const { return m_skView; }
    std::shared_ptr<KXCardScene> scene() const { return m_scene; }
    KXBirthdayChooseView* chooseBtView() const { return m_chooseBtView; }
    KXHoroscopeView* horoscopeView() const { return m_horoscopeView; }
    ImageView* bomImageView() const { return m_bomImageView; }
    Button* titleButton() const { return m_titleButton; }
    ImageView* fateManIcon() const { return m_fateManIcon; }
    QLabel* fateManName() const { return m_fateManName; }
    std::shared_ptr<JSHoroscope> horo() const { return m_horo; }
    void setExitDelegate(KXGameExitDelegate* delegate) { m_exitDelegate = delegate; }

    void startDefaultGame();
    void loadScene(const QString& name);
    void setupScene();
    void unloadScene();

    // KXGameViewDelegate
    void hideTab() override;
    void showTab() override;
    bool isTabVisible() override { return m_tabVisible; }
    void quit() override;
    void tapHoro() override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void setTabBarVisible(bool visible);
    void removeHoroscopeViews();
    // Horoscope and destined person (KXGameHoroscopeFlow.cpp)
    void checkTodayHaveLook();
    void setChooseView();
    void tapShowHoroView();
    void delayTime();
    void getHoroInfo();
    void setHoroscopeView();
    void setUpFateManUI();
    void updateBomImageView();
    void tapToSomeOne(bool fromButton);
    void unLockDestinePerson();
    void followUser();
    void gotoSomoViewController();
    static QString userIdText();

    SceneView* m_skView = nullptr;
    bool m_tabVisible = true;
    QPointer<KXBirthdayChooseView> m_chooseBtView;
    QPointer<KXHoroscopeView> m_horoscopeView;
    QPointer<ImageView> m_bomImageView;
    QPointer<Button> m_titleButton;
    QPointer<ImageView> m_fateManIcon;
    QPointer<QLabel> m_fateManName;
    std::shared_ptr<JSHoroscope> m_horo;
    KXGameExitDelegate* m_exitDelegate = nullptr;
    std::shared_ptr<KXCardScene> m_scene;
    ClockTimer* m_delayTimer = nullptr;
};
