// The comment bar and its layer on a screen's host view: made on first use, kept above the keyboard.
#include "comments/KXCommentBarHost.h"

#include "core/NotificationCenter.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "uikit/KXPanelView.h"

KXCommentBarHost::KXCommentBarHost(ViewController* screen, QObject* delegate,
                                   std::function<void()> onMaskTapped)
    : m_screen(screen), m_delegate(delegate), m_onMaskTapped(std::move(onMaskTapped)) {}

KXCommentBarHost::~KXCommentBarHost() {
    // Both widgets live on the host view, which can destroy them first. A QPointer is then null,
    // and deleting null does nothing.
    delete m_bar.data();
    delete m_mask.data();
}

QWidget* KXCommentBarHost::hostOf(ViewController* screen) {
    NavigationController* navigation = screen->navigationController();
    // Inside a navigation controller, the bar goes on its view so it covers the tab bar; otherwise
    // it goes on the screen's own view.
    return navigation ? navigation->view() : screen->view();
}

void KXCommentBarHost::placeAtBottom(KXInputField* bar, QWidget* host, int keyboardHeight) {
    if (bar->parentWidget() != host)
        bar->setParent(host);
    // The bar's top is the host's height minus the bar's and the keyboard's. With a 640 host and a
    // 52 bar, that is 588 with no keyboard and 328 with a 260 keyboard.
    bar->setGeometry(0, host->height() - bar->height() - keyboardHeight, host->width(), bar->height());
    bar->show();
    bar->raise();
}

KXInputField* KXCommentBarHost::bar() {
    if (!m_bar) {
        QWidget* host = hostOf(m_screen);
        m_bar = new KXInputField(QRect(0, 0, host->width(), KXInputField::kHeight), host);
        m_bar->setDelegate(m_delegate);
        m_bar->hide();
        // The observer is added once, when the bar is first made. It only acts while the bar is
        // open, lifting it by the height of the keyboard's end frame.
        NotificationCenter::defaultCenter().addObserver(
            this, Keyboard::kWillShow, [this](const Notification& note) {
                if (isOpen())
                    placeAtBottom(bar(), hostOf(m_screen),
                                  note.userInfo.value(Keyboard::kFrameEndKey).toRect().height());
            });
    }
    return m_bar;
}

bool KXCommentBarHost::isOpen() const {
    // Open means both widgets exist and are visible; close hides both.
    return m_bar && m_bar->isVisible() && m_mask && m_mask->isVisible();
}

void KXCommentBarHost::open() {
    QWidget* host = hostOf(m_screen);
    if (!m_mask) {
        m_mask = new KXPanelView(Qt::transparent, 0, host);
        m_mask->setObjectName(QStringLiteral("commentMask"));
        QObject::connect(m_mask, &KXPanelView::tapped, this, [this] {
            if (m_onMaskTapped)
                m_onMaskTapped();
        });
    }
    // The layer is reparented on each open because the host is looked up again every time.
    // setParent hides a widget, which is why show follows.
    m_mask->setParent(host);
    m_mask->setGeometry(host->rect());
    m_mask->show();
    m_mask->raise();
    // The bar is first placed as if there were no keyboard. Once showKeyboard brings the keyboard
    // in, the kWillShow observer lifts it.
    placeAtBottom(bar(), host, 0);
    // Layout runs after placing, because updateLayout keeps the bar's bottom edge where
    // placeAtBottom set it.
    m_bar->updateLayout();
    m_bar->showKeyboard();
}

void KXCommentBarHost::close() {
    if (m_bar) {
        m_bar->hideKeyboard();
        m_bar->hide();
    }
    if (m_mask)
        m_mask->hide();
}
