/*
 * Shows a title and, to its right, a countdown label with a button laid over the same rectangle. A
 * ClockTimer fires each second, and each tick takes one second off the held count and redraws the
 * label as rich text, until the count reaches 0 and the timer stops. The owner sets the seconds
 * with refreshHeaderViewWithLeftTime and decides when counting starts and ends. The tap block both
 * changes the text, since its presence is passed to KXMallCountdown::header, and is what a tap
 * runs.
 */
#include "mall/KXMItemCollectionHeaderView.h"

#include "core/ClockTimer.h"
#include "core/Localization.h"
#include "mall/KXMallLook.h"
#include "mall/KXMallRules.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "uikit/KXUtilUI.h"

#include <algorithm>

using namespace KXMallLook;

KXMItemCollectionHeaderView::KXMItemCollectionHeaderView(QWidget* parent)
    : ReusableView(kReuseIdentifier, parent), m_title(label(this, light(17), accent())),
      m_time(label(this, light(13), dark())), m_button(new Button(Button::Type::Custom, this)),
      m_timer(new ClockTimer(this)) {
    m_title->setText(KXLocalizedString("Limit Exchange"));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_time->setTextFormat(Qt::RichText);
    m_button->setObjectName(QStringLiteral("mallCountdownButton"));
    // With no block set, a tap returns before the click event is logged.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (!m_block)
            return;
        KXUtil::clickEvent(QStringLiteral("UM_MALL_LIMITEDEXG"));
        m_block();
    });
    connect(m_timer, &ClockTimer::timeout, this, &KXMItemCollectionHeaderView::tick);
    // Drawn at once, so the label reads as a zero countdown before any seconds are given.
    redraw();
}

void KXMItemCollectionHeaderView::setBlockCountDownClickEvent(std::function<void()> block) {
    m_block = std::move(block);
    // Whether a block is set changes the countdown text, so it is redrawn.
    redraw();
}

void KXMItemCollectionHeaderView::refreshHeaderViewWithLeftTime(qint64 seconds) {
    m_leftTime = seconds;
    redraw();
}

void KXMItemCollectionHeaderView::startCountDown() {
    // Only an idle timer is started, so repeated calls while it runs leave it as it is.
    if (!m_timer->isActive())
        m_timer->start(1000, true);
}

void KXMItemCollectionHeaderView::endCountDown() {
    m_timer->stop();
}

bool KXMItemCollectionHeaderView::isCountingDown() const {
    return m_timer->isActive();
}

void KXMItemCollectionHeaderView::tick() {
    // The count never goes below 0. From 2, the label shows 1, then 0, and the third tick stops
    // the timer.
    if (m_leftTime <= 0) {
        endCountDown();
        return;
    }
    --m_leftTime;
    redraw();
}

void KXMItemCollectionHeaderView::redraw() {
    KXMallCountdown::Text text = KXMallCountdown::header(m_leftTime, bool(m_block));
    // The walk below copies the gap before each range from left to right, so the ranges must be in
    // ascending order of start.
    std::sort(text.accents.begin(), text.accents.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
    // The numbers and the arrows in the accent, larger; the rest in the plain style.
    QString html;
    int at = 0;
    // Appends the escaped plain text from `at` up to `end`, then moves `at` there. Example: a
    // 10-character text with one range {3, 2} gives plain characters 0–2, the accented characters
    // 3–4, and then plain characters 5–9.
    const auto plain = [&](int end) {
        html += QString(text.text.mid(at, end - at)).toHtmlEscaped();
        at = end;
    };
    for (const KXMallCountdown::Range& range : text.accents) {
        plain(range.start);
        html += QStringLiteral("<span style=\"color:%1; font-size:17px\">%2</span>")
                    .arg(accent().name(), text.text.mid(range.start, range.length).toHtmlEscaped());
        at = range.start + range.length;
    }
    plain(int(text.text.size()));
    m_time->setText(html);
    // Keeps the unmarked text for countdownText().
    m_plain = text.text;
}

void KXMItemCollectionHeaderView::resizeEvent(QResizeEvent* event) {
    ReusableView::resizeEvent(event);
    // The widths come from the screen, not from this view. For w = 360, the title spans x 10–190
    // and the time spans 120–350, and the button covers exactly the time label.
    const int w = int(Screen::size().width());
    m_title->setGeometry(10, 0, w / 2, 40);
    m_time->setGeometry(w / 3, 0, w * 2 / 3 - 10, 40);
    m_button->setGeometry(m_time->geometry());
}
