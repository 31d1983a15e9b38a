#pragma once
// The row of social-platform buttons under a line titled "快速登录", shared by the sign-in screen
// and the registration start screen. Each layout pass rebuilds the row: QQ, Weibo, and WeChat
// when its app is installed, each button's tag the platform's share type, centred on the screen
// with 50 points between them. Taps go to the delegate.
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"
#include "uikit/KXPlainButton.h"

#include <QList>
#include <QPointer>

// The receiver of the row's taps (a QObject implementing it, held weakly); both optional.
class KXLogin3rdControllerProtocol {
  public:
    virtual ~KXLogin3rdControllerProtocol() = default;
    virtual void login3rdControllerProtocoltap3rdBtn(Button* button, const QList<Button*>& buttons) {
        (void)button, (void)buttons;
    }
    virtual void login3rdControllerProtocoltapGuiklyLoginBtn(KXPlainButton* button) { (void)button; }
};

class KXLogin3rdController : public ViewController {
    Q_OBJECT
  public:
    // Share types of the row (QQ signs in through 6).
    static constexpr int kQQTag = 6;
    static constexpr int kWeiboTag = 1;
    static constexpr int kWechatTag = 22;

    explicit KXLogin3rdController(QObject* parent = nullptr);

    void setDelegateVc(QObject* delegate) { m_delegate = delegate; }
    QList<Button*> buttons() const;
    ImageView* lineView() const { return m_line; }
    KXPlainButton* titleLabel() const { return m_title; }

    // Rebuilds the row for the view's present size.
    void setSubView();
    void handle3rdPartyLogin(Button* button);
    void goToQuiklyLogin(KXPlainButton* button);

  protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QObject> m_delegate;
    QList<QPointer<Button>> m_buttons;
    QPointer<ImageView> m_line;
    QPointer<KXPlainButton> m_title;
};
