#include "social/KXMessageTableController.h"

#include "account/KXAccountScreens.h"
#include "api/KXAPI.h"
#include "comments/KXCommentBarHost.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "shop/KXShopPages.h"
#include "social/KXMessageManager.h"
#include "social/KXSocialViews.h"
#include "store/JSComicComment.h"
#include "store/JSMessage.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Storyboard.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXEmptyTableViewCell.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTimeZone>

namespace {

const QString kMessagePage = QStringLiteral("信息");

QString messageOpenEvent(int category) {
    switch (category) {
    case 1:
        return QStringLiteral("UM_ME_MSG_OPEN_COMMENT");
    case 2:
        return QStringLiteral("UM_ME_MSG_OPEN_LIKE");
    case 3:
        return QStringLiteral("UM_ME_MSG_OPEN_FOLLOW");
    case 4:
        return QStringLiteral("UM_ME_MSG_OPEN_SHARE");
    case 5:
        return QStringLiteral("UM_ME_MSG_OPEN_REWARD");
    case 6:
        return QStringLiteral("UM_ME_MSG_OPEN_GROUP");
    case 7:
        return QStringLiteral("UM_ME_MSG_OPEN_OFFICIAL");
    default:
        return {};
    }
}

bool isWebAddress(const QString& text) {
    return text.contains(QLatin1String("http:")) || text.contains(QLatin1String("https:"));
}

constexpr double kMessageTextWidthInset = 10 + 40 + 10 + 10;

} // namespace

KXMessageCell::KXMessageCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_avatar(new ImageView(contentView())),
      m_title(new QLabel(contentView())), m_message(new QLabel(contentView())),
      m_time(new QLabel(contentView())), m_avatarButton(new Button(Button::Type::Custom, contentView())) {
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // Its size from the start: setAvatarUrl masks it to a circle, also before the row's first layout.
    m_avatar->resize(40, 40);
    m_title->setFont(Fonts::font(QString::fromLatin1(KXStyle::kMediumFont), 14));
    m_message->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_time->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 11));
    QPalette grey = m_time->palette();
    grey.setColor(QPalette::WindowText, KXStyle::greyText());
    m_time->setPalette(grey);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_message->setObjectName(QStringLiteral("messageLabel"));
    m_time->setObjectName(QStringLiteral("timeLabel"));
    m_avatarButton->setObjectName(QStringLiteral("avatarButton"));
    connect(m_avatarButton, &Button::clicked, this, [this] { avatorButtonClickEvent(); });
    setSelectionStyle(SelectionStyle::None);
}

void KXMessageCell::setAvatarUrl(const QString& url) {
    m_avatarUrl = url;
    if (isWebAddress(url))
        KXUtil::setAvatarImageView(m_avatar, url, QStringLiteral("LoadingAvatar"));
    else
        m_avatar->setImage(KXAppImage::named(url));
    KXView::circleMask(m_avatar);
}

void KXMessageCell::setCreatedDate(const std::optional<QDateTime>& date) {
    m_time->setText(date && date->isValid()
                        ? date->toTimeZone(QTimeZone::utc()).toString(QStringLiteral("MM-dd HH:mm"))
                        : QString());
}

void KXMessageCell::setHasRead(bool hasRead) {
    m_hasRead = hasRead;
    update();
}

void KXMessageCell::avatorButtonClickEvent() {
    if (m_clickAvatar)
        m_clickAvatar();
}

void KXMessageCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    m_avatar->cancelCurrentImageLoad();
    m_clickAvatar = nullptr;
}

double KXMessageCell::heightFor(const QString& content, double width) {
    const QFontMetricsF metrics(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    const double textWidth = std::max(40.0, width - kMessageTextWidthInset);
    const double text =
        content.isEmpty()
            ? 0
            : metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, content).height();
    // Title, text, time, with margins; never below the estimate.
    return std::max(60.0, 10 + 20 + 4 + text + 4 + 16 + 10);
}

void KXMessageCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_avatar->setGeometry(10, 10, 40, 40);
    m_avatarButton->setGeometry(10, 10, 40, 40);
    m_avatarButton->raise();
    const int left = 60;
    const int width = std::max(0, area.width() - left - 10);
    m_title->setGeometry(left, 10, width - 80, 20);
    m_time->setGeometry(area.width() - 90, 10, 80, 20);
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_message->setGeometry(left, 34, width, std::max(0, area.height() - 44));
}

void KXMessageCell::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_hasRead ? QColor(Qt::white) : QColor(QStringLiteral("#F9F9F9")));
    }
    TableViewCell::paintEvent(event);
}

KXMessageTableController::KXMessageTableController(QObject* parent) : BaseViewController(parent) {}

void KXMessageTableController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table = KXSocialViews::fillingTable(view(), TableView::Style::Plain, QColor(QStringLiteral("#F2F2F2")),
                                          QStringLiteral("messageTable"));
    m_table->registerCell(KXMessageCell::kReuseIdentifier, [] { return new KXMessageCell(); });
    m_table->registerCell(KXEmptyTableViewCell::kReuseIdentifier, [] { return new KXEmptyTableViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("messageListBack"), [this] { onBack(); }));
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { loadMessages(true); });
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] { loadMessages(false); });
    loadMessages(true);
}

void KXMessageTableController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(kMessagePage);
    const QString event = messageOpenEvent(m_messageType);
    if (!event.isEmpty())
        KXUtil::clickEvent(event);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    KXNavigationBarStyle::configNavigationBar(this);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::kWillShow, [this](const Notification& note) {
        if (m_inputField && m_inputField->isVisible())
            showReplyBar(note.userInfo.value(Keyboard::kFrameEndKey).toRect().height());
    });
    center.addObserver(this, Keyboard::kWillHide, [this](const Notification&) {
        if (m_inputField && m_inputField->isVisible())
            showReplyBar(0);
    });
}

void KXMessageTableController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kMessagePage);
    closeReplyBar();
    NotificationCenter::defaultCenter().removeObserver(this);
    // A page still on its way (dropped if the screen goes) must not leave its spinner over the next one.
    if (m_paging.isLoading())
        KXProgressHUD::hide();
}

void KXMessageTableController::onBack() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void KXMessageTableController::loadMessages(bool refresh) {
    const auto request = refresh ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        // A page is on its way; the footer that asked stops at once.
        if (!refresh && m_loadMore && m_loadMore->state() == LoadMoreControl::State::Loading)
            m_loadMore->endLoading();
        return;
    }
    KXProgressHUD::show();
    const QVariantMap parameters = {{QStringLiteral("page"), request->page},
                                    {QStringLiteral("pagesize"), kPageSize},
                                    {QStringLiteral("type"), m_messageType}};
    KXAPI::messageListOfCategoryAndParam(
        parameters,
        [this, request = *request](QList<std::shared_ptr<JSMessage>> list, std::optional<KXError> error) {
            if (!m_paging.take(request)) {
                KXProgressHUD::hide(); // its spinner, all the same
                return;
            }
            if (error) {
                KXProgressHUD::showErrorWithMessage(KXSocialViews::failureText(error));
            } else {
                KXProgressHUD::hide();
                const int count = int(list.size());
                m_paging.arrived(request, count < kPageSize, count >= kPageSize);
                if (!m_messages || request.refresh)
                    m_messages = QList<std::shared_ptr<JSMessage>>();
                m_messages->append(list);
                m_table->reloadData();
                KXMessageManager::unreadNumberZeroWithCloudType(m_messageType);
            }
            if (m_refresh)
                m_refresh->endRefreshing();
            if (m_loadMore) {
                if (!error && m_paging.isAll())
                    m_loadMore->setNoMoreData();
                else if (!error)
                    m_loadMore->reset();
                else
                    m_loadMore->endLoading();
            }
        },
        this);
}

int KXMessageTableController::numberOfRowsInSection(TableView*, int) {
    if (!m_messages)
        return 0;
    return m_messages->isEmpty() ? 1 : int(m_messages->size());
}

TableViewCell* KXMessageTableController::cellForRowAtIndexPath(TableView* tableView,
                                                               const IndexPath& indexPath) {
    if (!m_messages || m_messages->isEmpty()) {
        auto* empty = static_cast<KXEmptyTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXEmptyTableViewCell::kReuseIdentifier));
        empty->setWhichTestTag(kEmptyTag);
        empty->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return empty;
    }
    auto* cell = static_cast<KXMessageCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXMessageCell::kReuseIdentifier));
    const std::shared_ptr<JSMessage> message = m_messages->value(indexPath.row);
    if (!message)
        return cell;
    cell->titleLabel()->setText(message->title.value_or(QString()));
    cell->messageLabel()->setText(message->content.value_or(QString()));
    cell->setAvatarUrl(message->avatarUrl());
    cell->setCreatedDate(message->created);
    cell->setHasRead(message->hasRead());
    cell->setClickAvatorBlock(nullptr);
    if (message->sender_id.value_or(0) > 0) {
        QPointer<KXMessageTableController> self(this);
        cell->setClickAvatorBlock([self, message] {
            if (self)
                self->openSender(message);
        });
    }
    return cell;
}

double KXMessageTableController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (!m_messages || m_messages->isEmpty())
        return KXEmptyTableViewCell::cellHeight();
    const std::shared_ptr<JSMessage> message = m_messages->value(indexPath.row);
    return KXMessageCell::heightFor(message ? message->content.value_or(QString()) : QString(),
                                    tableView->width());
}

double KXMessageTableController::heightForHeaderInSection(TableView*, int) {
    return 0.1;
}

double KXMessageTableController::heightForFooterInSection(TableView*, int) {
    return 0.1;
}

void KXMessageTableController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!m_messages || indexPath.row < 0 || indexPath.row >= m_messages->size())
        return;
    const std::shared_ptr<JSMessage> message = m_messages->at(indexPath.row);
    if (!message)
        return;
    switch (m_messageType) {
    case 1:
        replyTo(message);
        break;
    case 3:
        openSender(message);
        break;
    case 7:
        openNotice(message);
        break;
    default:
        break;
    }
}

void KXMessageTableController::openSender(const std::shared_ptr<JSMessage>& message) {
    if (!message || message->sender_id.value_or(0) <= 0)
        return;
    m_segueMessage = message;
    performSegue(KXScreenIds::kSegueSomeoneSegue, this);
}

void KXMessageTableController::openNotice(const std::shared_ptr<JSMessage>& message) {
    const qint64 target = message->data.value_or(0);
    switch (message->sp_type.value_or(0)) {
    case 1:
        if (message->news_id.value_or(0) > 0) {
            m_segueMessage = message;
            performSegue(KXScreenIds::kSegueWebViewSegue, this);
        }
        break;
    case 3:
        if (target > 0)
            pushScreen(KXScreenIds::kTopicDetailController, [target](ViewController* screen) {
                KXScreenHandoff::handOff(screen, &KXTopicReceiver::initWithTopicId, target);
            });
        break;
    case 4:
        if (target > 0)
            KXShopNavigation::openResList(this, target);
        break;
    case 5:
        if (target > 0)
            KXShopNavigation::openDIYPackage(this, target);
        break;
    default:
        break;
    }
}

void KXMessageTableController::pushScreen(const QString& identifier,
                                          const std::function<void(ViewController*)>& handOff) {
    NavigationController* navigation = navigationController();
    ViewController* screen =
        KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard, identifier);
    if (!navigation || !screen) {
        delete screen;
        return;
    }
    handOff(screen);
    navigation->pushViewController(screen, true);
}

void KXMessageTableController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    if (!m_segueMessage)
        return;
    ViewController* destination = segue.destinationViewController();
    if (segue.identifier() == KXScreenIds::kSegueSomeoneSegue)
        KXScreenHandoff::handOff(destination, &KXUserReceiver::setUserId,
                                 m_segueMessage->sender_id.value_or(0));
    else if (segue.identifier() == KXScreenIds::kSegueWebViewSegue)
        KXScreenHandoff::handOff(destination, &KXNewsReceiver::setNews_id,
                                 m_segueMessage->news_id.value_or(0));
    m_segueMessage.reset();
}

QWidget* KXMessageTableController::barHost() {
    return KXCommentBarHost::hostOf(this);
}

KXInputField* KXMessageTableController::inputField() {
    if (!m_inputField) {
        QWidget* host = barHost();
        m_inputField = new KXInputField(QRect(0, 0, host->width(), KXInputField::kHeight), host);
        m_inputField->setObjectName(QStringLiteral("replyBar"));
        m_inputField->setDelegate(this);
        m_inputField->hide();
    }
    return m_inputField;
}

void KXMessageTableController::showReplyBar(int keyboardHeight) {
    KXCommentBarHost::placeAtBottom(inputField(), barHost(), keyboardHeight);
}

void KXMessageTableController::closeReplyBar() {
    removeMaskView();
    if (m_inputField) {
        m_inputField->hideKeyboard();
        m_inputField->hide();
    }
}

void KXMessageTableController::removeMaskView() {
    if (m_mask)
        m_mask->deleteLater();
    m_mask = nullptr;
}

void KXMessageTableController::replyTo(const std::shared_ptr<JSMessage>& message) {
    m_selectedMessage = message;
    // A clear cover over the screen: a tap beside the bar closes it.
    QWidget* host = barHost();
    if (!m_mask) {
        auto* mask = new Button(Button::Type::Custom, host);
        mask->setObjectName(QStringLiteral("replyMask"));
        connect(mask, &Button::clicked, this, [this] { closeReplyBar(); });
        m_mask = mask;
    }
    m_mask->setGeometry(host->rect());
    m_mask->show();
    m_mask->raise();
    KXInputField* bar = inputField();
    bar->updateLayout();
    bar->resetInputField();
    inputWillBeginEditing();
    showReplyBar(0);
    bar->showKeyboard();
}

void KXMessageTableController::inputWillBeginEditing() {
    if (m_inputField && m_selectedMessage)
        m_inputField->setReplyTo(m_selectedMessage->nickname.value_or(QString()));
}

void KXMessageTableController::inputDoneWithText(const QString& text) {
    removeMaskView();
    if (!m_selectedMessage || m_sendingReply)
        return;
    if (m_inputField)
        m_inputField->hide();
    auto comment = std::make_shared<JSComicComment>();
    comment->message = text;
    comment->comic_id = m_selectedMessage->comic_id.value_or(0);
    auto repliedTo = std::make_shared<JSComicComment>();
    repliedTo->comment_id = m_selectedMessage->comment_id();
    m_sendingReply = true;
    KXAPI::addComicsComment(
        comment, repliedTo,
        [this](qint64, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
            m_sendingReply = false;
            if (error) {
                // The typed text stays in the bar, which comes back for another try.
                KXUtil::showAlertToastWithMessage(KXLocalizedString("Error, please try again later."));
                if (isVisible())
                    showReplyBar(0);
                return;
            }
            if (m_inputField)
                m_inputField->resetInputField();
            KXUtil::showTostWithMessage(KXLocalizedString("Success!"));
        },
        this);
}
