/*
 * Draws a title button over a line picture and a row of platform buttons, all laid out to the root
 * view. An event filter reruns setSubView on each resize of the root view. Each pass destroys the
 * previous buttons and builds QQ and Weibo, plus WeChat when the share client reports it
 * installed, centred by socialButtonCentres. Taps on the title or a platform button go to the
 * delegate when it implements KXLogin3rdControllerProtocol, and platform taps also pass the live
 * button list.
 */
#include "account/KXLogin3rdController.h"

#include "account/KXAccountScreens.h"
#include "account/KXLoginGeometry.h"
#include "core/Localization.h"
#include "services/AppServices.h"
#include "services/ShareClient.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"

#include <QEvent>
#include <QWidget>

KXLogin3rdController::KXLogin3rdController(QObject* parent) : ViewController(parent) {}

void KXLogin3rdController::viewDidLoad() {
    ViewController::viewDidLoad();
    QWidget* root = view();
    root->setAutoFillBackground(false);
    // A translucent root lets the hosting screen's background show behind the row.
    root->setAttribute(Qt::WA_TranslucentBackground);
    m_line = KXAccountScreens::pictureView(QStringLiteral("标题线"), root);
    m_line->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_title = new KXPlainButton(KXLocalizedString("快速登录"), root);
    m_title->setObjectName(QStringLiteral("quickLoginTitle"));
    m_title->setTitleFont("HelveticaNeue", 13);
    m_title->setTitleColor(KXAccountScreens::fieldGrey());
    QPointer<KXPlainButton> title = m_title;
    connect(m_title, &QAbstractButton::clicked, this, [this, title] { goToQuiklyLogin(title); });
    // Lets resizes of the root view reach eventFilter so the layout follows the size.
    root->installEventFilter(this);
    setSubView();
}

bool KXLogin3rdController::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the root trigger a rebuild. The event is passed on rather than consumed.
    if (watched == view() && event->type() == QEvent::Resize)
        setSubView();
    return ViewController::eventFilter(watched, event);
}

QList<Button*> KXLogin3rdController::buttons() const {
    // A QPointer turns null once its button is deleted, so the list holds only live buttons.
    QList<Button*> list;
    for (const QPointer<Button>& b : m_buttons)
        if (b)
            list.append(b);
    return list;
}

void KXLogin3rdController::setSubView() {
    QWidget* root = view();
    const double width = root->width();
    const double height = root->height();
    if (m_title) {
        m_title->sizeToFit();
        // The width comes from sizeToFit and the height is fixed. With a view 320 wide and a title
        // 80 wide, x is 120 and the top is 0.
        const QSizeF size(m_title->width(), KXLoginGeometry::kSocialTitleHeight);
        KXModalHost::setFrame(m_title, QRectF((width - size.width()) / 2, 0, size.width(), size.height()));
    }
    if (m_line)
        KXModalHost::setFrame(m_line, QRectF((width - KXLoginGeometry::kSocialLineSize.width()) / 2,
                                             KXLoginGeometry::kSocialLineTop,
                                             KXLoginGeometry::kSocialLineSize.width(),
                                             KXLoginGeometry::kSocialLineSize.height()));
    if (m_line && m_title)
        m_title->raise();

    for (const QPointer<Button>& old : m_buttons)
        if (old) {
            old->hide();
            // Old buttons are hidden at once and deleted later from the event loop. Clearing
            // m_buttons drops them from buttons() right away.
            old->deleteLater();
        }
    m_buttons.clear();
    // The order is QQ, Weibo, then WeChat, and it sets the left-to-right order of the centres.
    QList<std::pair<const char*, int>> row{{"QQButton", kQQTag}, {"WeiboButton", kWeiboTag}};
    if (AppServices::shareClient().isInstalled(SharePlatform::WechatSession))
        row.append({"WechatButton", kWechatTag});
    QList<Button*> made;
    for (const auto& [picture, tag] : row) {
        auto* button = new Button(Button::Type::Custom, root);
        const QImage image = KXAppImage::named(QString::fromLatin1(picture));
        button->setImage(image);
        button->setTag(tag);
        button->setObjectName(QString::fromLatin1(picture));
        // A missing picture still leaves a 44 by 44 tap target.
        button->resize(image.isNull() ? QSize(44, 44) : image.size());
        QPointer<Button> guard(button);
        connect(button, &QAbstractButton::clicked, this, [this, guard] {
            if (guard)
                handle3rdPartyLogin(guard);
        });
        button->show();
        made.append(button);
        m_buttons.append(button);
    }
    if (made.isEmpty())
        return;
    // Every button is spaced by the first one's width. The centres use the screen's width together
    // with the view's height.
    const double buttonWidth = made.first()->width();
    const QList<QPointF> centres =
        KXLoginGeometry::socialButtonCentres(int(made.size()), buttonWidth, Screen::size().width(), height);
    for (int i = 0; i < made.size(); ++i)
        KXModalHost::setFrame(made[i], KXModalHost::centredAt(QSizeF(made[i]->size()), centres[i]));
}

void KXLogin3rdController::handle3rdPartyLogin(Button* button) {
    // Without a delegate implementing the protocol, the tap does nothing.
    if (auto* delegate = dynamic_cast<KXLogin3rdControllerProtocol*>(m_delegate.data()))
        delegate->login3rdControllerProtocoltap3rdBtn(button, buttons());
}

void KXLogin3rdController::goToQuiklyLogin(KXPlainButton* button) {
    if (auto* delegate = dynamic_cast<KXLogin3rdControllerProtocol*>(m_delegate.data()))
        delegate->login3rdControllerProtocoltapGuiklyLoginBtn(button);
}
