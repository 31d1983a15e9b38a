#pragma once
// The rows of the rankings: a ranked comic (KXComicRankCell) and the user's own comic
// (KXCurrentComicRankCell), another user (KXUserRankCell, whose avatar tap goes to its delegate) and
// the user's own row (KXCurrentUserRankCell), the ranking menu's card (KXRankMenuCell). The own rows
// flash once in their life: 0.5 s after the first flashWithColor a band of the colour sweeps from
// left to right three times (1 s each, fading) behind the row's content, on the animation clock.
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TableViewCell.h"

#include <QColor>
#include <QLabel>
#include <QPointer>

class KXPlainButton;
class KXUserRankCell;

class KXUserRankDelegate {
  public:
    virtual ~KXUserRankDelegate() = default;
    virtual void cellAvatarViewhaveBeenTap(KXUserRankCell* cell) = 0;
};

// The shared parts: place, medal, title or name, the score line and the beaten line.
class KXRankRowCell : public TableViewCell {
    Q_OBJECT
  public:
    explicit KXRankRowCell(bool withAvatar, QWidget* parent = nullptr);
    QWidget* containerView() const { return m_container; }
    ImageView* titleView() const { return m_image; } // the cover or the avatar
    QLabel* rankNumber() const { return m_rank; }
    QLabel* medalView() const { return m_medal; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QLabel* authorLabel() const { return m_author; }
    QLabel* beatLabel1() const { return m_beat1; }
    QLabel* beatLabel2() const { return m_beat2; }
    QLabel* percentageLabel() const { return m_percentage; }
    // The beaten line, shown; its font shrinks (Fonts::fitted) so the whole line fits the row.
    void setPercentageText(const QString& text);
    // Hidden, or shown with the picture "Rank<place>".
    void setMedal(int place);

    // The one-time flash.
    void flashWithColor(const QColor& color);
    bool hasFlashed() const { return m_flashStarted; }
    bool isFlashing() const { return !m_band.isNull() && !m_band->isHidden(); }

  protected:
    void layoutSubviews() override;
    QWidget* m_container;
    ImageView* m_image;
    QLabel* m_rank;
    QLabel* m_medal;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_author;
    QLabel* m_beat1;
    QLabel* m_beat2;
    QLabel* m_percentage;
    bool m_round;

  private:
    void fitPercentage();
    void startSweep(const QColor& color);
    bool m_flashStarted = false;
    QPointer<QWidget> m_band;
};

class KXComicRankCell : public KXRankRowCell {
    Q_OBJECT
  public:
    explicit KXComicRankCell(QWidget* parent = nullptr) : KXRankRowCell(false, parent) {}
};

class KXCurrentComicRankCell : public KXRankRowCell {
    Q_OBJECT
  public:
    explicit KXCurrentComicRankCell(QWidget* parent = nullptr) : KXRankRowCell(false, parent) {}
};

class KXCurrentUserRankCell : public KXRankRowCell {
    Q_OBJECT
  public:
    explicit KXCurrentUserRankCell(QWidget* parent = nullptr) : KXRankRowCell(true, parent) {}
    QLabel* nickName() const { return m_title; }
    ImageView* avatarView() const { return m_image; }
};

class KXUserRankCell : public KXRankRowCell {
    Q_OBJECT
  public:
    explicit KXUserRankCell(QWidget* parent = nullptr);
    QLabel* nickName() const { return m_title; }
    ImageView* avatarView() const { return m_image; }
    KXPlainButton* followBtn() const { return m_follow; }
    QAbstractButton* avatarClearButton() const { return m_avatarButton; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    // The follow button's two looks.
    void setFollowedLook(bool followed);

  protected:
    void layoutSubviews() override;

  private:
    KXPlainButton* m_follow;
    QAbstractButton* m_avatarButton;
    QPointer<QObject> m_delegate;
};

class KXRankMenuCell : public TableViewCell {
    Q_OBJECT
  public:
    explicit KXRankMenuCell(QWidget* parent = nullptr);
    QWidget* containerView() const { return m_container; }
    QLabel* titleImageView() const { return m_image; }
    void fill(const QString& imageName, const QColor& background, const QString& title);

  protected:
    void layoutSubviews() override;

  private:
    QWidget* m_container;
    QLabel* m_image;
    QLabel* m_title;
};
