#pragma once
// Adding one's own comics to a drawing topic: a grid of the comics outside any topic (on the feeds'
// comic card, "Draft" on the unpublished ones) behind a first tile "Create new". A comic opens the form
// (title and tags); "Publish" sends it to the topic. The first tile starts a new comic for the topic in the
// editor (after the one-time merge of the built-in packages; a failed merge says so and the next tap tries
// again).
#include "store/JSComic.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScreenHandoff.h"

#include <QLabel>
#include <QPointer>
#include <memory>

class KXPlainButton;

// The tag chooser: the default tags as toggles; every change is reported with the chosen keys.
class KXTopicTagChooser : public QWidget {
    Q_OBJECT
  public:
    KXTopicTagChooser(const QStringList& tags, const QStringList& selected, QWidget* parent);
    QStringList selectedTags() const;
    void toggle(const QString& tag);

  signals:
    void tagsDidChange(const QString& joined);

  private:
    QList<QAbstractButton*> m_buttons;
    QStringList m_tags;
};

class KXTopicComicCollectionViewController : public BaseViewController,
                                             public CollectionViewDataSource,
                                             public CollectionViewDelegate,
                                             public KXPopupViewProcotol,
                                             public KXTopicReceiver {
    Q_OBJECT
  public:
    explicit KXTopicComicCollectionViewController(QObject* parent = nullptr);
    void initWithTopicId(qint64 topicId) override { m_topicId = topicId; }
    qint64 topicId() const { return m_topicId; }
    CollectionView* collectionView() const { return m_grid; }
    const QList<std::shared_ptr<JSComic>>& comics() const { return m_comics; }
    bool isAll() const { return m_paging.isAll(); }
    QStringList selectedTags() const { return m_selectedTags; }
    KXPopupView* form() const { return m_form; }
    KXTopicTagChooser* tagChooser() const { return m_chooser; }

    void refresh();
    void loadMore();

    int numberOfItemsInSection(CollectionView*, int) override { return int(m_comics.size()) + 1; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void inputPopViewButtonClick(int tag) override;
    void showTagspopView(QAbstractButton* button) override;
    void tagsDidChange(const QString& tags);
    // A comic counts as a draft while its publication time reads as the number 0 (empty or "0").
    static bool isDraft(const JSComic& comic);

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void getComicList(bool reload);
    void openForm(const std::shared_ptr<JSComic>& comic);
    void addComicToTopic(const QString& title);
    void createNew();

    qint64 m_topicId = 0;
    QList<std::shared_ptr<JSComic>> m_comics;
    KXListPaging m_paging{20};
    bool m_merging = false;
    std::shared_ptr<JSComic> m_comic;
    QStringList m_selectedTags;
    QPointer<KXPopupView> m_form;
    QPointer<KXTopicTagChooser> m_chooser;
    CollectionView* m_grid = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_more = nullptr;
};
