/*
 * Builds the ranking rows. KXRankRowCell lays out a place column, a medal, a cover or round
 * avatar, three text lines and a beaten line whose font is refitted on every text or width change.
 * KXUserRankCell adds a follow button and an invisible button over the avatar that forwards taps
 * to its delegate. KXRankMenuCell shows a card picture and writes the title only when the picture
 * is missing. The flash runs in two steps: flashWithColor sets a one-time flag and waits 500 ms,
 * then startSweep moves a gradient band across the row on every animation-clock frame.
 */
#include "discovery/KXRankCells.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "discovery/KXDiscoveryViews.h"
#include "ui/Fonts.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace {

// The band of the flash: white, the colour, white from left to right, fading as it sweeps.
class RankFlashBand : public QWidget {
  public:
    RankFlashBand(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color) {
        // The band passes every mouse event through, so the row stays clickable while it sweeps.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double opacity = 1;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The sweep step changes opacity each frame and then calls update(), so each repaint uses
        // the current fade.
        painter.setOpacity(opacity);
        // The gradient runs across the band's width; outside the 0.1 and 0.9 stops it stays white.
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0.1, Qt::white);
        gradient.setColorAt(0.5, m_color);
        gradient.setColorAt(0.9, Qt::white);
        painter.fillRect(rect(), gradient);
    }

  private:
    QColor m_color;
};

// These give a wait before the first pass, the length of one pass and the number of passes, so the
// sweep ends 3000 ms after it starts.
constexpr int kRankFlashDelayMs = 500;
constexpr int kRankSweepMs = 1000;
constexpr int kRankSweeps = 3;

} // namespace

KXRankRowCell::KXRankRowCell(bool withAvatar, QWidget* parent)
    : TableViewCell(Style::Default, QString(), parent), m_round(withAvatar) {
    m_container = new QWidget(contentView());
    m_container->setObjectName(QStringLiteral("containerView"));
    m_image = new ImageView(m_container);
    m_image->setObjectName(withAvatar ? QStringLiteral("avatarView") : QStringLiteral("titleView"));
    m_rank = KXDiscoveryViews::lightLabel(m_container, "rankNumber", 16, QColor(0x7e, 0x7e, 0x7e));
    m_rank->setAlignment(Qt::AlignCenter);
    m_medal = new QLabel(m_container);
    m_medal->setObjectName(QStringLiteral("medalView"));
    m_medal->setScaledContents(true);
    // The medal stays hidden until setMedal receives a place from 1 to 3.
    m_medal->hide();
    m_title = KXDiscoveryViews::lightLabel(m_container, withAvatar ? "nickName" : "titleLabel", 15,
                                           QColor(0x22, 0x22, 0x22));
    m_subtitle = KXDiscoveryViews::lightLabel(m_container, "subtitleLabel", 12, QColor(0x99, 0x99, 0x99));
    m_author = KXDiscoveryViews::lightLabel(m_container, "authorLabel", 12, QColor(0x99, 0x99, 0x99));
    m_beat1 = KXDiscoveryViews::lightLabel(m_container, "beatLabel1", 11, QColor(0x7e, 0x7e, 0x7e));
    m_beat2 = KXDiscoveryViews::lightLabel(m_container, "beatLabel2", 11, QColor(0x7e, 0x7e, 0x7e));
    m_percentage = KXDiscoveryViews::lightLabel(m_container, "percentageLabel", 11, QColor(0xfc, 0x69, 0x70));
    m_beat1->hide();
    m_beat2->hide();
}

void KXRankRowCell::setMedal(int place) {
    // Hiding first means a reused cell given any other place, such as 5, loses the medal from its
    // earlier row; place 2 shows the picture "Rank2".
    m_medal->hide();
    if (place >= 1 && place <= 3) {
        m_medal->setPixmap(QPixmap::fromImage(KXAppImage::named(QStringLiteral("Rank%1").arg(place))));
        m_medal->setProperty("imageName", QStringLiteral("Rank%1").arg(place));
        m_medal->show();
    }
}

void KXRankRowCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect r = contentView()->rect();
    m_container->setGeometry(r);
    // m_band is a QPointer, so once the finished band is deleted this resize is skipped.
    if (m_band)
        m_band->resize(r.size());
    const int h = r.height();
    // The place column is 44 wide over the full height; the 24-point medal sits in it from x 10 to
    // 34, centred vertically.
    m_rank->setGeometry(0, 0, 44, h);
    m_medal->setGeometry(10, h / 2 - 12, 24, 24);
    // A cover is h − 16 tall and 1.6 times as wide: a row of 80 gives a cover of 64 × 102 (integer
    // division drops the .4).
    const int side = m_round ? 48 : h - 16;
    m_image->setGeometry(44, (h - side) / 2, m_round ? side : side * 16 / 10, side);
    if (m_round)
        KXView::circleMask(m_image);
    // QRect::right() is the last pixel column, so with an avatar at 44 and 48 wide, right() is 91
    // and the text starts at 101.
    const int x = m_image->geometry().right() + 10;
    const int w = std::max(10, r.width() - x - 10);
    m_title->setGeometry(x, 6, w, 20);
    m_subtitle->setGeometry(x, 28, w, 16);
    m_author->setGeometry(x, 46, w, 16);
    m_percentage->setGeometry(x, h - 22, w, 16);
    // The label's width may have changed, so the font is refitted after every layout.
    fitPercentage();
}

void KXRankRowCell::setPercentageText(const QString& text) {
    m_percentage->setText(text);
    m_percentage->show();
    fitPercentage();
}

// The fit always starts from the 11-point base rather than the current font, so the text can grow
// again when the row widens or the text gets shorter.
void KXRankRowCell::fitPercentage() {
    // "You have beaten 100% people in the universe!" runs past a phone's row at 11 points.
    m_percentage->setFont(Fonts::fitted(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11),
                                        m_percentage->text(), m_percentage->width()));
}

void KXRankRowCell::flashWithColor(const QColor& color) {
    // The flag is never cleared, so later calls do nothing, even with another colour; hasFlashed
    // reports it.
    if (m_flashStarted)
        return;
    m_flashStarted = true;
    AnimationClock::after(this, kRankFlashDelayMs, [this, color] { startSweep(color); });
}

void KXRankRowCell::startSweep(const QColor& color) {
    auto* band = new RankFlashBand(color, m_container);
    band->resize(m_container->size());
    // lower() puts the band first among the container's children, so the image and labels paint
    // over it.
    band->lower(); // behind the row's content
    band->show();
    m_band = band;
    // The row can be destroyed while the clock still runs, so both callbacks reach the band only
    // through this guard.
    QPointer<RankFlashBand> guard(band);
    AnimationClock::instance()->start(
        band,
        [guard](qint64 elapsed) {
            if (!guard)
                return false;
            const qint64 total = qint64(kRankSweeps) * kRankSweepMs;
            // t is the position within the current pass: 1500 ms gives 0.5, and from 3000 ms on it
            // stays at 1.
            const double t = elapsed >= total ? 1.0 : double(elapsed % kRankSweepMs) / kRankSweepMs;
            // Easing t = 0.5 gives 0.75, so the band moves fast at first and slows near the right
            // edge.
            const double eased = 1 - (1 - t) * (1 - t); // ease-out
            // Each pass starts half a band width left of the row and ends at x = width. For width
            // 300 and eased 0.75, x is −150 + 450 × 0.75 = 187.
            const double from = -guard->width() / 2.0;
            guard->move(int(from + (guard->width() - from) * eased), 0);
            // The band fades to nothing at the end of each pass and returns to full opacity when
            // the next pass begins.
            guard->opacity = 1 - eased;
            guard->update();
            return elapsed < total;
        },
        [guard](bool) {
            // Once the band is hidden, isFlashing turns false; the deleteLater that follows then
            // nulls m_band.
            if (guard) {
                guard->hide();
                guard->deleteLater();
            }
        });
}

KXUserRankCell::KXUserRankCell(QWidget* parent) : KXRankRowCell(true, parent) {
    // The button starts with only the "Follow" text; its colours come from setFollowedLook.
    m_follow = new KXPlainButton(KXLocalizedString("Follow"), m_container);
    m_follow->setObjectName(QStringLiteral("followBtn"));
    m_follow->setTitleFont("HelveticaNeue-Light", 13);
    m_follow->setContentInsets(QMargins(10, 5, 10, 5));
    m_follow->setCornerRadius(5);
    // This borderless, transparent button covers the avatar and is placed over it in
    // layoutSubviews.
    auto* avatar = new QPushButton(m_container);
    avatar->setObjectName(QStringLiteral("avatarClearButton"));
    avatar->setFlat(true);
    avatar->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_avatarButton = avatar;
    connect(avatar, &QPushButton::clicked, this, [this] {
        // The delegate is held as a QObject pointer. A delegate that is gone, or that does not
        // implement KXUserRankDelegate, gets no call.
        if (auto* d = dynamic_cast<KXUserRankDelegate*>(m_delegate.data()))
            d->cellAvatarViewhaveBeenTap(this);
    });
}

void KXUserRankCell::setFollowedLook(bool followed) {
    // The followed look is a transparent button with a grey title and border colour; the
    // unfollowed look is a red fill with a white title.
    m_follow->setText(KXLocalizedString(followed ? "Followed" : "Follow"));
    m_follow->setBackgroundColor(followed ? QColor(Qt::transparent) : QColor(0xfc, 0x69, 0x70));
    m_follow->setTitleColor(followed ? QColor(0x7e, 0x7e, 0x7e) : QColor(Qt::white));
    m_follow->setBorder(0, followed ? QColor(0x7e, 0x7e, 0x7e) : QColor(Qt::transparent));
}

void KXUserRankCell::layoutSubviews() {
    KXRankRowCell::layoutSubviews();
    // The avatar's geometry is known only after the base layout. Raising the button keeps it above
    // the avatar so it receives the clicks.
    m_avatarButton->setGeometry(m_image->geometry());
    m_avatarButton->raise();
    m_follow->sizeToFit();
    const QRect r = contentView()->rect();
    m_follow->move(r.width() - 10 - m_follow->width(), (r.height() - m_follow->height()) / 2);
    // Only the title is shortened, to end 6 points before the follow button; the subtitle and
    // author lines keep the full width.
    m_title->resize(std::max(10, m_follow->x() - m_title->x() - 6), m_title->height());
}

KXRankMenuCell::KXRankMenuCell(QWidget* parent) : TableViewCell(Style::Default, QString(), parent) {
    setSelectionStyle(SelectionStyle::None);
    m_container = new QWidget(contentView());
    m_container->setObjectName(QStringLiteral("containerView"));
    // Auto-fill is needed for the Window colour that fill sets on the palette to paint the card.
    m_container->setAutoFillBackground(true);
    m_image = new QLabel(m_container);
    m_image->setObjectName(QStringLiteral("titleImageView"));
    m_image->setAlignment(Qt::AlignCenter);
    m_title = KXDiscoveryViews::lightLabel(m_container, "titleLabelLeft", 18, QColor(0x66, 0x66, 0x66));
    m_title->setAlignment(Qt::AlignCenter);
}

void KXRankMenuCell::fill(const QString& imageName, const QColor& background, const QString& title) {
    QPalette palette = m_container->palette();
    palette.setColor(QPalette::Window, background);
    m_container->setPalette(palette);
    const QImage picture = KXAppImage::named(imageName);
    m_image->setPixmap(QPixmap::fromImage(picture));
    m_image->setProperty("imageName", imageName);
    // The card picture carries the ranking's name; without the picture the name is written.
    m_title->setText(picture.isNull() ? title : QString());
}

void KXRankMenuCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The card is inset 10 points at the sides and 5 at top and bottom. The picture and the
    // centred title both fill it, and the title is empty whenever the picture loaded.
    const QRect r = contentView()->rect().adjusted(10, 5, -10, -5);
    m_container->setGeometry(r);
    m_image->setGeometry(m_container->rect());
    m_title->setGeometry(m_container->rect());
}
