#pragma once
// A cloud comic: a comic the server keeps as finished pictures. The page shows the pictures one under
// another at the screen's width (never enlarged), a line with views, tags and likes, the first two
// comments with a more-comments button, a toolbar (share the app, comments with a count badge, like)
// and a "more" panel (favourite, save image, report). Opened with the comic's id.
#include "reader/KXCommentPreviewPage.h"
#include "social/KXShareManager.h"
#include "ui/TableView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenHandoff.h"

#include <QImage>
#include <QPointer>
#include <memory>

class Button;
class JSCloundComic;
class JSCloundPhoto;
class JSComicComment;
class KXPopupView;
class QLabel;

class KXNetCloudViewController : public KXCommentPreviewPage,
                                 public KXComicReceiver,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public KXShareManagerProtocol {
    Q_OBJECT
    Q_PROPERTY(qint64 comic_id READ comicId)
  public:
    static constexpr int kToolBarHeight = 44;

    explicit KXNetCloudViewController(QObject* parent = nullptr);
    ~KXNetCloudViewController() override;

    void setComic_id(qint64 comicId) { m_comicId = comicId; }
    void onJSComicIDUpdated(qint64 comicId) override { m_comicId = comicId; }
    void onJSComicModeUpdated(const QString&) override {}
    qint64 comicId() const { return m_comicId; }

    // A picture's row: its own height when it is not wider than the view, else scaled to the width.
    static double pictureRowHeight(double pictureWidth, double pictureHeight, double viewWidth);
    // Pictures joined top to bottom, each at the first one's width and its own height.
    static QImage joinPictures(const QList<QImage>& pictures);

    std::shared_ptr<JSCloundComic> cloundComic() const { return m_cloundComic; }
    QLabel* commentCountLabel() const { return m_commentCountLabel; }
    KXPlainButton* likeButton() const { return m_likeButton; }
    KXPopupView* morePanel() const { return m_morePanel; }

    // ---- actions ----
    void handleButtonShareClicked();
    void handleButtonLikeClicked();
    void onRightBarButton();
    void onFavorite();
    void onSaveImage();
    void onComicReport();
    void clickToBack();

    void managerWillShare(int shareType) override;

    // ---- table ----
    int numberOfSectionsInTableView(TableView*) override { return 2; }
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView*, int) override { return 0; }
    double heightForFooterInSection(TableView*, int) override { return 50; }
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  signals:
    void comicLoaded();
    // A save ended: the album file, or empty with an error shown.
    void imageSaved(const QString& path);

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool setCommentListItem(KXCommentsTableViewController* list) const override;
    void commentCountChanged() override;

  private:
    void getCloudComic();
    void getCommentList();
    void setUpToolBar();
    void likeBarbuttonCheckStatus();
    void layout();

    qint64 m_comicId = 0;
    std::shared_ptr<JSCloundComic> m_cloundComic;
    QList<std::shared_ptr<JSCloundPhoto>> m_dataArray;
    QWidget* m_toolBar = nullptr;
    KXPlainButton* m_likeButton = nullptr;
    KXPlainButton* m_commentButton = nullptr;
    QLabel* m_commentCountLabel = nullptr;
    KXShareManager* m_shareManager = nullptr;
    QPointer<KXPopupView> m_popView;
    QPointer<KXPopupView> m_morePanel;
    QPointer<Button> m_favoriteButton;
    bool m_saving = false;
};
