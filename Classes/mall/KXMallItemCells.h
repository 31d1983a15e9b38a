#pragma once
// The cells that show one mall good (JSMItem): the grid cell of the home and of a type's list, with
// the exchanged share of the limited exchange when asked (KXMItemCollectionCell); the full-width
// recommendation (KXMItemFullCollectionCell); the grid cell with the goods' origin
// (KXClassifyEditCell); the older comment-style cell no screen shows (KXMCommentCollectionCell).
// Each draws the texts of mall/KXMallRules.h; pictures load with the placeholder "Loading". The first
// three are goods cells (KXMallGoodsCell) and share the picture and the good's four texts.
// Cells are made by their collection view (registered under kReuseIdentifier) and own their labels.
#include "ui/CollectionView.h"

#include <QList>
#include <memory>

class ImageView;
class JSMItem;
class ProgressView;
class QColor;
class QFont;
class QLabel;

// A good's picture over its texts on white: the name, the price in coins, the market price struck
// through and the exchanged count, each cell adding lines of its own; a reuse stops the picture's load
// and clears every line. Each cell names the lines in its own terms and lays them out.
class KXMallGoodsCell : public CollectionViewCell {
    Q_OBJECT
  public:
    ImageView* itemImageView() const { return m_image; }
    void prepareForReuse() override;

  protected:
    KXMallGoodsCell(const QString& reuseIdentifier, const QFont& nameFont, int nameLines, QWidget* parent);
    // A line of the cell's own, cleared on reuse with the others.
    QLabel* addLine(const QFont& font, const QColor& color, int lines = 1);
    // The good's four texts into their lines.
    void showTexts(const JSMItem& item);

    ImageView* m_image = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_coins = nullptr;
    QLabel* m_market = nullptr;
    QLabel* m_exchanged = nullptr;

  private:
    QList<QLabel*> m_lines;
};

class KXMItemCollectionCell : public KXMallGoodsCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMItemCollectionCell");
    static QSizeF cellSize();
    static QSizeF cellSizeWithoutProgress();
    explicit KXMItemCollectionCell(QWidget* parent = nullptr);

    void configureCellWithEntity(const std::shared_ptr<JSMItem>& item, bool showProgress);

    QLabel* itemName() const { return m_name; }
    QLabel* itemPrice() const { return m_coins; }
    QLabel* itemDetailLabelFirst() const { return m_market; }
    QLabel* itemDetailLabelSecond() const { return m_exchanged; }
    QLabel* itemDetailLabelThird() const { return m_third; }
    ProgressView* progress() const { return m_progress; }
    // The progress row's distance from the bottom: 12 with progress, 0 without.
    double itemProgressBottomLayoutConstraint() const { return m_progressBottom; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_third;
    ProgressView* m_progress;
    double m_progressBottom = 12;
};

class KXMItemFullCollectionCell : public KXMallGoodsCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMItemFullCollectionCell");
    static QSizeF cellSize();
    explicit KXMItemFullCollectionCell(QWidget* parent = nullptr);

    // The recommendation picture (recom_url) when `isRecord`, else item_url; no picture is loaded
    // without an item_url.
    void configureCellWithEntity(const std::shared_ptr<JSMItem>& item, bool isRecord);

    QLabel* itemNameLabel() const { return m_name; }
    QLabel* itemPriceLabel() const { return m_coins; }
    QLabel* itemDetailLabelFirst() const { return m_market; }
    QLabel* itemDetailLabelSecond() const { return m_exchanged; }

    // Also drops the picture: the next good may have none to load.
    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

class KXClassifyEditCell : public KXMallGoodsCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXClassifyEditCell");
    static QSizeF cellSize();
    explicit KXClassifyEditCell(QWidget* parent = nullptr);

    void configureCellWithEntity(const std::shared_ptr<JSMItem>& item);

    QLabel* itemTitleLabel() const { return m_name; }
    QLabel* itemComeFromLabel() const { return m_from; }
    // The market price; the coins are itemCoinNumLabel.
    QLabel* itemPriceLabel() const { return m_market; }
    QLabel* itemCoinNumLabel() const { return m_coins; }
    QLabel* itemExgNumLabel() const { return m_exchanged; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_from;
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
