#include "social/MessageListViewController.h"

#include "account/KXAccountScreens.h"
#include "core/Localization.h"
#include "social/KXMessageManager.h"
#include "social/KXSocialViews.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUnreadBadge.h"

#include <QLabel>

KXMessageListCell::KXMessageListCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {}

ImageView* KXMessageListCell::msgImageView() {
    if (!m_icon) {
        m_icon = new ImageView(contentView());
        m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        m_icon->show();
    }
    return m_icon;
}

QLabel* KXMessageListCell::msgTitleView() {
    if (!m_title) {
        m_title = new QLabel(contentView());
        m_title->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 14));
        QPalette colours = m_title->palette();
        colours.setColor(QPalette::WindowText, QColor(QStringLiteral("#222222")));
        m_title->setPalette(colours);
        m_title->show();
    }
    return m_title;
}

KXUnreadBadge* KXMessageListCell::msgUnreadBadge() {
    if (!m_badge)
        m_badge = new KXUnreadBadge(contentView());
    return m_badge;
}

void KXMessageListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    const int icon = 30;
    msgImageView()->setGeometry(10, (area.height() - icon) / 2, icon, icon);
    msgTitleView()->setGeometry(10 + icon + 20, (area.height() - 20) / 2, std::max(0, area.width() - 140),
                                20);
    placeBadge();
}

void KXMessageListCell::setUnreadCount(int count) {
    msgUnreadBadge()->setBadge(count);
    placeBadge();
}

void KXMessageListCell::placeBadge() {
    // The badge sizes itself to its text; its right edge stays 12 points inside the cell's.
    KXUnreadBadge* badge = msgUnreadBadge();
    const QRect area = contentView()->rect();
    badge->move(area.width() - 12 - badge->width(), (area.height() - badge->height()) / 2);
}

MessageListViewController::MessageListViewController(QObject* parent) : BaseViewController(parent) {}

void MessageListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table = KXSocialViews::fillingTable(view(), TableView::Style::Grouped,
                                          QColor(QStringLiteral("#f2f2f2")), QStringLiteral("myTableView"));
    m_table->registerCell(KXMessageListCell::kReuseIdentifier, [] { return new KXMessageListCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    setTitle(KXLocalizedString("Message"));
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("messageCentreBack"), [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    rebuildRows();
    KXProgressHUD::show();
    KXMessageManager::getUnreadNumberFromServerWithCompletion(
        [self = QPointer<MessageListViewController>(this)](std::optional<QVariantList>,
                                                           std::optional<KXError> error) {
            if (error) {
                KXProgressHUD::showErrorWithMessage(KXSocialViews::failureText(error));
                return;
            }
            // The spinner goes also when the centre was left before the counts came.
            KXProgressHUD::hide();
            if (!self)
                return;
            if (self->m_table)
                self->m_table->reloadData();
        });
}

void MessageListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    rebuildRows();
}

void MessageListViewController::rebuildRows() {
    m_titles = {{QStringLiteral("Comment2"), QStringLiteral("Like"), QStringLiteral("Following"),
                 QStringLiteral("Share"), QStringLiteral("Gift")},
                {QStringLiteral("Serial"), QStringLiteral("Notice")}};
    m_images = {{QStringLiteral("xiaoxi_01"), QStringLiteral("xiaoxi_02"), QStringLiteral("xiaoxi_03"),
                 QStringLiteral("xiaoxi_04"), QStringLiteral("xiaoxi_gift")},
                {QStringLiteral("xiaoxi_info"), QStringLiteral("xiaoxi_05")}};
    m_types = {{1, 2, 3, 4, 5}, {6, 7}};
    if (m_table) {
        m_table->setTableFooterView(new QWidget());
        m_table->reloadData();
    }
}

int MessageListViewController::categoryAt(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= m_types.size())
        return 0;
    return m_types.at(indexPath.section).value(indexPath.row, 0);
}

int MessageListViewController::numberOfSectionsInTableView(TableView*) {
    return int(m_types.size());
}

int MessageListViewController::numberOfRowsInSection(TableView*, int section) {
    return section >= 0 && section < m_types.size() ? int(m_types.at(section).size()) : 0;
}

TableViewCell* MessageListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    auto* cell = static_cast<KXMessageListCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXMessageListCell::kReuseIdentifier));
    const QString image = m_images.value(indexPath.section).value(indexPath.row);
    cell->msgImageView()->setImage(KXAppImage::named(image));
    cell->msgTitleView()->setText(KXLocalizedString(m_titles.value(indexPath.section).value(indexPath.row)));
    cell->setUnreadCount(int(KXMessageManager::getUnreadNumberWithCloudType(categoryAt(indexPath))));
    return cell;
}

double MessageListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

double MessageListViewController::heightForHeaderInSection(TableView*, int section) {
    return section == 0 ? 0.1 : 10;
}

double MessageListViewController::heightForFooterInSection(TableView*, int) {
    return 0.1;
}

void MessageListViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (categoryAt(indexPath) == 0)
        return;
    m_selected = indexPath;
    performSegue(KXScreenIds::kSegueMessageSegue, this);
}

void MessageListViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != KXScreenIds::kSegueMessageSegue || !m_selected)
        return;
    ViewController* destination = segue.destinationViewController();
    KXScreenHandoff::handOff(destination, &KXMessageTypeReceiver::setMessageType, categoryAt(*m_selected));
    if (destination)
        destination->setTitle(KXLocalizedString(m_titles.value(m_selected->section).value(m_selected->row)));
}
