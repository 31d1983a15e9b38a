#pragma once
// The avatar decorations ("KXAvaterDecorateViewController", the own-profile page's "DecorateSegue"):
// a preview of the user's avatar with the picked decoration over it, and a grid of the server's
// decorations in two sections (new to try, popular), the popular ones 8 a page. A tap previews; Exchange
// asks, checks the balance, buys (when not owned) and wears the picked one and stays; Finish wears it and
// closes; take-off removes the worn one. A bought decoration is marked owned and the balances are read
// back from the server; Back always asks before leaving. Pull-down refresh starts again from page 1.
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/IndexPath.h"
#include "ui/RefreshControl.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class JSAvatarDecorate;

class KXAvaterDecorateViewController : public BaseViewController,
                                       public CollectionViewDataSource,
                                       public CollectionViewDelegate {
    Q_OBJECT
  public:
    static inline const QString kSegueTask = QStringLiteral("AvatarToTaskSegue");
    static inline const QString kSegueGold = QStringLiteral("AvatarToGoldSegue");
    static constexpr int kPageSize = 8;

    explicit KXAvaterDecorateViewController(QObject* parent = nullptr);

    using Decorations = QList<std::shared_ptr<JSAvatarDecorate>>;
    const Decorations& recomments() const { return m_recomments; }
    const Decorations& dataArray() const { return m_dataArray; }
    std::shared_ptr<JSAvatarDecorate> selectedModel() const { return m_selectedModel; }
    bool isAll() const { return m_paging.isAll(); }
    CollectionView* collectionView() const { return m_collectionView; }
    ImageView* decorateRight() const { return m_decorateRight; }
    Button* exchangeBtn() const { return m_exchangeBtn; }
    Button* cancelPut() const { return m_cancelPut; }
    Button* fihishBtn() const { return m_fihishBtn; }

    // Page 1 again (both lists replaced), or the next page appended.
    void getAvaterList(bool replace);
    void exchangeDecorate();
    void finishChanged();
    void offDecorate();
    void backViewContorller();

    int numberOfSectionsInCollectionView(CollectionView* view) override;
    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    ReusableView* viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                    const IndexPath& indexPath) override;
    std::optional<QSizeF> referenceSizeForHeaderInSection(CollectionView* view, int section) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void setDecorateRightImageWith(const QString& url);
    void setAlertViewMessage();
    void doExchangeWith(const std::shared_ptr<JSAvatarDecorate>& decorate, bool close);
    void wore(const std::shared_ptr<JSAvatarDecorate>& decorate);
    void refreshBalances();
    void shortage(bool coins);
    void layout();

    QPointer<CollectionView> m_collectionView;
    QPointer<ImageView> m_avatar;
    QPointer<ImageView> m_decorateRight;
    QPointer<Button> m_exchangeBtn;
    QPointer<Button> m_cancelPut;
    QPointer<Button> m_fihishBtn;
    QPointer<RefreshControl> m_refresh;
    QPointer<LoadMoreControl> m_loadMore;
    KXListPaging m_paging{kPageSize};
    Decorations m_recomments;
    Decorations m_dataArray;
    std::optional<IndexPath> m_selectedPath;
    std::shared_ptr<JSAvatarDecorate> m_selectedModel;
    qint64 m_wornId = 0;
};
