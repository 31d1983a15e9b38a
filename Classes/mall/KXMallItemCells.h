#pragma once
// The cells that show one mall good (JSMItem): the grid cell of the home and of a type's list, with
// the exchanged share of the limited exchange when asked (KXMItemCollectionCell); the full-width
// recommendation (KXMItemFullCollectionCell); the grid cell with the goods' origin
// (KXClassifyEditCell); the older comment-style cell no screen shows (KXMCommentCollectionCell).
// Each draws the texts of mall/KXMallRules.h; pictures load with the placeholder "Loading".
// Cells are made by their collection view (registered under kReuseIdentifier) and own their labels.
#include "ui/CollectionView.h"

#include <memory>

class ImageView;
class JSMItem;
class ProgressView;
class QLabel;

class KXMItemCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMItemCollectionCell");
    static QSizeF cellSize();
    static QSizeF cellSizeWithoutProgress();
    explicit KXMItemCollectionCell(QWidget* parent = nullptr);

    void configureCellWithEntity(const std::shared_ptr<JSMItem>& item, bool showProgress);

    ImageView* itemImageView() const { return m_image; }
    QLabel* itemName() const { return m_name; }
    QLabel* itemPrice() const { return m_price; }
    QLabel* itemDetailLabelFirst() const { return m_first; }
    QLabel* itemDetailLabelSecond() const { return m_second; }
    QLabel* itemDetailLabelThird() const { return m_third; }
    ProgressView* progress() const { return m_progress; }
    // The progress row's distance from the bottom: 12 with progress, 0 without.
    double itemProgressBottomLayoutConstraint() const { return m_progressBottom; }

    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_image;
    QLabel* m_name;
    QLabel* m_price;
    QLabel* m_first;
    QLabel* m_second;
    QLabel* m_third;
    ProgressView* m_progress;
    double m_progressBottom = 12;
};

class KXMItemFullCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMItemFullCollectionCell");
    static QSizeF cellSize();
    explicit KXMItemFullCollectionCell(QWidget* parent = nullptr);

    // The recommendation picture (recom_url) when `isRecord`, else item_url; no picture is loaded
    // without an item_url.
    void configureCellWithEntity(const std::shared_ptr<JSMItem>& item, bool isRecord);

    ImageView* itemImageView() const { return m_image; }
    QLabel* itemNameLabel() const { return m_name; }
    QLabel* itemPriceLabel() const { return m_price; }
    QLabel* itemDetailLabelFirst() const { return m_first; }
    QLabel* itemDetailLabelSecond() const { return m_second; }

    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_image;
    QLabel* m_name;
    QLabel* m_price;
    QLabel* m_first;
    QLabel* m_second;
};

class KXClassifyEditCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXClassifyEditCell");
    static QSizeF cellSize();
    explicit KXClassifyEditCell(QWidget* parent = nullptr);

    void configureCellWithEntity(const std::shared_ptr<JSMItem>& item);

    ImageView* itemImageView() const { return m_image; }
    QLabel* itemTitleLabel() const { return m_title; }
    QLabel* itemComeFromLabel() const { return m_from; }
    QLabel* itemPriceLabel() const { return m_price; }
    QLabel* itemCoinNumLabel() const { return m_coins; }
    QLabel* itemExgNumLabel() const { return m_exchanged; }

    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_image;
    QLabel* m_title;
    QLabel* m_from;
    QLabel* m_price;
    QLabel* m_coins;
    QLabel* m_exchanged;
};

class KXMCommentCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMCommentCollectionCell");
    explicit KXMCommentCollectionCell(QWidget* parent = nullptr);

    void fillCellWithModel(const std::shared_ptr<JSMItem>& item);

    ImageView* iconView() const { return m_icon; }
    QLabel* infoLabel() const { return m_info; }
    QLabel* goldlabel() const { return m_gold; }
    QLabel* priceLabel() const { return m_price; }
    QLabel* exchangeLabel() const { return m_exchange; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_icon;
    QLabel* m_info;
    QLabel* m_gold;
    QLabel* m_price;
    QLabel* m_exchange;
};
