#pragma once
// The detail page of one clothes (DIY) package: its icon, name, introduction, downloads and price in
// a first row and its introduction picture in a second. It buys the package with coins, queues its
// archive in the download queue, follows that download, and then points the user to the builder.
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <QPointer>
#include <QSet>
#include <memory>

#include "materials/KXShopCoins.h"

class ImageView;
class JSCloudPackage;
class KXPlainButton;
class KXShopCoins;
class ProgressView;
class QLabel;

class KXItemDetailTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXItemDetailTableViewCell");
    static constexpr double kHeight = 90;
    explicit KXItemDetailTableViewCell(QWidget* parent = nullptr);
    void configCellWith(const std::shared_ptr<JSCloudPackage>& package);

    ImageView* iconView() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* introLabel() const { return m_intro; }
    QLabel* downloadCount() const { return m_downloads; }
    KXPlainButton* downloadBtn() const { return m_button; }
    ProgressView* progressView() const { return m_progress; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QLabel* priceLabel() const { return m_price; }

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_icon;
    QLabel* m_name;
    QLabel* m_intro;
    QLabel* m_downloads;
    KXPlainButton* m_button;
    ProgressView* m_progress;
    QLabel* m_progressLabel;
    QLabel* m_price;
};

class KXShopDIYViewController : public BaseViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXShopDIYViewController(QObject* parent = nullptr);
    ~KXShopDIYViewController() override;

    void setPackageId(qint64 packageId) { m_packageId = packageId; }
    qint64 packageId() const { return m_packageId; }
    std::shared_ptr<JSCloudPackage> cloudpackage() const { return m_package; }
    TableView* tableView() const { return m_table; }
    KXItemDetailTableViewCell* detailCell() const;
    KXShopCoins* shopCoins() const { return m_coins; }
    // True while a purchase request runs (the button takes no taps then).
    bool isPurchasing() const { return m_purchasing; }

    // What the first row's button shows and does, in the order the states are tested.
    enum class RowState { Downloaded, Queued, Downloading, Bought, Priced, Free };
    RowState rowState() const;

    void requestPackage();
    void purchase();
    void download();
    void onBack();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

  private:
    QString identifier() const { return QString::number(m_packageId); }
    bool isMine(const QVariant& object) const;
    void observeDownloads();
    void loadIntroImage();

    qint64 m_packageId = 0;
    std::shared_ptr<JSCloudPackage> m_package;
    QSet<QString> m_downloaded;
    TableView* m_table = nullptr;
    // Loads the introduction picture and holds it for the page: a hidden child of the view. The picture
    // row shows a copy, since the table releases a row's cell when it leaves the screen.
    QPointer<ImageView> m_introImage;
    QPointer<KXShopCoins> m_coins;
    bool m_purchasing = false;
};
