// The root tab bar's centre: the create button on its disc, the spring menu it opens, and the
// create flow behind the menu's choices (editor, character chooser, clothes shop), each behind
// the sign-in gate and, for the editor and the classic characters, the one-time merge of the
// built-in character packages.
#include "shell/HomeTabController.h"

#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "materials/KXResLoadingView.h"
#include "materials/KXResManager.h"
#include "shell/KXMenuSpringView.h"
#include "ui/AnimationClock.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNewSpdiyOut = QStringLiteral("new_spdiy_out");
const QString kNewSpdiyIn = QStringLiteral("new_spdiy_in");
const QString kNewPlayMethodKey = QStringLiteral("newMehhodWhenTouchCenterItem");
const QString kOpen = QStringLiteral("open");
const char* const kDownloading = "Packages are still being downloaded, please wait ...";

constexpr double kRestAngle = -135; // degrees: the create button's cross turned at rest
constexpr int kOpenTurnMs = 300;
constexpr int kOpenSettleMs = 300;
constexpr int kCloseTurnMs = 400;
constexpr int kCloseRemoveMs = 500;
constexpr int kMenuHeightInset = 50;

qint64 integerPreference(const QString& key) {
    const QVariant value = Preferences::standard().value(key);
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toLongLong();
    return value.toLongLong();
}

// A picture drawn turned by its "rotation" property (degrees), about its centre.
class TurnedImageButton : public QAbstractButton {
  public:
    TurnedImageButton(const QImage& image, QWidget* parent) : QAbstractButton(parent), m_image(image) {
        resize(image.size());
    }
    double angle() const { return property("rotation").toDouble(); }
    void setAngle(double degrees) {
        setProperty("rotation", degrees);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(angle());
        painter.drawImage(QPointF(-m_image.width() / 2.0, -m_image.height() / 2.0), m_image);
    }

  private:
    QImage m_image;
};

// A picture that takes no touches.
class PictureView : public QWidget {
  public:
    PictureView(const QImage& image, QWidget* parent) : QWidget(parent), m_image(image) {
        resize(image.size());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_image);
    }

  private:
    QImage m_image;
};

// The chooser between classic and beauty characters. It stands in for the character workshop's
// own chooser: it posts the same two notifications, and a tap beside its buttons closes it.
class CharacterTypeChooser : public QWidget {
  public:
    explicit CharacterTypeChooser(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("characterView"));
        auto* layout = new QVBoxLayout(this);
        layout->addStretch(1);
        auto add = [this, layout](const QString& title, const QString& objectName,
                                  const QString& notification) {
            auto* button = new QPushButton(title, this);
            button->setObjectName(objectName);
            QObject::connect(button, &QPushButton::clicked, this,
                             [notification]() { NotificationCenter::defaultCenter().post(notification); });
            layout->addWidget(button, 0, Qt::AlignHCenter);
        };
        add(KXLocalizedString("Classic characters"), QStringLiteral("classicCharacters"),
            QStringLiteral("JumpToKXCharactersViewController"));
        add(KXLocalizedString("Beauty characters"), QStringLiteral("beautyCharacters"),
            QStringLiteral("JumpToKXBeautyCharactersViewController"));
        layout->addStretch(1);
    }
    void dismiss() {
        hide();
        deleteLater();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        dismiss();
    }
};

} // namespace

struct HomeTabController::CreateState : public QObject, public KXMenuSpringViewProtocol {
    explicit CreateState(HomeTabController* owner) : tabs(owner) {}

    HomeTabController* tabs;
    QPointer<PictureView> centerBG;
    QPointer<TurnedImageButton> centerButton;
    QPointer<QAbstractButton> centerMaskBtn;
    QPointer<QWidget> lineView;
    QPointer<PictureView> redView;
    QPointer<KXMenuSpringView> menuView;
    QPointer<KXResLoadingView> loadingView;
    QPointer<CharacterTypeChooser> characterView;
    bool isShow = false;
    qint64 remember = 0;
    bool merging = false;
    bool closing = false;
    int turnAnimation = 0;

    void build();
    void layoutCenter();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setBarInteraction(bool enabled);
    void turnTo(double degrees, int milliseconds, std::function<void()> done);

    void tapCenterBtn(QAbstractButton* sender);
    void menuSpringViewProtocolTapBtnWithTag(qint64 tag) override;
    void menuSpringViewProtocolTapCloseBtnFormCloseBtn(bool fromCloseButton) override;
    void menuSpringViewProtocolTapBackground() override {
        menuSpringViewProtocolTapCloseBtnFormCloseBtn(true);
    }

    void createStarting();
    void charactersManaging();
    void openShop();
    void presentLogin();
    void present(ViewController* screen, ViewController::Completion completion = {});
    bool importBusy();
    void mergePackages(std::function<void()> again);
    void dismissChooser();
};

void HomeTabController::CreateStateDeleter::operator()(CreateState* state) const {
    delete state;
}

// ---- assembly ------------------------------------------------------------------------------------

HomeTabController::CreateState& HomeTabController::createState() {
    if (!m_create)
        m_create.reset(new CreateState(this));
    return *m_create;
}

void HomeTabController::setupCenterButton() {
    createState().build();
}

void HomeTabController::CreateState::build() {
    QWidget* container = tabs->view();
    TabBar* bar = tabs->tabBar();
    if (lineView)
        return; // built already

    lineView = new QWidget(container);
    lineView->setObjectName(QStringLiteral("lineView"));
    lineView->setAutoFillBackground(true);
    QPalette palette = lineView->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#eeeeee")));
    lineView->setPalette(palette);
    lineView->setAttribute(Qt::WA_TransparentForMouseEvents);

    centerBG = new PictureView(KXAppImage::named(QStringLiteral("gray")), container);
    centerBG->setObjectName(QStringLiteral("centerBG"));
    centerButton = new TurnedImageButton(KXAppImage::named(QStringLiteral("tab_creation")), centerBG);
    centerButton->setObjectName(QStringLiteral("centerButton"));
    centerButton->setAngle(kRestAngle);
    centerButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    redView = new PictureView(KXAppImage::named(QStringLiteral("red")), centerBG);
    redView->setObjectName(QStringLiteral("redView"));
    redView->setVisible(integerPreference(kNewSpdiyOut) != 0);

    auto* mask = new QPushButton(container);
    mask->setObjectName(QStringLiteral("centerMaskBtn"));
    mask->setFlat(true);
    mask->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    mask->setFocusPolicy(Qt::NoFocus);
    connect(mask, &QAbstractButton::clicked, this, [this, mask]() { tapCenterBtn(mask); });
    centerMaskBtn = mask;

    lineView->show();
    centerBG->show();
    centerButton->show();
    mask->show();
    // The tab bar controller raises its bar on every layout: the centre follows it back on top.
    bar->installEventFilter(this);
    layoutCenter();
}

void HomeTabController::CreateState::layoutCenter() {
    TabBar* bar = tabs->tabBar();
    if (!bar || !lineView || !centerBG || !centerMaskBtn)
        return;
    const QRect b = bar->geometry();
    lineView->setGeometry(b.x(), b.y() - 1, b.width(), 1);
    const QSize disc = centerBG->size();
    centerBG->move(qRound(b.x() + b.width() / 2.0 - disc.width() / 2.0), b.y() + b.height() - disc.height());
    if (centerButton)
        centerButton->move(qRound((disc.width() - centerButton->width()) / 2.0),
                           qRound((disc.height() - centerButton->height()) / 2.0));
    if (redView)
        redView->move(disc.width() - 8 - redView->width(), 10);
    centerMaskBtn->setGeometry(
        QRectF(b.x() + b.width() / 2.0 - b.width() / 10.0, b.y(), b.width() / 5.0, b.height()).toRect());
    lineView->raise();
    centerBG->raise();
    centerMaskBtn->raise();
}

bool HomeTabController::CreateState::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabs->tabBar()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
        case QEvent::Show:
            layoutCenter();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void HomeTabController::CreateState::setBarInteraction(bool enabled) {
    if (TabBar* bar = tabs->tabBar())
        bar->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    if (centerMaskBtn)
        centerMaskBtn->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void HomeTabController::CreateState::turnTo(double degrees, int milliseconds, std::function<void()> done) {
    if (!centerButton)
        return;
    if (turnAnimation)
        AnimationClock::instance()->cancel(turnAnimation);
    QPointer<TurnedImageButton> button = centerButton;
    const double from = button->angle();
    turnAnimation = AnimationClock::instance()->start(
        button,
        [button, from, degrees, milliseconds](qint64 elapsed) {
            if (!button)
                return false;
            const double t = qBound(0.0, double(elapsed) / milliseconds, 1.0);
            button->setAngle(from + (degrees - from) *
                                        ViewAnimation::curveValue(ViewAnimation::Curve::EaseInOut, t));
            return t < 1.0;
        },
        [done = std::move(done)](bool finished) {
            if (finished && done)
                done();
        });
}

// ---- opening and closing -------------------------------------------------------------------------

QAbstractButton* HomeTabController::centerButton() const {
    return m_create ? m_create->centerButton.data() : nullptr;
}

KXMenuSpringView* HomeTabController::menuView() const {
    return m_create ? m_create->menuView.data() : nullptr;
}

bool HomeTabController::isMenuOpen() const {
    return m_create && m_create->isShow;
}

void HomeTabController::dismissMenu() {
    if (!m_create)
        return;
    if (m_create->menuView)
        m_create->menuView->dismissSpringView();
    m_create->menuSpringViewProtocolTapCloseBtnFormCloseBtn(true);
}

void HomeTabController::CreateState::tapCenterBtn(QAbstractButton* sender) {
    // The server counts uses of the button; its answer changes nothing.
    KXAPI::isShowOrnotsucessfulCompletion([](std::optional<KXError>) {});
    centerMaskBtn->setEnabled(false);
    if (redView)
        redView->hide();
    isShow = !isShow;
    if (!isShow) {
        if (menuView)
            menuView->dismissSpringView();
        menuSpringViewProtocolTapCloseBtnFormCloseBtn(false);
        return;
    }
    QPointer<QAbstractButton> button(sender);
    if (button)
        button->setEnabled(false);
    QWidget* container = tabs->view();
    auto* menu = new KXMenuSpringView(container);
    menu->setLayoutVC(this);
    menu->setGeometry(0, 0, container->width(), container->height() - kMenuHeightInset);
    menu->show();
    menu->stackUnder(tabs->tabBar());
    menuView = menu;
    closing = false;

    if (remember == 1)
        menu->removeNewPlayMethod();
    else if (Preferences::standard().value(kNewPlayMethodKey).toString() != kOpen)
        menu->showNewPlayMethod();
    if (integerPreference(kNewSpdiyIn) == 1 && remember != 1)
        menu->showNewShopTitle();
    else
        menu->removeNewShoptitle();

    menu->showSpringView();
    QPointer<CreateState> self(this);
    turnTo(0, kOpenTurnMs, [self, button]() {
        if (!self)
            return;
        AnimationClock::after(self, kOpenSettleMs, [self, button]() {
            if (self && self->centerMaskBtn)
                self->centerMaskBtn->setEnabled(true);
            if (button)
                button->setEnabled(true);
        });
    });
}

void HomeTabController::CreateState::menuSpringViewProtocolTapCloseBtnFormCloseBtn(bool fromCloseButton) {
    // One close per opening: a second choice or touch while the menu goes changes nothing.
    if (closing)
        return;
    closing = true;
    setBarInteraction(false);
    if (fromCloseButton)
        isShow = false;
    QPointer<KXMenuSpringView> menu = menuView;
    if (menu)
        menu->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    turnTo(kRestAngle, kCloseTurnMs, {});
    if (menu) {
        menu->removeNewShoptitle();
        menu->removeNewPlayMethod();
    }
    QPointer<CreateState> self(this);
    AnimationClock::after(this, kCloseRemoveMs, [self, menu]() {
        if (menu) {
            menu->hide();
            menu->deleteLater();
        }
        if (!self)
            return;
        if (self->menuView == menu)
            self->menuView = nullptr;
        self->closing = false;
        if (self->centerMaskBtn)
            self->centerMaskBtn->setEnabled(true);
        self->setBarInteraction(true);
    });
}

void HomeTabController::CreateState::menuSpringViewProtocolTapBtnWithTag(qint64 tag) {
    QPointer<KXMenuSpringView> menu = menuView;
    menuSpringViewProtocolTapCloseBtnFormCloseBtn(true);
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    switch (tag) {
    case 0:
        KXUtil::clickEvent(QStringLiteral("UM_H_COMIC_CREATE"));
        createStarting();
        break;
    case 1:
        KXUtil::clickEvent(QStringLiteral("UM_H_CHARATER_CREATE"));
        charactersManaging();
        break;
    default:
        KXUtil::clickEvent(QStringLiteral("UM_C_TAB_OPEN_SHOP"));
        KXAPI::isShowOrnotsucessfulCompletion([](std::optional<KXError>) {});
        remember = 1;
        if (menu) {
            menu->removeNewShoptitle();
            menu->removeNewPlayMethod();
        }
        openShop();
        break;
    }
}

// ---- create flow ---------------------------------------------------------------------------------

void HomeTabController::CreateState::present(ViewController* screen, ViewController::Completion completion) {
    if (!screen)
        return;
    ViewController* presenter = tabs;
    while (presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    presenter->presentViewController(new NavigationController(screen), true, std::move(completion));
}

void HomeTabController::CreateState::presentLogin() {
    present(new KXLoginViewController());
}

bool HomeTabController::CreateState::importBusy() {
    if (!Settings::getImportState())
        return false;
    KXUtil::showAlertToastWithMessage(KXLocalizedString(kDownloading), QStringLiteral("Downloading"));
    return true;
}

void HomeTabController::CreateState::createStarting() {
    KXUtil::clickEvent(QStringLiteral("UM_CREATE_START"));
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    if (importBusy())
        return;
    if (!Settings::getDIYMergeStatus()) {
        QPointer<CreateState> self(this);
        mergePackages([self]() {
            if (self)
                self->createStarting();
        });
        return;
    }
    ViewController* editor = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                     KXScreenIds::kDrawViewController);
    if (!editor) {
        KXLog("HomeTabController no screen %@", KXScreenIds::kDrawViewController);
        return;
    }
    KXScreenHandoff::handOff(editor, &KXCreateDirectlyReceiver::setCreateDirectly, true);
    present(editor);
}

void HomeTabController::CreateState::charactersManaging() {
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    if (characterView)
        characterView->dismiss();
    QWidget* container = tabs->view();
    auto* chooser = new CharacterTypeChooser(container);
    chooser->setGeometry(container->rect());
    chooser->show();
    chooser->raise();
    characterView = chooser;
    Preferences::standard().setValue(kNewPlayMethodKey, kOpen);
    Preferences::standard().synchronize();
}

void HomeTabController::CreateState::dismissChooser() {
    if (characterView)
        characterView->dismiss();
    characterView = nullptr;
}

void HomeTabController::CreateState::openShop() {
    ViewController* shop = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kSPDIYShopViewController);
    if (!shop) {
        KXLog("HomeTabController no screen %@", KXScreenIds::kSPDIYShopViewController);
        return;
    }
    KXScreenHandoff::handOff(shop, &KXClothesShopReceiver::setIsNeedChangeClothesButton, true);
    KXScreenHandoff::handOff(shop, &KXClothesShopReceiver::setSPDIYBeautyShopSex, qint64(0));
    present(shop);
}

void HomeTabController::CreateState::mergePackages(std::function<void()> again) {
    if (merging)
        return; // the loading view covers the window until the running merge ends
    merging = true;
    auto* view = new KXResLoadingView();
    view->setObjectName(QStringLiteral("resLoadingView"));
    if (QWidget* window = KXModalHost::keyWindow()) {
        view->setParent(window);
        view->setGeometry(Screen::bounds());
        view->show();
        view->raise();
    }
    loadingView = view;
    QPointer<CreateState> self(this);
    auto finish = [self]() {
        if (!self)
            return;
        if (self->loadingView) {
            self->loadingView->hide();
            self->loadingView->deleteLater();
        }
        self->loadingView = nullptr;
        self->merging = false;
    };
    KXResManager::sharedInstance()->mergePackages(
        [self, again, finish](qint32 value) {
            Dispatch::main(self, [self, again, finish, value]() {
                if (!self || !self->merging)
                    return;
                if (self->loadingView)
                    self->loadingView->setProgress(value / 100.0);
                if (value > 99) {
                    finish();
                    Settings::setDIYMergeStatus(true);
                    if (again)
                        again();
                }
            });
        },
        [self, finish](std::optional<KXError> error) {
            if (!self || !error || !self->merging)
                return;
            // A failed merge must not leave the window covered: the user may try again.
            KXLog("HomeTabController merge failed %@", *error);
            finish();
            KXProgressHUD::showErrorWithMessage(error->localizedDescription);
        });
}

// ---- character lists -----------------------------------------------------------------------------

void HomeTabController::handleJumpToCuteCharacterViewController() {
    CreateState* state = &createState();
    if (!Settings::isLogin()) {
        state->presentLogin();
        state->dismissChooser();
        return;
    }
    if (state->importBusy())
        return;
    if (!Settings::getDIYMergeStatus()) {
        QPointer<HomeTabController> self(this);
        state->mergePackages([self]() {
            if (self)
                self->handleJumpToCuteCharacterViewController();
        });
        return;
    }
    ViewController* list = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kCharactersViewController);
    QPointer<CreateState> guard(state);
    state->present(list, [guard]() {
        KXUtil::clickEvent(QStringLiteral("UM_C_TAB_QUTE"));
        if (guard)
            guard->dismissChooser();
    });
}

void HomeTabController::handleJumpToBeautyCharacterViewController() {
    CreateState* state = &createState();
    if (!Settings::isLogin()) {
        state->presentLogin();
        return;
    }
    ViewController* list = KXUtil::getViewControllerFromStoryboard(
        KXScreenIds::kMainStoryboard, KXScreenIds::kSPDIYCharactersViewController);
    QPointer<CreateState> guard(state);
    state->present(list, [guard]() {
        KXUtil::clickEvent(QStringLiteral("UM_C_TAB_SPDIY"));
        if (guard)
            guard->dismissChooser();
    });
}
