#pragma once
// The owner's series editor view: a vertical scroll area holding the header (cover with the FAQ button and
// the edit panel "Track Info" / "Edit Group", title line with counts, segment bar) and the editable body,
// with the footer (add, contribute) under it. It passes taps on, keeps segments and pages in step, hands
// scrolling between its area and the list, and sets the contribute button from the review status.
#include "series/KXComicGroupBodyView.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class Button;
class ImageView;
class JSComicGroup;
class KXComicGroupFooterView;
class KXSeriesSegments;
class QLabel;

class KXComicGroupEditViewDataSource {
  public:
    virtual ~KXComicGroupEditViewDataSource() = default;
    virtual int numberOfComics() = 0;
    virtual std::shared_ptr<JSComic> comicAtIndex(int index) = 0;
};

class KXComicGroupEditViewDelegate {
  public:
    virtual ~KXComicGroupEditViewDelegate() = default;
    virtual void didTapEditGroupButton() {}
    virtual void didTapTrackGroupButton() {}
    virtual void didTapFAQButton() {}
    virtual void didTapAddComicButton() {}
    virtual void didTapPublishButton() {}
    virtual void didTapSortButton() {}
    virtual void didTapDeleteButton(const QStringList& rows) { (void)rows; }
    virtual void didSelectComicAtIndex(int index, QWidget* cell) { (void)index, (void)cell; }
    virtual void didPullToNextPage() {}
};

class KXComicGroupEditHeaderView : public QWidget {
    Q_OBJECT
  public:
    explicit KXComicGroupEditHeaderView(QWidget* parent = nullptr);
    void configGroupInfo(const std::shared_ptr<JSComicGroup>& group);
    void showEditPanel();
    bool editPanelShown() const { return m_panelShown; }
    double headerHeight() const { return width() * 0.625 + 50 + 10 + 41; }
    KXSeriesSegments* segments() const { return m_segments; }
    QWidget* traceRedDot() const { return m_redDot; }
    QLabel* titleLabel() const { return m_title; }
    Button* watchCountButton() const { return m_watch; }
    Button* likeCountButton() const { return m_like; }

  signals:
    void faqTapped();
    void traceTapped();
    void editTapped();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_cover;
    QWidget* m_panel;
    Button* m_trace;
    QWidget* m_redDot;
    QWidget* m_panelLine;
    Button* m_edit;
    Button* m_faq;
    QWidget* m_titleRow;
    QLabel* m_title;
    Button* m_watch;
    Button* m_like;
    QWidget* m_band;
    QWidget* m_segmentBar;
    KXSeriesSegments* m_segments;
    bool m_panelShown = false;
};

class KXComicGroupEditView : public QWidget,
                             public ScrollViewDelegate,
                             public KXComicGroupBodyViewDelegate,
                             public KXComicGroupBodyTableViewDelegate,
                             public KXComicGroupBodyTableViewDataSource {
    Q_OBJECT
  public:
    explicit KXComicGroupEditView(QWidget* parent = nullptr);
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void setDataSource(QObject* dataSource) { m_dataSource = dataSource; }

    void configGroupInfo(const std::shared_ptr<JSComicGroup>& group);
    void configPublishButtonStatus(qint64 status, const QString& title);
    void reloadAllComics();
    void startRefreshing();
    void stopRefreshing(bool noMoreData);
    void endEditingMode();
    void showEditPanel();
    void scrollToComicListTableView();

    ScrollView* scrollView() const { return m_scroll; }
    KXComicGroupEditHeaderView* headerView() const { return m_header; }
    KXComicGroupBodyView* bodyView() const { return m_body; }
    KXComicGroupFooterView* footerView() const { return m_footer; }

    void scrollViewDidScroll(ScrollView* scrollView) override;
    void didTapSortButton() override;
    void didSrcollToBriefPage() override;
    void didScrollToComicListPage() override;
    void willDeleteComics(const QStringList& rows) override;
    void didSelectComicAtIndex(int index, QWidget* cell) override;
    void didScrollToPositionY(double y) override;
    void didPullToNextPage() override;
    int numberOfComics() override;
    std::shared_ptr<JSComic> comicAtIndex(int index) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    KXComicGroupEditViewDelegate* delegate() const;
    void scrollListToFirstRow();
    QPointer<QObject> m_delegate;
    QPointer<QObject> m_dataSource;
    ScrollView* m_scroll;
    KXComicGroupEditHeaderView* m_header;
    KXComicGroupBodyView* m_body;
    KXComicGroupFooterView* m_footer;
};
