#pragma once
// The bar at the bottom of the reader (mode "published") and of the news page: a comment field that
// is only a tap target, share, gift (reader only) and like with the count. Every tap goes to the
// delegate; the owning screen tells the bar the like count and state with updateFavorCount.
#include <QPointer>
#include <QWidget>

class KXCenterButton;
class QLineEdit;

// Implemented by a QObject. didTappedGiftButton is optional: the default means "does not respond".
class H5ToolBarViewDelegate {
  public:
    virtual ~H5ToolBarViewDelegate() = default;
    virtual void didTappedAddCommentButton() = 0;
    virtual void didTappedShareButton() = 0;
    virtual void didTappedLikeButton() = 0;
    virtual bool respondsToGiftButton() const { return false; }
    virtual void didTappedGiftButton() {}
};

class H5ToolBarView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 45;
    static constexpr int kPartHeight = 32;

    // With the gift button (the reader) or without it (the news page).
    explicit H5ToolBarView(bool withGiftButton = true, QWidget* parent = nullptr);
    static H5ToolBarView* initWithoutGiftButton(QWidget* parent = nullptr) {
        return new H5ToolBarView(false, parent);
    }

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QLineEdit* addCommetTextField() const { return m_commentField; }
    KXCenterButton* shareButton() const { return m_shareButton; }
    KXCenterButton* giftButton() const { return m_giftButton; }
    KXCenterButton* likeButton() const { return m_likeButton; }
    bool hasGiftButton() const { return m_withGift; }

    // The count in plain decimal; liked: coloured image and title, and the button takes no taps.
    void updateFavorCount(qint64 count, bool like);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layoutParts();
    H5ToolBarViewDelegate* barDelegate() const;

    bool m_withGift;
    QLineEdit* m_commentField;
    KXCenterButton* m_shareButton;
    KXCenterButton* m_giftButton;
    KXCenterButton* m_likeButton;
    QPointer<QObject> m_delegate;
};
