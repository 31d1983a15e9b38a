#include "works/KXMyViewController.h"

#include "account/KXAccountManager.h"
#include "account/KXLoginViewController.h"
#include "account/KXUserInfo.h"
#include "api/KXAPI.h"
#include "api/NSURLKXServer.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "social/KXMessageManager.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/GestureRecognizers.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "uikit/KXBadgeBarButtonItem.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "works/KXWorksCells.h"
#include "works/KXWorksRules.h"
#include "works/KXWorksScreens.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kMeHeaderIdentifier = QStringLiteral("DefaultCell");
const QString kImportBusy = QStringLiteral("Packages are still being downloaded, please wait ...");

// The root view keeps the grid filling it.
class MeRootView : public QWidget {
  public:
    std::function<void()> onResize;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

// The section header: a white strip holding the Works / Serial switch.
class MeSwitchHeader : public ReusableView {
  public:
    MeSwitchHeader() : ReusableView(kMeHeaderIdentifier) {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: #f8f8f8;"));
        for (int i = 0; i < 2; ++i) {
            auto* button = new Button(Button::Type::Custom, this);
            button->setObjectName(QStringLiteral("meSegment%1").arg(i));
            buttons.append(button);
        }
    }
    QList<Button*> buttons;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        ReusableView::resizeEvent(event);
        const int x = width() / 6, w = width() * 4 / 6;
        for (int i = 0; i < buttons.size(); ++i)
            buttons.at(i)->setGeometry(x + i * w / 2, 0, w / 2, 40);
    }
};

// A cover from the titles folder when the file is there, else from the server.
void setMeCover(ImageView* view, const QString& titleImage, const QString& placeholder) {
    if (!titleImage.isEmpty()) {
        const QFileInfo file(QDir(Settings::getTitlesDirectory()).filePath(QFileInfo(titleImage).fileName()));
        if (file.isFile()) {
            view->setImage(QImage(file.filePath()));
            return;
        }
    }
    KXUtil::setImageView(view, titleImage, placeholder);
}

} // namespace

KXMyViewController::KXMyViewController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("Me"));
}

KXMyViewController::~KXMyViewController() {
    for (quint64 token : m_observers)
        NotificationCenter::defaultCenter().removeObserver(token);
}

std::shared_ptr<JSUserProfile> KXMyViewController::profile() const {
    // The signed-in profile the account manager keeps (and the count updates write into).
    return Settings::getUserProfile();
}

void KXMyViewController::loadView() {
    auto* root = new MeRootView;
    m_grid = new CollectionView(root);
    m_grid->setObjectName(QStringLiteral("meGrid"));
    root->onResize = [this, root] {
        m_grid->setGeometry(root->rect());
        m_grid->reloadData();
    };
    setView(root);
}

void KXMyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_grid->setAutoFillBackground(true);
    m_grid->setAlwaysBounceVertical(true);
    m_grid->registerCell(KXMyLevelCollectionCell::kIdentifier, [] { return new KXMyLevelCollectionCell; });
    m_grid->registerCell(KXMyInfoCollectionCell::kIdentifier, [] { return new KXMyInfoCollectionCell; });
    m_grid->registerCell(KXComicManageCollectionCell::kIdentifier,
                         [] { return new KXComicManageCollectionCell; });
    m_grid->registerCell(KXEmptyDraftCell::kIdentifier, [] { return new KXEmptyDraftCell; });
    m_grid->registerCell(KXNewGroupCollectionCell::kIdentifier, [] { return new KXNewGroupCollectionCell; });
    m_grid->registerSupplementaryView(CollectionView::kSectionHeader, kMeHeaderIdentifier,
                                      [] { return new MeSwitchHeader; });
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    m_refresh = new RefreshControl(m_grid);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { updateData(); });
    m_loadMore = new LoadMoreControl(m_grid);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] { loadMore(); });

    auto* mailButton = new Button();
    mailButton->setObjectName(QStringLiteral("meMailButton"));
    mailButton->setTitle(KXLocalizedString("Messages"));
    // The badge goes beside the text (it is drawn inside the button, so the button keeps room for
    // the widest count, "99+").
    const QFont badgeFont = Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11);
    QLabel widest(QStringLiteral("99+"));
    widest.setFont(badgeFont);
    const double badgeRoom = widest.sizeHint().width() + 3 + 2; // the badge's padding and the gap
    mailButton->setContentEdgeInsets(QMarginsF(0, 0, badgeRoom, 0));
    mailButton->sizeToFit();
    connect(mailButton, &Button::clicked, this, [this] { onMail(); });
    m_mailBarButtonItem = new KXBadgeBarButtonItem(mailButton, this);
    m_mailBarButtonItem->setBadgeOrigin(KXWorksRules::badgeOriginBesideText(mailButton->titleSize().width()));
    m_mailBarButtonItem->setBadgePadding(3);
    m_mailBarButtonItem->setShouldAnimateBadge(true);
    m_mailBarButtonItem->setBadgeTextColor(QColor(QStringLiteral("#fc6970")));
    m_mailBarButtonItem->setBadgeBGColor(Qt::white);
    m_mailBarButtonItem->setBadgeFont(badgeFont);
    navigationItem()->setLeftBarButtonItem(m_mailBarButtonItem);
    checkLoginButton();
    loadUserDetails();
    m_observers.append(NotificationCenter::defaultCenter().addObserver(
        this, KXFoundationNotification::UserProfileChanged,
        [this](const Notification&) { updateUserProfile(); }));
}

void KXMyViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("我"));
    // The message button reads in the bar's item colour, like the text items beside it.
    if (navigationController() && m_mailBarButtonItem)
        if (auto* mail = qobject_cast<Button*>(m_mailBarButtonItem->customView()))
            mail->setTitleColor(navigationController()->navigationBar()->tintColor());
    updateData();
    rebuildSegmentTitles();
    checkLoginButton();
    updateBadge();
}

void KXMyViewController::updateBadge() {
    if (!Settings::isLogin() || !m_mailBarButtonItem)
        return;
    m_mailBarButtonItem->setBadgeValue(
        KXWorksRules::messageCountText(KXMessageManager::getTotalMessageUnreadNumber()));
    // The server's counters once per screen life; a failed fetch is tried again on the next appearance.
    if (m_hasUpdatedUnreadNumber)
        return;
    m_hasUpdatedUnreadNumber = true;
    QPointer<KXMyViewController> self(this);
    KXMessageManager::getUnreadNumberFromServerWithCompletion(
        [self](std::optional<QVariantList>, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                self->m_hasUpdatedUnreadNumber = false;
                return;
            }
            self->updateBadge();
        });
}

void KXMyViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("我"));
}

void KXMyViewController::checkLoginButton() {
    const bool signedIn = Settings::isLogin();
    auto* item = new BarButtonItem(
        signedIn ? KXLocalizedString("Settings") : KXLocalizedString("Login"), [this] { onLoginTouch(); },
        this);
    item->setObjectName(QStringLiteral("meLoginButton"));
    navigationItem()->setRightBarButtonItem(item);
}

void KXMyViewController::updateUserProfile() {
    checkLoginButton();
    if (m_grid)
        m_grid->reloadData();
}

// ---- loading ----

void KXMyViewController::loadUserDetails() {
    QPointer<KXMyViewController> self(this);
    KXAPI::getUserProfile(
        [self](std::shared_ptr<JSUserProfile> profile, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            KXLog("MyViewController getUserProfile() response user_id %@", profile->user_id.value_or(0));
            KXAccountManager::sharedManager().updateUserDetailedProfile(profile);
            self->rebuildSegmentTitles();
            self->m_grid->reloadData();
        },
        {}, this);
}

void KXMyViewController::loadComicsOutOfGroups(bool refresh) {
    if (refresh)
        m_comicPage = 1;
    const QVariantMap parameters{{"page", QString::number(m_comicPage)},
                                 {"pagesize", QString::number(kPageSize)}};
    QPointer<KXMyViewController> self(this);
    KXAPI::getMyComicsWithParameter(
        parameters, {"page", "pagesize"},
        [self, refresh](QList<std::shared_ptr<JSComic>> list, std::optional<KXError> error) {
            if (!self)
                return;
            self->stopListControls();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (!self->m_comics || refresh)
                self->m_comics = QList<std::shared_ptr<JSComic>>();
            self->m_comicsAll = list.size() < kPageSize;
            if (!self->m_comicsAll)
                ++self->m_comicPage;
            self->m_comics->append(list);
            KXComic::updateWithComics(list, KXCoreDataController::mainContext());
            self->m_grid->reloadData();
        },
        this);
}

void KXMyViewController::loadGroups(bool refresh) {
    if (refresh)
        m_groupPage = 1;
    const QVariantMap parameters{
        {"page", QString::number(m_groupPage)}, {"pagesize", QString::number(kPageSize)}, {"version", 1}};
    QPointer<KXMyViewController> self(this);
    KXAPI::getMyGroupsWithParameter(
        parameters, {"page", "pagesize", "version"},
        [self, refresh](QList<std::shared_ptr<JSComicGroup>> list, std::optional<KXError> error) {
            if (!self)
                return;
            self->stopListControls();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (!self->m_groups || refresh)
                self->m_groups = QList<std::shared_ptr<JSComicGroup>>();
            self->m_groupsAll = list.size() < kPageSize;
            if (!self->m_groupsAll)
                ++self->m_groupPage;
            self->m_groups->append(list);
            KXGroup::updateWithGroups(list, KXCoreDataController::mainContext());
            self->m_grid->reloadData();
        },
        this);
}

void KXMyViewController::stopListControls() {
    if (m_refresh && m_refresh->isRefreshing())
        m_refresh->endRefreshing();
    if (m_loadMore)
        m_loadMore->endLoading();
}

void KXMyViewController::updateData() {
    if (m_dataType == 1)
        loadGroups(true);
    else
        loadComicsOutOfGroups(true);
}

void KXMyViewController::loadMore() {
    if (m_dataType == 1 ? m_groupsAll : m_comicsAll) {
        if (m_loadMore)
            m_loadMore->endLoading();
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        return;
    }
    if (m_dataType == 1)
        loadGroups(false);
    else
        loadComicsOutOfGroups(false);
}

void KXMyViewController::updateComicGroupCount() {
    QPointer<KXMyViewController> self(this);
    KXAPI::updateComicGroupCountWithCompletion(
        [self](auto, std::optional<KXError> error) {
            if (self && !error)
                self->rebuildSegmentTitles();
        },
        this);
}

// ---- the switch ----

QStringList KXMyViewController::segmentTitles() const {
    const auto p = profile();
    const auto countText = [](const std::optional<qint64>& count) {
        return count ? QStringLiteral("(%1) ").arg(*count) : QString();
    };
    const QString works = KXLocalizedString("Works"), serial = KXLocalizedString("Serial");
    if (m_dataType == 0)
        return {QStringLiteral(" %1%2  ").arg(works, countText(p ? p->mycomic_count : std::nullopt)), serial};
    return {works, QStringLiteral(" %1%2  ").arg(serial, countText(p ? p->group_count : std::nullopt))};
}

void KXMyViewController::rebuildSegmentTitles() {
    const QStringList titles = segmentTitles();
    for (int i = 0; i < m_segments.size() && i < titles.size(); ++i) {
        Button* button = m_segments.at(i);
        button->setTitle(titles.at(i));
        button->setTitleColor(
            QColor(i == m_dataType ? QStringLiteral("#222222") : QStringLiteral("#999999")));
    }
}

void KXMyViewController::selectSegment(int index) {
    m_dataType = index != 0 ? 1 : 0;
    if (m_dataType == 1)
        m_groupsAll = false;
    else
        m_comicsAll = false;
    updateData();
    rebuildSegmentTitles();
    m_grid->reloadData();
}

// ---- the grid ----

int KXMyViewController::numberOfSectionsInCollectionView(CollectionView*) {
    return 2;
}

int KXMyViewController::numberOfItemsInSection(CollectionView*, int section) {
    if (section == 0)
        return 2;
    if (m_dataType == 1)
        return int(m_groups ? m_groups->size() : 0) + 1;
    if (!m_comics)
        return 0;
    return m_comics->isEmpty() ? 1 : int(m_comics->size());
}

CollectionViewCell* KXMyViewController::cellForItemAtIndexPath(CollectionView* view,
                                                               const IndexPath& indexPath) {
    const auto p = profile();
    if (indexPath.section == 0) {
        if (indexPath.row == 0) {
            auto* cell = static_cast<KXMyLevelCollectionCell*>(
                view->dequeueReusableCell(KXMyLevelCollectionCell::kIdentifier, indexPath));
            if (p)
                cell->configureCellWithEntity(*p);
            return cell;
        }
        auto* cell = static_cast<KXMyInfoCollectionCell*>(
            view->dequeueReusableCell(KXMyInfoCollectionCell::kIdentifier, indexPath));
        if (p)
            cell->configureCellWithEntity(*p);
        cell->followBtn()->disconnect(this);
        cell->followerBtn()->disconnect(this);
        cell->favoriteBtn()->disconnect(this);
        connect(cell->followBtn(), &Button::clicked, this, &KXMyViewController::jumpToFollow);
        connect(cell->followerBtn(), &Button::clicked, this, &KXMyViewController::jumpToFollower);
        connect(cell->favoriteBtn(), &Button::clicked, this, &KXMyViewController::jumpToFavorite);
        return cell;
    }
    if (m_dataType == 1 && indexPath.row == 0)
        return view->dequeueReusableCell(KXNewGroupCollectionCell::kIdentifier, indexPath);
    if (m_dataType == 0 && m_comics && m_comics->isEmpty()) {
        auto* cell = static_cast<KXEmptyDraftCell*>(
            view->dequeueReusableCell(KXEmptyDraftCell::kIdentifier, indexPath));
        cell->drawBtn()->disconnect(this);
        connect(cell->drawBtn(), &Button::clicked, this, &KXMyViewController::gotoCreatComic);
        return cell;
    }
    auto* cell = static_cast<KXComicManageCollectionCell*>(
        view->dequeueReusableCell(KXComicManageCollectionCell::kIdentifier, indexPath));
    if (m_dataType == 1) {
        const auto& group = m_groups->at(indexPath.row - 1);
        cell->setDraftStatus(false);
        cell->titleLabel()->setText(group->name.value_or(QString()));
        KXUtil::setImageView(cell->titleImageView(), group->title_image.value_or(QString()),
                             QStringLiteral("groupLoading"));
        const QDateTime featured = group->featured_time.value_or(QDateTime());
        switch (KXWorksRules::seriesBadge(group->status.value_or(0), featured.isValid())) {
        case KXWorksRules::SeriesBadge::Publishing:
            cell->setContributeStatus(true);
            break;
        case KXWorksRules::SeriesBadge::Recommending:
            cell->setRecommandStatus(true);
            break;
        case KXWorksRules::SeriesBadge::Scheduled:
            cell->setScheduleWithDate(featured);
            break;
        case KXWorksRules::SeriesBadge::None:
            break;
        }
        cell->setMessageCount(group->noti_count.value_or(0));
    } else {
        const auto& comic = m_comics->at(indexPath.row);
        setMeCover(cell->titleImageView(), comic->title_image.value_or(QString()), QString());
        cell->titleLabel()->setText(comic->title.value_or(QString()));
        if (KXWorksRules::showsDraftBadge(comic->state))
            cell->setDraftStatus(true);
    }
    // One long press per cell, found again through the cell's current item.
    if (!cell->property("meLongPress").toBool()) {
        cell->setProperty("meLongPress", true);
        auto* press = new LongPressGestureRecognizer(cell);
        press->setMinimumPressDuration(800);
        QPointer<KXComicManageCollectionCell> weakCell(cell);
        press->addTarget([this, weakCell](GestureRecognizer* recognizer) {
            if (!weakCell || recognizer->state() != GestureRecognizer::State::Began)
                return;
            if (const auto ip = m_grid->indexPathForItemAtPoint(weakCell->geometry().center()))
                comicLongPress(ip->row);
        });
    }
    return cell;
}

ReusableView* KXMyViewController::viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                                    const IndexPath& indexPath) {
    if (kind != CollectionView::kSectionHeader || indexPath.section != 1)
        return nullptr;
    auto* header = static_cast<MeSwitchHeader*>(
        view->dequeueReusableSupplementaryView(kind, kMeHeaderIdentifier, indexPath));
    m_segments = header->buttons;
    for (int i = 0; i < header->buttons.size(); ++i) {
        Button* button = header->buttons.at(i);
        button->disconnect(this);
        connect(button, &Button::clicked, this, [this, i] { selectSegment(i); });
    }
    rebuildSegmentTitles();
    return header;
}

QSizeF KXMyViewController::sizeForItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    const double width = m_grid ? m_grid->width() : Screen::bounds().width();
    if (indexPath.section == 0)
        return {width, indexPath.row == 0 ? 90.0 : 70.0};
    if (m_dataType == 0 && m_comics && m_comics->isEmpty())
        return KXWorksRules::emptyCellSize(width - 24); // within the section's side insets
    return KXWorksRules::comicCellSize(width);
}

std::optional<QMarginsF> KXMyViewController::insetForSectionAtIndex(CollectionView*, int section) {
    return section == 0 ? QMarginsF() : QMarginsF(12, 10, 12, 10);
}

std::optional<double> KXMyViewController::minimumLineSpacingForSectionAtIndex(CollectionView*, int section) {
    return section == 0 ? 0.0 : 18.0;
}

std::optional<double> KXMyViewController::minimumInteritemSpacingForSectionAtIndex(CollectionView*,
                                                                                   int section) {
    return section == 0 ? 0.0 : 16.0;
}

std::optional<QSizeF> KXMyViewController::referenceSizeForHeaderInSection(CollectionView* view, int section) {
    return section == 1 ? QSizeF(view->width(), 40) : QSizeF(0, 0);
}

// ---- taps ----

void KXMyViewController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        if (indexPath.row == 0) {
            KXUtil::clickEvent(QStringLiteral("UM_ME_DETAIL"));
            judgeLoginAndAddShowPage(QString());
        }
        return;
    }
    if (m_dataType == 1) {
        if (indexPath.row == 0) {
            KXUtil::clickEvent(QStringLiteral("UM_ME_SER_CREATE"));
            judgeLoginAndAddShowPage(kCreateGroupMangaAfterLogin);
            return;
        }
        KXUtil::clickEvent(QStringLiteral("UM_ME_SERTAP"));
        ViewController* editor = KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXWorksScreens::kComicGroupEditViewController);
        if (!editor || !navigationController())
            return;
        KXScreenHandoff::handOff(editor, &KXComicGroupReceiver::initWithGroupId,
                                 m_groups->at(indexPath.row - 1)->group_id.value_or(0));
        navigationController()->pushViewController(editor, true);
        return;
    }
    if (m_selectedIndexPath || !m_comics || m_comics->isEmpty())
        return;
    KXUtil::clickEvent(QStringLiteral("UM_ME_PRODUCTTAP"));
    m_selectedModel = m_comics->at(indexPath.row);
    m_selectedIndexPath = indexPath;
    m_editModel = KXComic::fetchComicBy(m_selectedModel->comicId(), KXCoreDataController::mainContext());
    if (m_selectedModel->state.value_or(0) == 1) {
        showPublishedSheet();
        return;
    }
    if (Settings::getImportState()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString(kImportBusy));
        releaseSelection();
        return;
    }
    openWork(true);
}

void KXMyViewController::releaseSelection() {
    m_selectedIndexPath.reset();
    m_selectedModel.reset();
}

void KXMyViewController::showPublishedSheet() {
    if (const auto p = profile())
        m_selectedModel->nickname = p->nickname;
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("mePublishedSheet"));
    sheet->addAction({KXLocalizedString("Share"), AlertAction::Style::Default,
                      [this](const AlertAction&) { shareSelectedWork(); }});
    sheet->addAction({KXLocalizedString("Edit"), AlertAction::Style::Default, [this](const AlertAction&) {
                          if (Settings::getImportState()) {
                              KXUtil::showAlertToastWithMessage(KXLocalizedString(kImportBusy));
                              releaseSelection();
                              return;
                          }
                          openWork(true);
                      }});
    sheet->addAction({KXLocalizedString("Browse"), AlertAction::Style::Default,
                      [this](const AlertAction&) { openWork(false); }});
    sheet->addAction(
        {KXLocalizedString("Unpublish"), AlertAction::Style::Default, [this](const AlertAction&) {
             if (m_selectedIndexPath)
                 askToUnpublished(*m_selectedIndexPath);
         }});
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel,
                      [this](const AlertAction&) { releaseSelection(); }});
    presentViewController(sheet, true);
}

void KXMyViewController::openWork(bool edit) {
    if (edit && !Settings::getDIYMergeStatus()) {
        // The editor needs the built-in packages merged; the selection waits for it.
        QPointer<KXMyViewController> self(this);
        packageMerge().merge([self] {
            if (self)
                self->openWork(true);
        });
        return;
    }
    // The editor and the reader fetch the comic's document themselves from its server record.
    m_openComicId = m_selectedModel ? m_selectedModel->comicId() : 0;
    releaseSelection();
    performSegue(edit ? KXWorksScreens::kSegueDraw : KXWorksScreens::kSegueShowMangaScreen, this);
}

void KXMyViewController::askToUnpublished(const IndexPath& indexPath) {
    KXUtil::showBAlertWith(KXLocalizedString("Unpublish the comic?"), QString(), KXLocalizedString("Cancel"),
                           KXLocalizedString("OK"), [this, indexPath](int index, const QString&, bool) {
                               if (index != 1) {
                                   releaseSelection();
                                   return;
                               }
                               KXUtil::clickEvent(QStringLiteral("UM_CREATE_CANCELPB"));
                               unpublishComicWithIndexPath(indexPath);
                           });
}

void KXMyViewController::unpublishComicWithIndexPath(const IndexPath& indexPath) {
    if (!m_comics || indexPath.row < 0 || indexPath.row >= m_comics->size()) {
        releaseSelection();
        return;
    }
    const std::shared_ptr<JSComic> comic = m_comics->at(indexPath.row);
    if (comic->comicId() == 0) {
        releaseSelection();
        return;
    }
    QPointer<KXMyViewController> self(this);
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=publish_remove"), {{"comic_id", QString::number(comic->comicId())}},
        [self, comic](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
            } else {
                if (auto stored =
                        KXComic::fetchComicBy(comic->comicId(), KXCoreDataController::mainContext()))
                    stored->goToDraft();
                comic->state = 0;
                self->m_grid->reloadData();
            }
            self->releaseSelection();
        },
        this);
}

void KXMyViewController::comicLongPress(int item) {
    if (m_dataType == 1) {
        if (item < 1 || !m_groups || m_groups->isEmpty())
            return;
        KXUtil::showBAlertWith(KXLocalizedString("Delete the group?"), QString(), KXLocalizedString("Cancel"),
                               KXLocalizedString("OK"), [this, item](int index, const QString&, bool) {
                                   if (index != 1)
                                       return;
                                   KXUtil::clickEvent(QStringLiteral("UM_CARETE_DELEGROUP"));
                                   deleteGroupWithIndexPath(IndexPath{1, item});
                               });
        return;
    }
    KXUtil::clickEvent(QStringLiteral("UM_ME_LONGTAP"));
    if (item < 0 || !m_comics || item >= m_comics->size() || m_comics->at(item)->state.value_or(0) == 1)
        return;
    KXUtil::showBAlertWith(KXLocalizedString("Delete the comic?"), QString(), KXLocalizedString("Cancel"),
                           KXLocalizedString("OK"), [this, item](int index, const QString&, bool) {
                               if (index != 1) {
                                   KXUtil::clickEvent(QStringLiteral("UM_ME_CANCELDE"));
                                   return;
                               }
                               KXUtil::clickEvent(QStringLiteral("UM_CREATE_DELE"));
                               KXUtil::clickEvent(QStringLiteral("UM_ME_SUREDE"));
                               deleteComicWithIndexPath(IndexPath{1, item});
                           });
}

void KXMyViewController::deleteComicWithIndexPath(const IndexPath& indexPath) {
    if (!m_comics || indexPath.row < 0 || indexPath.row >= m_comics->size())
        return;
    const std::shared_ptr<JSComic> comic = m_comics->at(indexPath.row);
    KXProgressHUD::show();
    QPointer<KXMyViewController> self(this);
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=comic_del"), {{"id", QString::number(comic->comicId())}},
        [self, comic](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            KXProgressHUD::hide();
            const auto context = KXCoreDataController::mainContext();
            if (auto stored = KXComic::fetchComicBy(comic->comicId(), context)) {
                context->deleteObject(stored);
                KXError saveError;
                if (!context->save(&saveError))
                    KXLog("draft comic delete fail %@", saveError);
            }
            self->m_comics->removeAll(comic);
            self->m_grid->reloadData();
            if (auto p = Settings::getUserProfile()) {
                p->comic_count = qMax<qint64>(0, p->comic_count.value_or(0) - 1);
                p->mycomic_count = qMax<qint64>(0, p->mycomic_count.value_or(0) - 1);
            }
            self->rebuildSegmentTitles();
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
        },
        this);
}

void KXMyViewController::deleteGroupWithIndexPath(const IndexPath& indexPath) {
    if (!m_groups || indexPath.row < 1 || indexPath.row > m_groups->size())
        return;
    const std::shared_ptr<JSComicGroup> group = m_groups->at(indexPath.row - 1);
    KXProgressHUD::show();
    QPointer<KXMyViewController> self(this);
    KXAPI::groupOperation(
        QStringLiteral("?m=Api&c=Comic&a=group_del"), {{"id", QString::number(group->group_id.value_or(0))}},
        [self, group](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            KXProgressHUD::hide();
            if (auto stored =
                    KXGroup::getGroupById(group->group_id.value_or(0), KXCoreDataController::mainContext()))
                KXGroup::deleteGroup(stored);
            self->m_groups->removeAll(group);
            self->m_grid->reloadData();
            self->updateComicGroupCount();
        },
        this);
}

// ---- the sign-in gate and the bar ----

void KXMyViewController::presentLogin() {
    presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
}

void KXMyViewController::judgeLoginAndAddShowPage(const QString& identifier) {
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    if (identifier == kCreateMangaAfterLogin) {
        if (!Settings::getDIYMergeStatus()) {
            QPointer<KXMyViewController> self(this);
            packageMerge().merge([self, identifier] {
                if (self)
                    self->judgeLoginAndAddShowPage(identifier);
            });
            return;
        }
        m_editModel.reset(); // "Go Create" starts a new comic
        performSegue(KXWorksScreens::kSegueDraw, this);
    } else if (identifier == kCreateGroupMangaAfterLogin) {
        ViewController* form = KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXWorksScreens::kNewComicControllerController);
        if (!form || !navigationController())
            return;
        form->setTitle(QStringLiteral("创建连载"));
        navigationController()->pushViewController(form, true);
    } else {
        performSegue(KXWorksScreens::kSegueEditInfo, nullptr);
    }
}

void KXMyViewController::gotoCreatComic() {
    KXUtil::clickEvent(QStringLiteral("UM_ME_COMIC_CREATE"));
    judgeLoginAndAddShowPage(kCreateMangaAfterLogin);
}

void KXMyViewController::onLoginTouch() {
    if (Settings::isLogin()) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_SETTINGTAP"));
        performSegue(KXWorksScreens::kSegueSetting, this);
        return;
    }
    if (Settings::getImportState()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString(kImportBusy));
        return;
    }
    presentLogin();
}

void KXMyViewController::performWithSender(const QString& segue) {
    if (Settings::isLogin())
        performSegue(segue, this);
    else
        presentLogin();
}

void KXMyViewController::onMail() {
    KXUtil::clickEvent(QStringLiteral("UM_ME_NEWS"));
    performWithSender(KXWorksScreens::kSegueMessageList);
}

void KXMyViewController::jumpToFollow() {
    if (Settings::isLogin()) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_FOLLOWTAP"));
        m_followVCType = 0;
    }
    performWithSender(KXWorksScreens::kSegueFollowList);
}

void KXMyViewController::jumpToFollower() {
    if (Settings::isLogin()) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_FLOWERTAP"));
        m_followVCType = 1;
    }
    performWithSender(KXWorksScreens::kSegueFollowList);
}

void KXMyViewController::jumpToFavorite() {
    if (Settings::isLogin())
        KXUtil::clickEvent(QStringLiteral("UM_ME_STORETAP"));
    performWithSender(KXWorksScreens::kSegueFavourite);
}

void KXMyViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    ViewController* destination = segue.destinationViewController();
    const QString id = segue.identifier();
    if (id == KXWorksScreens::kSegueDraw) {
        if (m_editModel && m_editModel->comic_id().toLongLong() > 0)
            KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicIDUpdated,
                                     m_editModel->comic_id().toLongLong());
        else
            KXScreenHandoff::handOff(destination, &KXCreateDirectlyReceiver::setCreateDirectly, true);
        m_editModel.reset();
    } else if (id == KXWorksScreens::kSegueShowMangaScreen) {
        KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicIDUpdated, m_openComicId);
        KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicModeUpdated,
                                 QStringLiteral("published"));
    } else if (id == KXWorksScreens::kSegueFollowList) {
        KXScreenHandoff::handOff(destination, &KXFollowListReceiver::setType, m_followVCType);
        const auto p = profile();
        KXScreenHandoff::handOff(destination, &KXFollowListReceiver::setUserID,
                                 p ? p->user_id : std::optional<qint64>());
    }
}

void KXMyViewController::shareSelectedWork() {
    if (!m_sharePopView) {
        m_shareManager = new KXShareManager(this);
        m_sharePopView = m_shareManager->generatePopupShareListAndTitle(KXLocalizedString("Share to"));
    }
    m_sharePopView->popup();
    if (m_selectedModel) {
        m_shareComic = m_selectedModel;
        releaseSelection();
        m_shareManager->setDelegate(this);
    }
}

void KXMyViewController::managerWillShare(int shareType) {
    if (!m_shareComic || !m_shareManager)
        return;
    const std::shared_ptr<JSComic> comic = m_shareComic;
    // The share manager puts the comic's share page in place of this link once the comic has an id.
    const QString link =
        NSURLKXServer::urlWithQiniuPublicImagePath(QStringLiteral("resources/%1").arg(comic->comicId()))
            .toString();
    const QString title = KXLocalizedString(comic->title.value_or(QString()));
    const QString text = QStringLiteral("%1 %2 %3")
                             .arg(comic->nickname.value_or(QString()),
                                  KXLocalizedString("creates a masterpiece with Tessel "), title);
    QUrl image;
    if (const QString cover = comic->title_image.value_or(QString()); !cover.isEmpty()) {
        const QString base = KXLinks::server().qiniuServer ? KXLinks::server().qiniuServer() : QString();
        image = QUrl(KXUtil::makeURL(cover, base));
    }
    QPointer<KXMyViewController> self(this);
    m_shareManager->shareComic(
        comic, false, text, QImage(), image, title, link, 2, shareType, view(),
        [](std::optional<KXError>, std::shared_ptr<JSComic>) { KXLog("don't need update"); },
        [self, comic](int platform, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            if (!self)
                return;
            if (state == KXShareManager::Success) {
                KXLog("%@", KXLocalizedString("TEXT_SHARE_SUC"));
                KXShareManager::shareComicID(comic->comicId(), self->view());
                comic->increaseShareCount();
                KXShareManager::analyticsShareStatisticsWithType(platform);
            } else if (state == KXShareManager::Failure) {
                KXLog("发布失败!error code == %ld, error code == %@", error ? error->code : 0,
                      error ? error->localizedDescription : QString());
            }
            // A cancelled share is no share: nothing is reported.
            self->m_grid->reloadData();
        });
}

KXPackageMerge& KXMyViewController::packageMerge() {
    if (!m_packageMerge) {
        m_mergeCover = new KXPackageMergeCover(this);
        m_packageMerge = new KXPackageMerge(*m_mergeCover, this);
    }
    return *m_packageMerge;
}
