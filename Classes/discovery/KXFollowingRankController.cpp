#include "discovery/KXFollowingRankController.h"

#include "api/KXAPI.h"
#include "core/Bundle.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXDiscoveryViews.h"
#include "discovery/KXRankingParts.h"
#include "foundation/KXConstants.h"
#include "ui/AnimationClock.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"

#include <QLabel>
#include <QResizeEvent>

using namespace KXDiscoveryLogic;

namespace {

const char* const kFollowingTitles[4] = {"My Comic Ranking", "My Author Ranking", "My Like Ranking",
                                         "My Comment Ranking"};
const char* const kFollowingShareTexts[4] = {
    "Oh yeah! My comic has beaten {VALUE} in the universe.",
    "Oh yeah! My author ranking has beaten {VALUE} in the universe.",
    "Oh yeah! My like ranking has beaten {VALUE} in the universe.",
    "Oh yeah! My comment ranking has beaten {VALUE} in the universe.",
};

} // namespace

KXFollowingRankController::KXFollowingRankController(QObject* parent) : BaseViewController(parent) {}

KXFollowingRankController* KXFollowingRankController::forComic(const QString& sort,
                                                               std::shared_ptr<JSComic> comic, qint64 rank,
                                                               qint64 percentage) {
    auto* screen = new KXFollowingRankController;
    screen->m_sort = sort;
    screen->m_myComic = std::move(comic);
    screen->m_rank = rank;
    screen->m_percentage = percentage;
    screen->m_rankingType = 0;
    return screen;
}

KXFollowingRankController* KXFollowingRankController::forUser(const QString& sort,
                                                              std::shared_ptr<JSUserInfo> me, qint64 rank,
                                                              qint64 percentage, int rankingType) {
    auto* screen = new KXFollowingRankController;
    screen->m_sort = sort;
    screen->m_myInfo = std::move(me);
    screen->m_rank = rank;
    screen->m_percentage = percentage;
    screen->m_rankingType = std::clamp(rankingType, 0, 3);
    return screen;
}

QString KXFollowingRankController::shareContent() const {
    const char* text = m_percentage < 1 ? "Opps, I have been beaten by 99% people in the universe."
                                        : kFollowingShareTexts[std::clamp(m_rankingType, 0, 3)];
    return withValue(text, QStringLiteral("%1%").arg(m_percentage));
}

void KXFollowingRankController::onShare() {
    if (!m_shareManager) {
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
        m_popupView = m_shareManager->generatePopupShareList();
    }
    if (m_popupView)
        m_popupView->popup();
}

void KXFollowingRankController::managerWillShare(int shareType) {
    if (!m_shareManager)
        return;
    // The picture is read from its file; a missing one leaves the share without a picture.
    const QString path =
        Bundle::pathForResource(rankingSharePicture(m_rankingType, shareType), QStringLiteral("png"));
    const QImage picture = path.isEmpty() ? QImage() : QImage(path);
    const QString text = shareContent();
    QPointer<KXFollowingRankController> self(this);
    m_shareManager->shareContent(
        text, picture, QUrl(), text, KXConstants::storePageURL(), 2, shareType, view(),
        [self](int, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            if (state == KXShareManager::Success)
                KXLog("%@", KXLocalizedString("TEXT_SHARE_SUC"));
            else if (state == KXShareManager::Failure)
                KXLog(KXLocalizedString("TEXT_SHARE_FAI"), error ? error->code : 0,
                      error ? error->localizedDescription : QString());
            else
                return;
            if (!self)
                return;
            const bool success = state == KXShareManager::Success;
            AnimationClock::after(self, 500, [self, success] {
                if (self)
                    self->shareTimer(success);
            });
        });
}

void KXFollowingRankController::shareTimer(bool success) {
    KXUtil::showTostWithMessage(KXLocalizedString(success ? "Share success!" : "Share failed."));
}

void KXFollowingRankController::loadView() {
    class Page : public QWidget {
      public:
        QWidget* header = nullptr;
        TableView* table = nullptr;

      protected:
        void resizeEvent(QResizeEvent* event) override {
            QWidget::resizeEvent(event);
            header->setGeometry(0, 0, width(), 120);
            table->setGeometry(0, 120, width(), std::max(0, height() - 120));
        }
    };
    auto* page = new Page;
    m_header = new QWidget(page);
    m_header->setObjectName(QStringLiteral("myRankView"));
    m_table = new TableView(TableView::Style::Plain, page);
    m_table->setObjectName(QStringLiteral("rankTableView"));
    page->header = m_header;
    page->table = m_table;
    setView(page);
}

void KXFollowingRankController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString(kFollowingTitles[std::clamp(m_rankingType, 0, 3)]));
    m_more = new LoadMoreControl(m_table);
    connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXFollowingRankController::loadNextPage);
    m_table->registerCell(QStringLiteral("KXUserRankCell"), [] { return new KXUserRankCell; });
    m_table->registerCell(QStringLiteral("KXComicRankCell"), [] { return new KXComicRankCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    navigationItem()->setRightBarButtonItem(
        KXRankingParts::imageItem("NavShareButton", "rankShare", [this] { onShare(); }));
    m_header->hide();
    m_table->hide();
    load(true);
}

void KXFollowingRankController::loadNextPage() {
    if (m_isAll) {
        m_more->endLoading();
        return;
    }
    load(false);
}

void KXFollowingRankController::load(bool reload) {
    const QVariantMap parameters{{"page", QString::number(m_loadedPage)},
                                 {"pagesize", QString::number(kPageSize)},
                                 {"show_i", QStringLiteral("1")},
                                 {"sort", m_sort}};
    // A page with rows: the end rule, the rows, the place, the header once, the next page.
    const auto apply = [this, reload](qsizetype count, qint64 place, const std::function<void()>& store) {
        if (count == 0)
            return;
        m_isAll = count < kPageSize;
        store();
        m_fRank = place;
        setupRankView();
        m_table->show();
        m_table->reloadData();
        ++m_loadedPage;
        (void)reload;
    };
    if (m_myInfo) {
        KXAPI::getFollowingRankWith(
            parameters,
            [this, reload, apply](QList<std::shared_ptr<JSUserInfo>> users, qint64 place,
                                  std::optional<KXError> error) {
                m_more->endLoading();
                if (error)
                    return KXUtil::showAlertToastWithMessage(error->localizedDescription);
                apply(users.size(), place, [&] {
                    if (reload)
                        m_users.clear();
                    m_users.append(users);
                });
            },
            this);
    } else if (m_myComic) {
        KXAPI::getFollowingRankComicWith(
            parameters,
            [this, reload, apply](QList<std::shared_ptr<JSComic>> comics, qint64 place,
                                  std::optional<KXError> error) {
                m_more->endLoading();
                if (error)
                    return KXUtil::showAlertToastWithMessage(error->localizedDescription);
                apply(comics.size(), place, [&] {
                    if (reload)
                        m_comics.clear();
                    m_comics.append(comics);
                });
            },
            this);
    }
}

void KXFollowingRankController::setupRankView() {
    if (m_header->isVisible() || m_header->property("filled").toBool())
        return;
    m_header->setProperty("filled", true);
    auto* avatar = new ImageView(m_header);
    avatar->setObjectName(QStringLiteral("avatarView"));
    avatar->setGeometry(10, 10, 50, 50);
    KXView::circleMask(avatar);
    auto* name = KXDiscoveryViews::lightLabel(m_header, "nickName", 15, QColor(0x22, 0x22, 0x22));
    auto* score = KXDiscoveryViews::lightLabel(m_header, "subtitleLabel", 12, QColor(0x99, 0x99, 0x99));
    auto* beaten = KXDiscoveryViews::lightLabel(m_header, "percentageLabel", 12, QColor(0xfc, 0x69, 0x70));
    if (m_myInfo) {
        KXUtil::setAvatarImageView(avatar, m_myInfo->avatar.value_or(QString()),
                                   QStringLiteral("LoadingAvatar"));
        name->setText(displayName(m_myInfo->nickname.value_or(QString())));
        score->setText(scoreLine(*m_myInfo, m_sort));
    } else {
        KXUtil::setAvatarImageView(avatar, m_myComic->avatar.value_or(QString()),
                                   QStringLiteral("LoadingAvatar"));
        name->setText(displayName(m_myComic->nickname.value_or(QString())));
        score->setText(
            withValue("Get {VALUE} points", QString::number(qint64(m_myComic->rating.value_or(0)))));
    }
    beaten->setText(withValue("You have beaten {VALUE} people in the universe!",
                              QStringLiteral("%1%").arg(m_percentage)));
    const int w = std::max(200, m_header->width());
    name->setGeometry(70, 10, w - 80, 20);
    score->setGeometry(70, 32, w - 80, 16);
    beaten->setGeometry(70, 50, w - 80, 16);
    const auto pair = [this, w](const char* rankName, const QString& rankText, const char* labelName,
                                const char* label, double x) {
        auto* number = KXDiscoveryViews::lightLabel(m_header, rankName, 13, QColor(0xfc, 0x69, 0x70));
        number->setText(rankText);
        number->setAlignment(Qt::AlignCenter);
        number->setGeometry(int(w * x) - 60, 76, 120, 18);
        auto* caption = KXDiscoveryViews::lightLabel(m_header, labelName, 11, QColor(0xfc, 0x69, 0x70));
        caption->setText(KXLocalizedString(label));
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(int(w * x) - 80, 96, 160, 16);
    };
    pair("universeRank", QString::number(m_rank), "universeLabel", "Ranking In Universe", 0.25);
    pair("followingRank", QString::number(m_fRank), "followingLabel", "Ranking Of Following", 0.75);
    m_header->show();
}

TableViewCell* KXFollowingRankController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    const int r = indexPath.row;
    if (m_myInfo) {
        auto* cell = static_cast<KXUserRankCell*>(
            tableView->dequeueReusableCellWithIdentifier(QStringLiteral("KXUserRankCell")));
        const auto user = m_users.value(r);
        cell->setMedal(r + 1);
        cell->rankNumber()->setText(QString::number(r + 1));
        cell->beatLabel1()->hide();
        cell->beatLabel2()->hide();
        cell->percentageLabel()->hide();
        cell->authorLabel()->hide();
        cell->followBtn()->hide();
        cell->setDelegate(this);
        if (user) {
            cell->nickName()->setText(displayName(user->nickname.value_or(QString())));
            cell->subtitleLabel()->setText(scoreLine(*user, m_sort));
            KXUtil::setAvatarImageView(cell->avatarView(), user->avatar.value_or(QString()),
                                       QStringLiteral("LoadingAvatar"));
        }
        return cell;
    }
    auto* cell = static_cast<KXComicRankCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("KXComicRankCell")));
    const auto comic = m_comics.value(r);
    cell->setMedal(r + 1);
    cell->rankNumber()->setText(QString::number(r + 1));
    cell->beatLabel1()->hide();
    cell->beatLabel2()->hide();
    cell->percentageLabel()->hide();
    if (comic) {
        cell->titleLabel()->setText(comic->title.value_or(QString()));
        cell->subtitleLabel()->setText(
            withValue("Get {VALUE} points", QString::number(qint64(comic->rating.value_or(0)))));
        cell->authorLabel()->setText(displayName(comic->nickname.value_or(QString())));
        KXUtil::setImageView(cell->titleView(), comic->title_image.value_or(QString()),
                             QStringLiteral("LoadingImage"));
    }
    return cell;
}

void KXFollowingRankController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (m_myInfo) {
        if (const auto user = m_users.value(indexPath.row))
            KXDiscoveryRoutes::openUserPage(this, user->user_id.value_or(0));
        return;
    }
    const auto comic = m_comics.value(indexPath.row);
    if (!comic || m_selected)
        return;
    m_selected = indexPath;
    KXDiscoveryRoutes::fetchDocumentAndRead(this, comic->comic_id.value_or(0),
                                            comic->data_json.value_or(QString()),
                                            [this] { m_selected.reset(); });
}

void KXFollowingRankController::cellAvatarViewhaveBeenTap(KXUserRankCell* cell) {
    const auto path = m_table->indexPathForCell(cell);
    if (const auto user = path ? m_users.value(path->row) : nullptr)
        KXDiscoveryRoutes::openUserPage(this, user->user_id.value_or(0));
}
