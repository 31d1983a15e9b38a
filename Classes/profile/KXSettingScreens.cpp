/*
 * Implements the about page and the feedback chat, along with two local helpers: a back item that
 * pops one level and a centred, coloured label. The about page builds its labels and terms button
 * once in viewDidLoad at fixed offsets from the top. The button pushes the storyboard's web page
 * with the terms address. The feedback chat cleans each message, sends it, and adds it to
 * m_messageArray only after the server accepts it. The chat base then reads the list back through
 * numberOfMessages and messageTextAt. Both screens log their page views between viewWillAppear and
 * viewWillDisappear.
 */
#include "profile/KXSettingScreens.h"

#include "api/KXAPI.h"
#include "core/Device.h"
#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/ImageCache.h"
#include "services/ServiceKeys.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace {

// The back item of these screens: pops one level.
void addBackItem(ViewController* screen) {
    // Without the "BackButton" image, the item shows the localised "Back" text instead.
    const QImage back = KXAppImage::named(QStringLiteral("BackButton"));
    // The pop checks for a navigation controller each time, because the screen may no longer be
    // pushed.
    auto pop = [screen] {
        if (screen->navigationController())
            screen->navigationController()->popViewController(true);
    };
    auto* item = back.isNull() ? new BarButtonItem(KXLocalizedString("Back"), pop)
                               : new BarButtonItem(QIcon(QPixmap::fromImage(back)), pop);
    item->setObjectName(QStringLiteral("settingsBack"));
    screen->navigationItem()->setLeftBarButtonItem(item);
}

QLabel* centredLabel(QWidget* parent, const QString& name, double size, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::systemFont(size));
    // The colour goes into the palette's WindowText role, which QLabel paints its text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// ---- About -----------------------------------------------------------------------------------

QString KXAboutViewController::termsUrl() {
    // The web site's base is followed by the terms page name, which is chosen for the system
    // language.
    return ServiceKeys::websiteUrl() + KXUtil::getSystemLanguageSite(QStringLiteral("mterms.html"));
}

void KXAboutViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("About"));
    addBackItem(this);
    m_titleLabel = centredLabel(view(), QStringLiteral("titleLabel"), 20, QColor(QStringLiteral("#fc6970")));
    // arg() fills the version before the localised name goes in, so a "%1" inside that name is
    // never treated as a placeholder.
    m_titleLabel->setText(QString(QStringLiteral("{VALUE} v%1").arg(Device::appVersion()))
                              .replace(QStringLiteral("{VALUE}"), KXLocalizedString("Tessel")));
    m_privacyBtn = new Button(Button::Type::System, view());
    m_privacyBtn->setObjectName(QStringLiteral("privacyBtn"));
    m_privacyBtn->setTitle(KXLocalizedString("Terms & Privacy"));
    // Passing this as the context drops the lambda when the controller goes away.
    connect(m_privacyBtn, &Button::clicked, this, [this] { onPrivacy(); });
    m_copyrightLabel =
        centredLabel(view(), QStringLiteral("copyrightLabel"), 12, QColor(QStringLiteral("#7e7e7e")));
    m_copyrightLabel->setText(QStringLiteral("Copyright © Tessel"));
    m_reservedLabel =
        centredLabel(view(), QStringLiteral("reservedLabel"), 12, QColor(QStringLiteral("#7e7e7e")));
    m_reservedLabel->setText(QStringLiteral("All Rights Reserved"));
    // From the top: the view is shorter than the screen under the navigation bar.
    const int width = view()->width();
    m_titleLabel->setGeometry(0, 120, width, 30);
    m_privacyBtn->setGeometry(width / 2 - 90, 170, 180, 32);
    m_copyrightLabel->setGeometry(0, 240, width, 20);
    m_reservedLabel->setGeometry(0, 262, width, 20);
}

void KXAboutViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The page name must be the same one endEditing uses in viewWillDisappear, or the logged view
    // is never closed.
    KXUtil::beginLogPageView(QStringLiteral("关于"));
}

void KXAboutViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("关于"));
}

void KXAboutViewController::onPrivacy() {
    if (!navigationController())
        return;
    // Without a navigation controller or a web page from the storyboard, a tap does nothing.
    ViewController* page = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kWebViewController);
    if (!page)
        return;
    // The address is handed over and the title set before the push, so the page has both when it
    // appears.
    KXScreenHandoff::handOff(page, &KXWebPageReceiver::setUrlString, termsUrl());
    page->setTitle(KXLocalizedString("Terms & Privacy"));
    navigationController()->pushViewController(page, true);
}

// ---- Feedback --------------------------------------------------------------------------------

QString FeedBackViewController::cleanedMessage(const QString& text) {
    // trimmed() also drops line breaks at the ends, unlike cleanForSending in the profile rules.
    QString message = text.trimmed();
    return KXUtil::replaceDoubleQuotes(message);
}

void FeedBackViewController::viewDidLoad() {
    ChatBubbleViewController::viewDidLoad();
    setTitle(KXLocalizedString("Feedback"));
    addBackItem(this);
    sendButton()->setTitle(KXLocalizedString("Send"));
}

void FeedBackViewController::viewWillAppear(bool animated) {
    ChatBubbleViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("反馈"));
}

void FeedBackViewController::viewWillDisappear(bool animated) {
    ChatBubbleViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("反馈"));
}

QImage FeedBackViewController::avatarImageForOutgoingMessage() const {
    const auto profile = Settings::getUserProfile();
    const QString avatar = profile ? profile->avatar.value_or(QString()) : QString();
    if (!avatar.isEmpty()) {
        // The key uses only the avatar's file name, so an avatar ".../abc.jpg" is looked up as
        // "ba_abc.jpg", first in memory and then on disk.
        const QString key = QStringLiteral("ba_%1").arg(QFileInfo(avatar).fileName());
        QImage image = ImageCache::shared().imageFromMemory(key);
        if (image.isNull())
            image = ImageCache::shared().imageFromDisk(key);
        if (!image.isNull())
            return image;
    }
    return KXAppImage::named(QStringLiteral("LoadingAvatar"));
}

void FeedBackViewController::sendPressed(const QString& text) {
    const QString message = cleanedMessage(text);
    if (message.isEmpty())
        return;
    // The QPointer lets the reply tell whether the screen still exists.
    QPointer<FeedBackViewController> self = this;
    KXAPI::feedbackWithMessage(
        message, QVariantMap(),
        [self, message](auto, std::optional<KXError> error) {
            // The error check comes before the self check, so the toast appears even after the
            // screen is gone. An accepted reply for a closed screen is dropped.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (!self)
                return;
            // The list grows only on success, so numberOfMessages counts the accepted messages.
            self->m_messageArray.append(message);
            self->finishSendingMessage();
        },
        this);
}
