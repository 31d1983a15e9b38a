/*
 * Runs the order form for one mall item. The form has six possible parts, each a single-row
 * section: the item, the quantity, the delivery address, the phone, the remark and the total
 * price. m_addressTag is 0 when the address section is shown and 1 when it is dropped, which
 * shifts the later sections. Because of that shift, section numbers come from the section helpers
 * rather than constants. The address arrives through the SelectAddress notification, and the phone
 * and remark are copied into members as they are typed, so a reload never loses them. submit
 * checks the form and asks for confirmation, send posts the order while m_sending blocks repeats,
 * and answered either moves on to the success screen or reports the failure.
 */
#include "mall_orders/KXMOrderListViewController.h"

#include "account/KXAccountManager.h"
#include "account/KXTextField.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "mall/KXMallLook.h"
#include "mall_orders/KXMallExchangeViewController.h"
#include "mall_orders/KXMallOrderLook.h"
#include "mall_orders/KXMallOrderNotifications.h"
#include "mall_orders/KXMallOrderRules.h"
#include "store/JSMItem.h"
#include "store/JSOrderBackInfo.h"
#include "store/JSUserProfile.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A missing profile, or a profile without a coin count, counts as zero coins.
qint64 heldCoins() {
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    return profile ? profile->coins.value_or(0) : 0;
}

void tips(const QString& message) {
    KXUtil::showAlertWithCancel(message, KXLocalizedString("Tips"), KXLocalizedString("OK"));
}

} // namespace

KXMOrderListViewController::KXMOrderListViewController(QObject* parent) : BaseViewController(parent) {}

std::optional<int> KXMOrderListViewController::addressSection() const {
    // The address section is the third one (index 2) only when m_addressTag is 0; otherwise the
    // form has none.
    return m_addressTag == 0 ? std::optional<int>(2) : std::nullopt;
}

void KXMOrderListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_remark.clear();
    m_exchangeCount = 0;
    setTitle(KXLocalizedString("OrderFill"));
    KXMallLook::paintBackground(view(), KXMallLook::pageGrey());
    // This must be set before anything reads the section count. A null item, or one that isShipped
    // accepts, keeps the address section (tag 0). Any other item drops it (tag 1).
    m_addressTag = m_item && !KXOrderRules::isShipped(*m_item) ? 1 : 0;

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // A notification whose object is not a KXAddressViewModel, or whose model has no address,
    // leaves the current choice unchanged.
    center.addObserver(this, KXMallOrderNotification::SelectAddress, [this](const Notification& note) {
        if (!note.object.canConvert<KXAddressViewModel>())
            return;
        const KXAddressViewModel chosen = note.object.value<KXAddressViewModel>();
        if (!chosen.address())
            return;
        m_address = chosen;
        m_table->reloadData();
    });
    // Only the bottom inset changes, so the top and side insets the table already has are kept.
    center.addObserver(this, Keyboard::kDidShow, [this](const Notification&) {
        QMarginsF inset = m_table->contentInset();
        inset.setBottom(30);
        m_table->setContentInset(inset);
    });
    center.addObserver(this, Keyboard::kWillHide, [this](const Notification&) {
        QMarginsF inset = m_table->contentInset();
        inset.setBottom(0);
        m_table->setContentInset(inset);
    });

    navigationItem()->setLeftBarButtonItem(KXMallOrderLook::backItem(this, QStringLiteral("orderBack")));

    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("orderTable"));
    KXMallLook::paintBackground(m_table, KXMallLook::pageGrey());
    m_table->registerCell(KXMItemSampleCell::kReuseIdentifier, [] { return new KXMItemSampleCell(); });
    m_table->registerCell(KXMOrderExchangeCell::kReuseIdentifier, [] { return new KXMOrderExchangeCell(); });
    m_table->registerCell(KXMOrderAddressCell::kReuseIdentifier, [] { return new KXMOrderAddressCell(); });
    m_table->registerCell(KXMTextFieldCell::kReuseIdentifier, [] { return new KXMTextFieldCell(); });
    m_table->registerCell(KXMOrderInputCell::kReuseIdentifier, [] { return new KXMOrderInputCell(); });
    m_table->registerCell(KXMOrderLabelCell::kReuseIdentifier, [] { return new KXMOrderLabelCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    layout->addWidget(m_table, 1);

    auto* bar = new QWidget(view());
    bar->setFixedHeight(50);
    KXMallLook::paintBackground(bar, KXMallLook::accent());
    m_submit = new KXPlainButton(KXLocalizedString("Submit Order"), bar);
    m_submit->setObjectName(QStringLiteral("submitOrderButton"));
    m_submit->setTitleFont(KXStyle::kMediumFont, 17);
    m_submit->setTitleColor(Qt::white);
    m_submit->setDisabledTitleColor(QColor(255, 255, 255, 120));
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(0, 5, 0, 5);
    barLayout->addWidget(m_submit);
    connect(m_submit, &QAbstractButton::clicked, this, [this] { submit(); });
    layout->addWidget(bar);
    m_table->reloadData();
}

void KXMOrderListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    KXUtil::beginLogPageView(QStringLiteral("订单填写"));
}

void KXMOrderListViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("订单填写"));
}

void KXMOrderListViewController::addExchange() {
    ++m_exchangeCount;
    m_table->reloadData();
}

void KXMOrderListViewController::reduceExchange() {
    // The count never goes below zero. The table reloads either way, so the quantity and total
    // rows are redrawn.
    if (m_exchangeCount > 0)
        --m_exchangeCount;
    m_table->reloadData();
}

void KXMOrderListViewController::submit() {
    // m_sending blocks a second submit while an order is in flight. With no item there is nothing
    // to order.
    if (m_sending || !m_item)
        return;
    // checkOrder looks at the count, the item, the coins held and the phone. If it returns a
    // message, that message is shown and nothing else happens.
    if (const auto failed = KXOrderRules::checkOrder(m_exchangeCount, *m_item, heldCoins(), m_phone)) {
        tips(*failed);
        return;
    }
    std::optional<KXOrderRules::Refusal> refusal;
    // The request is built here only to learn whether orderRequest refuses it, so a refusal
    // appears before the confirmation alert. send builds the request again from the fields as they
    // are then.
    KXOrderRules::orderRequest(m_userId, *m_item, m_phone, m_address ? m_address->add_id() : std::nullopt,
                               m_exchangeCount, m_remark, &refusal);
    if (refusal) {
        tips(refusal->message);
        return;
    }
    const QString message = KXLocalizedString("This exchange will spend") +
                            QString::number(KXOrderRules::price(m_exchangeCount, *m_item)) +
                            KXLocalizedString("coins");
    // The alert can outlive the form, so the callback holds a QPointer and does nothing once the
    // form is gone. Only button index 1, the OK button, sends the order.
    QPointer<KXMOrderListViewController> guard(this);
    KXUtil::showBAlertWith(message, KXLocalizedString("Sure to submit order ?"), KXLocalizedString("Cancel"),
                           KXLocalizedString("OK"), [guard](int index, const QString&, bool) {
                               if (guard && index == 1)
                                   guard->send();
                           });
}

void KXMOrderListViewController::send() {
    // A refusal at this stage returns silently, with no message and no change to the button.
    if (m_sending || !m_item)
        return;
    std::optional<KXOrderRules::Refusal> refusal;
    const auto request =
        KXOrderRules::orderRequest(m_userId, *m_item, m_phone, m_address ? m_address->add_id() : std::nullopt,
                                   m_exchangeCount, m_remark, &refusal);
    if (!request)
        return;
    // Submit stays disabled until an error or a failed answer turns it back on. After a success it
    // stays disabled while the success screen opens.
    setSending(true);
    KXProgressHUD::showActivityWithMessage(QString());
    // Two callbacks are passed. The first does not use the form at all. The second works on the
    // form and is tied to it through the context object.
    KXAPI::getMallExchangeBackInfoParameter(
        request->parameters,
        {[](std::shared_ptr<JSOrderBackInfo> info, std::optional<KXError> error) {
             KXProgressHUD::hide();
             // The server's balance after the order is the account's: every screen showing coins
             // follows it, whether or not the form is still there.
             if (!error && info && info->order_id && !info->order_id->isEmpty() && info->left_gold)
                 KXAccountManager::sharedManager().updateAssetsforCoins(QJsonValue(*info->left_gold));
         },
         [this](std::shared_ptr<JSOrderBackInfo> info, std::optional<KXError> error) {
             // A request error turns Submit back on and shows the error as a toast. Any other
             // reply goes to answered.
             if (error) {
                 setSending(false);
                 KXUtil::showAlertToastWithMessage(error->localizedDescription);
                 return;
             }
             answered(info);
         }},
        this);
}

void KXMOrderListViewController::answered(const std::shared_ptr<JSOrderBackInfo>& info) {
    // Kept so that prepareForSegue can hand it to the success screen.
    m_backInfo = info;
    // Only a non-empty order_id counts as success. Any other answer, including a null info, turns
    // Submit back on and shows the warning.
    if (info && info->order_id && !info->order_id->isEmpty()) {
        performSegue(KXScreenIds::kSegueMallExcahngeSecceedSugue, this);
        return;
    }
    setSending(false);
    KXUtil::showAlertWithCancel(KXLocalizedString("Fail to summit order,please check order information!"),
                                KXLocalizedString("Warning"), KXLocalizedString("OK"));
}

void KXMOrderListViewController::setSending(bool sending) {
    m_sending = sending;
    // The button is tested because it may not exist.
    if (m_submit)
        m_submit->setEnabled(!sending);
}

void KXMOrderListViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != KXScreenIds::kSegueMallExcahngeSecceedSugue)
        return;
    if (auto* result = qobject_cast<KXMallExchangeViewController*>(segue.destinationViewController())) {
        const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
        result->setItemModel(m_item);
        // The signed-in profile's user id is used first. m_userId is the fallback when there is no
        // profile or the profile has no id.
        result->setUserId(profile ? profile->user_id.value_or(m_userId) : m_userId);
        result->setExchangeNum(m_exchangeCount);
        result->setBackInfo(m_backInfo);
    }
}

int KXMOrderListViewController::numberOfSectionsInTableView(TableView*) {
    // For example, with the address section the form has 6 sections; without it, 5.
    return 6 - m_addressTag;
}

int KXMOrderListViewController::numberOfRowsInSection(TableView*, int) {
    return 1;
}

TableViewCell* KXMOrderListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    const int section = indexPath.section;
    // Section 0 is always the item, whatever m_addressTag is.
    if (section == 0) {
        auto* cell = static_cast<KXMItemSampleCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXMItemSampleCell::kReuseIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->fillCellWithModel(m_item);
        return cell;
    }
    if (section == quantitySection()) {
        auto* cell = static_cast<KXMOrderExchangeCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXMOrderExchangeCell::kReuseIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->titleLabel()->setText(KXLocalizedString("ExchangeCount:"));
        cell->numLabel()->setText(QString::number(m_exchangeCount));
        // Reused cells keep the connections from their earlier use. The form's old connections are
        // removed before new ones are made; otherwise one tap could change the count several
        // times.
        cell->addBtn()->disconnect(this);
        cell->reduceBtn()->disconnect(this);
        connect(cell->addBtn(), &QAbstractButton::clicked, this, [this] { addExchange(); });
        connect(cell->reduceBtn(), &QAbstractButton::clicked, this, [this] { reduceExchange(); });
        return cell;
    }
    if (addressSection() && section == *addressSection()) {
        auto* cell = static_cast<KXMOrderAddressCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXMOrderAddressCell::kReuseIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->titleLabel()->setText(KXLocalizedString("Address:"));
        // With no address chosen, the cell shows a grey prompt. The colour and every label are set
        // each time because the cell may be reused.
        if (m_address) {
            cell->nameLabel()->setText(m_address->name());
            cell->addressLabel()->setText(m_address->addressStr());
            cell->addressLabel()->setStyleSheet(QStringLiteral("color: black"));
            cell->postLabel()->setText(m_address->postCode());
        } else {
            cell->nameLabel()->clear();
            cell->addressLabel()->setText(KXLocalizedString("Please fill address"));
            cell->addressLabel()->setStyleSheet(QStringLiteral("color: #7e7e7e"));
            cell->postLabel()->clear();
        }
        return cell;
    }
    if (section == phoneSection()) {
        auto* cell = static_cast<KXMTextFieldCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXMTextFieldCell::kReuseIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->titleLabel()->setText(KXLocalizedString("CellPhone:"));
        KXTextField* field = cell->textfiled();
        // The form's old textChanged connection is cut before the text is set, so this change is
        // not written back through an old connection. setText is skipped when the text already
        // matches, so typing in place is not disturbed.
        field->disconnect(this);
        field->setPlaceholderText(KXLocalizedString("Information will sent to this phone"));
        field->setEditRule(KXOrderRules::phoneEdit);
        if (field->text() != m_phone)
            field->setText(m_phone);
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_phone = text; });
        return cell;
    }
    if (section == remarkSection()) {
        auto* cell = static_cast<KXMOrderInputCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXMOrderInputCell::kReuseIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        // The delegate is cleared while the cell is filled, so setting the text here does not call
        // textViewCellDidChangeText. The form becomes the delegate again only afterwards.
        cell->setDelegate(nullptr);
        cell->titleLabel()->setText(KXLocalizedString("remarks:"));
        cell->proLabel()->setText(KXLocalizedString("Say something to us"));
        cell->proLabel()->setVisible(m_remark.isEmpty());
        cell->setProperty("shownText", m_remark);
        if (cell->textView()->toPlainText() != m_remark)
            cell->textView()->setPlainText(m_remark);
        cell->setDelegate(this);
        return cell;
    }
    // Every section not matched above is the price row.
    auto* cell = static_cast<KXMOrderLabelCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXMOrderLabelCell::kReuseIdentifier));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->titleLabel()->setText(KXLocalizedString("TotalPrice:"));
    // With no item the total is 0. The coins left are read from the stored profile, not worked out
    // from this order.
    const qint64 price = m_item ? KXOrderRules::price(m_exchangeCount, *m_item) : 0;
    cell->spendLabel()->setText(QString::number(price) + KXLocalizedString("coins"));
    cell->retainGold()->setText(KXLocalizedString("Retain") + QString::number(heldCoins()) +
                                KXLocalizedString("coins"));
    return cell;
}

double KXMOrderListViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const int section = indexPath.section;
    if (section == 0 || section == quantitySection())
        return 80;
    if (section == priceSection())
        return 60;
    // The address row's height is measured from the same text the cell shows, the prompt or the
    // full address, at the table's current width.
    if (addressSection() && section == *addressSection())
        return KXMOrderAddressCell::heightFor(m_address ? m_address->addressStr()
                                                        : KXLocalizedString("Please fill address"),
                                              tableView->width());
    if (section == remarkSection())
        return KXMOrderInputCell::heightFor(m_remark, tableView->width());
    return 50;
}

double KXMOrderListViewController::heightForHeaderInSection(TableView*, int section) {
    // The item and address sections have no header gap; every other section gets 15.
    return section == 0 || (addressSection() && section == *addressSection()) ? 0 : 15;
}

double KXMOrderListViewController::heightForFooterInSection(TableView*, int) {
    return 0;
}

void KXMOrderListViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Only the address row reacts to a tap. It opens the address list, and the choice made there
    // comes back through the SelectAddress observer.
    if (addressSection() && indexPath.section == *addressSection())
        performSegue(KXScreenIds::kSegueAddressManagerSegue, this);
}

void KXMOrderListViewController::textViewCellDidChangeText(TableViewCell* cell, const QString& text) {
    // The placeholder label hides as soon as there is text. The remark is stored as it is typed,
    // so cellForRowAtIndexPath restores it on every reload.
    if (auto* input = qobject_cast<KXMOrderInputCell*>(cell))
        input->proLabel()->setVisible(text.isEmpty());
    m_remark = text;
}
