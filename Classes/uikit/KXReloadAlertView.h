#pragma once
// Tells the user that loading failed ("Bad network traffic, please try again") and offers
// Reload and, when wanted, Cancel, each running a block of the caller once. It lives in the key
// window from its creation (invisible until show()) and deletes itself once it has faded out.
#include <QWidget>
#include <functional>

class KXPanelView;
class KXPlainButton;
class QLabel;

class KXReloadAlertView : public QWidget {
    Q_OBJECT
  public:
    using Block = std::function<void()>;

    static constexpr QSizeF kBoxSize{250, 130};
    static constexpr double kButtonWidth = 90;
    static constexpr double kTitleInset = 10; // least room beside the title
    static constexpr double kButtonHeight = 35;
    static constexpr int kShowMs = 300;
    static constexpr int kHideMs = 200;
    static constexpr double kMaskAlpha = 0.2;

    // An alert with a Cancel button, shown at once; null when the app has no window.
    static KXReloadAlertView* showWithRefreshBlock(Block refreshBlock, Block cancelBlock);

    KXReloadAlertView(bool showCancelButton, Block refreshBlock, Block cancelBlock);

    void show();
    void hide();
    void tapReloadButton();
    void tapCancelButton();

    bool showCancelButton() const { return m_showCancelButton; }
    KXPanelView* backgroundMaskView() const { return m_mask; }
    KXPanelView* containerView() const { return m_container; }
    QLabel* titleLabel() const { return m_titleLabel; }
    KXPlainButton* cancelButton() const { return m_cancelButton; }
    KXPlainButton* reloadButton() const { return m_reloadButton; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    KXPlainButton* makeButton(const QString& title, const QColor& titleColor, const QColor& borderColor);
    void makeConstrains();

    bool m_showCancelButton;
    bool m_answered = false;
    Block m_callbackBlock;
    Block m_cancelCallbackBlock;
    KXPanelView* m_mask = nullptr;
    KXPanelView* m_container = nullptr;
    QLabel* m_titleLabel = nullptr;
    KXPlainButton* m_cancelButton = nullptr;
    KXPlainButton* m_reloadButton = nullptr;
};
