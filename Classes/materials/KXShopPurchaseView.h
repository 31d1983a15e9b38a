#pragma once
// The buy-and-use popup over the whole window: the resource's title and picture, and either the buy
// button (the package's coin price) or the start-create button in the same place; a close button
// below. A tap on the dimmed area does nothing.
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class Button;
class ImageView;
class KXPanelView;
class QLabel;

class KXShopPurchaseViewDelegate {
  public:
    virtual ~KXShopPurchaseViewDelegate() = default;
    virtual void didTappedPurchaseButton() = 0;
    virtual void didTappedBeginEditButton() = 0;
};

class KXShopPurchaseView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kDimAlpha = 0.652;
    static constexpr int kFadeMs = 300;

    // The places of the parts in a window of the given size, in points.
    struct Frames {
        QRectF content;
        QRectF title;
        QRectF image;
        QRectF button; // the buy and the start-create button share it
        QRectF close;
    };
    static Frames framesIn(const QSizeF& window);

    // The image path is an address of the picture (shown through the image cache).
    KXShopPurchaseView(const QString& title, const QString& imagePath, const QString& price, bool purchased);

    bool purchased() const { return m_purchased; }
    QString title() const { return m_title; }
    QString imagePath() const { return m_imagePath; }
    QString price() const { return m_price; }
    // A QObject implementing KXShopPurchaseViewDelegate, held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // The displayed state; a message shows as an error toast, none hides the HUD.
    void setPurchased(bool purchased, const QString& errorMessage);
    // Brings the start-create button (true) or the buy button (false) to the front.
    void setPurchaseState(bool purchased);

    // Over the key window, fading in; dismiss fades out and deletes the popup.
    void show();
    void dismiss();

    KXPanelView* contentView() const { return m_contentView; }
    QLabel* resTitle() const { return m_resTitle; }
    ImageView* resImageView() const { return m_resImageView; }
    Button* purchaseButton() const { return m_purchaseButton; }
    Button* beginEditButton() const { return m_beginEditButton; }
    Button* dismissButton() const { return m_dismissButton; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void purchase();
    void beginEdit();
    void layOut();

    bool m_purchased = false;
    QString m_title;
    QString m_imagePath;
    QString m_price;
    QPointer<QObject> m_delegate;
    KXPanelView* m_contentView = nullptr;
    QLabel* m_resTitle = nullptr;
    ImageView* m_resImageView = nullptr;
    Button* m_purchaseButton = nullptr;
    Button* m_beginEditButton = nullptr;
    Button* m_dismissButton = nullptr;
    bool m_dismissing = false;
};
