#pragma once
// The owner's series editor view: a vertical scroll area holding the header (cover with the FAQ button and
// the edit panel "Track Info" / "Edit Group", title line with counts, segment bar) and the editable body,
// with the footer (add, contribute) under it. It passes taps on, keeps segments and pages in step, hands
// scrolling between its area and the list, and sets the contribute button from the review status.
#include "series/KXComicGroupPageView.h"

#include <QWidget>
#include <memory>

class Button;
class ImageView;
class JSComicGroup;
class KXComicGroupFooterView;
class KXSeriesSegments;
class QLabel;

class KXComicGroupEditViewDelegate : public KXComicGroupPageDelegate {
  public:
    virtual void didTapEditGroupButton() {}
    virtual void didTapTrackGroupButton() {}
    virtual void didTapFAQButton() {}
    virtual void didTapAddComicButton() {}
    virtual void didTapPublishButton() {}
    virtual void didTapDeleteButton(const QStringList& rows) { (void)rows; }
    virtual void didSelectComicAtIndex(int index, QWidget* cell) { (void)index, (void)cell; }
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

class KXComicGroupEditView : public KXComicGroupPageView {
    Q_OBJECT
  public:
    explicit KXComicGroupEditView(QWidget* parent = nullptr);

    void configGroupInfo(const std::shared_ptr<JSComicGroup>& group);
    void configPublishButtonStatus(qint64 status, const QString& title);
    void endEditingMode();
    void showEditPanel();
    void scrollToComicListTableView();

    KXComicGroupEditHeaderView* headerView() const { return m_header; }

    void scrollViewDidScroll(ScrollView* scrollView) override;
    void willDeleteComics(const QStringList& rows) override;
    void didSelectComicAtIndex(int index, QWidget* cell) override;
    void didScrollToPositionY(double y) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    KXSeriesSegments* headerSegments() const override;

  private:
    KXComicGroupEditViewDelegate* delegate() const { return delegateAs<KXComicGroupEditViewDelegate>(); }
    KXComicGroupEditHeaderView* m_header;
};
