#pragma once
// The two small screens of the settings area:
// - KXAboutViewController ("KXAboutViewController", the main page's "AboutSegue"): the product name
//   with the app's short version, two lines of legal notice and a button to the terms page on the
//   product's web site.
// - FeedBackViewController ("KXFeedbackViewController", the main page's feedback row): the app's own
//   feedback chat. Each typed message is trimmed, its double quotes made two apostrophes, and sent
//   to the server; only a message the server took is shown, as an outgoing bubble. Blank messages
//   send nothing; a refusal is a toast and the text stays in the field.
#include "ui/ChatBubbleViewController.h"
#include "uikit/BaseViewController.h"

#include <QPointer>
#include <QStringList>

class Button;
class QLabel;

class KXAboutViewController : public BaseViewController {
    Q_OBJECT
  public:
    using BaseViewController::BaseViewController;

    QLabel* titleLabel() const { return m_titleLabel; }
    Button* privacyBtn() const { return m_privacyBtn; }
    QLabel* copyrightLabel() const { return m_copyrightLabel; }
    QLabel* reservedLabel() const { return m_reservedLabel; }
    // The terms page's address on the product's web site.
    static QString termsUrl();
    void onPrivacy();

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    QPointer<QLabel> m_titleLabel;
    QPointer<Button> m_privacyBtn;
    QPointer<QLabel> m_copyrightLabel;
    QPointer<QLabel> m_reservedLabel;
};

class FeedBackViewController : public ChatBubbleViewController {
    Q_OBJECT
  public:
    // The chat's input stands at the bottom: the tab bar and its create button make way for it.
    explicit FeedBackViewController(QObject* parent = nullptr) : ChatBubbleViewController(parent) {
        setHidesBottomBarWhenPushed(true);
    }

    QStringList messageArray() const { return m_messageArray; }
    // The text as it is sent: trimmed, each `"` as `''`.
    static QString cleanedMessage(const QString& text);

    int numberOfMessages() const override { return int(m_messageArray.size()); }
    QString messageTextAt(int row) const override { return m_messageArray.value(row); }
    // The user's avatar from the image cache ("ba_" and its file name), else "LoadingAvatar".
    QImage avatarImageForOutgoingMessage() const override;
    void sendPressed(const QString& text) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    QStringList m_messageArray;
};
