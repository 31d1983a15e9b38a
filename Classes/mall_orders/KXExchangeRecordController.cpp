/*
 * Drives the exchange-record list. When a user is signed in, viewDidLoad builds the table, a
 * load-more control and the first refresh. Otherwise a sign-in prompt replaces the table and no
 * request is sent. loadRecords gets a refresh or next-page request from KXListPaging and sends it
 * with the user id. The reply updates the records and the table only if the paging still accepts
 * that request. reachedEnd lets the paging decide what reaching the bottom means. A tapped row's
 * order is kept in m_segueOrder, and prepareForSegue passes it to the detail screen.
 */
#include "mall_orders/KXExchangeRecordController.h"

#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "mall/KXMallLook.h"
#include "mall_orders/KXMallOrderLook.h"
#include "mall_orders/KXMallRecordCells.h"
#include "mall_orders/KXOrderDetailControllerController.h"
#include "store/JSOrder.h"
#include "store/JSUserProfile.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Signed in means three things: the login flag is set, a profile exists, and that profile has a
// user id. Missing any one counts as signed out.
std::optional<qint64> signedInUser() {
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    if (!Settings::isLogin() || !profile || !profile->user_id)
        return std::nullopt;
    return profile->user_id;
}

} // namespace

KXExchangeRecordController::KXExchangeRecordController(QObject* parent) : BaseViewController(parent) {}

void KXExchangeRecordController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("Exchange Record"));
    m_records.clear();
    KXUtil::clickEvent(QStringLiteral("UM_MALL_EXGRECORD"));
    navigationItem()->setLeftBarButtonItem(KXMallOrderLook::backItem(this, QStringLiteral("recordsBack")));
    navigationItem()->setRightBarButtonItem(KXMallOrderLook::homeItem(this, QStringLiteral("recordsHome")));

    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("recordsTable"));
    m_table->setContentInset(QMarginsF(0, 20, 0, 0));
    m_table->registerCell(KXExchangeRecordCell::kReuseIdentifier, [] { return new KXExchangeRecordCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    layout->addWidget(m_table);
    // This check comes after the table is built because the prompt hides the table. Returning here
    // leaves m_loadMore null, and every later use of it tests for that.
    if (!signedInUser()) {
        showSignInPrompt();
        return;
    }
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] { reachedEnd(); });
    m_table->reloadData();
    loadRecords(true);
}

void KXExchangeRecordController::showSignInPrompt() {
    m_table->hide();
    auto* prompt = new QWidget(view());
    prompt->setObjectName(QStringLiteral("recordsSignInPrompt"));
    auto* column = new QVBoxLayout(prompt);
    column->addStretch(1);
    QLabel* text = KXMallOrderLook::label(15, KXMallLook::grey(), prompt);
    text->setAlignment(Qt::AlignCenter);
    text->setText(KXLocalizedString("You need login first"));
    column->addWidget(text);
    auto* signIn = new KXPlainButton(KXLocalizedString("Login"), prompt);
    signIn->setObjectName(QStringLiteral("recordsSignInButton"));
    signIn->setTitleFont(KXStyle::kMediumFont, 16);
    signIn->setTitleColor(Qt::white);
    signIn->setBackgroundColor(KXMallLook::accent());
    signIn->setCornerRadius(4);
    signIn->setFixedSize(160, 40);
    column->addWidget(signIn, 0, Qt::AlignHCenter);
    column->addStretch(2);
    connect(signIn, &QAbstractButton::clicked, this, [this] {
        presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
    });
    // The prompt goes into the same layout as the hidden table. With stretch 1 above and 2 below,
    // the text and button sit about a third of the way down.
    view()->layout()->addWidget(prompt);
    m_prompt = prompt;
}

void KXExchangeRecordController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    KXUtil::beginLogPageView(QStringLiteral("兑换记录"));
}

void KXExchangeRecordController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("兑换记录"));
}

void KXExchangeRecordController::loadRecords(bool refresh) {
    const std::optional<qint64> user = signedInUser();
    if (!user)
        return;
    // When the paging gives no request, a spinning load-more control is stopped so it does not
    // keep spinning.
    const auto request = refresh ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        if (m_loadMore && m_loadMore->state() == LoadMoreControl::State::Loading)
            m_loadMore->endLoading();
        return;
    }
    KXAPI::getMallExchangeRecordWithParameter(
        {{QStringLiteral("user_id"), *user}, {QStringLiteral("page_id"), request->page}},
        [this, request = *request](QList<std::shared_ptr<JSOrder>> records, std::optional<KXError> error) {
            // take decides whether this reply still counts. When it does not, nothing is touched,
            // not even the load-more control.
            if (!m_paging.take(request))
                return;
            // Only a successful reply advances the paging, and it reports whether the page was
            // empty. On error the records shown so far are kept.
            if (!error)
                m_paging.arrived(request, records.isEmpty(), true);
            if (m_loadMore && m_loadMore->state() == LoadMoreControl::State::Loading)
                m_loadMore->endLoading();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // A refresh replaces the list, and a next page is appended to it.
            if (request.refresh)
                m_records.clear();
            m_records.append(records);
            m_table->reloadData();
        },
        this);
}

void KXExchangeRecordController::reachedEnd() {
    // ShowEnd shows its toast and then falls through to Nothing, so in both cases the control is
    // marked as having no more data.
    switch (m_paging.reachEnd()) {
    case KXListPaging::EndAction::LoadNext:
        loadRecords(false);
        return;
    case KXListPaging::EndAction::ShowEnd:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        [[fallthrough]];
    case KXListPaging::EndAction::Nothing:
        if (m_loadMore)
            m_loadMore->setNoMoreData();
        return;
    }
}

int KXExchangeRecordController::numberOfRowsInSection(TableView*, int) {
    return int(m_records.size());
}

TableViewCell* KXExchangeRecordController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    auto* cell = static_cast<KXExchangeRecordCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXExchangeRecordCell::kReuseIdentifier));
    // value() gives a null order for a row past the end instead of failing.
    cell->configureCellWithOrder(m_records.value(indexPath.row));
    return cell;
}

double KXExchangeRecordController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return KXExchangeRecordCell::cellHeight();
}

void KXExchangeRecordController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The order is kept in a member because performSegue passes only the sender, and
    // prepareForSegue reads the order from here. A row past the end yields no segue.
    m_segueOrder = m_records.value(indexPath.row);
    if (m_segueOrder)
        performSegue(KXScreenIds::kSegueOrderDetailSegue, this);
}

void KXExchangeRecordController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != KXScreenIds::kSegueOrderDetailSegue)
        return;
    // A destination of another type is left untouched.
    if (auto* detail = qobject_cast<KXOrderDetailControllerController*>(segue.destinationViewController()))
        detail->setOrder(m_segueOrder);
}
