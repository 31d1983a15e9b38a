/*
 * Builds today's horoscope card in design points and draws it at the screen's scale. The
 * constructor takes the scale first; commentInit then creates every child at its design rectangle
 * through place and makeLabel. The "don't" line is positioned by layoutDontLine from its measured
 * text width, after the card is sized. updateHoroscopeWith fills the star rows and texts from the
 * model, lays the "don't" line out again for its new text, and picks the sign picture from the
 * signed-in user's birthday.
 */
#include "games/KXHoroscopeView.h"

#include "account/KXAccountManager.h"
#include "account/KXUserInfo.h"
#include "core/Localization.h"
#include "foundation/ConstellationManager.h"
#include "games/KXStarView.h"
#include "store/JSHoroscope.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTextEdit>

namespace {

// Half the design width: 328.5 / 2 = 164.25.
constexpr double kCenterX = 164.25;
const QString kInk = QStringLiteral("#733eaf");

} // namespace

KXHoroscopeView::KXHoroscopeView(QWidget* parent) : QWidget(parent), m_scale(getScale()) {
    commentInit();
    // At scale 1.1: 328.5 × 1.1 = 361.35 rounds to 361 and 413 × 1.1 = 454.3 rounds to 454.
    resize(qRound(kDesignWidth * m_scale), qRound(kDesignHeight * m_scale));
    // Runs after commentInit because it measures the labels that commentInit creates.
    layoutDontLine();
}

double KXHoroscopeView::getScale() {
    const int width = Screen::bounds().width();
    // The tests run from widest to narrowest: width 414 gives 1.1, 375 gives 1.0, and 360 gives
    // 0.8 because the test is strictly greater.
    if (width > 550)
        return 1.5;
    if (width > 400)
        return 1.1;
    if (width > 360)
        return 1.0;
    return 0.8;
}

std::shared_ptr<JSUserProfile> KXHoroscopeView::userProfile() const {
    const auto info = KXAccountManager::sharedManager().currentUserInfo();
    // Null when nobody is signed in or the user info has no detail profile.
    return info ? info->detailProfile() : nullptr;
}

void KXHoroscopeView::place(QWidget* child, const QRectF& design) const {
    // Origin and size are both scaled, and toAlignedRect covers the result: (24, 345.18, 60, 20)
    // at 1.1 becomes (26.4, 379.698, 66, 22), which becomes x 26, y 379, width 67, height 23.
    const QRectF r(design.topLeft() * m_scale, design.size() * m_scale);
    child->setGeometry(r.toAlignedRect());
}

QLabel* KXHoroscopeView::makeLabel(const QRectF& design, const QString& text, const QString& color,
                                   double size, Qt::Alignment alignment) {
    auto* label = new QLabel(text, this);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), size * m_scale));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    label->setAlignment(alignment | Qt::AlignVCenter);
    place(label, design);
    return label;
}

void KXHoroscopeView::setIcon(const QString& name) {
    m_iconName = name;
    m_iconView->setImage(KXAppImage::named(name));
}

void KXHoroscopeView::commentInit() {
    m_bgImageView = new ImageView(this);
    m_bgImageView->setImage(KXAppImage::named(QStringLiteral("H_bigHoroBg")));
    place(m_bgImageView, QRectF(0, 0, kDesignWidth, kDesignHeight));

    const QRectF icon(kCenterX - 30, 57.82 - 30, 60, 60);
    m_iconView = new ImageView(this);
    place(m_iconView, icon);
    // The default picture stays until a model brings a non-empty image name.
    setIcon(QStringLiteral("H_shuangzi"));

    const QRectF name(kCenterX - 50, icon.bottom() + 12, 100, 20);
    m_horoNameLabel =
        makeLabel(name, KXLocalizedString("双子座"), QStringLiteral("#ffffff"), 16, Qt::AlignHCenter);

    m_mainStar = new KXStarView(5, true, m_scale, this);
    // The box is 135 wide, exactly a big row: 5 × 23 + 4 × 5.
    place(m_mainStar, QRectF(kCenterX - 67.5, name.bottom() + 6, 135, 22));

    const QString captions[4] = {KXLocalizedString("爱情"), KXLocalizedString("健康"),
                                 KXLocalizedString("财富"), KXLocalizedString("事业")};
    // Pointers to the members let the loop create each row in turn: love top left, health top
    // right, wealth bottom left, career bottom right.
    KXStarView** rows[4] = {&m_loveStar, &m_healthStar, &m_moneyStar, &m_careerStar};
    for (int i = 0; i < 4; ++i) {
        // A caption is 35 points wide, or as wide as its text when that is wider ("Health", "Career"):
        // its stars follow 12 points after it rather than over its end.
        const QFont font = Fonts::font(QStringLiteral("HelveticaNeue-Light"), 17 * m_scale);
        // The text is measured in the scaled font and divided back into design points, plus one
        // point of slack.
        const double textWidth = QFontMetricsF(font).horizontalAdvance(captions[i]) / m_scale + 1;
        const QRectF caption(i % 2 == 0 ? 24 : 182.5, name.bottom() + (i < 2 ? 44 : 88),
                             std::max(35.0, textWidth), 20);
        makeLabel(caption, captions[i], QStringLiteral("#2ef2e6"), 17, Qt::AlignLeft);
        *rows[i] = new KXStarView(5, false, m_scale, this);
        // A small row needs 5 × 13 + 4 × 2 = 73 of its 100 points; it starts 4 points down to line
        // up with the caption.
        place(*rows[i], QRectF(caption.right() + 12, caption.top() + 4, 100, 20));
    }

    m_descView = new QTextEdit(this);
    m_descView->setReadOnly(true);
    m_descView->setFrameStyle(0);
    m_descView->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14 * m_scale));
    m_descView->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kInk));
    m_descView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(m_descView, QRectF(kCenterX - 104.25, 284.97 - 30, 208.5, 60));

    const QRectF fitdo(24, 355.18 - 10, 60, 20);
    m_fitdo = makeLabel(fitdo, KXLocalizedString("宜:"), kInk, 14, Qt::AlignLeft);
    m_fitLabel = makeLabel(QRectF(24, fitdo.bottom() + 6, 100, 20), KXLocalizedString("看Tessel娘"), kInk, 14,
                           Qt::AlignLeft);
    // Created with an empty rectangle; layoutDontLine gives these two their places.
    m_unfitLabel = makeLabel(QRectF(), KXLocalizedString("不看Tessel娘"), kInk, 14, Qt::AlignRight);
    m_unfitdo = makeLabel(QRectF(), KXLocalizedString("忌:"), kInk, 14, Qt::AlignLeft);
}

// The "don't" text ends 280 points right of the "do" text's left edge and is as wide as its
// text; its heading stands 9 points above it, left-aligned with it.
void KXHoroscopeView::layoutDontLine() {
    // 371.18 is the "do" text's top: the heading's 345.18, plus its 20 of height, plus the 6-point
    // gap.
    const double top = 345.18 + 20 + 6;
    const double right = 24 + 280;
    // A text 80 points wide starts at 304 - 80 = 224.
    const double width =
        QFontMetricsF(m_unfitLabel->font()).horizontalAdvance(m_unfitLabel->text()) / m_scale + 1;
    const QRectF dont(right - width, top, width, 20);
    place(m_unfitLabel, dont);
    const double headingWidth =
        QFontMetricsF(m_unfitdo->font()).horizontalAdvance(m_unfitdo->text()) / m_scale + 1;
    place(m_unfitdo, QRectF(dont.left(), top - 9 - 20, headingWidth, 20));
}

void KXHoroscopeView::updateHoroscopeWith(const std::shared_ptr<JSHoroscope>& horoscope) {
    if (!horoscope)
        return;
    // A missing value shows as zero lit stars.
    m_mainStar->setSubViewcurrentCount(float(horoscope->summary.value_or(0)));
    m_loveStar->setSubViewcurrentCount(float(horoscope->love.value_or(0)));
    m_healthStar->setSubViewcurrentCount(float(horoscope->health.value_or(0)));
    // The career row shows the cause value and the wealth row shows treasure.
    m_careerStar->setSubViewcurrentCount(float(horoscope->cause.value_or(0)));
    m_moneyStar->setSubViewcurrentCount(float(horoscope->treasure.value_or(0)));
    m_descView->setPlainText(horoscope->narrate.value_or(QString()));
    m_horoNameLabel->setText(horoscope->constellation.value_or(QString()));
    m_fitLabel->setText(horoscope->suitable.value_or(QString()));
    m_unfitLabel->setText(horoscope->unsuitable.value_or(QString()));
    // The new "don't" text has a new width, so its right edge and its heading are placed again.
    layoutDontLine();
    const auto profile = userProfile();
    const QString image = ConstellationManager::shareManager().constellationImageBy(
        profile ? profile->birthday.value_or(QString()) : QString());
    // With no picture found for the birthday, the current picture stays.
    if (!image.isEmpty())
        setIcon(image);
}
