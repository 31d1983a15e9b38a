/*
 * Shows the hot-author screen: a table whose header is a picture carousel, whose first section
 * holds the top-ranked author in a large row, and whose second section lists the other ranked
 * authors followed by pages of a further list. Two requests to one endpoint, read at "data.slide"
 * and "data.rank", fill the carousel pictures and the ranked list. A paged request fills the
 * further list as the user scrolls, and KXListPaging decides which page to ask for and which
 * replies still count. Both row types share the follow-button look, and every follow tap ends in
 * followOrNot, which asks the server and then updates the model, the user's profile count and the
 * button.
 */
#include "discovery/KXFavourAuthorViewController.h"

#include "account/KXAccountScreens.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXDiscoveryViews.h"
#include "discovery/KXRankings.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "rewards/KXRewardAnimationObject.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/AdView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QPushButton>

namespace {

// A sex of 1 picks "NanIcon"; any other value, including the 0 used for a missing one, picks
// "NvIcon". The chosen name is also stored as the "imageName" property, so it can be read back
// from the label.
void setGenderIcon(QLabel* icon, qint64 sex) {
    const QString name = sex == 1 ? QStringLiteral("NanIcon") : QStringLiteral("NvIcon");
    icon->setPixmap(QPixmap::fromImage(KXAppImage::named(name)));
    icon->setProperty("imageName", name);
}

// Builds the follow button that both row types use; its text and colours are set by
// kxSetHotAuthorFollowLook, which cellForRowAtIndexPath applies after filling a row.
KXPlainButton* hotAuthorFollowButton(QWidget* parent) {
    auto* button = new KXPlainButton(QString(), parent);
    button->setObjectName(QStringLiteral("followBtn"));
    button->setTitleFont("HelveticaNeue-Light", 13);
    button->setContentInsets(QMargins(10, 5, 10, 5));
    button->setCornerRadius(5);
    return button;
}

} // namespace

// When followed, the button shows the localized "Followed" in black on a transparent background;
// otherwise it shows "Follow" in white on a filled background. Both looks drop the border.
void kxSetHotAuthorFollowLook(KXPlainButton* button, bool followed) {
    button->setText(KXLocalizedString(followed ? "Followed" : "Follow"));
    button->setBackgroundColor(followed ? QColor(Qt::transparent) : QColor(0xfc, 0x69, 0x70));
    button->setTitleColor(followed ? QColor(Qt::black) : QColor(Qt::white));
    button->setBorder(0, Qt::transparent);
}

// ---- rows ------------------------------------------------------------------------------------------

KXFavourAuthorTableViewCell::KXFavourAuthorTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, QString(), parent) {
    setSelectionStyle(SelectionStyle::None);
    // A flat, transparent button that layoutSubviews lays exactly over the avatar image, so a tap
    // on the picture lands on it.
    auto* icon = new QPushButton(contentView());
    icon->setObjectName(QStringLiteral("iconBtn"));
    icon->setFlat(true);
    icon->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_icon = icon;
    m_avatar = new ImageView(contentView());
    m_avatar->setObjectName(QStringLiteral("iconImage"));
    m_gender = new QLabel(contentView());
    m_gender->setObjectName(QStringLiteral("gederIcon"));
    m_name = KXDiscoveryViews::lightLabel(contentView(), "nameLabel", 15, QColor(0x22, 0x22, 0x22));
    m_info = KXDiscoveryViews::lightLabel(contentView(), "authorinfo", 12, QColor(0x99, 0x99, 0x99));
    m_info->setWordWrap(true);
    m_products = KXDiscoveryViews::lightLabel(contentView(), "products", 12, QColor(0x99, 0x99, 0x99));
    m_follow = hotAuthorFollowButton(contentView());
    // Both taps pass the model stored at tap time, not at construction, so a reused row always
    // reports the author it currently shows. An unset block makes the tap do nothing.
    connect(m_icon, &QAbstractButton::clicked, this, [this] {
        if (m_goSomeoneBlock)
            m_goSomeoneBlock(m_model);
    });
    connect(m_follow, &QAbstractButton::clicked, this, [this] {
        if (m_followBlock)
            m_followBlock(m_model);
    });
}

void KXFavourAuthorTableViewCell::FillWithModel(std::shared_ptr<JSHotAuthorModel> model,
                                                KXHotAuthorBlock followBlock,
                                                KXHotAuthorBlock goSomeoneBlock) {
    // The blocks and the model are replaced before the null check, so even a row filled with no
    // model drops the previous author's handlers and model.
    m_followBlock = std::move(followBlock);
    m_goSomeoneBlock = std::move(goSomeoneBlock);
    m_model = std::move(model);
    if (!m_model)
        return;
    setGenderIcon(m_gender, m_model->sex.value_or(0));
    m_name->setText(KXDiscoveryLogic::displayName(m_model->nickname.value_or(QString())));
    // Cut for the row only: the model keeps the whole introduction.
    m_info->setText(KXDiscoveryLogic::displaySummary(m_model->summary.value_or(QString())));
    // The products line is always emptied here.
    m_products->setText(QString());
    KXUtil::setAvatarImageView(m_avatar, m_model->avatar.value_or(QString()),
                               QStringLiteral("LoadingAvatar.png"));
}

void KXFavourAuthorTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect r = contentView()->rect();
    // The 48-point avatar sits 10 from the left edge and is centred vertically; in the 80-high row
    // its top is at 16.
    m_avatar->setGeometry(10, (r.height() - 48) / 2, 48, 48);
    m_icon->setGeometry(m_avatar->geometry());
    m_icon->raise();
    // sizeToFit comes first so that the button's width, which depends on "Follow" or "Followed",
    // is known before the button is placed 10 from the right edge and centred.
    m_follow->sizeToFit();
    m_follow->move(r.width() - 10 - m_follow->width(), (r.height() - m_follow->height()) / 2);
    // The text column starts at 68 (a 10 margin, the 48 avatar and a 10 gap) and ends 6 before the
    // follow button, but is never narrower than 10. In a 375-wide row with a 60-wide button, the
    // button is at 305 and w = 305 - 68 - 6 = 231.
    const int x = 68;
    const int w = std::max(10, m_follow->x() - x - 6);
    m_gender->setGeometry(x, 10, 14, 14);
    // The name starts 18 further right, past the 14-wide gender icon and a 4-point gap, so it is
    // 18 narrower than the column.
    m_name->setGeometry(x + 18, 8, w - 18, 20);
    m_info->setGeometry(x, 30, w, 32);
    m_products->setGeometry(x, 62, w, 14);
}

KXHotAuthorFirstCell::KXHotAuthorFirstCell(QWidget* parent)
    : TableViewCell(Style::Default, QString(), parent) {
    setSelectionStyle(SelectionStyle::None);
    m_icon = new ImageView(contentView());
    m_icon->setObjectName(QStringLiteral("iconView"));
    // As in the common row, a transparent button over the avatar catches taps. Here its handler
    // and the follow button's are connected by the controller's cellForRowAtIndexPath, not by the
    // cell.
    auto* avatar = new QPushButton(contentView());
    avatar->setObjectName(QStringLiteral("firstAvatar"));
    avatar->setFlat(true);
    avatar->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_avatarButton = avatar;
    m_gender = new QLabel(contentView());
    m_gender->setObjectName(QStringLiteral("gender"));
    m_name = KXDiscoveryViews::lightLabel(contentView(), "nameLabel", 16, QColor(0x22, 0x22, 0x22));
    m_info = KXDiscoveryViews::lightLabel(contentView(), "infoLabel", 12, QColor(0x99, 0x99, 0x99));
    m_info->setWordWrap(true);
    m_standPro = KXDiscoveryViews::lightLabel(contentView(), "standPro", 12, QColor(0x99, 0x99, 0x99));
    m_follow = hotAuthorFollowButton(contentView());
}

// Nothing of the model is kept, so the controller's handlers look the author up again in its
// ranked list when a tap comes.
void KXHotAuthorFirstCell::FillWithModel(const JSHotAuthorModel& model) {
    setGenderIcon(m_gender, model.sex.value_or(0));
    m_name->setText(KXDiscoveryLogic::displayName(model.nickname.value_or(QString())));
    m_standPro->setText(QString());
    m_info->setText(KXDiscoveryLogic::displaySummary(model.summary.value_or(QString())));
    KXUtil::setAvatarImageView(m_icon, model.avatar.value_or(QString()), QStringLiteral("LoadingAvatar"));
}

void KXHotAuthorFirstCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect r = contentView()->rect();
    // The layout follows the common row's plan, scaled for the 100-high row: a 70-point avatar at
    // x 10 puts the text column at 90 (10 + 70 + 10).
    m_icon->setGeometry(10, (r.height() - 70) / 2, 70, 70);
    m_avatarButton->setGeometry(m_icon->geometry());
    m_avatarButton->raise();
    m_follow->sizeToFit();
    m_follow->move(r.width() - 10 - m_follow->width(), (r.height() - m_follow->height()) / 2);
    const int x = 90;
    const int w = std::max(10, m_follow->x() - x - 6);
    m_gender->setGeometry(x, 14, 14, 14);
    m_name->setGeometry(x + 18, 12, w - 18, 20);
    m_info->setGeometry(x, 36, w, 40);
    m_standPro->setGeometry(x, 78, w, 14);
}

// ---- page ------------------------------------------------------------------------------------------

KXFavourAuthorViewController::KXFavourAuthorViewController(QObject* parent) : BaseViewController(parent) {}

void KXFavourAuthorViewController::loadView() {
    // The table is the screen's whole view; the carousel is added to it later as its table header.
    m_table = new TableView(TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("hotAuthorTable"));
    setView(m_table);
}

void KXFavourAuthorViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The signed-in user's id is read once here and sent with every request this screen makes.
    m_userId = kxDiscoverySignedInUserId();
    setTitle(KXLocalizedString("HotAuthor"));
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, QColor(0xe9, 0xe9, 0xe9));
    m_table->setPalette(palette);
    // These identifiers must match the ones cellForRowAtIndexPath dequeues with.
    m_table->registerCell(QStringLiteral("AUTHORCELL"), [] { return new KXFavourAuthorTableViewCell; });
    m_table->registerCell(QStringLiteral("KXHotAuthorFirstCell"), [] { return new KXHotAuthorFirstCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setAllowsSelection(false);
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("hotAuthorBack"), [this] {
            if (navigationController())
                navigationController()->popToRootViewController(true);
        }));

    // The carousel keeps a 720:308 picture ratio across the screen width: a width of 360 gives
    // int(360 × 308 / 720) = 154 high.
    const int width = Screen::size().width();
    m_adview = AdView::adScrollViewWithFrame(QRect(0, 0, width, int(width * 308.0 / 720.0)), {},
                                             QStringLiteral("BannerLoading"), 0);
    m_adview->setObjectName(QStringLiteral("hotAuthorCarousel"));
    // A tap on picture n opens the ranked author at index n; see carouselTapped.
    m_adview->setCallBack([this](quint64 index, const QString&) { carouselTapped(index); });
    m_table->setTableHeaderView(m_adview);

    // Both loads start before the refresh and load-more controls exist. The next-list reply checks
    // both controls for null before using them.
    downloadData(true);
    getNextlistData(true);
    m_refresh = new RefreshControl(m_table);
    m_more = new LoadMoreControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &KXFavourAuthorViewController::refresh);
    connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXFavourAuthorViewController::loadMore);
    m_table->reloadData();
}

void KXFavourAuthorViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The same page name must go to endLogPageView in viewWillDisappear, so the logged visit is
    // paired.
    KXUtil::beginLogPageView(QStringLiteral("热门作者"));
}

void KXFavourAuthorViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("热门作者"));
}

// Pull to refresh reloads only the carousel and the ranked list; the paged further list keeps its
// rows and its page.
void KXFavourAuthorViewController::refresh() {
    downloadData(true);
}

void KXFavourAuthorViewController::loadMore() {
    // Once paging holds every page, the footer shows its end state and no request is made.
    if (m_paging.isAll()) {
        m_more->setNoMoreData();
        return;
    }
    getNextlistData(false);
}

void KXFavourAuthorViewController::downloadData(bool refresh) {
    // Both requests send the same parameters; the key path picks which part of the reply becomes
    // the model list.
    const QVariantMap parameters{{"user_id", m_userId}};
    KXAPI::getHotAuthorRankWithParameter(
        parameters, QStringLiteral("data.slide"),
        [this, refresh](QList<std::shared_ptr<JSHotAuthorModel>> slides, std::optional<KXError> error) {
            if (error)
                return KXUtil::showAlertToastWithMessage(error->localizedDescription);
            // Only a refresh empties the picture list; other calls append to it.
            if (refresh)
                m_photos.clear();
            // Title images are joined to the image server's base when the link provides one;
            // otherwise they are used as they are.
            const QString base = KXLinks::server().qiniuServer ? KXLinks::server().qiniuServer() : QString();
            for (const auto& slide : slides)
                m_photos.append(base + slide->title_image.value_or(QString()));
            // An empty reply keeps the pictures the carousel already shows.
            if (!m_photos.isEmpty()) {
                // The carousel gets a copy: later changes to the list never reach it behind its back.
                m_adview->setImageLinkURL(QStringList(m_photos));
                m_adview->setPageControlShowStyle(3);
            }
        },
        this);
    KXAPI::getHotAuthorRankWithParameter(
        parameters, QStringLiteral("data.rank"),
        [this, refresh](QList<std::shared_ptr<JSHotAuthorModel>> authors, std::optional<KXError> error) {
            // The refresh control is stopped before the error check, so a failing refresh does not
            // leave the spinner running.
            m_refresh->endRefreshing();
            if (error)
                return KXUtil::showAlertToastWithMessage(error->localizedDescription);
            if (refresh)
                m_dataArray.clear();
            m_dataArray.append(authors);
            m_table->reloadData();
        },
        this);
}

void KXFavourAuthorViewController::getNextlistData(bool refresh) {
    // A refresh asks for the first page again; any other call asks for the next page. When
    // KXListPaging gives no request, nothing is asked.
    const auto request = refresh ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        // A load-more spinner that is already running is stopped, so the footer does not wait for
        // a reply that will not come.
        if (!refresh && m_more && m_more->state() == LoadMoreControl::State::Loading)
            m_more->endLoading();
        return;
    }
    // The page number comes from the paging state, and the page size is 20, as m_paging is built.
    // The device field is sent empty.
    KXAPI::getHotAuthorNextListWithParameter(
        {{"device", QString()},
         {"page", QString::number(request->page)},
         {"pagesize", QString::number(m_paging.pageSize())},
         {"user_id", m_userId}},
        [this, request = *request](QList<std::shared_ptr<JSHotAuthorModel>> authors,
                                   std::optional<KXError> error) {
            // The request is captured by value and checked against the paging state. A reply whose
            // request paging no longer takes, such as an older page after a refresh started, is
            // dropped without touching rows or controls. Past this check, an error-free reply
            // tells paging whether it was the last page: 5 rows are the last, 6 are not, even
            // though 20 were asked for.
            if (!m_paging.take(request))
                return;
            // A page of five or fewer is the last.
            if (!error)
                m_paging.arrived(request, authors.size() <= 5, true);
            if (m_refresh)
                m_refresh->endRefreshing();
            if (m_more && m_more->state() == LoadMoreControl::State::Loading)
                m_more->endLoading();
            if (error) // the page asked for did not come: the next scroll asks for it again
                return KXUtil::showAlertToastWithMessage(error->localizedDescription);
            // Once paging has recorded the last page, the footer switches to its end state, so
            // further scrolling asks for nothing.
            if (m_paging.isAll() && m_more)
                m_more->setNoMoreData();
            // The flag carried by the captured request, not the call's argument, decides whether
            // the rows are replaced or appended.
            if (request.refresh)
                m_nextList.clear();
            m_nextList.append(authors);
            m_table->reloadData();
        },
        this);
}

void KXFavourAuthorViewController::carouselTapped(quint64 index) {
    // The carousel index counts from the first ranked author, who is also the large row. An index
    // past the list does nothing.
    if (index < quint64(m_dataArray.size()))
        turnToSomeoneWith(m_dataArray.at(qsizetype(index)));
}

void KXFavourAuthorViewController::turnToSomeoneWith(const std::shared_ptr<JSHotAuthorModel>& model) {
    // A model without an id opens the user page for id 0.
    if (model)
        KXDiscoveryRoutes::openUserPage(this, model->id.value_or(0));
}

std::shared_ptr<JSHotAuthorModel> KXFavourAuthorViewController::authorAtRow(int row) const {
    // Section 1 shows the ranked authors from index 1, then the further list. With 4 ranked and 3
    // further authors, ranked is 3: rows 0–2 give ranked 1–3, and rows 3–5 give further 0–2.
    // QList::value returns a null pointer for an index out of range.
    const int ranked = int(m_dataArray.size()) - 1;
    if (row < ranked)
        return m_dataArray.value(row + 1);
    return m_nextList.value(row - ranked);
}

int KXFavourAuthorViewController::numberOfRowsInSection(TableView*, int section) {
    // Both sections stay empty until the ranked list has an author, even when further-list pages
    // have arrived. Section 1 counts all ranked authors but the first, plus the further list.
    if (section == 0)
        return m_dataArray.isEmpty() ? 0 : 1;
    return m_dataArray.isEmpty() ? 0 : int(m_dataArray.size() - 1 + m_nextList.size());
}

double KXFavourAuthorViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return indexPath.section == 0 ? KXHotAuthorFirstCell::cellHeight()
                                  : KXFavourAuthorTableViewCell::cellHeight();
}

TableViewCell* KXFavourAuthorViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell = static_cast<KXHotAuthorFirstCell*>(
            tableView->dequeueReusableCellWithIdentifier(QStringLiteral("KXHotAuthorFirstCell")));
        // The large row always shows ranked author 0; without one, the reused cell is returned as
        // it was.
        const auto model = m_dataArray.value(0);
        if (!model)
            return cell;
        cell->FillWithModel(*model);
        kxSetHotAuthorFollowLook(cell->followBtn(), model->following.value_or(0) == 1);
        KXPlainButton* follow = cell->followBtn();
        // The cell is reused, so earlier connections from its buttons to this controller are cut
        // first. Otherwise each fill would add a handler, and one tap would follow several times.
        follow->disconnect(this);
        connect(follow, &QAbstractButton::clicked, this,
                [this, follow] { followOrNot(m_dataArray.value(0), follow); });
        cell->avatarButton()->disconnect(this);
        connect(cell->avatarButton(), &QAbstractButton::clicked, this,
                [this] { turnToSomeoneWith(m_dataArray.value(0)); });
        return cell;
    }
    auto* cell = static_cast<KXFavourAuthorTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("AUTHORCELL")));
    const auto model = authorAtRow(indexPath.row);
    // The follow block can run after the cell has been deleted; the QPointer turns that case into
    // no action.
    QPointer<KXFavourAuthorTableViewCell> guard(cell);
    cell->FillWithModel(
        model,
        [this, guard](const std::shared_ptr<JSHotAuthorModel>& m) {
            if (guard)
                followOrNot(m, guard->followBtn());
        },
        [this](const std::shared_ptr<JSHotAuthorModel>& m) { turnToSomeoneWith(m); });
    if (model)
        kxSetHotAuthorFollowLook(cell->followBtn(), model->following.value_or(0) == 1);
    return cell;
}

void KXFavourAuthorViewController::followOrNot(const std::shared_ptr<JSHotAuthorModel>& model,
                                               KXPlainButton* button) {
    if (!model || !button)
        return;
    // The model's following state picks the request: any non-zero value counts as followed, so the
    // tap unfollows.
    const bool unfollow = model->following.value_or(0) != 0;
    // Without an id from positiveId, nothing is sent and the button stays enabled.
    const auto id = KXDiscoveryLogic::positiveId(model->id);
    if (!id)
        return;
    // The button stays disabled until the screen handler runs, so a second tap cannot send another
    // request in the meantime.
    button->setEnabled(false);
    QPointer<KXPlainButton> guard(button);
    // The user's count and the author's row take the change even when the list has gone.
    auto changed = [model, unfollow](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                                     std::optional<KXError> error) {
        if (error)
            return;
        // The profile's follow count moves by one: 12 becomes 13 on a follow and 11 on an
        // unfollow. A missing count is taken as 0.
        if (const auto& link = KXLinks::account().currentProfile) {
            if (const auto profile = link())
                profile->follows_count = profile->follows_count.value_or(0) + (unfollow ? -1 : 1);
        }
        // Rows that show this shared model read the new state at their next fill.
        // UserProfileChanged is posted for whoever observes it.
        model->following = unfollow ? 0 : 1;
        NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
    };
    auto screen = [this, model, unfollow, guard](std::shared_ptr<JSResponse>,
                                                 std::shared_ptr<JSAchievement> reward,
                                                 std::optional<KXError> error) {
        // The button is enabled again on success and on error alike, as long as it still exists.
        if (guard)
            guard->setEnabled(true);
        if (error)
            return KXUtil::showAlertToastWithMessage(error->localizedDescription);
        // The button is still this author's only while its row was not reused meanwhile.
        bool sameAuthor = guard;
        // The walk up from the button finds the common row that holds it. The large row is no
        // KXFavourAuthorTableViewCell, so for its button sameAuthor stays true.
        for (QWidget* w = guard ? guard->parentWidget() : nullptr; w; w = w->parentWidget())
            if (auto* row = qobject_cast<KXFavourAuthorTableViewCell*>(w)) {
                sameAuthor = row->model() == model;
                break;
            }
        if (sameAuthor)
            kxSetHotAuthorFollowLook(guard, !unfollow);
        if (unfollow) {
            KXUtil::showTostWithMessage(KXLocalizedString("Cancel follow success"));
            return;
        }
        // After a follow, a reward is shown as an animation at the centre of the screen's view.
        // With no reward, or when the animation is not shown, a plain success toast appears
        // instead.
        const bool shown =
            reward && KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
                          view(), QPointF(view()->width() / 2.0, view()->height() / 2.0), 0);
        if (!shown)
            KXUtil::showTostWithMessage(KXLocalizedString("Follow success"));
    };
    KXAPI::followOrNot(unfollow ? KXAPI::kUnfollowQuery : KXAPI::kFollowQuery,
                       {{"following_id", QString::number(*id)}}, {changed, screen}, this);
}
