#pragma once
// The root tab bar: Home, Square, the centre create tab, Daily and Me. It is the one observer of
// the jump notifications (reader, news page, coin mall, drawing topic, message list, game house),
// routes the push message stored during start-up when it is first shown, keeps the unread badge on
// the Me tab, shows the weekly sign-in gift, counts tab taps, and lets the user swipe between tabs.
// The centre button, its spring menu and the screens of the create flow are in
// HomeTabControllerCreate.cpp (over KXCenterButtonOverlay and KXCreateFlow).
#include "ui/TabBarController.h"
#include "uikit/BaseViewController.h"

#include <QPointer>
#include <QVariantMap>

class KXMenuSpringView;
class QAbstractButton;

class HomeTabController : public TabBarController,
                          public TabBarControllerDelegate,
                          public KXManagedObjectContextReceiver {
    Q_OBJECT
  public:
    explicit HomeTabController(QObject* parent = nullptr);
    ~HomeTabController() override;

    void setManagedObjectContext(ManagedObjectContextPtr context) override { m_context = std::move(context); }
    ManagedObjectContextPtr managedObjectContext() const { return m_context; }

    // Jump handlers (userInfo of the notification).
    void handleJumpToComic(const QVariantMap& info);
    void handleJumpToShop(const QVariantMap& info);
    void handleJumpToNews(const QVariantMap& info);
    void handleJumpToMall(const QVariantMap& info);
    void handleJumpToGame(const QVariantMap& info);
    void handleJumpToItemDetail(const QVariantMap& info);
    void handleJumpToDrawTopic(const QVariantMap& info);
    void handleJumpToMessageList(const QVariantMap& info);
    void handleJumpToCuteCharacterViewController();
    void handleJumpToBeautyCharacterViewController();

    void jumpToComicView(const QVariant& comicId);
    void jumpToMessageList(int messageType);
    void getComic(const QVariant& comicId);
    void handleMessage(const QVariantMap& message);

    void updateBadge();
    void setBadgeZero();
    void showDailyGiftView();

    // The tab a user tapped.
    void didSelectViewController(TabBarController* tabs, ViewController* controller) override;

    // ---- centre button and create flow ----
    QAbstractButton* centerButton() const;
    KXMenuSpringView* menuView() const;
    bool isMenuOpen() const;
    void dismissMenu();

  protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void styleItems();
    void observeJumps();
    void setupCenterButton();
    void presentWrapped(ViewController* controller);
    static int integerOf(const QVariant& value);

    ManagedObjectContextPtr m_context;
    struct CreateState;
    // The centre's state, made on first use.
    CreateState& createState();
    // Defined with the create flow, so this header needs no complete type to destroy it.
    struct CreateStateDeleter {
        void operator()(CreateState* state) const;
    };
    std::unique_ptr<CreateState, CreateStateDeleter> m_create;
};
