// The pieces the comic and author rankings share (see KXRankingParts.h), and the signed-in user's id
// that the discovery screens ask for.
#include "discovery/KXRankingParts.h"

#include "core/Localization.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXRankings.h"
#include "foundation/KXLinks.h"
#include "services/ServiceKeys.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QLabel>

// Tries the account's currentUserId callback first. A zero from it falls through to the current
// profile's user_id, and 0 comes back when neither callback is set or both yield nothing.
qint64 kxDiscoverySignedInUserId() {
    if (const auto& id = KXLinks::account().currentUserId) {
        if (const qint64 value = id())
            return value;
    }
    if (const auto& profile = KXLinks::account().currentProfile) {
        if (const auto p = profile())
            return p->user_id.value_or(0);
    }
    return 0;
}

// The host is the parent and must not be null, since the filter and place() use it. The size is
// the picture plus 30 wide and 20 tall (a 40x40 picture gives 70x60), or 44x44 without a picture.
// The label then sits at the bottom centre.
KXRankToTopButton::KXRankToTopButton(QWidget* host) : KXPlainButton(QString(), host) {
    setObjectName(QStringLiteral("scroll2TopBtn"));
    const QImage picture = KXAppImage::named(QStringLiteral("ToTopButton"));
    if (!picture.isNull())
        setIcon(QIcon(QPixmap::fromImage(picture)));
    resize(picture.isNull() ? QSize(44, 44) : picture.size() + QSize(30, 20));
    auto* label = new QLabel(KXLocalizedString("To Top"), this);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x7e, 0x7e, 0x7e));
    label->setPalette(palette);
    label->adjustSize();
    label->move((width() - label->width()) / 2, height() - label->height());
    // Clicks pass through the label, so a tap on the text still reaches the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Watching the host's events lets the button follow every resize of the host.
    host->installEventFilter(this);
    place();
}

// Only a resize of the parent moves the button. Every event still goes on to the base filter,
// whose answer decides whether it is swallowed.
bool KXRankToTopButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return KXPlainButton::eventFilter(watched, event);
}

void KXRankToTopButton::place() {
    const QWidget* host = parentWidget();
    // In a 320x480 host, a 70x60 button lands at (240, 405). raise() keeps it above sibling
    // widgets such as the list.
    move(host->width() - 10 - width(), host->height() - 15 - height());
    raise();
}

namespace KXRankingParts {

// Each value passes through QVariant::toString, so an integer 20 is stored as "20". A repeated key
// keeps the last value, because QVariantMap::insert replaces.
QVariantMap parameters(std::initializer_list<std::pair<const char*, QVariant>> values) {
    QVariantMap parameters;
    for (const auto& [key, value] : values)
        parameters.insert(QLatin1String(key), value.toString());
    return parameters;
}

BarButtonItem* imageItem(const char* image, const char* name, std::function<void()> action) {
    const QImage picture = KXAppImage::named(QLatin1String(image));
    // Without a picture of that name, the button shows the picture name itself as its title.
    auto* item = picture.isNull() ? new BarButtonItem(QLatin1String(image), std::move(action))
                                  : new BarButtonItem(QIcon(QPixmap::fromImage(picture)), std::move(action));
    item->setObjectName(QLatin1String(name));
    return item;
}

void setupBar(ViewController* screen) {
    // The screen is captured as a raw pointer. Back pops only when the screen sits in a navigation
    // controller.
    screen->navigationItem()->setLeftBarButtonItem(imageItem("BackButton", "rankBack", [screen] {
        if (screen->navigationController())
            screen->navigationController()->popViewController(true);
    }));
    screen->navigationItem()->setRightBarButtonItem(imageItem("RuleButton", "rankRule", [screen] {
        // The rule page's address is the website base followed by the language-specific path of
        // mrankedrule.html.
        KXDiscoveryRoutes::openWebPage(screen,
                                       ServiceKeys::websiteUrl() +
                                           KXUtil::getSystemLanguageSite(QStringLiteral("mrankedrule.html")),
                                       KXLocalizedString("Ranking Rule"));
    }));
}

QString beatenLine(qint64 percentage) {
    // The percent sign is added before the number fills {VALUE}, so 37 reads "37%".
    return KXDiscoveryLogic::withValue("You have beaten {VALUE} people in the universe!",
                                       QStringLiteral("%1%").arg(percentage));
}

} // namespace KXRankingParts
