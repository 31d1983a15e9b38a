#pragma once
// The Featured page, first page of the Home tab: the banner with the search entry below it, then
// one section per feed section the server recommends (a title bar with "more", one content row by
// the section's kind, a footer), and last the gathered activity tiles ("活动专题"). While the
// sections load, or after they failed, one status row stands in for them; its button retries.
// Taps inside the rows arrive as "SelectCollectionViewNotification" and become pushes.
#include "api/KXAPISearch.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXFeedsLogic.h"
#include "feeds/KXSegmentProtocol.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <QPointer>

class RefreshControl;

class KXRecommendController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public KXStatusTableViewCellDelegate,
                              public KXSegmentProtocol {
    Q_OBJECT
  public:
    enum ContentStatus { kShown = 0, kLoading = 1, kFailed = 2 };
    explicit KXRecommendController(QObject* parent = nullptr);
    ~KXRecommendController() override;

    TableView* tableView() const { return m_table; }
    RefreshControl* refreshControl() const { return m_refresh; }
    int contentStatus() const { return m_contentStatus; }
    QList<KXFeaturedSections::Entry> recommendComics() const { return m_sections; }
    QList<KXFeaturedEntry> featureData() const { return m_featureData; }
    QStringList featureImages() const { return m_featureImages; }
    bool isLoading() const { return m_isLoading; }

    void loadFeatureComicAndNews(bool clear);
    void loadRecommendComics(bool clear);
    // The pull-to-refresh: the banner again only while it has nothing, the sections always.
    void refresh();
    // "more" of the section at that index of recommendComics.
    void onMore(int index);
    // A tapped banner item.
    void didSelectFeatureItemAt(int index);
    void goSearch();

    void didAppear() override;
    void willDisappear() override;
    void statusCellReloadButtonTap() override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void handleSelect(const QVariant& object);
    void openComic(const std::shared_ptr<JSComic>& comic);
    void jumpToReadManga();
    void jumpToHotAuthor();
    void jumpToHotComics(const std::shared_ptr<JSCategory>& position);
    void jumpToActivity(const std::shared_ptr<JSCategory>& position);
    void jumpToSubfield(const std::shared_ptr<JSCategory>& position, bool cloud);
    void initFeatureContent();
    QWidget* searchView();

    TableView* m_table = nullptr;
    RefreshControl* m_refresh = nullptr;
    bool m_isLoading = false;
    std::shared_ptr<JSComic> m_selectedModel;
    QList<KXFeaturedSections::Entry> m_sections;
    QList<KXFeaturedEntry> m_featureData;
    QStringList m_featureImages;
    int m_contentStatus = kLoading;
};
