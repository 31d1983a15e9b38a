#pragma once
// The older item store: a banner row of featured items and one strip of item tiles per category.
// A tile buys its item (coins or gems), queues its package in the download queue and follows
// that download. Every tile is drawn from the lists (downloaded set, queue, purchase record),
// never from widgets kept across notifications, so a reused or returning tile is never stale.
// It lives beside the home feeds because its banner row is the feeds' banner cell.
#include "store/JSCategory.h"
#include "ui/CollectionView.h"
#include "ui/ProgressView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <memory>

class Button;
class ImageView;
class JSShopItem;
class QLabel;

namespace KXItemStoreNotification {
// A downloaded package was removed from the library; object: the item id text.
inline const QString ItemDeleted = QStringLiteral("ItemDeletedNotification");
} // namespace KXItemStoreNotification

// Where a tile sits: category c, item i gives c × 1000 + i, so a strip holds at most 1000 tiles.
namespace KXItemTileCode {
constexpr int kStride = 1000;
inline int code(int category, int item) {
    return category * kStride + item;
}
inline int category(int code) {
    return code / kStride;
}
inline int item(int code) {
    return code % kStride;
}
} // namespace KXItemTileCode

class KXItemCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXItemCollectionCell");
    static constexpr double kWidth = 100;
    static constexpr double kHeight = 160;
    explicit KXItemCollectionCell(QWidget* parent = nullptr);

    ImageView* itemView() const { return m_itemView; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* downloadedLabel() const { return m_downloaded; }
    Button* downloadBtn() const { return m_button; }
    ProgressView* progressView() const { return m_progress; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_itemView;
    QLabel* m_title;
    QLabel* m_downloaded;
    Button* m_button;
    ProgressView* m_progress;
};

class KXItemContainerCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXItemContainerCell");
    explicit KXItemContainerCell(QWidget* parent = nullptr);
    CollectionView* collectionView() const { return m_collection; }

  protected:
    void layoutSubviews() override;

  private:
    CollectionView* m_collection;
};

class KXItemHomeController : public BaseViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public CollectionViewDataSource,
                             public CollectionViewDelegate {
    Q_OBJECT
  public:
    // What a tile's button shows and does, in the order the states are tested.
    enum class TileState { Downloaded, Queued, Downloading, Bought, Priced, Free };

    explicit KXItemHomeController(QObject* parent = nullptr);
    ~KXItemHomeController() override;

    // The lists are given from outside; the purchase record and the downloaded set start as stored.
    void setCategoryOfItems(const QList<std::shared_ptr<JSCategory>>& categories);
    void setFeatureData(const QList<std::shared_ptr<JSShopItem>>& items) { m_featureData = items; }
    void setFeatureImages(const QStringList& images);
    void setPurchasedList(const QJsonObject& list) { m_purchasedList = list; }
    void setDownloadedList(const QSet<QString>& list) { m_downloadedList = list; }

    QList<std::shared_ptr<JSShopItem>> itemsOfCategory(int category) const { return m_items.value(category); }
    QJsonObject purchasedList() const { return m_purchasedList; }
    QSet<QString> downloadedList() const { return m_downloadedList; }
    QHash<QString, int> itemMap() const { return m_itemMap; }
    bool isRefreshAnimating() const { return m_refreshAnimating; }
    TableView* tableView() const { return m_table; }
    ProgressView* currentProgressView() const { return m_progressView; }

    TileState tileState(const std::shared_ptr<JSShopItem>& item) const;
    void purchase(int code);
    void download(int code);
    // The tile on screen for an item id text, or null.
    KXItemCollectionCell* getItemCellBy(const QString& itemId) const;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;

    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    std::shared_ptr<JSShopItem> itemAt(int code) const;
    void configureTile(KXItemCollectionCell* cell, const std::shared_ptr<JSShopItem>& item, int code);
    void refreshTile(const QString& itemId);
    void registerNotifications();

    QList<QString> m_categoryNames;
    QList<QList<std::shared_ptr<JSShopItem>>> m_items;
    QList<std::shared_ptr<JSShopItem>> m_featureData;
    QStringList m_featureImages;
    QHash<QString, int> m_itemMap;
    QSet<QString> m_downloadedList;
    QJsonObject m_purchasedList;
    QPointer<ProgressView> m_progressView;
    TableView* m_table = nullptr;
    bool m_refreshAnimating = false;
};
