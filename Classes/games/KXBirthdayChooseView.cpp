/*
 * Builds the birthday panel once, at construction, from the current user's stored birthday: a
 * background picture carrying the title and subtitle, then either a plain label with the date or a
 * date wheel over a tinted band, and an image button with a caption. Every frame is given in
 * design points and multiplied by the screen-width scale through place. Wheel changes go straight
 * into the pick, and saveConstellation sends a copy of it to the server, writing the birthday into
 * the profile only after a reply without an error.
 */
#include "games/KXBirthdayChooseView.h"

#include "account/KXAccountManager.h"
#include "account/KXUserInfo.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/DatePickerView.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>

namespace {

const QString kBlue = QStringLiteral("#149cd4");

} // namespace

// m_scale is set in the initialiser list before commentInit reads it; at scale 0.8 the panel
// becomes 281 × 196 (280.8 rounded, and 196).
KXBirthdayChooseView::KXBirthdayChooseView(QWidget* parent) : QWidget(parent), m_scale(getScale()) {
    resize(qRound(kDesignWidth * m_scale), qRound(kDesignHeight * m_scale));
    commentInit();
}

double KXBirthdayChooseView::getScale() {
    // The thresholds are strict: a width of 360 gets 0.8, 361 to 400 gets 1.0, 401 to 550 gets
    // 1.05, anything wider 1.15.
    const int width = Screen::bounds().width();
    if (width > 550)
        return 1.15;
    if (width > 400)
        return 1.05;
    if (width > 360)
        return 1.0;
    return 0.8;
}

std::shared_ptr<JSUserProfile> KXBirthdayChooseView::userProfile() const {
    const auto info = KXAccountManager::sharedManager().currentUserInfo();
    // Null when no user is current or the info has no detail profile; commentInit then treats the
    // birthday as empty.
    return info ? info->detailProfile() : nullptr;
}

void KXBirthdayChooseView::place(QWidget* child, const QRectF& design) const {
    // Scales origin and size, then toAlignedRect widens to whole pixels; (40, 20, 271, 40) at 1.05
    // becomes (42, 21, 284.55, 42) and is aligned to (42, 21, 285, 42).
    child->setGeometry(QRectF(design.topLeft() * m_scale, design.size() * m_scale).toAlignedRect());
}

void KXBirthdayChooseView::commentInit() {
    const auto profile = userProfile();
    const QString birthday = profile ? profile->birthday.value_or(QString()) : QString();
    // The pick always holds a usable date, even for an empty or partial birthday, so the wheel has
    // somewhere to start.
    m_pick = KXBirthdayPick::fromBirthday(birthday);
    const bool known = KXBirthdayPick::isKnownBirthday(birthday);

    m_bgView = new ImageView(this);
    m_bgView->setImage(KXAppImage::named(QStringLiteral("G_chooseBt")));
    place(m_bgView, QRectF(0, 0, kDesignWidth, kDesignHeight));

    // Shared styling for the two blue labels; the font size grows or shrinks with the panel's
    // scale.
    const auto label = [this](const QRectF& design, double size) {
        auto* l = new QLabel(m_bgView);
        l->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), size * m_scale));
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kBlue));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        place(l, design);
        return l;
    };
    m_title = label(QRectF(40, 20, 271, 40), 16);
    m_subtitle = label(QRectF(40, 65, 271, 20), 20);

    m_birthdayLabel = new QLabel(m_bgView);
    m_birthdayLabel->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 24 * m_scale));
    m_birthdayLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_birthdayLabel->setAlignment(Qt::AlignCenter);
    place(m_birthdayLabel, QRectF(0, 90, kDesignWidth, 90));

    m_maskView = new QWidget(m_bgView);
    m_maskView->setStyleSheet(QStringLiteral("background: rgba(67, 34, 120, 128);"));
    // A 27-point band centred on y 135, the middle of the wheel's span from 90 to 180; it is
    // created before the wheel, so it is drawn behind it.
    place(m_maskView, QRectF(40, 135 - 13.5, 271, 27));
    m_pickerView = new DatePickerView(m_bgView);
    place(m_pickerView, QRectF(0, 90, kDesignWidth, 90));
    m_pickerView->setDate(m_pick.date());
    // Each wheel change replaces the pick at once, and saveConstellation later reads this value.
    connect(m_pickerView, &DatePickerView::dateChanged, this, [this](QDate date) { m_pick.setDate(date); });

    m_chooseBtn = new Button(Button::Type::Custom, m_bgView);
    m_chooseBtn->setImage(KXAppImage::named(QStringLiteral("H_lookforturn")));
    m_chooseBtn->setImage(KXAppImage::named(QStringLiteral("H_lookforturn_s")), Button::Selected);
    // Centred horizontally: 175.5 is half the 351-point design width, and 108 is half the
    // 216-point button.
    place(m_chooseBtn, QRectF(175.5 - 108, 180, 216, 44));
    // The pill says what it does; its caption lets touches through to it.
    auto* caption = new QLabel(KXLocalizedString("See today's fortune"), m_chooseBtn);
    caption->setObjectName(QStringLiteral("chooseBtnTitle"));
    caption->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Medium"), 18 * m_scale));
    caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Covers the whole button; it is set after place(), so it takes the scaled size.
    caption->setGeometry(m_chooseBtn->rect());

    // A known birthday has three dash-separated parts, so parts 0 to 2 exist; the wheel and band
    // are hidden and the date is shown as text.
    if (known) {
        const QStringList parts = birthday.split(QLatin1Char('-'));
        m_pickerView->hide();
        m_maskView->hide();
        m_birthdayLabel->setText(
            KXLocalizedString("%1年%2月%3日").arg(parts.at(0), parts.at(1), parts.at(2)));
        m_birthdayLabel->show();
        m_title->setText(KXLocalizedString("Young, welcome to the world of Tessel"));
        m_subtitle->setText(KXLocalizedString("Your birthday is"));
    } else {
        m_birthdayLabel->hide();
        m_title->setText(KXLocalizedString("Young, welcome to the world of Tessel,please tell Tessel"));
        // Without a known birthday the subtitle becomes a question and the wheel stays visible.
        m_subtitle->setText(QStringLiteral("%1?").arg(KXLocalizedString("Your birthday is")));
    }
}

void KXBirthdayChooseView::saveConstellation() {
    KXUtil::clickEvent(QStringLiteral("UM_D_BIRTHDAY"));
    // Copied so that wheel changes made while the request is in flight don't alter what is written
    // to the profile.
    const KXBirthdayPick pick = m_pick;
    KXAPI::editUser(
        [pick](QJsonValue, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
            // On an error only a toast is shown; the stored profile keeps its old birthday.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // The profile changes only if a user with a detail profile is still current, but the
            // save, the notification and the toast run in either case.
            if (const auto info = KXAccountManager::sharedManager().currentUserInfo())
                if (const auto profile = info->detailProfile())
                    profile->birthday = pick.birthdayText();
            KXAccountManager::sharedManager().save();
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
            KXUtil::showTostWithMessage(KXLocalizedString("Save succeed"));
        },
        pick.saveParameters());
}
