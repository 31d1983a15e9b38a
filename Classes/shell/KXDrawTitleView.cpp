/*
 * Builds and animates the Create hub's header widget. The constructor creates the turning parts
 * from turns(), the mascot, four buttons that forward taps to the delegate and three transparent
 * star areas. It then starts both kinds of animation and subscribes to the refresh notification.
 * resizeEvent places everything at fixed offsets from the horizontal centre and makes each star
 * area its button plus half a star on every side. Each star runs a fade-in/fade-out loop in
 * twinkle, taking a new size and place every cycle; m_stopTwinkle ends the loops and
 * restartAnimations begins new ones.
 */
#include "shell/KXDrawTitleView.h"

#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "shell/KXShellNotifications.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXImageViewRotate.h"

#include <QPointer>
#include <cstdlib>

namespace {

constexpr int titleStarMaxSide = 30; // a star's side is 0 … 29 points
// Half the largest side, 15 points. Each star area extends this far beyond its button, and star
// centres stay this far inside the area.
constexpr int kStarMargin = titleStarMaxSide / 2;

// Fixed geometry of one turning part. dx and y give its top-left corner, with y measured from the
// header's top, and side is both its width and its height.
struct TitlePartFrame {
    const char* name;
    int dx; // from the header's centre line
    int y;
    int side;
};

// Where the turning parts sit around the mascot (the blue circle right behind it).
const TitlePartFrame titlePartFrames[] = {
    {"blueCircle", -75, 5, 150}, {"gear1", -146, 26, 60}, {"gear4", 86, 26, 60},   {"gear2", -112, 92, 38},
    {"gear5", 112, 90, 32},      {"gear6", 84, 112, 24},  {"gear7", -92, 124, 24},
};

} // namespace

const QList<KXDrawTitleView::Turn>& KXDrawTitleView::turns() {
    // A part is created only for a name in this table, and resizeEvent positions it only if
    // titlePartFrames has the same name. Periods are in seconds: blueCircle turns once every 3.5
    // s, gear5 once every 5 s.
    static const QList<Turn> table = {
        {"blueCircle", 3.5, true}, {"gear1", 3.5, false}, {"gear4", 3.5, true}, {"gear2", 3.5, true},
        {"gear5", 5, true},        {"gear6", 5, false},   {"gear7", 5, true},
    };
    return table;
}

// Each value adds one star to the area with that object name, so the start area gets three stars
// and shop and characters get two each. An unknown name gets none.
QList<double> KXDrawTitleView::starIntervals(const QString& area) {
    if (area == QLatin1String("startStarView"))
        return {1.0, 0.8, 0.6};
    if (area == QLatin1String("shopStarView"))
        return {0.6, 0.8};
    if (area == QLatin1String("characterStarView"))
        return {0.8, 0.6};
    return {};
}

KXDrawTitleView::KXDrawTitleView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("drawTitleView"));
    for (const Turn& turn : turns()) {
        auto* part = new ImageView(this);
        part->setObjectName(QString::fromLatin1(turn.name));
        part->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        // blueCircle is the only part that uses the circle picture; all the other parts share the
        // gear image.
        part->setImage(KXAppImage::named(QLatin1String(turn.name) == QLatin1String("blueCircle")
                                             ? QStringLiteral("C_BlueCircle")
                                             : QStringLiteral("C_Gear")));
        m_turning.append(part);
    }
    m_mascot = new ImageView(this);
    m_mascot->setObjectName(QStringLiteral("tesselGirl"));
    m_mascot->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_mascot->setAttribute(Qt::WA_TransparentForMouseEvents);
    showMascot(QStringLiteral("C_TesselGirl"));
    // All four buttons share this style: a white title on a rounded brand-pink background.
    const auto make = [this](const QString& name, const char* title) {
        auto* button = new Button(Button::Type::Custom, this);
        button->setObjectName(name);
        button->setTitle(KXLocalizedString(title));
        button->setTitleColor(Qt::white);
        button->setBackgroundColor(QColor(0xfc, 0x69, 0x70));
        button->setCornerRadius(8);
        return button;
    };
    m_start = make(QStringLiteral("createStartButton"), "Create Comic");
    m_character = make(QStringLiteral("createCharacterButton"), "Characters");
    m_shop = make(QStringLiteral("createShopButton"), "Material Shop");
    m_draft = make(QStringLiteral("createDraftButton"), "Drafts");
    // Stars twinkle over the buttons without taking their touches.
    const auto starArea = [this](const QString& name) {
        auto* area = new QWidget(this);
        area->setObjectName(name);
        area->setAttribute(Qt::WA_TransparentForMouseEvents);
        area->setStyleSheet(QStringLiteral("background: transparent;")); // never a cover over the buttons
        return area;
    };
    m_startStars = starArea(QStringLiteral("startStarView"));
    m_shopStars = starArea(QStringLiteral("shopStarView"));
    m_characterStars = starArea(QStringLiteral("characterStarView"));

    // The delegate is read on every tap, so once the hub clears it, taps do nothing.
    connect(m_start, &Button::clicked, this, [this] {
        if (m_delegate)
            m_delegate->onCreateButton();
    });
    connect(m_character, &Button::clicked, this, [this] {
        if (m_delegate)
            m_delegate->onCharacterButton();
    });
    connect(m_shop, &Button::clicked, this, [this] {
        if (m_delegate)
            m_delegate->onShopButton();
    });
    connect(m_draft, &Button::clicked, this, [this] {
        if (m_delegate)
            m_delegate->onDraftButton();
    });
    // The mascot follows the start button's highlighted state.
    connect(m_start, &Button::pressed, this, [this] { showMascot(QStringLiteral("C_TesselGirl_s")); });
    connect(m_start, &Button::released, this, [this] { showMascot(QStringLiteral("C_TesselGirl")); });

    // This is the only place stars are added at construction. Later sets come only from
    // restartAnimations, and only after a stop.
    startStaticAnimations();
    startAnimations();
    // The observer is registered against this view and removed in the destructor.
    NotificationCenter::defaultCenter().addObserver(this, KXShellNotification::DrawViewRefresh,
                                                    [this](const Notification&) { restartAnimations(); });
}

KXDrawTitleView::~KXDrawTitleView() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

ImageView* KXDrawTitleView::turningPart(const QString& name) const {
    // A linear search by object name over the few turning parts. It returns null when no part has
    // that name.
    for (ImageView* part : m_turning)
        if (part->objectName() == name)
            return part;
    return nullptr;
}

void KXDrawTitleView::startAnimations() {
    // A new turn replaces the running one of the same part.
    for (const Turn& turn : turns())
        KXImageViewRotate::rotate360WithDuration(turningPart(QLatin1String(turn.name)), turn.period, 0,
                                                 turn.clockwise);
}

void KXDrawTitleView::startStaticAnimations() {
    // Star areas are matched to starIntervals by object name, so renaming an area silences its
    // stars.
    for (QWidget* area : {m_startStars, m_shopStars, m_characterStars})
        for (const double interval : starIntervals(area->objectName()))
            addStar(area, interval);
}

void KXDrawTitleView::restartAnimations() {
    startAnimations();
    // The turning parts always restart. Stars are re-added only after a stop, and the flag is
    // cleared first so that the new stars keep looping.
    if (m_stopTwinkle) {
        m_stopTwinkle = false;
        startStaticAnimations();
    }
}

void KXDrawTitleView::addStar(QWidget* area, double interval) {
    auto* star = new ImageView(area);
    star->setObjectName(QStringLiteral("C_Star"));
    star->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    star->setImage(KXAppImage::named(QStringLiteral("C_Star")));
    // The star starts fully transparent and gets its size and place in twinkle before it fades in.
    ViewAnimation::setAlpha(star, 0);
    star->show();
    twinkle(star, interval);
}

void KXDrawTitleView::twinkle(ImageView* star, double interval) {
    QWidget* area = star->parentWidget();
    // The side is 0 to 29 points; a 0 gives a star that cannot be seen for that cycle.
    const int side = std::rand() % titleStarMaxSide;
    // The centre falls on the button the area stands for; the area reaches half a star beyond it,
    // so a star at the button's edge shows whole (the phone draws it past its view).
    const int m = kStarMargin;
    // For a 260×44 button the area is 290×74, so w = 260 and h = 44. cx then falls in 15…274 and
    // cy in 15…58, which is exactly over the button.
    const int w = area->width() - 2 * m;
    const int h = area->height() - 2 * m;
    // A non-positive span would make the modulo divide by zero; in that case the centre sits at m.
    const int cx = m + (w > 0 ? std::rand() % w : 0);
    const int cy = m + (h > 0 ? std::rand() % h : 0);
    star->setGeometry(cx - side / 2, cy - side / 2, side, side);
    // An interval of 0.8 gives 400 ms to fade in and 400 ms to fade out.
    const int halfMs = int(interval * 1000 / 2);
    // If the star is deleted during a fade, for example along with its area, the guard turns null
    // and the loop ends.
    QPointer<ImageView> guard(star);
    ViewAnimation::animate(
        halfMs, {ViewAnimation::alphaTo(star, 1)},
        [this, guard, interval, halfMs](bool finished) {
            // An interrupted fade-in (finished false) also ends this star's loop, and the star
            // stays in its area.
            if (!guard || !finished)
                return;
            ViewAnimation::animate(
                halfMs, {ViewAnimation::alphaTo(guard, 0)},
                [this, guard, interval](bool done) {
                    if (!guard || !done)
                        return;
                    // A stopped header lets the star go: each restart adds a new set, so a rested
                    // star kept in its area would only pile up, invisible.
                    if (m_stopTwinkle)
                        guard->deleteLater();
                    else
                        twinkle(guard, interval);
                },
                0, ViewAnimation::Curve::Linear);
        },
        0, ViewAnimation::Curve::Linear);
}

void KXDrawTitleView::showMascot(const QString& name) {
    // The name is kept so that mascotImageName reports the picture shown now.
    m_mascotName = name;
    m_mascot->setImage(KXAppImage::named(name));
}

void KXDrawTitleView::resizeEvent(QResizeEvent*) {
    const int w = width();
    const int centre = w / 2;
    for (const TitlePartFrame& frame : titlePartFrames)
        if (ImageView* part = turningPart(QLatin1String(frame.name)))
            part->setGeometry(centre + frame.dx, frame.y, frame.side, frame.side);
    // The mascot is a 120-point square centred on the header, 20 points from the top.
    m_mascot->setGeometry(centre - 60, 20, 120, 120);
    // The buttons are 260 wide, or 40 narrower than the header when it is under 300 wide; at a
    // width of 280 they are 240. They stack 44 high at y 160, 216, 272 and 328.
    const int buttonW = std::min(260, w - 40);
    int y = 160;
    for (Button* button : {m_start, m_character, m_shop, m_draft}) {
        button->setGeometry((w - buttonW) / 2, y, buttonW, 44);
        y += 56;
    }
    // Star areas get half a star of room around their buttons, matching the inset that twinkle
    // keeps star centres inside.
    const QMargins starRoom(kStarMargin, kStarMargin, kStarMargin, kStarMargin);
    m_startStars->setGeometry(m_start->geometry().marginsAdded(starRoom));
    m_characterStars->setGeometry(m_character->geometry().marginsAdded(starRoom));
    m_shopStars->setGeometry(m_shop->geometry().marginsAdded(starRoom));
}
