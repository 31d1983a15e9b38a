#pragma once
// The public page of one comic series: the series view under a navigation bar that fills with the brand
// colour as the page scrolls. It loads the series record, the episode index and the comics ten at a time in
// the chosen order; opens the reader on a tapped comic or on the one read last; subscribes, follows the
// author and opens the author's page.
//
// Opened with initWithGroupId (KXComicGroupReceiver) and pushed: from the reader's "JIgoMore", the home feed,
// the series grid and a user's works list.
#include "series/KXComicGroupPageController.h"
#include "series/KXComicGroupView.h"

#include <QJsonArray>
#include <QList>
#include <memory>

class Button;
class JSComic;
class JSComicGroup;
class QLabel;

class KXComicGroupViewController : public KXComicGroupPageController, public KXComicGroupViewDelegate {
    Q_OBJECT
  public:
    static inline const QString kPageName = QStringLiteral("用户集");

    explicit KXComicGroupViewController(QObject* parent = nullptr);
    ~KXComicGroupViewController() override;

    void reloadGroupId(qint64 groupId);

    bool ascend() const { return m_ascend; }
    qint64 lastReadComicId() const { return m_lastReadComicId; }
    QString continueReadingTitle() const { return m_continueTitle; }
    KXComicGroupView* groupView();
    QLabel* barTitleLabel() const { return m_barTitle; }

    // KXComicGroupViewDelegate
    void scrollViewDidScrollToPositionY(double y) override;
    void didTappedFollowButton() override;
    void didTappedAuthorAvatar() override;
    void didTapSortButton() override;
    void didSelectComicAtIndex(int index) override;
    void didPullToNextPage() override;
    void didPullToRefresh() override { reloadGroupId(m_groupId); }
    void didTapGroupFollowButton() override;
    void didTapContinuesReadingButton() override;

    void configAllComicBriefInfos(const QJsonArray& list);
    void scrollNavigationToPositionY(double y);
    void tapDismissBarButton();
    void tapShareBarButton();

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void configGroupInfo(const std::shared_ptr<JSComicGroup>& group) override;
    void followStatusChanged(bool following, qint64 userId);
    void restoreNavigationBar();
    QJsonArray m_allComicBriefInfos;
    qint64 m_lastReadComicId = 0;
    QString m_continueTitle;
    bool m_ascend = false;
    double m_positionY = 0;
    KXComicGroupView* m_view = nullptr;
    Button* m_barDismiss = nullptr;
    Button* m_barShare = nullptr;
    QWidget* m_barTitleView = nullptr;
    QLabel* m_barTitle = nullptr;
};
