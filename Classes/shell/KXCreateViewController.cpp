#include "shell/KXCreateViewController.h"

#include "account/KXLoginViewController.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QResizeEvent>

namespace {
const char* const createHubDownloading = "Packages are still being downloaded, please wait ...";
} // namespace

KXDrawTitleView::KXDrawTitleView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("drawTitleView"));
    m_mascot = new ImageView(this);
    m_mascot->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_mascot->setAttribute(Qt::WA_TransparentForMouseEvents);
    showMascot(QStringLiteral("C_TesselGirl"));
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
    connect(m_start, &Button::pressed, this, [this] { showMascot(QStringLiteral("C_TesselGirl_s")); });
    connect(m_start, &Button::released, this, [this] { showMascot(QStringLiteral("C_TesselGirl")); });
}

void KXDrawTitleView::showMascot(const QString& name) {
    m_mascotName = name;
    m_mascot->setImage(KXAppImage::named(name));
}

void KXDrawTitleView::resizeEvent(QResizeEvent*) {
    const int w = width();
    m_mascot->setGeometry(w / 2 - 60, 20, 120, 120);
    const int buttonW = std::min(260, w - 40);
    int y = 160;
    for (Button* button : {m_start, m_character, m_shop, m_draft}) {
        button->setGeometry((w - buttonW) / 2, y, buttonW, 44);
        y += 56;
    }
}

KXCreateViewController::KXCreateViewController(QObject* parent) : BaseViewController(parent), m_flow(*this) {
    setTitle(QStringLiteral("Create"));
}

void KXCreateViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_titleView = new KXDrawTitleView(view());
    m_titleView->setGeometry(view()->rect());
    connect(m_titleView->startBtn(), &Button::clicked, this, [this] { createStarting(); });
    connect(m_titleView->characterBtn(), &Button::clicked, this, [this] { charactersManaging(); });
    connect(m_titleView->shopBtn(), &Button::clicked, this, [this] { onShopButton(); });
    connect(m_titleView->draftBtn(), &Button::clicked, this, [this] { onDraftButton(); });
}

void KXCreateViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    if (m_titleView)
        m_titleView->setGeometry(view()->rect());
    NotificationCenter::defaultCenter().post(QStringLiteral("DrawViewRefreshNotification"));
}

void KXCreateViewController::push(ViewController* screen) {
    if (!screen)
        return;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        presentViewController(screen, true);
}

void KXCreateViewController::presentLogin() {
    presentViewController(new NavigationController(new KXLoginViewController()), true);
}

void KXCreateViewController::showImportBusy() {
    KXUtil::showAlertToastWithMessage(KXLocalizedString(createHubDownloading), QStringLiteral("Downloading"));
}

void KXCreateViewController::showError(const QString& message) {
    // A failed merge: the loading view is gone (the flow hid it); the user may try again.
    KXUtil::showAlertToastWithMessage(message);
}

void KXCreateViewController::openEditor() {
    ViewController* editor = Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                                 .instantiateViewController(KXScreenIds::kDrawViewController);
    if (!editor)
        return;
    if (managedObjectContext())
        if (auto* receiver = dynamic_cast<KXManagedObjectContextReceiver*>(editor))
            receiver->setManagedObjectContext(managedObjectContext());
    KXScreenHandoff::handOff(editor, &KXCreateDirectlyReceiver::setCreateDirectly, true);
    push(editor);
}

void KXCreateViewController::openCharacterChooser() {
    // The hub goes straight to the user's character list.
    openCharacterList(CharacterList::Classic, {});
}

void KXCreateViewController::openCharacterList(CharacterList list, std::function<void()> shown) {
    push(Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
             .instantiateViewController(list == CharacterList::Classic
                                            ? KXScreenIds::kCharactersViewController
                                            : KXScreenIds::kSPDIYCharactersViewController));
    if (shown)
        shown();
}

void KXCreateViewController::onDraftButton() {
    ViewController* drafts = Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                                 .instantiateViewController(QStringLiteral("KXDraftCollectionController"));
    push(drafts);
}

void KXCreateViewController::onShopButton() {
    if (!Settings::isLogin())
        presentLogin();
}
