#pragma once
// The goods of one mall item type, page by page (an empty page ends the list; the next pull at the
// bottom says "That's all." once), with the coins the home read (then the account's as they change) and
// the switch "See I Can Exchange" that narrows the list to what the user can exchange and starts it
// afresh. The limited exchange (type 0) shows the home's countdown header over its goods and counts the
// seconds it was handed on its own clock timer for the details it opens. A good opens its detail.
#include "ui/CollectionView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QStringList>
#include <memory>

class Button;
class ClockTimer;
class JSMItem;
class LoadMoreControl;
class QLabel;

class KXMallClassifyController : public BaseViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
    Q_OBJECT
  public:
    explicit KXMallClassifyController(QObject* parent = nullptr);

    // Set by the opener before the screen loads.
    void setTypeId(const QString& typeId) { m_typeId = typeId; }
    void setMyCoins(qint64 coins) { m_myCoins = coins; }
    void setType(qint64 type) { m_type = type; }
    void setLeftTime(qint64 seconds) { m_leftTime = seconds; }

    QString typeId() const { return m_typeId; }
    qint64 type() const { return m_type; }
    qint64 myCoins() const { return m_myCoins; }
    qint64 leftTime() const { return m_leftTime; }
    QStringList classifyTitleArray() const { return m_titles; }
    QList<std::shared_ptr<JSMItem>> mallItemsArray() const { return m_items; }
    // The page the next pull at the bottom asks for.
    qint64 page() const { return m_paging.nextPage(); }
    bool isOnlySeeExchange() const { return m_onlyExchange; }
    bool isAll() const { return m_paging.isAll(); }
    bool isLoaded() const { return m_isLoaded; }

    QLabel* myCoinsTextLabel() const { return m_coinsCaption; }
    QLabel* myLeftCoinLabel() const { return m_coins; }
    Button* chooseButtonSeeExchange() const { return m_switch; }
    CollectionView* myCollectionView() const { return m_collection; }
    LoadMoreControl* loadMoreControl() const { return m_loadMore; }
    double topViewHeightConstraint() const { return 44; }

    // A first page afresh, or the next page.
    void loadMallclassifyData(bool first);
    // What a pull at the bottom does.
    void loadMore();
    void seeCanExchangeButtonEvent();
    void startCountDown();
    void endCountDown();
    void countDownEvent();

    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    ReusableView* viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                    const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    std::optional<QSizeF> referenceSizeForHeaderInSection(CollectionView* view, int section) override;
    void didEndDisplayingSupplementaryView(CollectionView* view, ReusableView* supplementary,
                                           const QString& kind, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layout();
    void showSwitch();

    QString m_typeId;
    qint64 m_type = 0;
    qint64 m_myCoins = 0;
    qint64 m_leftTime = 0;
    QStringList m_titles;
    QList<std::shared_ptr<JSMItem>> m_items;
    // page_id from 1; a page ends the list only when it comes back empty.
    KXListPaging m_paging{1};
    bool m_onlyExchange = false;
    bool m_isLoaded = false;
    ClockTimer* m_timer = nullptr;
    QWidget* m_topBar = nullptr;
    QLabel* m_coinsCaption = nullptr;
    QLabel* m_coins = nullptr;
    Button* m_switch = nullptr;
    CollectionView* m_collection = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
    std::shared_ptr<JSMItem> m_segueItem;
};
