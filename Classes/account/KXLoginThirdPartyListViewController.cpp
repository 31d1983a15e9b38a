/*
 * Shows one row per social platform with a button that binds or unbinds it, based on the server's
 * list of the user's bound accounts. Each row cell draws a white panel holding a title and a
 * button, with a 10-point strip below it. A tap on the button reports the cell's current bound
 * state to the page. The page reloads the list each time it appears and on a pull, then builds a
 * map from platform identifier to user identifier. Binding and unbinding go through the shared
 * account manager, whose callbacks refresh the list and show progress or errors; a pending unbind
 * blocks further taps.
 */
#include "account/KXLoginThirdPartyListViewController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "services/ShareClient.h"
#include "store/JS3rdPartyAccount.h"
#include "ui/AlertController.h"
#include "ui/Fonts.h"
#include "ui/RefreshControl.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"

#include <QLabel>

// ---- the row ---------------------------------------------------------------------------------

KXLoginThirdPartyListViewCell::KXLoginThirdPartyListViewCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    setAutoFillBackground(false);
    // The white panel holds the title and button; the separator is a sibling placed in the
    // 10-point gap below it.
    m_container = new QWidget(contentView());
    m_container->setAutoFillBackground(true);
    QPalette palette = m_container->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_container->setPalette(palette);
    m_title = new QLabel(m_container);
    m_title->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15));
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(QStringLiteral("#222222")));
    m_title->setPalette(titlePalette);
    m_button = new KXPlainButton(QString(), m_container);
    m_button->setObjectName(QStringLiteral("bindButton"));
    m_button->setTitleFont("HelveticaNeue-Light", 15);
    connect(m_button, &QAbstractButton::clicked, this, [this] { tapButton(); });
    // The separator paints no background of its own, and the cell's fill is off, so the gap shows
    // whatever lies behind the cell.
    m_separator = new QWidget(contentView());
    m_container->show();
    m_title->show();
    m_button->show();
    // Sets the button's first text and colour and sizes it before the first layout.
    setBind(false);
}

// The button is resized and the cell laid out again on every change, because "Unbind" and
// "Associate" have different widths and the button is pinned 10 points from the right edge.
void KXLoginThirdPartyListViewCell::setBind(bool bound) {
    m_binded = bound;
    m_button->setText(bound ? KXLocalizedString("Unbind") : KXLocalizedString("Associate"));
    m_button->setTitleColor(bound ? QColor(QStringLiteral("#999999")) : QColor(QStringLiteral("#fc6970")));
    m_button->sizeToFit();
    layoutSubviews();
}

// Sends the state the cell currently shows, so the page chooses bind or unbind from what the user
// saw. Nothing happens if the delegate is gone or does not implement the protocol.
void KXLoginThirdPartyListViewCell::tapButton() {
    if (auto* delegate = dynamic_cast<KXLoginThirdPartyListViewCellDelegate*>(m_delegate.data()))
        delegate->loginThirdPartyListViewCell(this, m_binded);
}

// A reused cell starts unbound so it cannot carry over another row's state; cellForRowAtIndexPath
// sets the real state again.
void KXLoginThirdPartyListViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    setBind(false);
}

// With a 60-point row, the panel covers y 0–50 and the separator covers 50–60. An 18-point-high
// title then sits at y 16, and a 60-wide button in a 320-wide cell sits at x 250. qMax stops
// negative heights when the row is shorter than 10.
void KXLoginThirdPartyListViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = contentView()->width();
    const double h = contentView()->height();
    const double separator = 10;
    KXModalHost::setFrame(m_container, QRectF(0, 0, w, qMax(0.0, h - separator)));
    KXModalHost::setFrame(m_separator, QRectF(0, h - separator, w, separator));
    const double inner = qMax(0.0, h - separator);
    KXModalHost::sizeToFit(m_title);
    KXModalHost::setFrame(m_title,
                          QRectF(10, (inner - m_title->height()) / 2, m_title->width(), m_title->height()));
    KXModalHost::setFrame(m_button, QRectF(w - 10 - m_button->width(), (inner - m_button->height()) / 2,
                                           m_button->width(), m_button->height()));
}

// ---- the page --------------------------------------------------------------------------------

QList<KXLoginThirdPartyListViewController::Row> KXLoginThirdPartyListViewController::rows() {
    // The order here is the table order, so an index path's row indexes this list. The identifier
    // keys the bind map and matches the server's account names; platformName is what the account
    // manager takes.
    return {{KX_TEXT("Weibo"), "weibo", KXSNSPlatformName::Weibo},
            {KX_TEXT("QQ"), "qq", KXSNSPlatformName::QQ},
            {KX_TEXT("Wechat"), "wechat", KXSNSPlatformName::Wechat}};
}

KXLoginThirdPartyListViewController::KXLoginThirdPartyListViewController(QObject* parent)
    : BaseViewController(parent) {}

void KXLoginThirdPartyListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("thirdPartyTable"));
    m_table->setAutoFillBackground(true);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#F2F2F2")));
    m_table->setPalette(palette);
    m_table->registerCell(KXLoginThirdPartyListViewCell::kIdentifier,
                          [] { return new KXLoginThirdPartyListViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setGeometry(view()->rect());
    m_table->show();
    // The shared manager has one delegate, and other screens set themselves too. For that reason
    // the bind and unbind calls set it again right before they run.
    KXAccountManager::sharedManager().setDelegate(this);
    setTitle(KXLocalizedString("Account Association"));
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { reloadBindDict(); });
}

void KXLoginThirdPartyListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // m_table is a QPointer, so the geometry is only refreshed while the table still exists.
    if (m_table)
        m_table->setGeometry(view()->rect());
    beginRefreshing();
}

bool KXLoginThirdPartyListViewController::isRefreshing() const {
    return m_refresh && m_refresh->state() != RefreshControl::State::Idle;
}

// Returns early while the header is already refreshing, so appearing during a load does not send a
// second request. A pull reaches reloadBindDict directly through refreshRequested.
void KXLoginThirdPartyListViewController::beginRefreshing() {
    if (!m_refresh || m_refresh->isRefreshing())
        return;
    m_refresh->beginRefreshing();
    reloadBindDict();
}

// The header stops before the error check, so it stops on failure too. On error the previous map
// stays, or there are no rows if nothing has loaded yet. For example, a server list of one account
// named "qq" with username "123" gives {"weibo": "", "qq": "123", "wechat": ""}, so only QQ shows
// Unbind. Accounts with no name are skipped, and a missing username counts as unbound.
void KXLoginThirdPartyListViewController::reloadBindDict() {
    KXAPI::getAccountBindListWithCompletion(
        [this](QList<std::shared_ptr<JS3rdPartyAccount>> accounts, std::optional<KXError> error) {
            if (m_refresh)
                m_refresh->endRefreshing();
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            QMap<QString, QString> bound;
            for (const Row& row : rows())
                bound.insert(QString::fromLatin1(row.identifier), QString());
            for (const auto& account : accounts)
                if (account && account->name)
                    bound.insert(*account->name, account->username.value_or(QString()));
            m_bindDict = bound;
            m_table->reloadData();
        },
        this);
}

// No rows until the first successful load, so no button appears before the bound state is known.
int KXLoginThirdPartyListViewController::numberOfRowsInSection(TableView*, int) {
    return m_bindDict ? int(rows().size()) : 0;
}

TableViewCell* KXLoginThirdPartyListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                          const IndexPath& indexPath) {
    auto* cell = static_cast<KXLoginThirdPartyListViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXLoginThirdPartyListViewCell::kIdentifier));
    const Row row = rows().value(indexPath.row);
    cell->setDelegate(this);
    cell->titleLabel()->setText(KXLocalizedString(row.title));
    // A row counts as bound only when its user identifier is non-empty.
    cell->setBind(m_bindDict && !m_bindDict->value(QString::fromLatin1(row.identifier)).isEmpty());
    return cell;
}

double KXLoginThirdPartyListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

void KXLoginThirdPartyListViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                                  const IndexPath& indexPath) {
    // Selecting a row does nothing; only the button acts.
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void KXLoginThirdPartyListViewController::loginThirdPartyListViewCell(KXLoginThirdPartyListViewCell* cell,
                                                                      bool binded) {
    // Nothing while the list reloads or an unbinding waits for its answer.
    if (isRefreshing() || m_unbinding || !m_table)
        return;
    // The cell may no longer map to a row, for example after a reload, so the tap is dropped.
    const std::optional<IndexPath> indexPath = m_table->indexPathForCell(cell);
    if (!indexPath || indexPath->row >= rows().size())
        return;
    const int row = indexPath->row;
    // An unbound row starts the platform's binding, and its result comes back through
    // didBind3rdPartyAccount.
    if (!binded) {
        KXAccountManager& manager = KXAccountManager::sharedManager();
        manager.setDelegate(this);
        manager.bindSnsAccountWithPlatformName(rows().at(row).platformName);
        return;
    }
    auto* alert = new AlertController(KXLocalizedString("Are you sure to unbind?"), QString());
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    // The row index is fixed at tap time. The weak self makes OK do nothing if the page is gone
    // before the user answers.
    QPointer<KXLoginThirdPartyListViewController> self(this);
    alert->addAction(
        {KXLocalizedString("OK"), AlertAction::Style::Destructive, [self, row](const AlertAction&) {
             if (self)
                 self->unbind(row);
         }});
    AlertController::show(alert);
}

// Unbinding needs the bound user identifier. If it is empty, "Fail" is shown and the manager is
// never called.
void KXLoginThirdPartyListViewController::unbind(int row) {
    const Row entry = rows().value(row);
    const QString userIdentifier =
        m_bindDict ? m_bindDict->value(QString::fromLatin1(entry.identifier)) : QString();
    if (userIdentifier.isEmpty()) {
        KXProgressHUD::showErrorWithMessage(KXLocalizedString("Fail"));
        return;
    }
    KXProgressHUD::show();
    // Set before the call and cleared only in didUnbind3rdPartyAccount, so taps stay blocked and
    // the progress display stays up until the answer arrives.
    m_unbinding = true;
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.setDelegate(this);
    manager.unbindSnsAccountWithPlatformName(entry.platformName, userIdentifier);
}

void KXLoginThirdPartyListViewController::didBind3rdPartyAccount(KXAccountManager*,
                                                                 const QString& platformName, bool succeeded,
                                                                 const std::optional<KXError>& error) {
    // Uses the server's message when there is one, and a generic one otherwise.
    if (!succeeded) {
        KXProgressHUD::showErrorWithMessage(error ? error->localizedDescription
                                                  : KXLocalizedString("Association failed."));
        return;
    }
    beginRefreshing();
    // The message uses the title of the row whose platform matches; if none matches, the title
    // stays empty.
    QString title;
    for (const Row& row : rows())
        if (row.platformName == platformName)
            title = KXLocalizedString(row.title);
    KXProgressHUD::showMessage(KXLocalizedString("Successfully associate with ") + title);
}

void KXLoginThirdPartyListViewController::didUnbind3rdPartyAccount(KXAccountManager*, const QString&,
                                                                   bool succeeded,
                                                                   const std::optional<KXError>& error) {
    // Cleared before the success check, so a failure also lets taps through again.
    m_unbinding = false;
    if (!succeeded) {
        KXProgressHUD::showErrorWithMessage(error ? error->localizedDescription : KXLocalizedString("Fail"));
        return;
    }
    beginRefreshing();
    KXProgressHUD::hide();
}

void KXLoginThirdPartyListViewController::didAuthWith3rdPartyPlatform(KXAccountManager*, const QString&,
                                                                      bool succeeded,
                                                                      const std::optional<KXError>& error) {
    // A cancelled authorization shows nothing; one the platform could not give (no such app on
    // this device) says so, or the button would seem to do nothing.
    if (succeeded || !error || error->code == ShareClient::Cancelled)
        return;
    KXProgressHUD::showErrorWithMessage(error->localizedDescription);
}
