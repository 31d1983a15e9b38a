#pragma once
// The grid cells of the user's works: the comic (or series) cell with its badge, message counter and
// selection mode; the Me tab's level, counters, "New Group" and empty-works cells and its switch
// header; the draft grid's empty cell. Each cell's class name is its reuse identifier (the switch
// header's is "DefaultCell"); cells show what they are given.
#include "ui/CollectionView.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>

class Button;
class ImageView;
class JSUserProfile;
class ProgressView;
class QLabel;

class KXComicManageCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXComicManageCollectionCell");
    explicit KXComicManageCollectionCell(QWidget* parent = nullptr);
    static QSizeF collectionItemSize();

    ImageView* titleImageView() const { return m_cover; }
    QLabel* titleLabel() const { return m_title; }
    QWidget* statusView() const { return m_status; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QWidget* messageView() const { return m_message; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QWidget* maskView() const { return m_mask; }
    ImageView* selectedMark() const { return m_mark; }

    void setSelectingMode(bool mode, bool animated);
    bool selectingMode() const { return m_selectingMode; }
    void setSelectedStatus(bool selected);
    bool selectedStatus() const { return m_selectedStatus; }
    void setRecommandStatus(bool shown);
    void setContributeStatus(bool shown);
    void setDraftStatus(bool shown);
    void setStatusMessage(const QString& text);
    void setScheduleWithDate(const QDateTime& date);
    void setMessageCount(qint64 count);
    // What a long press (0.8 s) on the cell does; the recogniser is made on the first call and later
    // calls replace the block.
    void setLongPressBlock(std::function<void()> block);
    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void paintBadge(const QString& background, const QString& border, const QString& text, bool shown);

    QWidget* m_container;
    ImageView* m_cover;
    QLabel* m_title;
    QWidget* m_mask;
    ImageView* m_mark;
    QWidget* m_status;
    QLabel* m_statusLabel;
    QWidget* m_message;
    QLabel* m_messageLabel;
    bool m_selectingMode = false;
    bool m_selectedStatus = false;
    int m_markAnimation = 0;
    std::function<void()> m_longPress;
    bool m_longPressInstalled = false;
};

// The Me tab's section header: a light strip holding the Works / Serial switch (two buttons).
class KXMySwitchHeader : public ReusableView {
  public:
    static inline const QString kIdentifier = QStringLiteral("DefaultCell");
    KXMySwitchHeader();
    QList<Button*> buttons;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The empty-works cell: an invitation and "Go Create".
class KXEmptyDraftCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXEmptyDraftCell");
    explicit KXEmptyDraftCell(QWidget* parent = nullptr);
    static QSizeF collectionItemSize();
    QLabel* titleLabel() const { return m_title; }
    Button* drawBtn() const { return m_draw; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_girl;
    QLabel* m_title;
    Button* m_draw;
};

// The draft grid's empty cell.
class KXEmptyCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXEmptyCollectionCell");
    explicit KXEmptyCollectionCell(QWidget* parent = nullptr);
    static QSizeF collectionItemSize();
    QLabel* promptLabel() const { return m_prompt; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_empty;
    QLabel* m_prompt;
};

// The "New Group" tile.
class KXNewGroupCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXNewGroupCollectionCell");
    explicit KXNewGroupCollectionCell(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    ImageView* iconView() const { return m_icon; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QWidget* m_container;
    ImageView* m_icon;
    QLabel* m_title;
    bool m_highlighted = false;
};

// The level cell: avatar, level name, level pill and the experience bar.
class KXMyLevelCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXMyLevelCollectionCell");
    explicit KXMyLevelCollectionCell(QWidget* parent = nullptr);
    void configureCellWithEntity(const JSUserProfile& profile);

    ImageView* avatarImage() const { return m_avatar; }
    Button* levelButton() const { return m_levelButton; }
    QLabel* levelNameLabel() const { return m_levelName; }
    QLabel* introLabel() const { return m_intro; }
    QLabel* expCurrentLevelLabel() const { return m_expCurrent; }
    QLabel* expNextLevelLabel() const { return m_expNext; }
    QLabel* expPresentLabel() const { return m_expPresent; }
    ProgressView* expProgressView() const { return m_progress; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_avatar;
    Button* m_levelButton;
    QLabel* m_levelName;
    QLabel* m_intro;
    QLabel* m_expCurrent;
    QLabel* m_expNext;
    QLabel* m_expPresent;
    ProgressView* m_progress;
};

// The counters cell: coins, gems, and the follows, followers and favourites buttons.
class KXMyInfoCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXMyInfoCollectionCell");
    explicit KXMyInfoCollectionCell(QWidget* parent = nullptr);
    void configureCellWithEntity(const JSUserProfile& profile);

    QLabel* coinsLabel() const { return m_counts[0]; }
    QLabel* gemsLabel() const { return m_counts[1]; }
    // The five counts and their captions, left to right: coins, gems, follows, followers, favourites.
    QLabel* countLabel(int index) const { return m_counts[index]; }
    QLabel* captionLabel(int index) const { return m_captions[index]; }
    static constexpr int kCounters = 5;
    Button* followBtn() const { return m_follow; }
    Button* followerBtn() const { return m_follower; }
    Button* favoriteBtn() const { return m_favorite; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_counts[kCounters];
    QLabel* m_captions[kCounters];
    Button* m_follow;
    Button* m_follower;
    Button* m_favorite;
};
