/*
 * Shows the user's coin balance as a non-clickable button pinned to the bottom-right corner of the
 * key window, and keeps it there by filtering the window's resize and child-added events. The
 * button lives inside the window; hideCoins removes the filter and schedules the button's
 * deletion, and the destructor calls hideCoins.
 */
#include "materials/KXShopCoins.h"

#include "foundation/KXLinks.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXButtonImageTitle.h"
#include "uikit/KXModalHost.h"

#include <QEvent>
#include <QFont>
#include <QWidget>

KXShopCoins::KXShopCoins(QObject* parent) : QObject(parent) {
    m_window = KXModalHost::keyWindow();
    m_coinsBtn = new Button(Button::Type::Custom);
    m_coinsBtn->setObjectName(QStringLiteral("shopCoins"));
    // Clicks pass through to whatever lies beneath the button.
    m_coinsBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_coinsBtn->setBackgroundColor(QColor(0, 0, 0, 128));
    // Without a window, or when the attach fails, the button is deleted and no filter is
    // installed.
    if (!m_window || !KXModalHost::attach(m_coinsBtn, m_window)) {
        delete m_coinsBtn;
        return;
    }
    m_window->installEventFilter(this);
    place();
    updateConisConunt();
}

KXShopCoins::~KXShopCoins() {
    hideCoins();
}

QRectF KXShopCoins::frameIn(const QSizeF& window) {
    // A kSide square placed kMargin away from the right and bottom edges.
    return QRectF(window.width() - kMargin - kSide, window.height() - kMargin - kSide, kSide, kSide);
}

QString KXShopCoins::balanceText() {
    const auto& link = KXLinks::account();
    const auto profile = link.currentProfile ? link.currentProfile() : nullptr;
    // No profile getter, no profile or no coins value all show 0.
    return QString::number(profile ? profile->coins.value_or(0) : 0);
}

void KXShopCoins::updateConisConunt() {
    if (!m_coinsBtn)
        return;
    QFont font;
    font.setPointSizeF(11);
    KXButtonImageTitle::setTopImage(m_coinsBtn, KXAppImage::named(QStringLiteral("gold")), balanceText(),
                                    font, 0, kSide / 2);
}

void KXShopCoins::hideCoins() {
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_coinsBtn)
        m_coinsBtn->deleteLater();
    // Set to null so that place and updateConisConunt do nothing afterwards.
    m_coinsBtn = nullptr;
}

void KXShopCoins::place() {
    if (m_coinsBtn && m_window) {
        KXModalHost::setFrame(m_coinsBtn, frameIn(m_window->size()));
        // Raised so it stays above children the window gains later.
        m_coinsBtn->raise();
    }
}

bool KXShopCoins::eventFilter(QObject* watched, QEvent* event) {
    // Pinned to the window's corner, above everything the window gains later.
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        place();
    // Returns the base result, so the window still receives every event.
    return QObject::eventFilter(watched, event);
}
