#pragma once
// A chat screen of outgoing text bubbles over an input bar (a text field and a Send button). The
// subclass is its data source and delegate: it answers how many messages there are, each one's
// text and the avatar of outgoing messages, and takes the typed text in sendPressed. Nothing is
// cleared or added by the screen itself: once the subclass has accepted a message it calls
// finishSendingMessage, which empties the field, reloads the bubbles and scrolls to the bottom.
//
//   class Feedback : public ChatBubbleViewController {
//       int numberOfMessages() const override { return m_sent.size(); }
//       QString messageTextAt(int row) const override { return m_sent.at(row); }
//       void sendPressed(const QString& text) override { ...; m_sent << text; finishSendingMessage(); }
//   };
//
// Bubbles are placed by ChatBubbleLayout; the rows are labels and image views in a ScrollView.
#include "ui/ViewController.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class Button;
class ImageView;
class ScrollView;

class ChatBubbleViewController : public ViewController {
    Q_OBJECT
  public:
    static constexpr double kInputBarHeight = 44;

    explicit ChatBubbleViewController(QObject* parent = nullptr) : ViewController(parent) {}

    // ---- answered by the subclass --------------------------------------------------------
    virtual int numberOfMessages() const = 0;
    virtual QString messageTextAt(int row) const = 0;
    virtual QImage avatarImageForOutgoingMessage() const { return {}; }
    // The Send button (or Return) with the field's text as typed.
    virtual void sendPressed(const QString& text) = 0;

    // Empties the field, reloads the bubbles and scrolls to the last one.
    void finishSendingMessage();
    void reloadMessages();

    QLineEdit* inputField() const { return m_input; }
    Button* sendButton() const { return m_send; }
    ScrollView* messageList() const { return m_list; }
    // The bubbles shown, top to bottom.
    QList<QLabel*> bubbles() const;
    QList<ImageView*> avatars() const;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    void layout();
    void send();

    QPointer<ScrollView> m_list;
    QPointer<QWidget> m_bar;
    QPointer<QLineEdit> m_input;
    QPointer<Button> m_send;
    QList<QPointer<QLabel>> m_bubbles;
    QList<QPointer<ImageView>> m_avatars;
};
