#pragma once
// The shop's shared rows: a package row with a strip of circular resource thumbnails, a clothes
// package row with cover, name and price or state button, the category button of a left-hand
// column, a section header, the thumbnail cell, and the empty-state row of the user's packages.
// Heights come from class methods, so screens size rows without making them.
#include "shop/KXShopRecommendLayout.h"
#include "ui/CollectionView.h"
#include "ui/TableViewCell.h"

#include <QList>
#include <QPointer>
#include <memory>

class ImageView;
class JSCloudPackage;
class JSCloudRes;
class KXPlainButton;
class QLabel;
class TableView;

// A package row talks back to its screen; either method may be left out.
class KXRecommendProtocol {
  public:
    virtual ~KXRecommendProtocol() = default;
    virtual void recommendCellDidTapMoreBtnWithIndex(qint64 index) { (void)index; }
    virtual void recommendCellDidTapSubBtnWithIndex(const std::shared_ptr<JSCloudPackage>& package,
                                                    const std::shared_ptr<JSCloudRes>& res) {
        (void)package, (void)res;
    }
};

namespace KXShopText {
// A category name longer than 4 characters shows as its first 3 and "...".
QString categoryTitle(const QString& name);
// The public file base followed by a path; empty for no path.
QString publicUrl(const QString& path);
} // namespace KXShopText

class KXShopResListCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
  public:
    explicit KXShopResListCollectionViewCell(QWidget* parent = nullptr);
    void setRes(const std::shared_ptr<JSCloudRes>& res);
    std::shared_ptr<JSCloudRes> res() const { return m_res; }
    ImageView* resList() const { return m_image; }
    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_image;
    std::shared_ptr<JSCloudRes> m_res;
};

class KXShopRecommendTableViewCell : public TableViewCell,
                                     public CollectionViewDataSource,
                                     public CollectionViewDelegate {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXShopRecommendTableViewCell");
    static constexpr double kChrome = 75; // name above, margin below the strip
    static KXShopRecommendTableViewCell* customCellWithTableView(TableView* tableView);
    // The row's height for that many resources in a table of that width.
    static double heightFor(int resources, bool fullCell, bool searchCell, double width);

    explicit KXShopRecommendTableViewCell(QWidget* parent = nullptr);

    void setPackage(const std::shared_ptr<JSCloudPackage>& package);
    std::shared_ptr<JSCloudPackage> package() const { return m_package; }
    // Fills the strip from the resources and sizes it; the row's height.
    double getHeightAndRemarkConstaintWithData(const QList<std::shared_ptr<JSCloudRes>>& resources,
                                               bool fullCell, bool searchCell);
    void setRecommendDelegate(QObject* delegate) { m_delegate = delegate; }
    void setLineHidden(bool hidden);
    bool isLineHidden() const;

    QLabel* nameLabel() const { return m_name; }
    KXPlainButton* moneyLabel() const { return m_price; }
    CollectionView* collectionView() const { return m_strip; }
    QList<std::shared_ptr<JSCloudRes>> resData() const { return m_resData; }
    const KXShopRecommendLayout& layout() const { return m_layout; }

    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void layoutSubviews() override;

  private:
    void applyStrip();

    QLabel* m_name;
    KXPlainButton* m_price;
    CollectionView* m_strip;
    QWidget* m_line;
    QPointer<QObject> m_delegate;
    std::shared_ptr<JSCloudPackage> m_package;
    QList<std::shared_ptr<JSCloudRes>> m_resData;
    KXShopRecommendLayout m_layout;
    double m_stripHeight = 0;
};

class KXShopClothesTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXShopClothesTableViewCell");
    static constexpr double kHeight = 80;
    static KXShopClothesTableViewCell* customCellWithTableView(TableView* tableView);
    enum class ButtonState { Bought, Priced, Free };
    // Bought (has_buy 1) before priced (price not 0) before free.
    static ButtonState stateOf(const JSCloudPackage& package);

    explicit KXShopClothesTableViewCell(QWidget* parent = nullptr);
    void setPackage(const std::shared_ptr<JSCloudPackage>& package);
    std::shared_ptr<JSCloudPackage> package() const { return m_package; }
    // Side margins of the framed background and the separator under the row.
    void setMargins(double left, double right);
    void setFramed(bool framed);
    void setLineShown(bool shown);
    void prepareForReuse() override;

    ImageView* iconView() const { return m_icon; }
    QLabel* deciLabel() const { return m_name; }
    KXPlainButton* useBtn() const { return m_button; }

  protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void resetButton();

    ImageView* m_icon;
    QLabel* m_name;
    KXPlainButton* m_button;
    QWidget* m_line;
    std::shared_ptr<JSCloudPackage> m_package;
    double m_left = 15;
    double m_right = 15;
    bool m_framed = true;
};

class KXShopCartegoryTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXShopCartegoryTableViewCell");
    static constexpr double kHeight = 60;
    static KXShopCartegoryTableViewCell* customCellWithTableView(TableView* tableView);
    explicit KXShopCartegoryTableViewCell(QWidget* parent = nullptr);
    void setCategoryName(const QString& name);
    QString shownTitle() const;
    void setSelected(bool selected, bool animated = false) override;
    KXPlainButton* categoryBtn() const { return m_button; }

  protected:
    void layoutSubviews() override;

  private:
    KXPlainButton* m_button;
};

// A section header: the title and a thin line under it.
class KXShopTitleView : public ReusableView {
    Q_OBJECT
  public:
    static constexpr double kHeight = 45;
    explicit KXShopTitleView(const QString& title, bool lineShown = true, QWidget* parent = nullptr);
    QLabel* titleViewLabel() const { return m_label; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_label;
    QWidget* m_line;
};

class KXShopMyInFoEmptyCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXShopMyInFoEmptyCell");
    static constexpr double kHeight = 100;
    static KXShopMyInFoEmptyCell* customCellWithTableView(TableView* tableView);
    explicit KXShopMyInFoEmptyCell(QWidget* parent = nullptr);
};
