/*
 * Builds the older Me page as a grouped table: a profile row with avatar, level and experience
 * bar, then three rows leading to followed users, works and favourites. The profile is fetched
 * from the API on load and after logout, otherwise read from Settings, and the table refreshes
 * when a profile-changed notification arrives. Bar buttons open messages (with an unread badge),
 * settings or login, and a QR scanner. The scanner's result becomes a user id handed to the next
 * screen in prepareForSegue. Three parallel arrays (images, texts, segues) indexed by section and
 * row drive the table.
 */
#include "works/MyViewController.h"

#include "account/KXAccountManager.h"
#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "api/KXServerManager.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "profile/KXProfileEditScreens.h"
#include "profile/KXProfileRules.h"
#include "profile/ModifyInfoViewController.h"
#include "profile/SettingMainController.h"
#include "social/KXMessageManager.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXBadgeBarButtonItem.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"
#include "uikit/SettingController.h"
#include "works/KXWorksRules.h"
#include "works/KXWorksScreens.h"

#include <QLabel>

namespace {

// The reuse identifier for the plain rows of section 1; viewDidLoad registers it with a
// default-style cell factory.
const QString kOlderMeDefaultCell = QStringLiteral("DefaultCell");

// Creates a child QLabel with the given object name, in the HelveticaNeue-Light face at the given
// point size; every label in both cells is made this way.
QLabel* label(QWidget* parent, const char* name, int size) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(Fonts::font("HelveticaNeue-Light", size));
    return l;
}

} // namespace

// ---- cells ----

MyAssetsCell::MyAssetsCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_avatar(new ImageView(contentView())),
      m_name(label(contentView(), "authorNameLabel", 17)),
      m_level(new Button(Button::Type::Custom, contentView())),
      m_levelName(label(contentView(), "levelNameLabel", 12)),
      m_intro(label(contentView(), "introLabel", 12)), m_progress(new ProgressView(contentView())),
      m_current(label(contentView(), "expCurrentLevelLabel", 11)),
      m_next(label(contentView(), "expNextLevelLabel", 11)),
      m_present(label(contentView(), "expPresentLabel", 11)) {
    // Pink #fc6970 fills the level pill and tints the progress bar, and the next-level label is
    // right aligned so it ends near the bar's right end.
    m_level->setObjectName(QStringLiteral("levelButton"));
    m_level->setBackgroundColor(QColor(0xfc, 0x69, 0x70));
    m_level->setTitleColor(Qt::white);
    m_next->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_present->setAlignment(Qt::AlignCenter);
    m_progress->setTintColor(QColor(0xfc, 0x69, 0x70));
}

void MyAssetsCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // All geometry is fixed against the content width w. At w = 375 the name is 225 wide, the pill
    // sits at x 315, and the bar runs from x 60 to 315 at y 90, with its EXP text just under it at
    // y 94.
    m_avatar->setGeometry(15, 15, 60, 60);
    // This runs after setGeometry on every layout, so the mask is applied to the avatar's current
    // 60×60 size.
    KXView::circleMask(m_avatar);
    m_name->setGeometry(85, 12, w - 150, 22);
    m_level->setGeometry(w - 60, 14, 44, 18);
    // The corner radius is a tenth of the width: a 44-wide pill gets 4.4.
    m_level->setCornerRadius(m_level->width() / 10.0);
    m_levelName->setGeometry(85, 36, w - 100, 18);
    m_intro->setGeometry(85, 56, w - 100, 18);
    m_current->setGeometry(15, 84, 40, 16);
    m_progress->setGeometry(60, 90, w - 120, 4);
    m_next->setGeometry(w - 55, 84, 40, 16);
    m_present->setGeometry(60, 94, w - 120, 14);
}

void MyAssetsCell::configureCellWithEntity(const std::shared_ptr<JSUserProfile>& profile) {
    // A null profile leaves every label untouched, so a reused cell keeps its previous values.
    if (!profile)
        return;
    const QString nickname = profile->nickname.value_or(QString());
    // An empty or missing nickname shows the localized "Anonymous".
    m_name->setText(nickname.isEmpty() ? KXLocalizedString("Anonymous") : nickname);
    KXUtil::setImageView(m_avatar, profile->avatar.value_or(QString()), QStringLiteral("LoadingAvatar"));
    m_levelName->setText(profile->level_name.value_or(QString()));
    m_intro->setText(
        QStringLiteral("%1: %2").arg(KXLocalizedString("Introduction"), profile->intro.value_or(QString())));
    // The level is a string: "3" shows Lv3 on the pill and the left label and Lv4 on the right. A
    // missing or non-numeric level converts to 0, so the right label reads Lv1.
    const QString level = profile->level.value_or(QString());
    m_level->setTitle(QStringLiteral("Lv%1").arg(level));
    m_current->setText(QStringLiteral("Lv%1").arg(level));
    m_next->setText(QStringLiteral("Lv%1").arg(level.toLongLong() + 1));
    // The text shows current over max, e.g. EXP 150/300, while the bar measures from min_exp. The
    // text's ratio and the bar's fraction therefore differ whenever min_exp is not 0.
    m_present->setText(
        QStringLiteral("EXP %1/%2").arg(profile->cur_exp.value_or(0)).arg(profile->max_exp.value_or(0)));
    // An empty range (max = min) is an empty bar.
    m_progress->setProgress(KXWorksRules::levelProgress(float(profile->cur_exp.value_or(0)),
                                                        float(profile->min_exp.value_or(0)),
                                                        float(profile->max_exp.value_or(0))));
}

AssetsCell::AssetsCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("AssetsCell"), parent),
      m_title(label(contentView(), "title", 15)), m_gold(label(contentView(), "goldLabel", 13)),
      m_diamond(label(contentView(), "diamond", 13)) {}

void AssetsCell::configureTitle(const QString& title) {
    m_title->setText(title);
}

void AssetsCell::configureDetail(const QString& detail) {
    // Expects exactly "gold:diamond": "120:8" sets 120 and 8, while any other number of colons
    // leaves both labels unchanged.
    const QStringList parts = detail.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return;
    m_gold->setText(parts.at(0));
    m_diamond->setText(parts.at(1));
}

// ---- the page ----

MyViewController::MyViewController(QObject* parent) : BaseViewController(parent) {
    setObjectName(KXScreenIds::kMyViewController);
}

MyViewController::~MyViewController() {
    // Removes the observer tokens collected in viewDidLoad, so their lambdas, which capture this,
    // cannot run after destruction.
    for (quint64 token : m_observers)
        NotificationCenter::defaultCenter().removeObserver(token);
}

// Reads the stored profile lazily and caches it until a fetch or a notification replaces it. If
// Settings yields null, the next call asks again.
std::shared_ptr<JSUserProfile> MyViewController::userProfile() {
    if (!m_userProfile)
        m_userProfile = Settings::getUserProfile();
    return m_userProfile;
}

void MyViewController::loadView() {
    BaseViewController::loadView();
    m_table = new TableView(TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("tableView"));
    // Sized to the view here; viewWillAppear resizes it again to the view's current rect.
    m_table->setGeometry(view()->rect());
}

void MyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Three parallel tables are indexed [section][row]. Section 0 holds one entry for the profile
    // row, with an empty image and text; section 1 holds three. Section and row counts come from
    // m_segueArr, so all three arrays must keep the same shape.
    m_imagesArr = {{QString()},
                   {QStringLiteral("MyFollowed"), QStringLiteral("MyWorks"), QStringLiteral("Favourite")}};
    m_contentArr = {
        {QString()},
        {KXLocalizedString("My Followed"), KXLocalizedString("My Works"), KXLocalizedString("Favorites")}};
    m_segueArr = {
        {KXScreenIds::kSegueSomeoneSegue},
        {KXScreenIds::kSegueFollowListSegue, KXWorksScreens::kSegueWorks, KXWorksScreens::kSegueFavourite}};
    // The factories must be registered before any dequeue, since cellForRowAtIndexPath casts by
    // identifier.
    m_table->registerCell(MyAssetsCell::kReuseIdentifier, [] { return new MyAssetsCell(); });
    m_table->registerCell(kOlderMeDefaultCell, [] {
        return new TableViewCell(TableViewCell::Style::Default, kOlderMeDefaultCell);
    });
    // The data source and delegate are set only after the arrays and cell types exist, so any
    // early query finds them ready.
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    auto* mailButton = new Button();
    mailButton->setObjectName(QStringLiteral("onMail"));
    mailButton->setTitle(KXLocalizedString("Messages"));
    // The badge goes beside the text, in room the button keeps for the widest count.
    mailButton->setContentEdgeInsets(QMarginsF(0, 0, 24, 0));
    mailButton->sizeToFit();
    connect(mailButton, &Button::clicked, this, &MyViewController::onMail);
    m_mailBarButtonItem = new KXBadgeBarButtonItem(mailButton, this);
    // The badge's x is the localized title's width plus 2.
    m_mailBarButtonItem->setBadgeOrigin(KXWorksRules::badgeOriginBesideText(mailButton->titleSize().width()));
    m_mailBarButtonItem->setShouldAnimateBadge(true);
    m_mailBarButtonItem->setBadgeBGColor(QColor(QStringLiteral("#fc6970")));
    navigationItem()->setLeftBarButtonItem(m_mailBarButtonItem);

    m_loginButton = new Button();
    m_loginButton->setObjectName(QStringLiteral("onLoginTouch"));
    connect(m_loginButton, &Button::clicked, this, &MyViewController::onLoginTouch);
    // The button's title, image and size are set later by checkLoginButton, according to the login
    // state.
    m_loginBtn = new BarButtonItem(m_loginButton, this);
    // Which control scans is this page's own choice: a bar button beside the sign-in one.
    auto* scan = new BarButtonItem(KXLocalizedString("Scan"), [this] { scanQRCode(); });
    scan->setObjectName(QStringLiteral("scanQRCode"));
    // The sign-in or settings button comes first in the right-hand items, then the scan button.
    navigationItem()->setRightBarButtonItems({m_loginBtn, scan});

    setTitle(KXLocalizedString("Me"));
    // Starts the asynchronous profile fetch, then sets the login button from the current state
    // without waiting for the reply.
    loadUserDetails();
    checkLoginButton();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The tokens are kept for the destructor. A profile change marks a save as pending and
    // reloads, while a logout refetches.
    m_observers << center.addObserver(this, KXFoundationNotification::UserProfileChanged,
                                      [this](const Notification&) { updateUserProfile(); });
    m_observers << center.addObserver(this, SettingMainController::kLogoutNotification,
                                      [this](const Notification&) { handleLogout(); });
}

void MyViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Page-view logging begins here and ends in viewWillDisappear under the same page name.
    KXUtil::beginLogPageView(QStringLiteral("我"));
    // A page pushed over this one may have hidden the bar, and the mail and scan buttons are on it.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    m_table->setGeometry(view()->rect());
}

void MyViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("我"));
    // The mail button is disabled while the page leaves and re-enabled in viewDidAppear, so it
    // cannot be tapped during the transition.
    if (QWidget* mail = m_mailBarButtonItem->customView())
        mail->setEnabled(false);
}

void MyViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // No badge for 0.
    m_mailBarButtonItem->setBadgeValue(
        KXWorksRules::messageCountText(KXMessageManager::getTotalMessageUnreadNumber()));
    // A save requested by a profile-change notification waits until the page appears again, then
    // runs once and clears the flag.
    if (m_needToSave) {
        KXAccountManager::sharedManager().save();
        m_needToSave = false;
    }
    if (QWidget* mail = m_mailBarButtonItem->customView())
        mail->setEnabled(true);
    // Checked again on each appearance, so a sign-in or sign-out done on another screen shows
    // here.
    checkLoginButton();
}

void MyViewController::checkLoginButton() {
    // Signed in shows an image-only 20×20 settings icon; signed out shows a white "Login" title 40
    // wide. Each branch clears the other's image or title, so only one shows.
    if (Settings::isLogin()) {
        m_loginButton->setTitle(QString());
        m_loginButton->setImage(KXAppImage::named(QStringLiteral("new_setting")));
        m_loginButton->resize(20, 20);
    } else {
        m_loginButton->setImage(QImage());
        m_loginButton->setTitle(KXLocalizedString("Login"));
        m_loginButton->setTitleColor(Qt::white);
        m_loginButton->setFont(Fonts::font("HelveticaNeue-Light", 15));
        m_loginButton->resize(40, 20);
    }
}

void MyViewController::onLoginTouch() {
    // There are three cases: signed in opens settings, an import still running only toasts, and
    // otherwise login is presented in its own navigation controller.
    if (Settings::isLogin()) {
        performSegue(KXWorksScreens::kSegueSetting, this);
    } else if (Settings::getImportState()) {
        KXUtil::showAlertToastWithMessage(
            KXLocalizedString("Packages are still being downloaded, please wait ..."));
    } else {
        presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
    }
}

void MyViewController::onMail() {
    // An analytics click event is recorded before the message list opens.
    KXUtil::clickEvent(QStringLiteral("UM_ME_NEWS"));
    performSegue(KXScreenIds::kSegueMessageListSegue, this);
}

void MyViewController::loadUserDetails() {
    // A weak pointer, because the API callback may arrive after the page is destroyed.
    QPointer<MyViewController> self(this);
    KXAPI::getUserProfile([self](std::shared_ptr<JSUserProfile> profile, std::optional<KXError> error) {
        if (error || !profile) {
            // With an error, the toast shows its description; a null profile without an error
            // gives an empty-message toast.
            KXUtil::showAlertToastWithMessage(error ? error->localizedDescription : QString());
            return;
        }
        // The account manager is updated even if the page is gone, so the fetched profile is
        // stored either way; only the table refresh needs the page.
        KXAccountManager& manager = KXAccountManager::sharedManager();
        manager.updateUserDetailedProfile(profile);
        manager.updateAvatarToQiNiuIfNeed(profile->avatar.value_or(QString()));
        if (!self)
            return;
        // The profile is re-read from Settings rather than taken from the reply, then the whole
        // table reloads.
        self->m_userProfile = Settings::getUserProfile();
        self->m_table->reloadData();
    });
}

void MyViewController::updateUserProfile() {
    // Marks the save for the next viewDidAppear instead of saving at once.
    m_needToSave = true;
    m_userProfile = Settings::getUserProfile();
    checkLoginButton();
    m_table->reloadData();
}

void MyViewController::handleLogout() {
    // After a logout the button switches to "Login" and the profile is fetched again.
    checkLoginButton();
    loadUserDetails();
}

// ---- the QR-code scan ----

void MyViewController::scanQRCode() {
    if (!QRCodeReaderViewController::supportsQRCode()) {
        KXUtil::showAlertToastWithMessage(
            KXLocalizedString("QRCode Reader not supported by the current device"));
        return;
    }
    auto* reader = new QRCodeReaderViewController();
    // The reader reports back through readerDidScanResult or readerDidCancel; its completion block
    // only logs the result.
    reader->setReaderDelegate(this);
    reader->setCompletion([](const QString& result) { KXLog("Completion with result: %@", result); });
    presentViewController(reader, true);
}

void MyViewController::readerDidScanResult(QRCodeReaderViewController* reader, const QString& result) {
    reader->dismissViewController(true);
    // The scanned text is parsed against the share host from the server manager. No id means an
    // unrecognised code, so the page only toasts and does not navigate.
    const std::optional<qint64> id =
        KXProfileRules::scannedUserId(result, KXServerManager::sharedInstance().qiniuShare());
    if (!id) {
        KXUtil::showTostWithMessage(KXLocalizedString("Sorry, can't recognize this QRCode."));
        return;
    }
    // Stored before the segue because prepareForSegue reads it to hand the id to the destination.
    m_scannedUserId = *id;
    performSegue(KXScreenIds::kSegueSomeoneSegue, this);
}

void MyViewController::readerDidCancel(QRCodeReaderViewController* reader) {
    reader->dismissViewController(true);
}

// ---- the table ----

int MyViewController::numberOfSectionsInTableView(TableView*) {
    // With the arrays set in viewDidLoad, this gives 2 sections, of 1 and 3 rows.
    return int(m_segueArr.size());
}

int MyViewController::numberOfRowsInSection(TableView*, int section) {
    // value() returns an empty list for an unknown section, so such a section has 0 rows.
    return int(m_segueArr.value(section).size());
}

double MyViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return indexPath.section == 0 ? MyAssetsCell::cellHeight() : 44;
}

double MyViewController::heightForHeaderInSection(TableView*, int section) {
    // Section 0 gets a near-zero header; the rows below get a 10-point gap.
    return section == 0 ? 0.01 : 10;
}

TableViewCell* MyViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // The static_cast relies on this identifier having been registered with the MyAssetsCell
        // factory.
        auto* cell = static_cast<MyAssetsCell*>(
            tableView->dequeueReusableCellWithIdentifier(MyAssetsCell::kReuseIdentifier));
        cell->configureCellWithEntity(userProfile());
        return cell;
    }
    // Any section other than 0 reads index 1 of the image and text arrays. An out-of-range row
    // gets an empty image name and empty text.
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kOlderMeDefaultCell);
    cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
    cell->imageView()->setPixmap(
        QPixmap::fromImage(KXAppImage::named(m_imagesArr.value(1).value(indexPath.row))));
    cell->textLabel()->setText(m_contentArr.value(1).value(indexPath.row));
    return cell;
}

void MyViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QString segue = m_segueArr.value(indexPath.section).value(indexPath.row);
    // Section 0's row carries kSegueSomeoneSegue but never performs it. It goes to
    // judgeLoginAndAddShowPage, and only when the profile has a non-empty level.
    if (segue == KXScreenIds::kSegueSomeoneSegue) {
        const std::shared_ptr<JSUserProfile> profile = userProfile();
        if (profile && !profile->level.value_or(QString()).isEmpty())
            judgeLoginAndAddShowPage(profile);
        return;
    }
    if (!segue.isEmpty())
        performSegue(segue, this);
}

void MyViewController::judgeLoginAndAddShowPage(const std::shared_ptr<JSUserProfile>&) {
    // Signed in opens the edit-info screen; signed out presents login in its own navigation
    // controller.
    if (Settings::isLogin())
        performSegue(KXWorksScreens::kSegueEditInfo, this);
    else
        presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
}

void MyViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    ViewController* destination = segue.destinationViewController();
    const QString id = segue.identifier();
    if (id == KXWorksScreens::kSegueSetting) {
        // A settings destination gets a fresh SettingMainController bound to it; a destination of
        // any other type is left as it is.
        if (auto* settings = qobject_cast<SettingViewController*>(destination)) {
            auto* page = new SettingMainController();
            page->initWithViewController(settings);
            settings->setController(page);
        }
    } else if (id == KXScreenIds::kSegueFollowListSegue) {
        destination->setTitle(KXLocalizedString("Following"));
        // The following list opens with type 0, handed over through KXScreenHandoff.
        KXScreenHandoff::handOff(destination, &KXFollowListReceiver::setType, 0);
    } else if (id == KXScreenIds::kSegueSomeoneSegue) {
        // Within this page only readerDidScanResult performs this segue, so the id handed over
        // comes from the last successful scan.
        KXScreenHandoff::handOff(destination, &KXUserReceiver::setUserId, m_scannedUserId);
    } else if (id == KXWorksScreens::kSegueMeToModify) {
        // The modify screen is given the type "QRCode", and this segue's destination hides the
        // bottom bar whatever its type.
        if (auto* modify = qobject_cast<ModifyInfoViewController*>(destination))
            modify->setType(KXLocalizedString("QRCode"));
        destination->setHidesBottomBarWhenPushed(true);
    }
}
