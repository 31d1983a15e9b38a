/*
 * Builds the editable series screen: a vertical ScrollView holding a header above an editable
 * KXComicGroupBodyView, with a footer of Add comic and publish buttons below. The header has a
 * cover with a shaded panel of Track Info and Edit Group buttons, an FAQ button, a title row with
 * view and like counts, and a two-segment bar. The view acts as the list's data source and
 * delegate and as the body delegate, passing taps and deletion requests on to its own delegate().
 * Vertical scrolling is shared: the inner list scrolls only once the outer view has scrolled the
 * segment bar to the top, and a pull past the list's top hands scrolling back to the outer view.
 * The segment bar picks which body page is shown.
 */
#include "series/KXComicGroupEditView.h"

#include "core/Localization.h"
#include "series/KXComicGroupView.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComicGroup.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QPainter>

using KXSeriesLook::hex;

namespace {

// A plain widget filled with the given colour through its palette and autofill; it is used for
// bars, divider lines and the dot.
QWidget* editHeaderBand(QWidget* parent, const QColor& colour) {
    auto* band = new QWidget(parent);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, colour);
    band->setPalette(palette);
    return band;
}

// The title gets two leading spaces to separate it from the icon; the highlighted image is the
// same name with "_s" appended.
Button* editPanelButton(QWidget* parent, const QString& name, const QString& title, const QString& image) {
    Button* button = KXSeriesLook::textButton(parent, name, QStringLiteral("  %1").arg(title),
                                              QStringLiteral("FFFFFF"), 13);
    button->setTitleColor(hex(QStringLiteral("999999")), Button::Highlighted);
    button->setImage(KXSeriesLook::appImage(image));
    button->setImage(KXSeriesLook::appImage(image + QStringLiteral("_s")), Button::Highlighted);
    return button;
}

} // namespace

KXComicGroupEditHeaderView::KXComicGroupEditHeaderView(QWidget* parent) : QWidget(parent) {
    m_cover = new ImageView(this);
    m_cover->setObjectName(QStringLiteral("coverImageView"));
    m_cover->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_cover->setImage(KXSeriesLook::appImage(QStringLiteral("Loading")));
    m_panel = new KXSeriesCoverShade(this);
    m_panel->setObjectName(QStringLiteral("editPanelContainer"));
    m_panel->setVisible(false); // until the screen first appears
    m_trace = editPanelButton(m_panel, QStringLiteral("traceButton"), KXLocalizedString("Track Info"),
                              QStringLiteral("G_trace"));
    m_redDot = editHeaderBand(m_panel, hex(QStringLiteral("fc6970")));
    m_redDot->setObjectName(QStringLiteral("traceRedDot"));
    // The thin divider between the two panel buttons, white at 153 of 255 alpha, that is 60
    // percent.
    m_panelLine = editHeaderBand(m_panel, QColor(255, 255, 255, 153));
    m_edit = editPanelButton(m_panel, QStringLiteral("editButton"), KXLocalizedString("Edit Group"),
                             QStringLiteral("G_pen"));
    m_faq = new Button(Button::Type::Custom, this);
    m_faq->setObjectName(QStringLiteral("FAQButton"));
    m_faq->setImage(KXSeriesLook::appImage(QStringLiteral("G_FAQ")));
    m_faq->setImage(KXSeriesLook::appImage(QStringLiteral("G_FAQ_s")), Button::Highlighted);
    m_titleRow = editHeaderBand(this, Qt::white);
    m_title = KXSeriesLook::label(m_titleRow, QStringLiteral("titleLabel"), QStringLiteral("222222"), 18);
    m_watch = KXSeriesLook::textButton(m_titleRow, QStringLiteral("watchCountButton"), QStringLiteral("0"),
                                       QStringLiteral("999999"), 11);
    KXSeriesLook::iconBeforeTitle(m_watch, KXSeriesLook::appImage(QStringLiteral("G_eye")));
    m_like = KXSeriesLook::textButton(m_titleRow, QStringLiteral("likeCountButton"), QStringLiteral("0"),
                                      QStringLiteral("999999"), 11);
    KXSeriesLook::iconBeforeTitle(m_like, KXSeriesLook::appImage(QStringLiteral("G_like")));
    m_band = editHeaderBand(this, hex(QStringLiteral("F2F2F2")));
    m_segmentBar = editHeaderBand(this, Qt::white);
    // The separator line is named so that resizeEvent can find it again with findChild.
    m_segments = new KXSeriesSegments(m_segmentBar);
    editHeaderBand(m_segmentBar, hex(QStringLiteral("F2F2F2")))
        ->setObjectName(QStringLiteral("segmentedSeparatorLine"));
    connect(m_faq, &Button::clicked, this, &KXComicGroupEditHeaderView::faqTapped);
    connect(m_trace, &Button::clicked, this, &KXComicGroupEditHeaderView::traceTapped);
    connect(m_edit, &Button::clicked, this, &KXComicGroupEditHeaderView::editTapped);
}

void KXComicGroupEditHeaderView::configGroupInfo(const std::shared_ptr<JSComicGroup>& group) {
    // A null group leaves everything as it was.
    if (!group)
        return;
    KXUtil::setImageView(m_cover, group->title_image.value_or(QString()), QStringLiteral("Loading"));
    m_title->setText(group->name.value_or(QString()));
    m_watch->setTitle(QString::number(group->views.value_or(0)));
    m_like->setTitle(QString::number(group->likes.value_or(0)));
    // The dot shows unless no_readed is present and equal to 0.
    m_redDot->setVisible(group->no_readed.value_or(1) != 0);
    // resizeEvent is called directly to redo layout, since the new counts change the buttons'
    // widths.
    resizeEvent(nullptr);
}

void KXComicGroupEditHeaderView::showEditPanel() {
    // Acts only once; the FAQ button is raised after the panel so it stays above it and can still
    // be tapped.
    if (m_panelShown)
        return;
    m_panelShown = true;
    m_panel->setVisible(true);
    m_panel->raise();
    m_faq->raise();
}

void KXComicGroupEditHeaderView::resizeEvent(QResizeEvent*) {
    const double w = width();
    // The cover is 0.625 of the width: 375 wide gives a cover 234.375 high.
    const double cover = w * 0.625;
    m_cover->setGeometry(QRectF(0, 0, w, cover).toRect());
    m_panel->setGeometry(m_cover->geometry());
    m_faq->setGeometry(QRectF(w - 12 - 30, 12, 30, 30).toRect());
    m_panelLine->setGeometry(QRectF(w / 2, cover - 10 - 23, 1, 23).toRect());
    // The two panel buttons split a 23-high strip that ends 10 pixels above the cover's bottom,
    // with the 1-pixel divider at w / 2.
    m_trace->setGeometry(QRectF(0, cover - 10 - 23, w / 2, 23).toRect());
    m_edit->setGeometry(QRectF(w / 2 + 1, cover - 10 - 23, w / 2 - 1, 23).toRect());
    const QRect text = m_trace->titleLabel()->geometry();
    // The dot sits at the top right corner of the trace button's title, converted from the
    // button's coordinates into the panel's.
    m_redDot->setGeometry(text.right() - 2 + m_trace->x(), m_trace->y() + text.top() - 1, 6, 6);
    m_titleRow->setGeometry(QRectF(0, cover, w, 50).toRect());
    m_title->setGeometry(QRectF(10, 0, qMax(0.0, w - 110), 50).toRect());
    m_like->sizeToFit();
    m_like->move(int(w - 12 - m_like->width()), (50 - m_like->height()) / 2);
    m_watch->sizeToFit();
    // The watch count sits left of the like count, with the 15-pixel gap corrected by the icon
    // overhang.
    m_watch->move(m_like->x() + KXSeriesLook::kIconOverhang - 15 - m_watch->width(),
                  (50 - m_watch->height()) / 2);
    m_band->setGeometry(QRectF(0, cover + 50, w, 10).toRect());
    // The header ends at cover + 50 + 10 + 41, that is cover + 101, which is the height the edit
    // view gives it.
    m_segmentBar->setGeometry(QRectF(0, cover + 60, w, 41).toRect());
    m_segments->setGeometry(QRectF((w - 300) / 2, 0, 300, 41).toRect());
    if (auto* line = m_segmentBar->findChild<QWidget*>(QStringLiteral("segmentedSeparatorLine")))
        line->setGeometry(0, 40, int(w), 1);
}

// ---- the view
// ----------------------------------------------------------------------------------------------

KXComicGroupEditView::KXComicGroupEditView(QWidget* parent) : KXComicGroupPageView(parent) {
    setAutoFillBackground(true);
    m_scroll = new ScrollView(this);
    m_scroll->setObjectName(QStringLiteral("editScrollView"));
    m_scroll->setBounces(false);
    m_scroll->setScrollsToTop(true);
    m_scroll->setDelegate(this);
    m_header = new KXComicGroupEditHeaderView(m_scroll->contentView());
    // The body is built editable, so it has the delete button and select mode.
    m_body = new KXComicGroupBodyView(true, m_scroll->contentView());
    m_body->setBodyDelegate(this);
    m_body->groupTableView()->setDelegate(this);
    m_body->groupTableView()->setDataSource(this);
    m_footer = new KXComicGroupFooterView(this);
    Button* add = m_footer->leftButton();
    add->setObjectName(QStringLiteral("addComicButton"));
    add->setImage(KXSeriesLook::appImage(QStringLiteral("G_add")));
    add->setImage(KXSeriesLook::appImage(QStringLiteral("G_add_s")), Button::Highlighted);
    add->setTitle(KXLocalizedString("Add comic"));
    m_footer->rightButton()->setObjectName(QStringLiteral("publishButton"));
    // The publish button gets its look for status 0 with an empty title until configGroupInfo
    // supplies real values.
    configPublishButtonStatus(0, QString());
    connect(add, &Button::clicked, this, [this] {
        if (auto* d = delegate())
            d->didTapAddComicButton();
    });
    connect(m_footer->rightButton(), &Button::clicked, this, [this] {
        if (auto* d = delegate())
            d->didTapPublishButton();
    });
    connect(m_header, &KXComicGroupEditHeaderView::faqTapped, this, [this] {
        if (auto* d = delegate())
            d->didTapFAQButton();
    });
    connect(m_header, &KXComicGroupEditHeaderView::traceTapped, this, [this] {
        if (auto* d = delegate())
            d->didTapTrackGroupButton();
    });
    connect(m_header, &KXComicGroupEditHeaderView::editTapped, this, [this] {
        if (auto* d = delegate())
            d->didTapEditGroupButton();
    });
    connect(m_header->segments(), &KXSeriesSegments::valueChanged, this, [this](int index) {
        // Segment 1 resets the list to its first row and shows the list page; any other index
        // shows the brief.
        if (index == 1) {
            scrollListToFirstRow();
            m_body->scrollToComicListPage();
        } else {
            m_body->scrollToBriefPage();
        }
    });
    // The inner list starts unable to scroll; scrollViewDidScroll enables it once the header has
    // scrolled up.
    m_body->groupTableView()->tableView()->setScrollEnabled(false);
}

KXSeriesSegments* KXComicGroupEditView::headerSegments() const {
    return m_header->segments();
}

void KXComicGroupEditView::resizeEvent(QResizeEvent*) {
    const int w = width();
    // The footer takes its fixed height from the bottom, and the scroll view gets the rest, never
    // less than 0.
    const int scrollHeight = qMax(0, height() - int(KXComicGroupFooterView::kHeight));
    m_scroll->setGeometry(0, 0, w, scrollHeight);
    m_footer->setGeometry(0, scrollHeight, w, int(KXComicGroupFooterView::kHeight));
    // For a width of 375 the header is ceil(234.375 + 101) = 336 high.
    m_header->resize(w, int(std::ceil(w * 0.625 + 101)));
    // The body is the scroll height less the 41-high segment bar, so at the largest outer offset,
    // header height - 41, the segment bar and the body exactly fill the visible area.
    const int bodyHeight = qMax(0, scrollHeight - 41);
    m_body->setGeometry(0, m_header->height(), w, bodyHeight);
    m_scroll->contentView()->resize(w, m_header->height() + bodyHeight);
    m_scroll->setContentSize(QSizeF(w, m_header->height() + bodyHeight));
}

void KXComicGroupEditView::configGroupInfo(const std::shared_ptr<JSComicGroup>& group) {
    if (!group)
        return;
    m_body->setBriefText(group->summary.value_or(QString()));
    // The publish look depends on the group's status and on a title derived from its featured
    // time.
    configPublishButtonStatus(group->status.value_or(0),
                              KXSeriesRules::showTitle(group->featured_time.value_or(QDateTime())));
    m_header->configGroupInfo(group);
}

void KXComicGroupEditView::configPublishButtonStatus(qint64 status, const QString& title) {
    const KXSeriesRules::ContributeLook look = KXSeriesRules::contributeLook(status, title);
    Button* button = m_footer->rightButton();
    button->setTitle(look.title);
    button->setBackgroundColor(hex(look.normal));
    // Only the normal background is applied here; the highlighted colour is stored as a property
    // on the button.
    button->setProperty("highlightedBackground", look.highlighted);
}

void KXComicGroupEditView::endEditingMode() {
    m_body->disableEditingMode();
}

void KXComicGroupEditView::showEditPanel() {
    m_header->showEditPanel();
}

void KXComicGroupEditView::scrollToComicListTableView() {
    m_body->scrollToComicListPage();
    m_header->segments()->selectIndex(1);
}

void KXComicGroupEditView::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView == m_scroll)
        m_body->groupTableView()->tableView()->setScrollEnabled(m_scroll->contentOffset().y() >=
                                                                m_header->height() - 41);
}

void KXComicGroupEditView::didScrollToPositionY(double y) {
    // Only a pull past the list's top, a negative offset, matters here.
    if (y >= 0)
        return;
    m_body->groupTableView()->tableView()->setScrollEnabled(false);
    // The outer view is scrolled back to the top only when it is neither being dragged nor
    // decelerating, so a running gesture is not interrupted.
    if (!m_scroll->isDragging() && !m_scroll->isDecelerating())
        m_scroll->setContentOffset(QPointF(0, 0), true);
}

void KXComicGroupEditView::willDeleteComics(const QStringList& rows) {
    // The rows arrive as decimal texts in the order they were chosen and are passed on unchanged.
    if (auto* d = delegate())
        d->didTapDeleteButton(rows);
}

void KXComicGroupEditView::didSelectComicAtIndex(int index, QWidget* cell) {
    if (auto* d = delegate())
        d->didSelectComicAtIndex(index, cell);
}
