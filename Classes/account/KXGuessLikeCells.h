#pragma once
// The rows of the follow suggestions: the grid of suggested users (KXHotTouchTableViewCell, its
// items KXHotTouchCollectionVoewCell), a drawing topic (KXDrawTableViewCell) and the buttons
// "完成" and "跳过" (KXcompletecell). A row announces what the user did; the page decides.
#include "ui/CollectionView.h"
#include "ui/TableViewCell.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class Button;
class ImageView;
class KXPlainButton;
class QLabel;

// The chosen ids (id → the same id), shared between the page and the grid, which edits it in place.
using KXChosenIds = std::shared_ptr<QMap<QString, QString>>;

// A suggested user in the grid: the avatar as a circle, the nickname, and the check mark.
class KXHotTouchCollectionVoewCell : public CollectionViewCell {
    Q_OBJECT
  public:
    explicit KXHotTouchCollectionVoewCell(QWidget* parent = nullptr);

    ImageView* iconView() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    // Selected when the item is made; a tap on it flips it and tells the grid.
    Button* selectedBtn() const { return m_selected; }
    void setMarkTapped(std::function<void()> tapped) { m_markTapped = std::move(tapped); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_icon;
    QLabel* m_name;
    Button* m_selected;
    std::function<void()> m_markTapped;
};

class KXHotTouchTableViewCell : public TableViewCell,
                                public CollectionViewDataSource,
                                public CollectionViewDelegate {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXHotTouchTableViewCell");
    static inline const QString kItemIdentifier = QStringLiteral("Cell");

    explicit KXHotTouchTableViewCell(QWidget* parent = nullptr);

    static double hotTouchCellHeight();
    static QSizeF collectionItemSize();

    QLabel* titleLabel() const { return m_title; }
    QLabel* hotTouchLabel() const { return m_hotTouch; }
    CollectionView* collectionView() const { return m_collection; }
    QLabel* drawLabel() const { return m_draw; }
    KXPlainButton* bkgBtn() const { return m_background; }

    // Setting any of the four reloads the grid.
    void setUserNamedata(const QStringList& names);
    void setUserPictureData(const QStringList& pictures);
    void setUserIdData(const QStringList& ids);
    void setRemenberUserIdData(const KXChosenIds& chosen);
    KXChosenIds remenberUserIdData() const { return m_chosen; }
    // Called with the chosen ids after each change of the choice.
    void setCompletedBlock(std::function<void(const KXChosenIds&)> block) { m_completed = std::move(block); }

    // A tap on the item at the index: its mark flips and the choice follows.
    void toggleItem(int index);

    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void layoutSubviews() override;

  private:
    void setupSubViews();
    bool isChosen(int index) const;

    QLabel* m_title = nullptr;
    QLabel* m_hotTouch = nullptr;
    CollectionView* m_collection = nullptr;
    QLabel* m_draw = nullptr;
    KXPlainButton* m_background = nullptr;
    QStringList m_names;
    QStringList m_pictures;
    QStringList m_ids;
    KXChosenIds m_chosen = std::make_shared<QMap<QString, QString>>();
    std::function<void(const KXChosenIds&)> m_completed;
};

// A suggested drawing topic: "#name#" and a check mark, selected when the row is made.
class KXDrawTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXDrawTableViewCell");

    explicit KXDrawTableViewCell(QWidget* parent = nullptr);
    static double drawCellheigh();

    QLabel* drawNameLabel() const { return m_name; }
    Button* seletedView() const { return m_check; }
    // Flips the check mark.
    void clickBtn();
    void setMarkTapped(std::function<void()> tapped) { m_markTapped = std::move(tapped); }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_name;
    Button* m_check;
    std::function<void()> m_markTapped;
};

// "完成" (tag 0) and "跳过" (tag 1). Taps closer together than 0.2 s count once; the tapped button
// takes no taps until the page lets it.
class KXcompletecell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXcompletecell");
    static constexpr int kTapDelayMs = 200;
    static constexpr int kCompleteTag = 0;
    static constexpr int kSkipTag = 1;

    explicit KXcompletecell(QWidget* parent = nullptr);
    static double completecellHeight();

    KXPlainButton* completeBtn() const { return m_complete; }
    KXPlainButton* jumbBtn() const { return m_skip; }
    KXPlainButton* bkgBtn() const { return m_background; }
    void setOnCallBackBlock(std::function<void(KXPlainButton*)> block) { m_callBack = std::move(block); }

    void didClickBtn(KXPlainButton* button);
    void cilckBtn(KXPlainButton* button);

  protected:
    void layoutSubviews() override;

  private:
    void setupSubViews();

    KXPlainButton* m_complete = nullptr;
    KXPlainButton* m_skip = nullptr;
    KXPlainButton* m_background = nullptr;
    std::function<void(KXPlainButton*)> m_callBack;
    QMap<KXPlainButton*, int> m_pending;
};
