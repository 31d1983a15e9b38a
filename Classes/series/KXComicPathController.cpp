/*
 * Shows a series' history as a timeline under its cover, and separately the editor's full-window
 * help overlay. KXComicPathController lays the header over the top 16:10 of the view and the table
 * below it, and asks the API for pages of entries through a KXListPaging that decides which page
 * goes out and drops replies it no longer expects. Each row is a KXComicPathCell whose height
 * comes from its text. The cells paint the line, dot and bubble; the controller's own line only
 * shows once entries exist. The group must be set before the view loads, because only viewDidLoad
 * hands it to the header.
 */
#include "series/KXComicPathController.h"

#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComicGroup.h"
#include "store/JSMessage.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

using KXSeriesLook::hex;

namespace {
constexpr double kTrackLineX = 80;
// Worked out, this is 114: the bubble starts to the right of the line, the dot, the 20-point icon
// and their gaps; cell layout, painting and heightFor all measure from here.
constexpr double kTrackBubbleLeft = 80 + 4 + 5 + 20 + 5; // dot, gap, icon, gap
} // namespace

// ---- cell
// --------------------------------------------------------------------------------------------------

KXComicPathCell::KXComicPathCell(QWidget* parent) : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_day = KXSeriesLook::label(contentView(), QStringLiteral("dayTimeLabel"), QStringLiteral("999999"), 13,
                                "System");
    m_day->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_hour = KXSeriesLook::label(contentView(), QStringLiteral("hourLabel"), QStringLiteral("999999"), 13,
                                 "System");
    m_hour->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_icon = new ImageView(contentView());
    m_icon->setObjectName(QStringLiteral("iconView"));
    // The default icon is set at once, so a cell looks complete before any entry is configured.
    m_iconName = QString::fromLatin1(KXSeriesRules::kDefaultTrackIcon);
    m_icon->setImage(KXSeriesLook::appImage(m_iconName));
    m_title = KXSeriesLook::label(contentView(), QStringLiteral("titleLabel"), QStringLiteral("323232"), 14,
                                  "System");
    m_sub = KXSeriesLook::label(contentView(), QStringLiteral("subLabel"), QStringLiteral("999999"), 12,
                                "System");
    m_sub->setWordWrap(true);
    m_sub->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void KXComicPathCell::configureForData(const std::shared_ptr<JSMessage>& entry) {
    // A missing entry or date gives an invalid QDateTime, which is still passed to the day and
    // hour formatters.
    const QDateTime created = entry ? entry->created.value_or(QDateTime()) : QDateTime();
    m_day->setText(KXSeriesRules::trackDay(created));
    m_hour->setText(KXSeriesRules::trackHour(created));
    m_title->setText(entry ? entry->title.value_or(QString()) : QString());
    m_sub->setText(entry ? entry->content.value_or(QString()) : QString());
    // Every kind gets an icon, so a reused row never keeps the icon of the entry it showed before.
    m_iconName = KXSeriesRules::trackIconName(entry ? entry->sp_type.value_or(0) : 0);
    m_icon->setImage(KXSeriesLook::appImage(m_iconName));
    // Relayout at once, so the labels fit the current cell size without waiting for a resize.
    layoutSubviews();
}

double KXComicPathCell::heightFor(const QString& content, double width) {
    const QFontMetricsF metrics(Fonts::font(QStringLiteral("System"), 12));
    // The width here must match the sub label's width in layoutSubviews, or rows would be cut or
    // padded. At a table width of 375 it is 375 - 114 - 5 - 18 - 13 = 225; qMax keeps it at 40 or
    // more on very narrow tables.
    const double textWidth = qMax(40.0, width - kTrackBubbleLeft - 5 - 18 - 13);
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, textWidth, 10000), Qt::TextWordWrap, content);
    // The fixed 57 covers the top margin, the title row and the space around the text; only the
    // wrapped text adds to it.
    return 57 + std::ceil(bounds.height());
}

void KXComicPathCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_day->setGeometry(5, 18, 75, 16);
    m_hour->setGeometry(5, 18 + 21, 75, 16);
    // The icon sits at x 89, just right of the line at 80, level with the title row.
    m_icon->setGeometry(int(kTrackLineX + 4 + 5), 18 + 10, 20, 20);
    const int bubble = int(kTrackBubbleLeft);
    m_title->setGeometry(bubble + 18, 18 + 10, qMax(0, w - bubble - 5 - 18), 16);
    // The text label fills the bubble below the title, to 8 points above the cell's bottom, and is
    // 0 high when the cell is too short.
    m_sub->setGeometry(bubble + 18, 18 + 29, qMax(0, w - bubble - 5 - 18 - 13), qMax(0, h - 18 - 29 - 8));
}

void KXComicPathCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point line at x 80 runs the full cell height, so the lines of stacked rows join into
    // one track.
    painter.fillRect(QRectF(kTrackLineX, 0, 1, height()), hex(QStringLiteral("E7E7E7")));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hex(QStringLiteral("fc6970")));
    // The 8-point dot spans x 76.5 to 84.5, centred at 80.5 on the middle of the line, and y 32.5
    // to 40.5.
    painter.drawEllipse(QRectF(kTrackLineX - 3.5, 18 + 18.5 - 4, 8, 8));
    painter.setBrush(hex(QStringLiteral("f5f5f5")));
    // The bubble runs from x 114 to 5 points before the right edge, and from 18 points down to 2
    // above the bottom, leaving a gap between rows.
    painter.drawRoundedRect(QRectF(kTrackBubbleLeft, 18, width() - kTrackBubbleLeft - 5, height() - 18 - 2),
                            6, 6);
}

// ---- header
// ------------------------------------------------------------------------------------------------

KXComicPathHeaderView::KXComicPathHeaderView(QWidget* parent) : QWidget(parent) {
    m_icon = new ImageView(this);
    m_icon->setContentMode(ImageView::ContentMode::ScaleToFill);
    // The loading picture stays until setGroup gets a non-empty cover.
    m_icon->setImage(KXSeriesLook::appImage(QStringLiteral("Loading")));
    m_shade = new KXSeriesCoverShade(this);
    m_title =
        KXSeriesLook::label(m_shade, QStringLiteral("titleLabel"), QStringLiteral("FFFFFF"), 17, "System");
    m_views =
        KXSeriesLook::label(m_shade, QStringLiteral("followBtn"), QStringLiteral("FFFFFF"), 10, "System");
    m_likes = KXSeriesLook::label(m_shade, QStringLiteral("likeBtn"), QStringLiteral("FFFFFF"), 10, "System");
}

void KXComicPathHeaderView::setGroup(const std::shared_ptr<JSComicGroup>& group) {
    // A null group changes nothing; an empty cover or name also keeps what is shown, while the
    // counters fall back to 0.
    if (!group)
        return;
    const QString cover = group->title_image.value_or(QString());
    if (!cover.isEmpty())
        KXUtil::setImageView(m_icon, cover, QStringLiteral("groupLoading"));
    const QString name = group->name.value_or(QString());
    if (!name.isEmpty())
        m_title->setText(name);
    m_views->setText(QString::number(group->views.value_or(0)));
    m_likes->setText(QString::number(group->likes.value_or(0)));
}

void KXComicPathHeaderView::resizeEvent(QResizeEvent*) {
    m_icon->setGeometry(rect());
    m_shade->setGeometry(rect());
    // The counters are pinned from the right: at a width of 375, likes start at 318, views at 263,
    // and the title gets 243 points from x 10.
    m_likes->setGeometry(width() - 12 - 45, height() - 10 - 20, 45, 20);
    m_views->setGeometry(m_likes->x() - 10 - 45, m_likes->y(), 45, 20);
    m_title->setGeometry(10, height() - 10 - 24, qMax(0, m_views->x() - 20), 24);
}

void KXComicPathHeaderView::paintEvent(QPaintEvent*) {}

// ---- the screen
// --------------------------------------------------------------------------------------------

KXComicPathController::KXComicPathController(QObject* parent) : BaseViewController(parent) {}

void KXComicPathController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    m_line = new QWidget(view());
    m_line->setObjectName(QStringLiteral("lineView"));
    m_line->setAutoFillBackground(true);
    QPalette line = m_line->palette();
    line.setColor(QPalette::Window, hex(QStringLiteral("E7E7E7")));
    m_line->setPalette(line);
    // Hidden until the first page brings entries.
    m_line->setVisible(false);
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("trackTable"));
    // Every row is built by this factory, so cellForRowAtIndexPath can static_cast what it
    // dequeues.
    m_table->registerCell(KXComicPathCell::kReuseIdentifier, [] { return new KXComicPathCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(
        QIcon(QPixmap::fromImage(KXSeriesLook::appImage(QStringLiteral("BackButton")))), [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    // Both controls attach to the table, so they are created after it.
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { loadMessages(true); });
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] { loadMessages(false); });
    m_header = new KXComicPathHeaderView(view());
    // The group is read only here, so setGroupId has to come before the view loads.
    m_header->setGroup(m_group);
    // Layout follows every resize of the view through eventFilter.
    view()->installEventFilter(this);
    layoutScreen();
    m_refresh->beginRefreshing();
    // The first load is a refresh from page 1, with the pull control shown spinning.
    loadMessages(true);
}

bool KXComicPathController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::Resize)
        layoutScreen();
    return BaseViewController::eventFilter(watched, event);
}

void KXComicPathController::layoutScreen() {
    const int w = view()->width();
    const int h = view()->height();
    // The header keeps a 16:10 shape: at a width of 375 it is 234 high and the table fills the
    // rest.
    const int top = int(w * 0.625);
    m_header->setGeometry(0, 0, w, top);
    m_table->setGeometry(0, top, w, qMax(0, h - top));
    m_line->setGeometry(int(kTrackLineX), 0, 1, h);
    // Lowered behind its siblings so the line never covers the header or the table.
    m_line->lower();
}

void KXComicPathController::loadMessages(bool refresh) {
    const auto request = refresh ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        if (!refresh)
            m_loadMore->endLoading(); // a page is on its way
        return;
    }
    const qint64 groupId = m_group ? m_group->group_id.value_or(0) : 0;
    // The HUD is hidden on every reply, including replies that are then dropped.
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("LOADING_MATERIAL"));
    KXAPI::groupMessageWithGroupID(
        groupId, request->page, kPageSize,
        [this, request = *request](QList<std::shared_ptr<JSMessage>> entries, std::optional<KXError> error) {
            KXProgressHUD::hide();
            // A reply the paging no longer accepts, such as a page overtaken by a later refresh,
            // is ignored.
            if (!m_paging.take(request))
                return;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                // The controls end as they were, so the user can pull again.
                m_refresh->endRefreshing();
                m_loadMore->endLoading();
                return;
            }
            // Only a full page moves the counter on.
            const bool full = entries.size() >= kPageSize;
            // A short page is passed on as the end of the list.
            m_paging.arrived(request, !full, full);
            if (request.refresh)
                m_data.clear();
            m_data.append(entries);
            stopRefreshing(m_paging.isAll());
            m_table->reloadData();
            m_line->setVisible(!m_data.isEmpty());
        },
        this);
}

void KXComicPathController::stopRefreshing(bool noMoreData) {
    if (noMoreData) {
        // At the end of the list the load-more control shows that there is no more; otherwise it
        // is reset so the next pull up loads again. The refresh control ends in both cases.
        m_loadMore->setNoMoreData();
    } else {
        m_loadMore->reset();
        m_loadMore->endLoading();
    }
    m_refresh->endRefreshing();
}

int KXComicPathController::numberOfRowsInSection(TableView*, int) {
    return int(m_data.size());
}

TableViewCell* KXComicPathController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    auto* cell = static_cast<KXComicPathCell*>(
        table->dequeueReusableCellWithIdentifier(KXComicPathCell::kReuseIdentifier));
    // Rows beyond the data get a null entry, which configureForData shows as empty text with the
    // icon for kind 0.
    cell->configureForData(indexPath.row < m_data.size() ? m_data.at(indexPath.row) : nullptr);
    return cell;
}

double KXComicPathController::heightForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    const QString text =
        indexPath.row < m_data.size() ? m_data.at(indexPath.row)->content.value_or(QString()) : QString();
    // Uses the table's width, matching the width the cell lays out at.
    return KXComicPathCell::heightFor(text, table->width());
}

// ---- help
// --------------------------------------------------------------------------------------------------

KXNewComicHelpView::KXNewComicHelpView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("KXNewComicHelpView"));
    m_title = KXSeriesLook::label(this, QStringLiteral("helpTitle"), QStringLiteral("FFFFFF"), 15, "System");
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(KXLocalizedString("今日开始大触"));
    m_topLine = new QWidget(this);
    m_bottomLine = new QWidget(this);
    for (QWidget* line : {m_topLine, m_bottomLine}) {
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, hex(QStringLiteral("999999")));
        line->setPalette(palette);
    }
    m_scroll = new ScrollView(this);
    m_scroll->setBounces(false);
    m_image = new ImageView(m_scroll->contentView());
    m_image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_close = new Button(Button::Type::Custom, this);
    m_close->setObjectName(QStringLiteral("closeBtn"));
    m_close->setImage(KXSeriesLook::appImage(QStringLiteral("C_Overview_Close")));
    // Without the close image, the button falls back to a localized text title.
    if (m_close->imageForState(Button::Normal).isNull())
        m_close->setTitle(KXLocalizedString("Close"));
    connect(m_close, &Button::clicked, this, &KXNewComicHelpView::tapClose);
}

KXNewComicHelpView* KXNewComicHelpView::showOverKeyWindow() {
    Window* window = Window::keyWindow();
    if (!window)
        return nullptr;
    // Parented to the window, so it covers every other view and the window owns it.
    auto* help = new KXNewComicHelpView(window);
    help->setGeometry(window->rect());
    help->show();
    help->raise();
    return help;
}

void KXNewComicHelpView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.9));
}

void KXNewComicHelpView::resizeEvent(QResizeEvent*) {
    const QSize screen = Screen::size();
    // Insets scale from a 375-wide layout: 17 points at a width of 375, about 18.8 at 414.
    const double inset = 17.0 / 375 * screen.width();
    m_title->setGeometry(0, 30, width(), 24);
    m_topLine->setGeometry(QRectF(inset, 64, width() - 2 * inset, 1).toRect());
    // The scroll area ends 147/667 of the screen height above the bottom: 520 on a 667-high
    // screen, giving a scroll height of 455.
    const double areaBottom = height() - 147.0 / 667 * screen.height();
    m_scroll->setGeometry(QRectF(0, 65, width(), qMax(0.0, areaBottom - 65)).toRect());
    m_bottomLine->setGeometry(QRectF(inset, areaBottom, width() - 2 * inset, 1).toRect());
    // The help picture drawn to the screen's width less 20, keeping its shape.
    const QImage picture = KXSeriesLook::appImage(QStringLiteral("Comic_help"));
    const double w = screen.width() - 20;
    // Keeps the picture's aspect: at a screen width of 375, a 750×3000 picture is drawn 355×1420
    // inside 375×1440 of scroll content. A null or zero-width picture gives a height of 0.
    const double h = picture.isNull() || picture.width() == 0 ? 0 : w * picture.height() / picture.width();
    m_image->setImage(picture);
    m_image->setGeometry(QRectF(10, 10, w, h).toRect());
    m_scroll->contentView()->resize(int(w + 20), int(h + 20));
    m_scroll->setContentSize(QSizeF(w + 20, h + 20));
    m_close->sizeToFit();
    // Centred, with its bottom 84/667 of the screen height above the overlay's bottom.
    m_close->move((width() - m_close->width()) / 2,
                  int(height() - 84.0 / 667 * screen.height() - m_close->height()));
}

void KXNewComicHelpView::tapClose() {
    Screen::setStatusBarHidden(false);
    // Moves the overlay down by its own height, then deletes it half a second later; the view
    // itself is the timer's context.
    move(x(), y() + height());
    AnimationClock::after(this, 500, [this] { deleteLater(); });
}
