#pragma once
// The mall's home, the root of its navigation stack: the user's coins with the way to the exchange
// records, then four sections of goods: the limited exchange under its countdown header, the strip of
// item types, the recommended goods and the latest goods, above the disclaimer footer. It loads once
// per opening, only for a signed-in user (anyone else sees a sign-in prompt and nothing is asked); its
// "My Coins" is the account's balance (the load's "my_gold" goes to the account), following every change
// of it. It counts the limited exchange's seconds on its own clock timer for the header and for the
// screens it opens (a type's goods, a good's detail). The left button closes the mall, the right one goes
// home.
#include "account/KXLoginViewController.h"
#include "ui/CollectionView.h"
#include "uikit/BaseViewController.h"

#include <QVariantList>
#include <memory>

class Button;
class ClockTimer;
class JSMItem;
class QLabel;

class KXMallViewController : public BaseViewController,
                             public CollectionViewDataSource,
                             public CollectionViewDelegate,
                             public KXLoginViewControllerProtocol {
    Q_OBJECT
  public:
    using Items = QList<std::shared_ptr<JSMItem>>;
    enum Section { LimitSection = 0, TypeSection = 1, RecommendSection = 2, LatestSection = 3 };

    explicit KXMallViewController(QObject* parent = nullptr);

    Items mallListLimit() const { return m_limit; }
    Items mallListRecom() const { return m_recom; }
    Items mallListLatest() const { return m_latest; }
    QVariantList mallItems() const { return m_types; }
    qint64 leftTime() const { return m_leftTime; }
    qint64 myGlod() const { return m_myGlod; }
    bool isLoaded() const { return m_isLoaded; }

    QLabel* myCoinsTextLabel() const { return m_coinsCaption; }
    QLabel* myLeftCoinLabel() const { return m_coins; }
    Button* exchangeRecordButton() const { return m_recordButton; }
    CollectionView* myCollectionView() const { return m_collection; }
    // The prompt a signed-out user sees, with its sign-in button.
    QWidget* signInPrompt() const { return m_prompt; }

    void startCountDown();
    void endCountDown();
    bool isCountingDown() const;

    // The type page of a type id; the detail of a good.
    void openClassify(const QString& typeId);
    void openDetail(const std::shared_ptr<JSMItem>& item);
    void openExchangeRecords();

    int numberOfSectionsInCollectionView(CollectionView* view) override;
    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    ReusableView* viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                    const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    std::optional<QSizeF> referenceSizeForHeaderInSection(CollectionView* view, int section) override;
    std::optional<QSizeF> referenceSizeForFooterInSection(CollectionView* view, int section) override;
    void didEndDisplayingSupplementaryView(CollectionView* view, ReusableView* supplementary,
                                           const QString& kind, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

    void userLoginSuccessWith(const QString& identifier) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void buildTopBar();
    void buildPrompt();
    void load();
    // "My Coins" shows the account's balance once the home has loaded.
    void showCoins(qint64 coins);
    void tick();
    void layout();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Items m_limit;
    Items m_recom;
    Items m_latest;
    QVariantList m_types;
    qint64 m_leftTime = 0;
    qint64 m_myGlod = 0;
    bool m_isLoaded = false;
    bool m_requested = false;
    ClockTimer* m_timer = nullptr;
    QWidget* m_topBar = nullptr;
    QLabel* m_coinsCaption = nullptr;
    QLabel* m_coins = nullptr;
    Button* m_recordButton = nullptr;
    CollectionView* m_collection = nullptr;
    QWidget* m_prompt = nullptr;
    // What the segue being prepared carries.
    QString m_segueTypeId;
    std::shared_ptr<JSMItem> m_segueItem;
};
