/*
 * Runs the order result screen as a fixed three-section table: 0 the success message, 1 the
 * ordered good with quantity and order number plus a footer with the coins left and "Continue to
 * Exchange>>", 2 the related-goods grid. viewDidLoad builds the table, asks for related goods
 * (which fill m_relative and reload) and asks for the order by the order id in m_backInfo. The
 * order it gets back unlocks the item row's segue and is handed to the detail screen in
 * prepareForSegue. The item, user, count and back info are read while loading, so they are set
 * before the view loads.
 */
#include "mall_orders/KXMallExchangeViewController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "mall/KXMallLook.h"
#include "mall/KXMallRecommended.h"
#include "mall/KXMallStripCells.h"
#include "mall_orders/KXMallOrderCells.h"
#include "mall_orders/KXMallOrderLook.h"
#include "mall_orders/KXOrderDetailControllerController.h"
#include "store/JSMItem.h"
#include "store/JSOrder.h"
#include "store/JSOrderBackInfo.h"
#include "store/JSUserProfile.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QVBoxLayout>

KXMallExchangeViewController::KXMallExchangeViewController(QObject* parent) : BaseViewController(parent) {}

void KXMallExchangeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Starts with no related goods, so section 2 has no row until the answer is appended.
    m_relative.clear();
    setTitle(KXLocalizedString("OrderFill"));
    KXMallLook::paintBackground(view(), KXMallLook::pageGrey());
    navigationItem()->setLeftBarButtonItem(KXMallOrderLook::backItem(this, QStringLiteral("resultBack")));
    navigationItem()->setRightBarButtonItem(KXMallOrderLook::homeItem(this, QStringLiteral("resultHome")));

    // Each answer is appended and the table reloaded; a non-empty list gives section 2 its row.
    KXMallRecommended::request(m_item, this, [this](const KXMallRecommended::Goods& goods) {
        m_relative.append(goods);
        m_table->reloadData();
    });

    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("resultTable"));
    KXMallLook::paintBackground(m_table, KXMallLook::pageGrey());
    m_table->registerCell(KXMItemSampleCell::kReuseIdentifier, [] { return new KXMItemSampleCell(); });
    m_table->registerCell(KXMOrderSucceedCell::kReuseIdentifier, [] { return new KXMOrderSucceedCell(); });
    m_table->registerCell(KXMRecommentCell::kReuseIdentifier, [] { return new KXMRecommentCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    layout->addWidget(m_table);
    m_table->reloadData();

    // Without back info or an order id the parameters stay an empty map, and the request is still
    // sent.
    QVariantMap which;
    if (m_backInfo && m_backInfo->order_id)
        which = {{QStringLiteral("user_id"), m_userId}, {QStringLiteral("order_id"), *m_backInfo->order_id}};
    KXAPI::getDetailOrderInfoParameter(
        which,
        [this](std::shared_ptr<JSOrder> order, std::optional<KXError> error) {
            // On an error a toast is shown and m_order stays null, so tapping the item row does
            // nothing.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            m_order = order;
        },
        this);
}

void KXMallExchangeViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // Page view logging paired with endLogPageView in viewWillDisappear under the same page name.
    KXUtil::beginLogPageView(QStringLiteral("兑换成功"));
}

void KXMallExchangeViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("兑换成功"));
}

void KXMallExchangeViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    // Only the order detail segue is given the order; any other segue passes through unchanged.
    if (segue.identifier() != KXScreenIds::kSegueSucceedOrderDetail)
        return;
    if (auto* detail = qobject_cast<KXOrderDetailControllerController*>(segue.destinationViewController()))
        detail->setOrder(m_order);
}

int KXMallExchangeViewController::numberOfSectionsInTableView(TableView*) {
    return 3;
}

int KXMallExchangeViewController::numberOfRowsInSection(TableView*, int section) {
    if (section < 2)
        return 1;
    // The grid row exists only once related goods arrived, e.g. an empty answer leaves section 2
    // with no row and only its header.
    return m_relative.isEmpty() ? 0 : 1;
}

TableViewCell* KXMallExchangeViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell = static_cast<KXMOrderSucceedCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXMOrderSucceedCell::kReuseIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->titleLabel()->setText(KXLocalizedString("Your order have submitted succeed!"));
        return cell;
    }
    if (indexPath.section == 2) {
        auto* grid = static_cast<KXMRecommentCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXMRecommentCell::kReuseIdentifier));
        grid->setSelectionStyle(TableViewCell::SelectionStyle::None);
        KXMallLook::paintBackground(grid->collectionView(), KXMallLook::pageGrey());
        grid->setRelativeArray(m_relative);
        // The reused grid cell keeps the block; the QPointer makes a tap after this controller is
        // gone do nothing.
        QPointer<KXMallExchangeViewController> guard(this);
        grid->setSelectedBlock([guard](const QString& position) {
            if (guard)
                guard->openRelative(position);
        });
        return grid;
    }
    // Section 1: the ordered good, with the name and picture from m_item and the quantity and
    // order number from the form and the server answer.
    auto* cell = static_cast<KXMItemSampleCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXMItemSampleCell::kReuseIdentifier));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->infoLabel()->setFont(KXMallLook::light(14));
    cell->infoLabel()->setText(m_item ? m_item->item_name.value_or(QString()) : QString());
    // Both lower lines are drawn in grey, replacing the row's own colours for this screen.
    for (QLabel* label : {cell->goldLabel(), cell->detailLabel()}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, KXMallLook::grey());
        label->setPalette(p);
    }
    cell->goldLabel()->setText(KXLocalizedString("Quantity:x") + QString::number(m_exchangeNum));
    cell->detailLabel()->setText(KXLocalizedString("Order Num:") +
                                 (m_backInfo ? m_backInfo->order_id.value_or(QString()) : QString()));
    KXUtil::setImageView(cell->iconView(), m_item ? m_item->item_url.value_or(QString()) : QString(),
                         QStringLiteral("Loading"));
    return cell;
}

double KXMallExchangeViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // The grid's height follows the number of related goods; the other rows are 80 high.
    return indexPath.section == 2 ? KXMRecommentCell::calculateCellHeightWith(m_relative) : 80;
}

double KXMallExchangeViewController::heightForHeaderInSection(TableView*, int section) {
    // Header heights 15, 20 and 40; only section 2 gets a header view, 40 high to match.
    return section == 0 ? 15 : section == 1 ? 20 : 40;
}

double KXMallExchangeViewController::heightForFooterInSection(TableView*, int section) {
    // Only section 1 has a footer, 60 high, matching viewForFooterInSection.
    return section == 1 ? 60 : 0;
}

QWidget* KXMallExchangeViewController::viewForHeaderInSection(TableView* tableView, int section) {
    if (section != 2)
        return nullptr;
    auto* header = new QWidget();
    header->resize(tableView->width(), 40);
    KXMallLook::paintBackground(header, KXMallLook::pageGrey());
    QLabel* title = KXMallOrderLook::label(16, KXMallLook::accent(), header);
    title->setText(KXLocalizedString("Maybe you would like"));
    title->setGeometry(10, 15, 200, 20);
    return header;
}

QWidget* KXMallExchangeViewController::viewForFooterInSection(TableView* tableView, int section) {
    if (section != 1)
        return nullptr;
    const int width = tableView->width();
    auto* footer = new QWidget();
    footer->resize(width, 60);
    auto* panel = new QWidget(footer);
    // The white panel is 58 high in the 60 px footer, leaving a 2 px strip below; the 1 px grey
    // line on top separates it from the row.
    panel->setGeometry(0, 0, width, 58);
    KXMallLook::paintBackground(panel, Qt::white);
    auto* line = new QWidget(panel);
    line->setGeometry(0, 0, width, 1);
    KXMallLook::paintBackground(line, KXMallLook::pageGrey());
    QLabel* retain = KXMallOrderLook::label(12, KXMallLook::dark(), panel);
    retain->setObjectName(QStringLiteral("leftGoldLabel"));
    // The coins left come from the server's left_gold, 0 when there is no back info or no value.
    retain->setText(KXLocalizedString("Retain") +
                    QString::number(m_backInfo ? m_backInfo->left_gold.value_or(0) : 0) +
                    KXLocalizedString("coins"));
    retain->setGeometry(20, 20, 160, 20);
    auto* more = new KXPlainButton(KXLocalizedString("Continue to Exchange>>"), panel);
    more->setObjectName(QStringLiteral("continueExchangeButton"));
    more->setTitleFont("HelveticaNeue-Light", 12);
    more->setTitleColor(KXMallLook::accent());
    more->setGeometry(width - 150, 20, 140, 20);
    QPointer<KXMallExchangeViewController> guard(this);
    // Guarded, since the footer widget can outlive the controller.
    connect(more, &QAbstractButton::clicked, this, [guard] {
        // The mall's first screen is the root of its navigation.
        if (guard && guard->navigationController())
            guard->navigationController()->popToRootViewController(true);
    });
    return footer;
}

void KXMallExchangeViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Deselects first so the row never stays highlighted; the segue needs the item row and an
    // arrived order.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == 1 && m_order)
        performSegue(KXScreenIds::kSegueSucceedOrderDetail, this);
}

void KXMallExchangeViewController::openRelative(const QString& position) {
    // No countdown goes along: the detail counts down from its own record.
    const auto profile = Settings::getUserProfile();
    // The user id is taken from the stored profile rather than m_userId, 0 when there is no
    // profile.
    KXMallRecommended::open(this, m_relative, position, profile ? profile->user_id.value_or(0) : 0, {});
}
