/*
 * Builds the account page's grouped table and runs its exchanges. Section 0 holds two fixed rows
 * for the profile's coin and diamond balances, and section 1 holds one row per exchange tier that
 * loadTiers fetches. Each tier row's Exchange button carries a tag built from its row.
 * doExchangeWith turns that tag back into a tier, stores it in m_selectedModel and asks for
 * confirmation. confirmExchange then checks the diamond balance and either sends the exchange or
 * offers the task page through showShortage. The profile is read from the account manager on every
 * use, so rows always show its current balances.
 */
#include "mall/KXMyAccountTableViewController.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "mall/KXAccountCells.h"
#include "mall/KXWalletExchange.h"
#include "mall/KXWalletLayout.h"
#include "rewards/KXRewardAnimationObject.h"
#include "store/JSAchievement.h"
#include "store/JSMyAccountEg.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace {

// Page name passed to the page-view logging in viewWillAppear and viewWillDisappear; both calls
// must use the same value.
const QString kAccountPageName = QStringLiteral("我的账户");

// Each call reads the current profile again rather than keeping a copy. This lets balances changed
// by an exchange show on the next reload.
std::shared_ptr<JSUserProfile> walletProfile() {
    return KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
}

// The table fills the page whatever its size.
class KXAccountTableFill : public QObject {
  public:
    // Parented to the table, so the filter is destroyed along with it. It watches the page, not
    // the table.
    KXAccountTableFill(QWidget* table, QWidget* page) : QObject(table), m_table(table) {
        page->installEventFilter(this);
    }

  protected:
    // Returning false lets the page still receive its own resize. Only the page is watched, so the
    // cast of watched is to that page.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_table->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

  private:
    QWidget* m_table;
};

} // namespace

KXMyAccountTableViewController::KXMyAccountTableViewController(QObject* parent)
    : BaseViewController(parent) {}

KXMyAccountTableViewController::~KXMyAccountTableViewController() {
    // Stops the profile-change callback registered in viewDidLoad from running against a destroyed
    // page.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KXMyAccountTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table = new TableView(TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("accountTable"));
    m_table->setAutoFillBackground(true);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#e9e9e9")));
    m_table->setPalette(palette);
    // Sets the initial size here, because the fill helper only reacts to later resizes of the
    // page.
    m_table->setGeometry(view()->rect());
    new KXAccountTableFill(m_table, view());
    m_table->registerCell(KXAccountFirstCell::kReuseIdentifier, [] { return new KXAccountFirstCell(); });
    m_table->registerCell(KXAccountTableViewCell::kReuseIdentifier,
                          [] { return new KXAccountTableViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setTableFooterView(new QWidget());
    m_table->show();
    setTitle(KXLocalizedString("MyAccount"));
    m_refresh = new RefreshControl(m_table);
    // Pulling to refresh fetches the tiers again. loadTiers ends the spinner on every path,
    // including when no one is signed in.
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { loadTiers(); });

    const QImage backImage = KXAppImage::named(QStringLiteral("BackButton"));
    // The back action logs two click events before popping. The Finish button pops without
    // logging.
    const auto back = [this] {
        KXUtil::clickEvent(QStringLiteral("Tar_Me"));
        KXUtil::clickEvent(QStringLiteral("UM_RANK_CLICK"));
        if (NavigationController* navigation = navigationController())
            navigation->popViewController(true);
    };
    // Falls back to a localized text button when the back image cannot be loaded.
    auto* backItem = backImage.isNull() ? new BarButtonItem(KXLocalizedString("Back"), back, this)
                                        : new BarButtonItem(QIcon(QPixmap::fromImage(backImage)), back, this);
    backItem->setObjectName(QStringLiteral("accountBack"));
    navigationItem()->setLeftBarButtonItem(backItem);
    auto* finish = new BarButtonItem(
        KXLocalizedString("Finish"),
        [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        },
        this);
    finish->setObjectName(QStringLiteral("accountFinish"));
    navigationItem()->setRightBarButtonItem(finish);
    // A profile change, for example balances written after an exchange, redraws both sections
    // while the page is alive.
    NotificationCenter::defaultCenter().addObserver(this, KXFoundationNotification::UserProfileChanged,
                                                    [this](const Notification&) {
                                                        if (m_table)
                                                            m_table->reloadData();
                                                    });
    loadTiers();
}

void KXMyAccountTableViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(kAccountPageName);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXMyAccountTableViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kAccountPageName);
}

void KXMyAccountTableViewController::loadTiers() {
    const auto profile = walletProfile();
    // With no profile or no user id, nothing is requested and the tier list keeps its old
    // contents.
    if (!profile || !profile->user_id) {
        if (m_refresh)
            m_refresh->endRefreshing();
        return;
    }
    // The reply may arrive after the page is gone; the guarded pointer turns that case into a
    // no-op.
    QPointer<KXMyAccountTableViewController> self(this);
    KXAPI::getUserAccount(
        [self](std::shared_ptr<JSMyAccountEg>, QList<std::shared_ptr<JSMyAccountEg>> tiers,
               std::optional<KXError> error) {
            if (!self)
                return;
            if (self->m_refresh)
                self->m_refresh->endRefreshing();
            // On error, the old tiers stay and only a toast is shown. On success, the list is
            // replaced, and null tiers are dropped so that rows never point at an empty model.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
            } else {
                self->m_dataArray.clear();
                for (const auto& tier : tiers)
                    if (tier)
                        self->m_dataArray.append(tier);
            }
            self->m_table->reloadData();
        },
        {{QStringLiteral("user_id"), *profile->user_id}}, this);
}

int KXMyAccountTableViewController::numberOfSectionsInTableView(TableView*) {
    return 2;
}

int KXMyAccountTableViewController::numberOfRowsInSection(TableView*, int section) {
    // Section 0 is always the coins row (row 0) and the diamonds row (row 1); any other section
    // lists the tiers.
    return section == 0 ? 2 : int(m_dataArray.size());
}

TableViewCell* KXMyAccountTableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                     const IndexPath& indexPath) {
    const auto profile = walletProfile();
    if (indexPath.section == 0) {
        auto* cell = static_cast<KXAccountFirstCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXAccountFirstCell::kReuseIdentifier));
        const bool coins = indexPath.row == 0;
        cell->iconView()->setImage(
            KXAppImage::named(coins ? QStringLiteral("myTask_Gold") : QStringLiteral("Diamond")));
        cell->titleLabel()->setText(KXWalletLayout::balanceText(
            coins ? KXLocalizedString("MyCoins") : KXLocalizedString("MyDiamonds"),
            coins ? profile->coins.value_or(0) : profile->gems.value_or(0)));
        return cell;
    }
    auto* cell = static_cast<KXAccountTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXAccountTableViewCell::kReuseIdentifier));
    const auto tier = m_dataArray.value(indexPath.row);
    // A missing tier or missing counts show as 0 gems for 0 coins.
    cell->setTier(tier ? tier->gem_num.value_or(0) : 0, tier ? tier->coin_num.value_or(0) : 0);
    Button* button = cell->exchangeBtn();
    button->setTag(KXWalletLayout::kExchangeTagBase + indexPath.row);
    // Reused cells keep their button, so old connections are cut first. Without this, one tap
    // would fire once for every row the cell had shown before.
    button->disconnect(this);
    // The tag is read when the click happens, so the handler uses the row the cell shows at that
    // moment.
    connect(button, &QAbstractButton::clicked, this, [this, button] { doExchangeWith(button->tag()); });
    return cell;
}

double KXMyAccountTableViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return KXWalletLayout::kRowHeight;
}

double KXMyAccountTableViewController::heightForHeaderInSection(TableView*, int section) {
    // Section 0 gets a 10-point header and the tier section a 15-point header.
    return section == 0 ? 10 : 15;
}

void KXMyAccountTableViewController::doExchangeWith(int tag) {
    // rowOfTag maps the tag back to a row given the tier count. A negative result means no tier
    // matches, and the tap does nothing.
    const int row = KXWalletLayout::rowOfTag(tag, int(m_dataArray.size()));
    if (row < 0)
        return;
    // Remembered here because the confirmation's OK runs later, and confirmExchange acts on this
    // tier.
    m_selectedModel = m_dataArray.at(row);
    auto* alert = new AlertController(KXLocalizedString("Exchange coins or not ?"),
                                      KXWalletLayout::confirmMessage(m_selectedModel->gem_num.value_or(0)));
    QPointer<KXMyAccountTableViewController> self(this);
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Default, [self](const AlertAction&) {
                          if (self)
                              self->confirmExchange();
                      }});
    alert->addAction({KXLocalizedString("CANCEL"), AlertAction::Style::Cancel, {}});
    // Kept in a guarded pointer, so alertController() returns null once the alert is destroyed. A
    // second tap replaces it.
    m_alertController = alert;
    presentViewController(alert, true);
}

void KXMyAccountTableViewController::confirmExchange() {
    const auto profile = walletProfile();
    // A tier without a gem count, or a user without an id, leaves the tap without effect.
    if (!m_selectedModel || !profile || !profile->user_id || !m_selectedModel->gem_num)
        return;
    const qint64 gemNum = *m_selectedModel->gem_num;
    // A missing diamond balance counts as 0. For example, 0 diamonds against a 10-gem tier goes to
    // the shortage prompt and sends nothing.
    if (!KXWalletExchange::canAfford(profile->gems.value_or(0), gemNum)) {
        showShortage();
        return;
    }
    // The coin count is taken before the request, so the reward shown matches this tier even if
    // another tier is picked meanwhile.
    const qint64 coins = m_selectedModel->coin_num.value_or(0);
    QPointer<KXMyAccountTableViewController> self(this);
    KXWalletExchange::exchange(
        *profile->user_id, gemNum,
        [self, coins](std::optional<KXError> error) {
            // The toast is shown even if the page has closed. Only the success path needs the
            // page.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (self)
                self->exchangeSucceeded(coins);
        },
        this);
}

void KXMyAccountTableViewController::showShortage() {
    auto* alert = new AlertController(
        KXLocalizedString("Your diamonds are not enough to exchange, want more diamonds ?"), QString());
    QPointer<KXMyAccountTableViewController> self(this);
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Default, [self](const AlertAction&) {
                          if (self)
                              self->performSegue(KXScreenIds::kSegueAccountToTask, self);
                      }});
    alert->addAction({KXLocalizedString("CANCEL"), AlertAction::Style::Cancel, {}});
    m_alertController = alert;
    presentViewController(alert, true);
}

void KXMyAccountTableViewController::exchangeSucceeded(qint64 coins) {
    // Wraps the exchanged coins as an achievement so the reward animation can show them, centred
    // on the page.
    const auto reward = JSAchievement::initWithAchievementDictionary({{QStringLiteral("coins"), coins}});
    KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
        view(), QRectF(view()->rect()).center(), 0);
    // Redraws the balance rows from the profile.
    m_table->reloadData();
}
