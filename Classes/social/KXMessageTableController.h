#pragma once
// The messages of one message-centre category (1 to 7), twenty a page, newest first as the server
// sends them. A successful page clears the category's unread counter. A row leads where its message
// points: a comment (category 1) is answered through the reply bar; a new follower (3) opens that
// user's page; a notice (7) opens by its "sp_type" the news article (1), the drawing topic (3) or a
// package's shop page (4 resources, 5 character parts). A message's avatar opens its sender's page.
// Ids from the server are used only when they are positive numbers.
#include "comments/KXInputField.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXScreenHandoff.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class Button;
class ImageView;
class JSMessage;

class QLabel;

class KXMessageCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMessageCell");

    explicit KXMessageCell(QWidget* parent = nullptr);

    ImageView* avatarView() const { return m_avatar; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* timeLabel() const { return m_time; }
    Button* avatarButton() const { return m_avatarButton; }
    bool hasRead() const { return m_hasRead; }
    void setClickAvatorBlock(std::function<void()> block) { m_clickAvatar = std::move(block); }
    bool hasClickAvatorBlock() const { return bool(m_clickAvatar); }

    // An http or https address loads (placeholder "LoadingAvatar"); any other text names an app image.
    void setAvatarUrl(const QString& url);
    QString avatarUrl() const { return m_avatarUrl; }
    // "MM-dd HH:mm" in UTC.
    void setCreatedDate(const std::optional<QDateTime>& date);
    // White when read, "#F9F9F9" when not.
    void setHasRead(bool hasRead);
    void avatorButtonClickEvent();

    void prepareForReuse() override;
    // The height a message needs at a width: the title, the wrapped text and the time.
    static double heightFor(const QString& content, double width);

  protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    ImageView* m_avatar;
    QLabel* m_title;
    QLabel* m_message;
    QLabel* m_time;
    Button* m_avatarButton;
    bool m_hasRead = false;
    QString m_avatarUrl;
    std::function<void()> m_clickAvatar;
};

class KXMessageTableController : public BaseViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public KXMessageTypeReceiver,
                                 public KXInputFieldDelegate {
    Q_OBJECT
    // Read by name where routes are checked.
    Q_PROPERTY(int messageType READ messageType)
  public:
    static constexpr int kPageSize = 20;
    static constexpr int kEmptyTag = 8;

    explicit KXMessageTableController(QObject* parent = nullptr);

    int messageType() const { return m_messageType; }
    void setMessageType(int type) override { m_messageType = type; }
    // Absent until the first successful load.
    const std::optional<QList<std::shared_ptr<JSMessage>>>& messages() const { return m_messages; }
    int page() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }
    std::shared_ptr<JSMessage> selectedMessage() const { return m_selectedMessage; }
    TableView* tableView() const { return m_table; }
    RefreshControl* refreshHeader() const { return m_refresh; }
    LoadMoreControl* loadMoreFooter() const { return m_loadMore; }

    // true: page 1, replacing the rows; false: the next page, appended.
    void loadMessages(bool refresh);
    void onBack();
    // The reply bar (made on first use, over the navigation controller's view) and the clear cover
    // whose tap closes it.
    KXInputField* inputField();
    QWidget* maskView() const { return m_mask; }
    // The reply to the selected message was typed: sends it as a comment on its comic. A failed reply
    // keeps its text in the bar, which comes back for another try.
    void inputDoneWithText(const QString& text) override;
    void inputWillBeginEditing() override;
    void inputWillEndEditing() override {}

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void openSender(const std::shared_ptr<JSMessage>& message);
    void openNotice(const std::shared_ptr<JSMessage>& message);
    void replyTo(const std::shared_ptr<JSMessage>& message);
    void pushScreen(const QString& identifier, const std::function<void(ViewController*)>& handOff);
    QWidget* barHost();
    void showReplyBar(int keyboardHeight);
    void closeReplyBar();
    void removeMaskView();

    int m_messageType = 0;
    std::optional<QList<std::shared_ptr<JSMessage>>> m_messages;
    KXListPaging m_paging{kPageSize};
    std::shared_ptr<JSMessage> m_selectedMessage;
    std::shared_ptr<JSMessage> m_segueMessage;
    TableView* m_table = nullptr;
    QPointer<RefreshControl> m_refresh;
    QPointer<LoadMoreControl> m_loadMore;
    QPointer<KXInputField> m_inputField;
    QPointer<QWidget> m_mask;
    bool m_sendingReply = false;
};
