#pragma once
// The follow suggestions a new member sees once: users and drawing topics chosen by the server,
// every one ticked at first. "完成" follows the ticked users and topics in two calls and stays
// disabled until both have ended; "跳过" sends nothing. Either way "UserProfileChangedNotificaiton"
// is posted and the delegate hears didChoosedGuessLike, once. The page hides the navigation bar
// while it is on screen and refuses the back swipe.
#include "account/KXGuessLikeCells.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXBaseNavigationController.h"

#include <QPointer>
#include <QStringList>

// The screen that showed the page (a QObject implementing it, held weakly).
class KXGuessLikeDelegate {
  public:
    virtual ~KXGuessLikeDelegate() = default;
    virtual void didChoosedGuessLike() = 0;
};

class KXGuessLikeController : public BaseViewController,
                              public KXBaseNavigationProtocol,
                              public TableViewDataSource,
                              public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXGuessLikeController(QObject* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    TableView* tableView() const { return m_table; }
    QStringList userPitrueData() const { return m_pictures; }
    QStringList userNameData() const { return m_names; }
    QStringList topicData() const { return m_topics; }
    QStringList userIdData() const { return m_userIds; }
    QStringList topicIdData() const { return m_topicIds; }
    KXChosenIds remenberUserIdData() const { return m_chosenUsers; }
    KXChosenIds remenberTopicIdData() const { return m_chosenTopics; }
    KXHotTouchTableViewCell* cell() const { return m_cell; }
    // Both follow calls are under way.
    bool isSubmitting() const { return m_submitting; }

    void loaddata();
    // "UserProfileChangedNotificaiton", then the delegate's didChoosedGuessLike; only once.
    void postNitification();
    // What the button row's tap does (tag 0 "完成", tag 1 "跳过").
    void buttonTapped(KXPlainButton* button);

    bool interactivePopGestureRecognizerEnable() override { return false; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void toggleTopic(int row, KXDrawTableViewCell* cell);

    QPointer<QObject> m_delegate;
    QPointer<TableView> m_table;
    QStringList m_pictures;
    QStringList m_names;
    QStringList m_topics;
    QStringList m_userIds;
    QStringList m_topicIds;
    KXChosenIds m_chosenTopics = std::make_shared<QMap<QString, QString>>();
    KXChosenIds m_chosenUsers = std::make_shared<QMap<QString, QString>>();
    QPointer<KXHotTouchTableViewCell> m_cell;
    bool m_submitting = false;
    bool m_reported = false;
};
