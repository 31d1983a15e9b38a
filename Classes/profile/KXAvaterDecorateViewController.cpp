/*
 * Shows the user's avatar with a decoration laid over it and a two-section grid of the server's
 * decorations: recommended ones in section 0 and popular ones in section 1. Pages of both lists
 * come through KXListPaging, which drives the pull-down refresh and load-more controls. A tap only
 * previews a decoration. Exchange asks for confirmation, checks the coin or diamond balance, then
 * wears it and stays on the page; Finish wears it and leaves. The worn decoration is tracked in
 * m_wornId and mirrored into the stored user profile, and take-off reads that back.
 */
#include "profile/KXAvaterDecorateViewController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "profile/KXDecorateCells.h"
#include "store/JSAvatarDecorate.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QIcon>
#include <QJsonObject>
#include <QPixmap>

namespace {

// The preview band above the grid: the avatar, the decoration and the three buttons all sit inside
// these 170 points, and the grid starts right below them.
constexpr int kPreviewHeight = 170;
constexpr int kButtonHeight = 36;

// Every action button shares this style, so the three buttons look alike and differ only in object
// name and title.
Button* brandButton(QWidget* parent, const QString& name, const QString& title) {
    auto* button = new Button(Button::Type::Custom, parent);
    button->setObjectName(name);
    button->setBackgroundColor(QColor(QStringLiteral("#fc6970")));
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setCornerRadius(4);
    return button;
}

} // namespace

KXAvaterDecorateViewController::KXAvaterDecorateViewController(QObject* parent)
    : BaseViewController(parent) {}

void KXAvaterDecorateViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("AvatarDecorate"));
    const QImage back = KXAppImage::named(QStringLiteral("BackButton"));
    auto leave = [this] { backViewContorller(); };
    // Uses a text button when the back image can't be loaded, so the page can still be left. Both
    // variants go through backViewContorller, which asks before popping.
    auto* item = back.isNull() ? new BarButtonItem(KXLocalizedString("Back"), leave)
                               : new BarButtonItem(QIcon(QPixmap::fromImage(back)), leave);
    item->setObjectName(QStringLiteral("decorateBack"));
    navigationItem()->setLeftBarButtonItem(item);
    m_avatar = new ImageView(view());
    m_avatar->setObjectName(QStringLiteral("Avater"));
    m_decorateRight = new ImageView(view());
    m_decorateRight->setObjectName(QStringLiteral("decorateRight"));
    m_exchangeBtn = brandButton(view(), QStringLiteral("exchangeBtn"), KXLocalizedString("ExchangeNow"));
    m_cancelPut = brandButton(view(), QStringLiteral("cancelPut"), KXLocalizedString("OffDecorate"));
    m_fihishBtn = brandButton(view(), QStringLiteral("fihishBtn"), KXLocalizedString("Finish"));
    connect(m_exchangeBtn, &Button::clicked, this, [this] { exchangeDecorate(); });
    connect(m_cancelPut, &Button::clicked, this, [this] { offDecorate(); });
    connect(m_fihishBtn, &Button::clicked, this, [this] { finishChanged(); });
    // Uses an empty URL when there is no stored profile or it has no avatar; KXUtil then
    // presumably shows the "LoadingAvatar" placeholder.
    const auto profile = Settings::getUserProfile();
    KXUtil::setAvatarImageView(m_avatar, profile ? profile->avatar.value_or(QString()) : QString(),
                               QStringLiteral("LoadingAvatar"));

    m_collectionView = new CollectionView(view());
    m_collectionView->setObjectName(QStringLiteral("decorateGrid"));
    m_collectionView->setItemSize(KXAavaterDecorateCollectionViewCell::getCellSize());
    m_collectionView->setMinimumLineSpacing(10);
    m_collectionView->setSectionInset(QMarginsF(15, 5, 15, 5));
    m_collectionView->setAutoFillBackground(true);
    QPalette palette = m_collectionView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_collectionView->setPalette(palette);
    m_collectionView->registerCell(KXAavaterDecorateCollectionViewCell::kReuseIdentifier,
                                   [] { return new KXAavaterDecorateCollectionViewCell(); });
    m_collectionView->registerSupplementaryView(CollectionView::kSectionHeader,
                                                KXDecorateHeadView::kReuseIdentifier,
                                                [] { return new KXDecorateHeadView(); });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    // Geometry is set from the view's size at this moment, and interitem spacing is recomputed for
    // that width.
    layout();
    m_collectionView->show();
    m_refresh = new RefreshControl(m_collectionView);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { getAvaterList(true); });
    m_loadMore = new LoadMoreControl(m_collectionView);
    // Once paging reports everything loaded, the control is told there is no more data instead of
    // sending another request.
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] {
        if (m_paging.isAll())
            m_loadMore->setNoMoreData();
        else
            getAvaterList(false);
    });
    // The first load is a refresh, so it starts at page 1 and replaces both lists.
    getAvaterList(true);
}

void KXAvaterDecorateViewController::layout() {
    const int width = view()->width();
    const int side = 110;
    // The avatar is 90×90 and inset 10 points from each side of the 110-point decoration frame, so
    // the decoration rings it. With a width of 375, the decoration sits at x=132, y=16 and the
    // avatar at x=142, y=30.
    m_avatar->setGeometry((width - side) / 2 + 10, 30, side - 20, side - 20);
    m_decorateRight->setGeometry((width - side) / 2, 16, side, side);
    // Three equal buttons with four 15-point gaps across the width. With a width of 375:
    // buttonWidth = (375−60)/3 = 105, x = 15, 135 and 255, and y = 170−36−8 = 126.
    const int buttonWidth = (width - 60) / 3;
    const int y = kPreviewHeight - kButtonHeight - 8;
    m_exchangeBtn->setGeometry(15, y, buttonWidth, kButtonHeight);
    m_cancelPut->setGeometry(30 + buttonWidth, y, buttonWidth, kButtonHeight);
    m_fihishBtn->setGeometry(45 + 2 * buttonWidth, y, buttonWidth, kButtonHeight);
    m_collectionView->setMinimumInteritemSpacing(KXDecorateLayout::interitemSpacing(width));
    m_collectionView->setGeometry(0, kPreviewHeight, width, view()->height() - kPreviewHeight);
}

void KXAvaterDecorateViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The same page name is passed to begin and end, so the two logging calls pair up.
    KXUtil::beginLogPageView(QStringLiteral("头像挂件"));
}

void KXAvaterDecorateViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("头像挂件"));
}

// When replace is true the list starts again from page 1; otherwise the next page is asked for. If
// m_paging hands back no request, nothing is sent.
void KXAvaterDecorateViewController::getAvaterList(bool replace) {
    const std::optional<KXListPaging::Request> request =
        replace ? m_paging.startRefresh() : m_paging.startNext();
    if (!request)
        return;
    const auto profile = Settings::getUserProfile();
    QVariantMap parameters;
    if (profile && profile->user_id)
        parameters = {{QStringLiteral("user_id"), *profile->user_id},
                      {QStringLiteral("page_id"), request->page}};
    // The reply may arrive after the page has closed, so it holds only a guarded pointer to this
    // controller.
    QPointer<KXAvaterDecorateViewController> self = this;
    KXAPI::getAvatarDecorateList(
        [self, request = *request](QMap<QString, Decorations> lists, QJsonValue data,
                                   std::optional<KXError> error) {
            // A reply is used only while the page exists and m_paging still accepts this request.
            // Otherwise it is dropped without touching the spinners or the lists.
            if (!self || !self->m_paging.take(request))
                return;
            if (self->m_refresh)
                self->m_refresh->endRefreshing();
            if (self->m_loadMore)
                self->m_loadMore->endLoading();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // Both lists are picked out of the reply by these keys. A missing key gives an empty
            // list.
            const Decorations recommended = lists.value(QStringLiteral("data.recom_list"));
            const Decorations normal = lists.value(QStringLiteral("data.nor_list"));
            // More than seven popular ones: a further page may follow.
            self->m_paging.arrived(request, normal.size());
            // Only the popular count went into arrived(), so the load-more control's end state
            // depends on section 1 alone.
            if (self->m_loadMore && self->m_paging.isAll())
                self->m_loadMore->setNoMoreData();
            else if (self->m_loadMore)
                self->m_loadMore->reset();
            // A refresh clears both sections before appending. A next page appends recommended
            // items as well as popular ones.
            if (request.refresh) {
                self->m_recomments.clear();
                self->m_dataArray.clear();
            }
            self->m_recomments.append(recommended);
            self->m_dataArray.append(normal);
            self->m_collectionView->reloadData();
            // Each reply also carries the currently worn decoration. Its id becomes m_wornId, and
            // its URL replaces the preview unless the URL is empty.
            const QJsonObject worn = data.toObject();
            self->m_wornId = worn.value(QStringLiteral("wear_p_id")).toVariant().toLongLong();
            self->setDecorateRightImageWith(worn.value(QStringLiteral("wear_p_url")).toString());
        },
        parameters, this);
}

void KXAvaterDecorateViewController::setDecorateRightImageWith(const QString& url) {
    // An empty URL leaves whatever preview is showing.
    if (url.isEmpty() || !m_decorateRight)
        return;
    KXUtil::setImageView(m_decorateRight, url, QString());
}

int KXAvaterDecorateViewController::numberOfSectionsInCollectionView(CollectionView*) {
    return 2;
}

int KXAvaterDecorateViewController::numberOfItemsInSection(CollectionView*, int section) {
    // Section 0 is the recommended list; any other section index is the popular list.
    return int(section == 0 ? m_recomments.size() : m_dataArray.size());
}

CollectionViewCell* KXAvaterDecorateViewController::cellForItemAtIndexPath(CollectionView* view,
                                                                           const IndexPath& indexPath) {
    auto* cell = qobject_cast<KXAavaterDecorateCollectionViewCell*>(
        view->dequeueReusableCell(KXAavaterDecorateCollectionViewCell::kReuseIdentifier, indexPath));
    // value() yields a null pointer for an index outside the list, and that null is passed to
    // fillWith.
    if (cell)
        cell->fillWith((indexPath.section == 0 ? m_recomments : m_dataArray).value(indexPath.item()));
    return cell;
}

ReusableView* KXAvaterDecorateViewController::viewForSupplementaryElementOfKind(CollectionView* view,
                                                                                const QString& kind,
                                                                                const IndexPath& indexPath) {
    auto* head = qobject_cast<KXDecorateHeadView*>(
        view->dequeueReusableSupplementaryView(kind, KXDecorateHeadView::kReuseIdentifier, indexPath));
    if (!head)
        return nullptr;
    // Section 0 is headed "new to try" with a blue clock icon; section 1 is headed "popular" with
    // a purple fire icon.
    if (indexPath.section == 0)
        head->fill(KXLocalizedString("New to try"), QStringLiteral("time_little"),
                   QColor(QStringLiteral("#3898e9")));
    else
        head->fill(KXLocalizedString("Popular select"), QStringLiteral("hot_fire"),
                   QColor(QStringLiteral("#a95beb")));
    return head;
}

std::optional<QSizeF> KXAvaterDecorateViewController::referenceSizeForHeaderInSection(CollectionView*, int) {
    // Both section headers span the full view width at a shared fixed height.
    return QSizeF(view()->width(), KXDecorateLayout::kHeaderHeight);
}

void KXAvaterDecorateViewController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    const Decorations& list = indexPath.section == 0 ? m_recomments : m_dataArray;
    // Out-of-range taps are ignored, which keeps the previous selection.
    if (list.isEmpty() || indexPath.item() < 0 || indexPath.item() >= list.size())
        return;
    // Selecting only previews the item and records it. Wearing or buying waits for Exchange or
    // Finish.
    m_selectedModel = list.at(indexPath.item());
    m_selectedPath = indexPath;
    setDecorateRightImageWith(m_selectedModel->p_url.value_or(QString()));
}

void KXAvaterDecorateViewController::exchangeDecorate() {
    // With no decorations loaded at all, the button is disabled and a toast explains why.
    if (m_recomments.isEmpty() && m_dataArray.isEmpty()) {
        m_exchangeBtn->setEnabled(false);
        KXUtil::showTostWithMessage(KXLocalizedString("No decorate now"));
        return;
    }
    m_exchangeBtn->setEnabled(true);
    // Nothing picked: nothing to buy.
    if (m_selectedModel)
        setAlertViewMessage();
}

void KXAvaterDecorateViewController::setAlertViewMessage() {
    // The shared pointer is copied into the dialog's callback, so the confirmed purchase is the
    // one picked when the dialog opened, even if another tap happens meanwhile.
    const std::shared_ptr<JSAvatarDecorate> decorate = m_selectedModel;
    const qint64 type = decorate->pay_type.value_or(0);
    // For example, a pay_price of 30 with pay_type 1 reads "Exchange will spend 30 coins". Any
    // other pay_type is shown as diamonds.
    const QString message =
        QStringLiteral("%1 %2 %3")
            .arg(KXLocalizedString("Exchange will spend"), QString::number(decorate->pay_price.value_or(0)),
                 type == 1 ? KXLocalizedString("coins") : KXLocalizedString("diamonds"));
    QPointer<KXAvaterDecorateViewController> self = this;
    AlertController::show(
        KXLocalizedString("Use this Avatar decorate ?"), message, KXLocalizedString("Cancel"),
        {KXLocalizedString("OK")}, [self, decorate](int index) {
            // Index 1 is the single OK button; Cancel, or a page that has since closed, does
            // nothing.
            if (!self || index != 1)
                return;
            const auto profile = Settings::getUserProfile();
            const qint32 price = qint32(decorate->pay_price.value_or(0));
            const qint64 type = decorate->pay_type.value_or(0);
            const bool owned = decorate->have_flag.value_or(0) != 0;
            // A decoration already owned skips the balance check. Type 1 is compared with coins
            // and type 2 with gems, after both sides are cut to 32 bits. For example, an unowned
            // type-1 item with price 50 against 30 coins opens the shortage dialog. Any other type
            // goes straight to wearing.
            if (!owned && type == 1 && qint32(profile ? profile->coins.value_or(0) : 0) < price)
                self->shortage(true);
            else if (!owned && type == 2 && qint32(profile ? profile->gems.value_or(0) : 0) < price)
                self->shortage(false);
            else
                self->doExchangeWith(decorate, false);
        });
}

// When coins is true, OK segues to the task screen; otherwise it segues to the gold (lucky draw)
// screen. Cancel only closes the dialog.
void KXAvaterDecorateViewController::shortage(bool coins) {
    auto* alert = new AlertController(coins ? KXLocalizedString("Your coins are not enough to exchange")
                                            : KXLocalizedString("Your diamonds are not enough to exchange"),
                                      coins ? QStringLiteral("Go to do task ")
                                            : KXLocalizedString("Go to have lucky draw"));
    QPointer<KXAvaterDecorateViewController> self = this;
    alert->addAction(
        {KXLocalizedString("OK"), AlertAction::Style::Default, [self, coins](const AlertAction&) {
             if (self)
                 self->performSegue(coins ? kSegueTask : kSegueGold, self);
         }});
    alert->addAction({KXLocalizedString("CANCEL"), AlertAction::Style::Cancel, {}});
    presentViewController(alert, true);
}

void KXAvaterDecorateViewController::doExchangeWith(const std::shared_ptr<JSAvatarDecorate>& decorate,
                                                    bool close) {
    const auto profile = Settings::getUserProfile();
    // Without a signed-in user id or a decoration id, nothing is sent and no message is shown.
    if (!decorate || !profile || !profile->user_id || !decorate->p_id)
        return;
    QPointer<KXAvaterDecorateViewController> self = this;
    KXAPI::putOnDecorate(
        [self, decorate, close](QJsonValue, std::optional<KXError> error) {
            // An error toast appears even after the page has closed; the success steps need the
            // page.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (!self)
                return;
            self->wore(decorate);
            // close is true only from Finish, which leaves the page once the decoration is worn.
            if (close && self->navigationController())
                self->navigationController()->popViewController(true);
        },
        {{QStringLiteral("user_id"), *profile->user_id}, {QStringLiteral("p_id"), *decorate->p_id}}, this);
}

void KXAvaterDecorateViewController::wore(const std::shared_ptr<JSAvatarDecorate>& decorate) {
    // have_flag of 0 means not owned, so a successful put-on here was a purchase.
    if (decorate->have_flag.value_or(0) == 0) {
        // Bought: owned from now on, and the balances are the server's.
        decorate->have_flag = 1;
        refreshBalances();
    }
    // m_wornId and the stored profile's wear fields are updated together, because offDecorate
    // reads the profile first and falls back to m_wornId.
    m_wornId = decorate->p_id.value_or(0);
    if (const auto profile = Settings::getUserProfile()) {
        profile->wear_p_id = decorate->p_id;
        profile->wear_p_url = decorate->p_url;
    }
}

void KXAvaterDecorateViewController::refreshBalances() {
    // The callback holds no pointer to this page, so the balance update still lands after the page
    // closes. Only coins and gems are copied into the stored profile before the change is
    // announced.
    KXAPI::getUserProfile(
        [](std::shared_ptr<JSUserProfile> fresh, std::optional<KXError> error) {
            const auto profile = Settings::getUserProfile();
            if (error || !fresh || !profile)
                return;
            profile->coins = fresh->coins;
            profile->gems = fresh->gems;
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
        },
        QVariantMap());
}

void KXAvaterDecorateViewController::finishChanged() {
    // Without a selection, Finish neither wears anything nor leaves.
    if (m_selectedModel)
        doExchangeWith(m_selectedModel, true);
}

void KXAvaterDecorateViewController::offDecorate() {
    const auto profile = Settings::getUserProfile();
    // The profile's worn id wins when it is nonzero; otherwise the id from the last list reply is
    // used. For example, a profile wear_p_id of 0 with m_wornId 12 takes off 12.
    const qint64 worn = profile && profile->wear_p_id.value_or(0) ? profile->wear_p_id.value_or(0) : m_wornId;
    // The preview is cleared before the checks, so it empties even when no request is sent.
    if (m_decorateRight)
        m_decorateRight->setImage(QImage());
    if (!profile || !profile->user_id || worn == 0)
        return;
    QPointer<KXAvaterDecorateViewController> self = this;
    KXAPI::OffDecorate(
        [self](QJsonValue, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // On success both the stored profile and this page record that nothing is worn.
            if (const auto p = Settings::getUserProfile()) {
                p->wear_p_id = 0;
                p->wear_p_url = QString();
            }
            if (self)
                self->m_wornId = 0;
        },
        {{QStringLiteral("user_id"), *profile->user_id}, {QStringLiteral("p_id"), worn}}, this);
}

void KXAvaterDecorateViewController::backViewContorller() {
    // Back asks every time, whether or not anything was changed.
    auto* alert = new AlertController(KXLocalizedString("You have not saved changes"),
                                      KXLocalizedString("Sure to exit ? "));
    QPointer<KXAvaterDecorateViewController> self = this;
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Default, [self](const AlertAction&) {
                          if (self && self->navigationController())
                              self->navigationController()->popViewController(true);
                      }});
    alert->addAction({KXLocalizedString("CANCEL"), AlertAction::Style::Cancel, {}});
    presentViewController(alert, true);
}
