#pragma once
// The hot authors: a carousel of the featured authors' title images over the best-ranked author's
// large row, the rest of the ranked list and the hot-list pages loaded as the list is scrolled. Every
// author can be followed in place; an avatar or a carousel picture opens the author's page.
#include "store/JSHotAuthorModel.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QLabel>
#include <QStringList>
#include <functional>
#include <memory>

class AdView;
class KXPlainButton;

using KXHotAuthorBlock = std::function<void(const std::shared_ptr<JSHotAuthorModel>&)>;

// The common row: avatar, gender icon, name, a short introduction, a follow button (80 high).
class KXFavourAuthorTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    explicit KXFavourAuthorTableViewCell(QWidget* parent = nullptr);
    static double cellHeight() { return 80; }
    void FillWithModel(std::shared_ptr<JSHotAuthorModel> model, KXHotAuthorBlock followBlock,
                       KXHotAuthorBlock goSomeoneBlock);
    QAbstractButton* iconBtn() const { return m_icon; }
    QLabel* gederIcon() const { return m_gender; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* authorinfo() const { return m_info; }
    QLabel* products() const { return m_products; }
    KXPlainButton* followBtn() const { return m_follow; }
    std::shared_ptr<JSHotAuthorModel> model() const { return m_model; }

  protected:
    void layoutSubviews() override;

  private:
    QAbstractButton* m_icon;
    ImageView* m_avatar;
    QLabel* m_gender;
    QLabel* m_name;
    QLabel* m_info;
    QLabel* m_products;
    KXPlainButton* m_follow;
    KXHotAuthorBlock m_followBlock;
    KXHotAuthorBlock m_goSomeoneBlock;
    std::shared_ptr<JSHotAuthorModel> m_model;
};

// The first author's large row (100 high).
class KXHotAuthorFirstCell : public TableViewCell {
    Q_OBJECT
  public:
    explicit KXHotAuthorFirstCell(QWidget* parent = nullptr);
    static double cellHeight() { return 100; }
    void FillWithModel(const JSHotAuthorModel& model);
    ImageView* iconView() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* infoLabel() const { return m_info; }
    QLabel* gender() const { return m_gender; }
    KXPlainButton* followBtn() const { return m_follow; }
    QAbstractButton* avatarButton() const { return m_avatarButton; }

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_icon;
    QAbstractButton* m_avatarButton;
    QLabel* m_gender;
    QLabel* m_name;
    QLabel* m_info;
    QLabel* m_standPro;
    KXPlainButton* m_follow;
};

class KXFavourAuthorViewController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXFavourAuthorViewController(QObject* parent = nullptr);
    TableView* tableView() const { return m_table; }
    AdView* adview() const { return m_adview; }
    const QList<std::shared_ptr<JSHotAuthorModel>>& ranked() const { return m_dataArray; }
    const QList<std::shared_ptr<JSHotAuthorModel>>& nextList() const { return m_nextList; }
    QStringList photos() const { return m_photos; }
    // The page of the hot list the next scroll asks for.
    int nextPage() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }

    void refresh();  // the pull-to-refresh action
    void loadMore(); // the infinite-scroll action
    // A carousel tap: the author at the same place in the ranked list, when there is one.
    void carouselTapped(quint64 index);
    // Follows or unfollows as the model says; the button shows the new state once the server agreed.
    void followOrNot(const std::shared_ptr<JSHotAuthorModel>& model, KXPlainButton* button);

    int numberOfSectionsInTableView(TableView*) override { return 2; }
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView*, int section) override { return section == 1 ? 20 : 0; }

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void downloadData(bool refresh);
    void getNextlistData(bool refresh);
    void turnToSomeoneWith(const std::shared_ptr<JSHotAuthorModel>& model);
    std::shared_ptr<JSHotAuthorModel> authorAtRow(int row) const;

    KXListPaging m_paging{20};
    qint64 m_userId = 0;
    QList<std::shared_ptr<JSHotAuthorModel>> m_dataArray;
    QList<std::shared_ptr<JSHotAuthorModel>> m_nextList;
    QStringList m_photos;
    AdView* m_adview = nullptr;
    TableView* m_table = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_more = nullptr;
};

// The two looks of a hot author's follow button.
void kxSetHotAuthorFollowLook(KXPlainButton* button, bool followed);
