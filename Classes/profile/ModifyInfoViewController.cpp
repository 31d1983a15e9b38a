/*
 * Runs one page in one of three modes picked by setType: editing the nickname, editing the
 * introduction, or showing a QR code of the user's share-app link with share buttons. setType must
 * run before the view loads, because viewDidLoad reads m_atype to decide the mode. In text mode it
 * wires up the text field; in QR mode it hides the field and builds the share buttons and the
 * code. In text mode OK cleans the text and sends only a changed value through KXAPI::editUser. On
 * success it writes the value into the profile taken from Settings, posts notifications and pops
 * the page. In QR mode each tapped share button gets a new KXShareManager, and a successful share
 * requests the share reward.
 */
#include "profile/ModifyInfoViewController.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "api/NSURLKXServer.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "profile/KXProfileEditScreens.h"
#include "profile/KXProfileRules.h"
#include "profile/KXQRCodePage.h"
#include "services/ShareClient.h"
#include "store/JSAchievement.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

ModifyInfoViewController::ModifyInfoViewController(QObject* parent) : BaseViewController(parent) {
    setObjectName(KXProfileEditScreens::kModifyInfoViewController);
}

// The argument is compared with the localised labels, so a caller must pass the same localised
// text, such as a row title from MyInfoViewController. An unmatched string is stored in m_type but
// leaves m_atype and the title unchanged, so the page keeps its default Nickname mode.
void ModifyInfoViewController::setType(const QString& type) {
    m_type = type;
    if (type == KXLocalizedString("Nickname")) {
        m_atype = Nickname;
        setTitle(KXLocalizedString("Modify Nickname"));
    } else if (type == KXLocalizedString("Introduction")) {
        m_atype = Introduction;
        setTitle(KXLocalizedString("Modify Introduction"));
    } else if (type == KXLocalizedString("QRCode")) {
        m_atype = QRCode;
        setTitle(KXLocalizedString("QRCode"));
    }
}

// Static and read fresh from Settings on each call. It returns an empty string when no profile is
// stored or user_id is absent, zero or negative, so callers test isEmpty before using the link.
QString ModifyInfoViewController::shareAppLink() {
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    if (!profile || profile->user_id.value_or(0) <= 0)
        return {};
    return NSURLKXServer::urlOfQiniuShareAppWithUserID(*profile->user_id).toString();
}

// Builds the widgets for every mode; viewDidLoad later hides whichever ones the mode does not use.
// The text field spans the page minus 15 points on each side, e.g. 345 wide on a 375-wide page.
void ModifyInfoViewController::loadView() {
    BaseViewController::loadView();
    QWidget* page = view();
    m_textField = new QLineEdit(page);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setGeometry(15, 20, page->width() - 30, 44);
    m_textField->setFrame(false);
    m_textField->setFont(Fonts::font("HelveticaNeue-Light", 16));
    m_qrcodeImagView = new ImageView(page);
    m_qrcodeImagView->setObjectName(QStringLiteral("qrcodeImagView"));
    m_qrcodeImagView->hide();
    m_okBtn = new BarButtonItem(KXLocalizedString("OK"), [this] { onOK(); });
    m_okBtn->setObjectName(QStringLiteral("okBtn"));
    navigationItem()->setRightBarButtonItem(m_okBtn);
}

void ModifyInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // QR mode blanks and disables the OK button rather than removing it, so the same bar item
    // stays in place in both modes.
    if (m_atype == QRCode) {
        m_textField->hide();
        m_okBtn->setTitle(QString());
        m_okBtn->setEnabled(false);
        m_qrcodeImagView->show();
        setupShareButton();
        setupQRCode();
        return;
    }
    setupTextMode();
}

void ModifyInfoViewController::setupTextMode() {
    connect(m_textField, &QLineEdit::editingFinished, this,
            &ModifyInfoViewController::textFieldDidEndEditing);
    // The underline is a child of the field, placed on its last pixel row (y = 43 for the 44-high
    // field).
    m_underline = new QWidget(m_textField);
    m_underline->setObjectName(QStringLiteral("underline"));
    m_underline->setGeometry(0, m_textField->height() - 1, view()->width(), 1);
    m_underline->setStyleSheet(QStringLiteral("background: #d3d3d3;"));
    m_textField->setPlaceholderText(m_atype == Nickname ? KXLocalizedString("Input Your Nickname")
                                                        : KXLocalizedString("Input Your Introduction"));
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    // An absent profile or an absent field leaves the box empty, so the placeholder shows instead.
    const QString current = !profile              ? QString()
                            : m_atype == Nickname ? profile->nickname.value_or(QString())
                                                  : profile->intro.value_or(QString());
    if (!current.isEmpty())
        m_textField->setText(current);
}

void ModifyInfoViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // viewWillDisappear uses the same branch order, so each begin is paired with an end for the
    // same page name. Any mode other than Introduction or QRCode is logged as the nickname page.
    if (m_atype == Introduction)
        KXUtil::beginLogPageView(QStringLiteral("修改签名"));
    else if (m_atype == QRCode)
        KXUtil::beginLogPageView(QStringLiteral("二维码"));
    else
        KXUtil::beginLogPageView(QStringLiteral("修改昵称"));
}

void ModifyInfoViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (m_atype == Introduction)
        KXUtil::endLogPageView(QStringLiteral("修改签名"));
    else if (m_atype == QRCode)
        KXUtil::endLogPageView(QStringLiteral("二维码"));
    else
        KXUtil::endLogPageView(QStringLiteral("修改昵称"));
}

// Applies KXProfileRules::endEditing, with a flag telling it whether this is the nickname. It
// writes the result back only when it differs from what the field holds.
void ModifyInfoViewController::textFieldDidEndEditing() {
    const QString text = KXProfileRules::endEditing(m_textField->text(), m_atype == Nickname);
    if (text != m_textField->text())
        m_textField->setText(text);
}

// Runs the end-of-editing rules first, so tapping OK without leaving the field still applies them,
// then cleans the text for sending. Blank text in a text mode shows a toast and keeps the page
// open.
void ModifyInfoViewController::onOK() {
    textFieldDidEndEditing();
    m_textField->clearFocus();
    const QString result = KXProfileRules::cleanForSending(m_textField->text());
    if (m_atype != QRCode && result.isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Type something please."));
        return;
    }
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    QString key;
    // A key is chosen only when a profile exists and the cleaned text differs from the stored
    // value. The same text, or no profile, leaves key empty, so the page just pops without a
    // request.
    if (profile && m_atype == Nickname && result != profile->nickname.value_or(QString()))
        key = QStringLiteral("nickname");
    else if (profile && m_atype == Introduction && result != profile->intro.value_or(QString()))
        key = QStringLiteral("intro");
    if (key.isEmpty()) {
        onBack();
        return;
    }
    // The reply may arrive after the page has been popped. The QPointer is then null, so the
    // profile is still updated but onBack is skipped.
    QPointer<ModifyInfoViewController> self(this);
    KXAPI::editUser(
        [self, profile, key, result](QJsonValue data, std::shared_ptr<JSAchievement>,
                                     std::optional<KXError> error) {
            // On error only a toast is shown; the profile keeps its old value and the page stays
            // open.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            NotificationCenter& center = NotificationCenter::defaultCenter();
            center.post(KXAPINotification::ReloadDaily);
            if (data.isObject())
                profile->checkForAchievement(data.toObject());
            // profile is the object captured before the request and is non-null here, because key
            // was only set when a profile existed.
            if (key == QLatin1String("nickname"))
                profile->nickname = result;
            else
                profile->intro = result;
            center.post(KXFoundationNotification::UserProfileChanged);
            if (self)
                self->onBack();
        },
        {{key, result}});
}

void ModifyInfoViewController::onBack() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// ---- the QR-code page ----

void ModifyInfoViewController::setupQRCode() {
    // Example on a 375-wide page: the title sits at y 50 with height 20, so geometry().bottom() is
    // 69. The code then starts at y 69 + 1 + 20 = 90, at x (375 - 200) / 2 = 87.
    QWidget* page = view();
    m_qrTitle = new QLabel(KXLocalizedString("Forward the Qrcode,recomment friends to Tessel"), page);
    m_qrTitle->setObjectName(QStringLiteral("qrTitle"));
    m_qrTitle->setAlignment(Qt::AlignCenter);
    m_qrTitle->setGeometry(10, 50, page->width() - 20, 20);
    m_qrTitle->show();
    const QString link = shareAppLink();
    // With no share link there is nothing to encode, so the image view is hidden and only the
    // title shows.
    if (link.isEmpty()) {
        m_qrcodeImagView->hide();
        return;
    }
    const int side = int(kQRCodeSide);
    m_qrcodeImagView->setGeometry((page->width() - side) / 2, m_qrTitle->geometry().bottom() + 1 + 20, side,
                                  side);
    m_qrcodeImagView->setImage(KXQRCodePage::imageOfQRFromURL(link, kQRCodeSide, Screen::size().width()));
    auto* icon = new ImageView(m_qrcodeImagView);
    icon->setObjectName(QStringLiteral("qrIcon"));
    icon->setImage(KXAppImage::named(QStringLiteral("BigIcon")));
    const int iconSide = int(kIconSide);
    // The app icon is a child of the code image and centred in it: (200 - 50) / 2 = 75 from its
    // left and top edges.
    icon->setGeometry((side - iconSide) / 2, (side - iconSide) / 2, iconSide, iconSide);
    m_qrcodeImagView->show();
}

void ModifyInfoViewController::setupShareButton() {
    QWidget* page = view();
    // The copy-link button is told apart by its tag. Every other button passes itself, so
    // tapShareButton can read its platform from the tag.
    for (Button* button : KXShareManager::makeShareButtons(true, page)) {
        if (button->tag() == KXShareManager::kCopyLink)
            connect(button, &Button::clicked, this, &ModifyInfoViewController::copyLink);
        else
            connect(button, &Button::clicked, this, [this, button] { tapShareButton(button); });
        m_shareButtons.append(button);
    }
    if (m_shareButtons.isEmpty())
        return;
    // The first button's width is the unit passed to KXQRCodePage::shareButtonCenter, and each
    // button is centred on the returned point. For example, a 60×80 button with centre (100, 500)
    // moves to (70, 460).
    const double u = m_shareButtons.first()->width();
    for (int i = 0; i < m_shareButtons.size(); ++i) {
        Button* button = m_shareButtons.at(i);
        const QPointF centre = KXQRCodePage::shareButtonCenter(i, u, page->width(), page->height());
        button->move(int(centre.x() - button->width() / 2.0), int(centre.y() - button->height() / 2.0));
        button->show();
    }
}

void ModifyInfoViewController::copyLink() {
    QGuiApplication::clipboard()->setText(shareAppLink());
    KXUtil::showTostWithMessage(KXLocalizedString("Already Copied"));
}

void ModifyInfoViewController::tapShareButton(Button* button) {
    // A new manager, parented to this page, is made on each tap. m_shareManager is a QPointer and
    // refers only to the latest one.
    m_shareManager = new KXShareManager(this);
    m_shareManager->setDelegate(this);
    const int shareType = button->tag();
    const QString url = shareAppLink();
    const QString title = KXLocalizedString("Everyone joins in Tessel,join in now");
    QString content = KXLocalizedString(
        "You can create your own comics in 5 minutes, comic, doujinshi,star,movie,all of the packages are in "
        "this APP, click to have surprise!");
    // Only for Sina is the link appended to the body text, after a space.
    if (shareType == ShareType::Sina)
        content += QStringLiteral(" %1").arg(url);
    const QUrl icon = NSURLKXServer::urlWithQiniuPublicImagePath(QStringLiteral("icon%2F87-87.png"));
    QPointer<ModifyInfoViewController> self(this);
    m_shareManager->shareContent(
        content, QImage(), icon, title, url, 2, shareType, view(),
        [self](int type, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            // ReloadDaily is posted for every outcome, including failure and cancel.
            NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
            if (state == KXShareManager::Failure) {
                KXLog("发布失败!error code == %@, error code == %@", error ? error->code : 0,
                      error ? error->localizedDescription : QString());
                return;
            }
            // Only Success leads to the toast, the reward request and the analytics call. The
            // reward request is skipped once the page is gone, but the analytics call is not.
            if (state != KXShareManager::Success)
                return; // a cancel does nothing
            KXUtil::showTostWithMessage(KXLocalizedString("TEXT_SHARE_SUC"));
            if (self)
                self->getShareAchievement();
            KXShareManager::analyticsShareStatisticsWithType(type);
        });
}

void ModifyInfoViewController::getShareAchievement() {
    // Sent with empty parameters. A missing reward, or one with no coins and no gems, is only
    // logged as already earned.
    KXAPI::getShareAppWith({}, [](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                                  std::optional<KXError> error) {
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
        if (!reward || (reward->coins.value_or(0) == 0 && reward->gems.value_or(0) == 0))
            KXLog("alreadly have achievement");
    });
}
