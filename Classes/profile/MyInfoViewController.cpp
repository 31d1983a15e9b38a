/*
 * Shows the signed-in user's profile as a coloured header (avatar with worn decoration, name, sex
 * icon, introduction) above a grouped table of fields. Each row tap is routed by the operation
 * string stored beside its title. The nickname and introduction rows pass their title to
 * ModifyInfoViewController through a segue. The sex and blood-type rows open choice sheets whose
 * picks go through edit(), which calls KXAPI::editUser and, on success, writes the value into the
 * profile and redraws. Rows are built only once the view has loaded and a signed-in profile
 * exists; initSubviews re-reads Settings on every appearance, so changes made on pushed pages show
 * up. The area is looked up once from the device location and sent without posting
 * UserProfileChanged.
 */
#include "profile/MyInfoViewController.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "profile/KXMyLabelViewController.h"
#include "profile/KXProfileEditScreens.h"
#include "profile/KXProfileRules.h"
#include "profile/ModifyInfoViewController.h"
#include "services/LocationManager.h"
#include "social/KXUserPageCells.h"
#include "store/JSAvatarDecorate.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/TableViewCell.h"
#include "uikit/ConfigureSettingCell.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"

#include <QLabel>

namespace {

// Reuse identifier for every row other than the ability and tags rows; these rows use a Value1
// cell showing a title and a detail.
const QString kInfoDetailCell = QStringLiteral("RightDetailCell");
// Default row height, used by every row except the ability row and a tags row measured taller than
// 40.
constexpr double kInfoRowHeight = 60;
constexpr double kInfoAvatarSide = 80;

} // namespace

MyInfoViewController::MyInfoViewController(QObject* parent) : BaseViewController(parent) {
    setObjectName(KXProfileEditScreens::kMyInfoViewController);
}

// The header's children are placed by layoutHeader, which runs here and again on each appearance
// and redraw, because the sex icon's position depends on the name's text width.
void MyInfoViewController::loadView() {
    BaseViewController::loadView();
    QWidget* page = view();
    m_header = new QWidget(page);
    m_header->setObjectName(QStringLiteral("profileHeader"));
    m_header->setAutoFillBackground(true);
    QPalette palette = m_header->palette();
    palette.setColor(QPalette::Window, KXStyle::confirmColor());
    m_header->setPalette(palette);
    m_back = new Button(Button::Type::Custom, m_header);
    m_back->setObjectName(QStringLiteral("onBack"));
    m_back->setImage(KXAppImage::named(QStringLiteral("BackButton")));
    m_avatar = new ImageView(m_header);
    m_avatar->setObjectName(QStringLiteral("avatarImageView"));
    m_decorate = new ImageView(m_header);
    m_decorate->setObjectName(QStringLiteral("avatarDecorate"));
    // The decoration extends 10 points beyond the avatar on each side. Letting mouse events pass
    // through it means taps are not stopped by the decoration.
    m_decorate->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The avatar's tap: a clear button over the picture.
    m_avatarButton = new Button(Button::Type::Custom, m_header);
    m_avatarButton->setObjectName(QStringLiteral("onAvatar"));
    m_name = new QLabel(m_header);
    m_name->setObjectName(QStringLiteral("userNameLabel"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setStyleSheet(QStringLiteral("color: white; font-size: 17px;"));
    m_intro = new QLabel(m_header);
    m_intro->setObjectName(QStringLiteral("introLabel"));
    m_intro->setAlignment(Qt::AlignCenter);
    m_intro->setStyleSheet(QStringLiteral("color: white; font-size: 13px;"));
    m_sex = new ImageView(m_header);
    m_sex->setObjectName(QStringLiteral("sexIcon"));
    m_level = new KXPlainButton(QString(), m_header);
    m_level->setObjectName(QStringLiteral("levelButton"));
    m_pendant = new KXPlainButton(QString(), m_header);
    m_pendant->setObjectName(QStringLiteral("pendantChooseButton"));
    m_table = new TableView(TableView::Style::Grouped, page);
    m_table->setObjectName(QStringLiteral("infoTableView"));
    connect(m_back, &Button::clicked, this, &MyInfoViewController::onBack);
    connect(m_avatarButton, &Button::clicked, this, &MyInfoViewController::onAvatar);
    connect(m_pendant, &KXPlainButton::clicked, this, &MyInfoViewController::onChangePendant);
    layoutHeader();
}

void MyInfoViewController::layoutHeader() {
    QWidget* page = view();
    const int width = page->width();
    // Example on a 375-wide page: avatarX = (375 - 80) / 2 = 147, so the avatar spans 147..226
    // from y 36. The decoration, 100 square at (137, 26), surrounds it by 10 on each side.
    m_header->setGeometry(0, 0, width, int(kHeaderHeight));
    m_back->setGeometry(8, 26, 32, 32);
    const int avatarX = (width - int(kInfoAvatarSide)) / 2;
    m_avatar->setGeometry(avatarX, 36, int(kInfoAvatarSide), int(kInfoAvatarSide));
    m_avatarButton->setGeometry(m_avatar->geometry());
    m_decorate->setGeometry(avatarX - 10, 26, int(kInfoAvatarSide) + 20, int(kInfoAvatarSide) + 20);
    m_name->setGeometry(40, 124, width - 80, 24);
    // The sex icon is placed 4 points to the right of the centred name's right edge: half the
    // width plus half the text width, e.g. 187 + 4 + 100 / 2 = 241 for a 100-wide name on a
    // 375-wide page.
    m_sex->setGeometry(width / 2 + 4 + m_name->fontMetrics().horizontalAdvance(m_name->text()) / 2, 128, 16,
                       16);
    m_intro->setGeometry(20, 152, width - 40, 36);
    m_level->setGeometry(width - 90, 30, 80, 22);
    m_pendant->setGeometry(avatarX + int(kInfoAvatarSide) + 8, 90, 60, 24);
    // qMax keeps the table height from going negative on a page shorter than the header.
    m_table->setGeometry(0, int(kHeaderHeight), width, qMax(0, page->height() - int(kHeaderHeight)));
}

void MyInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_level->hide();
    m_level->setEnabled(false);
    m_pendant->hide();
    m_pendant->setEnabled(false);
    m_userProfile = Settings::getUserProfile();
    // Without a signed-in user, the rows, data source and area lookup are never set up, so the
    // table stays empty.
    if (!m_userProfile || m_userProfile->user_id.value_or(0) <= 0)
        return;
    buildRows();
    initSubviews();
    startAreaLookup();
}

void MyInfoViewController::buildRows() {
    // m_titles and m_operations are parallel lists of the same shape: section 0 has two rows and
    // section 1 has seven. m_values from rebuildValues follows the same shape, and all three are
    // indexed by section and then row.
    m_titles = {{KXLocalizedString("Nickname"), KXLocalizedString("Introduction")},
                {KXLocalizedString("Ability"), KXLocalizedString("Tags"), KXLocalizedString("Birthday"),
                 KXLocalizedString("Constellation"), KXLocalizedString("Blood Type"),
                 KXLocalizedString("Sex"), KXLocalizedString("Area")}};
    // Each row's operation string decides what a tap does in didSelectRowAtIndexPath. The Area
    // row's empty operation matches none of its branches, so tapping that row only deselects it.
    m_operations = {{ModifyInfoViewController::kOperationPush, ModifyInfoViewController::kOperationPush},
                    {kOperationPresent, kOperationGoMyLabel, kOperationBirthday, kOperationStarSign,
                     kOperationSheet, kOperationSheet, QString()}};
    m_someoneTags.clear();
    m_level->setCornerRadius(8);
    // m_pageId is sent as page_id with the avatar-decoration request.
    m_pageId = 1;
    KXView::circleMask(m_avatar);
    m_table->registerCell(KXUserAbilityCell::kReuseIdentifier, [] { return new KXUserAbilityCell(); });
    m_table->registerCell(KXShowLabelCell::kReuseIdentifier, [] { return new KXShowLabelCell(); });
    m_table->registerCell(kInfoDetailCell,
                          [] { return new TableViewCell(TableViewCell::Style::Value1, kInfoDetailCell); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

void MyInfoViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The header drawn here stands in for the navigation bar, so the bar is hidden on each
    // appearance. The push to the edit page and onBack show it again.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    KXUtil::beginLogPageView(QStringLiteral("我的信息"));
    layoutHeader();
}

void MyInfoViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("我的信息"));
}

void MyInfoViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    m_pendant->hide();
    getMyAvatarDecorate();
    // Redrawing on each appearance picks up values changed on pages pushed from here, once those
    // values are in the profile held by Settings.
    if (m_userProfile && m_userProfile->user_id.value_or(0) > 0)
        initSubviews();
}

void MyInfoViewController::initSubviews() {
    // m_userProfile is replaced by whatever Settings holds now. A null profile returns early and
    // leaves the page as it was.
    m_userProfile = Settings::getUserProfile();
    if (!m_userProfile)
        return;
    const JSUserProfile& p = *m_userProfile;
    m_level->setText(
        QStringLiteral("Lv%1 %2").arg(p.level.value_or(QString()), p.level_name.value_or(QString())));
    KXUtil::setAvatarImageView(m_avatar, p.avatar.value_or(QString()), QStringLiteral("LoadingAvatar"));
    rebuildValues();
    measureTags();
    m_table->reloadData();
    const QString nickname = p.nickname.value_or(QString());
    m_name->setText(nickname.isEmpty() ? KXLocalizedString("Anonymous") : nickname);
    m_intro->setText(p.intro.value_or(QString()));
    // A sex value of 1 picks one icon; any other value, including a missing one read as 0, picks
    // the other.
    m_sex->setImage(
        KXAppImage::named(p.sex.value_or(0) == 1 ? QStringLiteral("NanIcon") : QStringLiteral("NvIcon")));
    layoutHeader();
}

// The ability and tags slots stay empty because those rows use their own cells. The constellation
// is derived from the birthday string, not read from the profile.
void MyInfoViewController::rebuildValues() {
    const JSUserProfile& p = *m_userProfile;
    const QString birthday = p.birthday.value_or(QString());
    m_values = {{KXProfileRules::detailOrBlanks(p.nickname.value_or(QString())),
                 KXProfileRules::detailOrBlanks(p.intro.value_or(QString()))},
                {QString(), QString(), birthday, KXProfileRules::starSign(birthday),
                 QStringLiteral("%1").arg(p.blood_type.value_or(QString())),
                 KXProfileRules::sexText(p.sex.value_or(0)),
                 KXProfileRules::detailOrBlanks(p.location.value_or(QString()))}};
}

// The measuring cell is a throwaway sized to the table's width at height 60; createLabelsWith lays
// out the tags and returns the height they need.
void MyInfoViewController::measureTags() {
    // The tags row is measured before its height is asked, so it has its height from the start.
    m_someoneTags = KXProfileRules::tagTexts(*m_userProfile);
    KXShowLabelCell measure;
    measure.resize(m_table->width(), 60);
    m_showLabelHeight = measure.createLabelsWith(m_someoneTags);
}

// ---- the table ----

int MyInfoViewController::numberOfSectionsInTableView(TableView*) {
    return int(m_titles.size());
}

int MyInfoViewController::numberOfRowsInSection(TableView*, int section) {
    return section >= 0 && section < m_titles.size() ? int(m_titles.at(section).size()) : 0;
}

// The tags row uses the measured height only when it is above 40: a measurement of 32 gives the
// default 60, while 88 gives 88.
double MyInfoViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (indexPath.section == 1 && indexPath.row == 0)
        return KXUserAbilityCell::cellHeight();
    if (indexPath.section == 1 && indexPath.row == 1)
        return m_showLabelHeight > 40 ? m_showLabelHeight : kInfoRowHeight;
    return kInfoRowHeight;
}

// A 20-point footer separates the two sections; section 1 has none.
double MyInfoViewController::heightForFooterInSection(TableView*, int section) {
    return section == 0 ? 20 : 0;
}

TableViewCell* MyInfoViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.section == 1 && indexPath.row == 0) {
        auto* cell = static_cast<KXUserAbilityCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXUserAbilityCell::kReuseIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::Gray);
        cell->setProperties(
            m_userProfile ? m_userProfile->user_property.value_or(QList<std::shared_ptr<JSUserProperty>>())
                          : QList<std::shared_ptr<JSUserProperty>>());
        cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
        return cell;
    }
    if (indexPath.section == 1 && indexPath.row == 1) {
        auto* cell = static_cast<KXShowLabelCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXShowLabelCell::kReuseIdentifier));
        cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
        // The tags and their height are recomputed each time this cell is built, so
        // m_showLabelHeight follows the latest profile.
        m_someoneTags = m_userProfile ? KXProfileRules::tagTexts(*m_userProfile) : QStringList();
        m_showLabelHeight = cell->createLabelsWith(m_someoneTags);
        cell->titleLabel()->setText(KXLocalizedString("Tags"));
        return cell;
    }
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kInfoDetailCell);
    // at() relies on the index path lying inside m_titles and m_operations, which holds because
    // the row counts come from m_titles. m_values is read with value(), so a missing entry gives
    // an empty detail.
    ConfigureSettingCell::configureTitle(cell, m_titles.at(indexPath.section).at(indexPath.row));
    ConfigureSettingCell::configureDetail(cell, m_values.value(indexPath.section).value(indexPath.row));
    const QString operation = m_operations.at(indexPath.section).at(indexPath.row);
    // Rows whose operation is SettingOperationNone or the star sign get no disclosure arrow. The
    // star-sign operation has no branch in didSelectRowAtIndexPath.
    const bool plain = operation == QStringLiteral("SettingOperationNone") || operation == kOperationStarSign;
    cell->setAccessoryType(plain ? TableViewCell::Accessory::None
                                 : TableViewCell::Accessory::DisclosureIndicator);
    return cell;
}

void MyInfoViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // value() returns an empty string for an index outside the lists; that matches no branch, so
    // such a tap only deselects.
    const QString operation = m_operations.value(indexPath.section).value(indexPath.row);
    const QString title = m_titles.value(indexPath.section).value(indexPath.row);
    if (operation == ModifyInfoViewController::kOperationPush) {
        // The edit page puts its title and OK button in the navigation bar, so the bar is shown,
        // with animation, before the segue. m_segueTitle carries the row title to prepareForSegue.
        if (NavigationController* navigation = navigationController())
            navigation->setNavigationBarHidden(false, true);
        m_segueTitle = title;
        performSegue(KXProfileEditScreens::kSegueModifyInfo, this);
    } else if (operation == kOperationBirthday) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_DE_BIRSE"));
        performSegue(KXProfileEditScreens::kSegueConstellation, this);
    } else if (operation == kOperationSheet) {
        if (title == KXLocalizedString("Sex")) {
            showSheet(kSexSheetTag, {KXLocalizedString("Female"), KXLocalizedString("Male")});
        } else if (title == KXLocalizedString("Blood Type")) {
            // "A%@" … "O%@" filled with the localised "Type".
            QStringList types;
            // The order of bloodTypes is the order of the buttons, and sheetChose maps the tapped
            // index back through the same list.
            for (const QString& type : KXProfileRules::bloodTypes())
                types << type + KXLocalizedString("Type");
            showSheet(kBloodSheetTag, types);
        }
    } else if (operation == kOperationPresent) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_DE_ABILITYTEST"));
        performSegue(KXProfileEditScreens::kSegueAbilityTest, this);
    } else if (operation == kOperationGoMyLabel) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_DE_LABELSE"));
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new KXMyLabelViewController(), true);
    }
}

void MyInfoViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != KXProfileEditScreens::kSegueModifyInfo)
        return;
    // The tapped row's title is the page's type ("Nickname" or "Introduction").
    if (auto* modify = qobject_cast<ModifyInfoViewController*>(segue.destinationViewController()))
        modify->setType(m_segueTitle);
}

// ---- choice sheets and the writes they make ----

void MyInfoViewController::showSheet(int tag, const QStringList& buttonTitles) {
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("sheet%1").arg(tag));
    QPointer<MyInfoViewController> self(this);
    // At most four buttons; the list ends at the first missing title.
    for (int i = 0; i < buttonTitles.size() && i < 4 && !buttonTitles.at(i).isEmpty(); ++i) {
        const QString title = buttonTitles.at(i);
        // Each action captures the sheet's tag and its own index, so sheetChose learns which list
        // and which entry was picked. A tap after the page is gone does nothing.
        sheet->addAction({title, AlertAction::Style::Default, [self, tag, i](const AlertAction& action) {
                              if (self)
                                  self->sheetChose(tag, i, action.title);
                          }});
    }
    // The Cancel action has no handler, so it never reaches sheetChose.
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

void MyInfoViewController::sheetChose(int tag, int buttonIndex, const QString& title) {
    // Without a profile there is nothing to compare with or write into, so the choice is dropped.
    if (title == KXLocalizedString("Cancel") || !m_userProfile)
        return;
    if (tag == kSexSheetTag) {
        if (buttonIndex == 2 || buttonIndex == m_userProfile->sex.value_or(-1))
            return; // the current sex sends nothing
        // The button index is the value sent: 0 for the first title (Female) and 1 for Male, in
        // the order showSheet was given.
        const int sex = buttonIndex;
        auto profile = m_userProfile;
        edit(
            {{QStringLiteral("sex"), QString::number(sex)}}, [profile, sex] { profile->sex = sex; }, true);
    } else if (tag == kBloodSheetTag) {
        // The type comes from the button's place, not from its translated title.
        const QString type = KXProfileRules::bloodTypes().value(buttonIndex);
        if (type.isEmpty())
            return;
        auto profile = m_userProfile;
        edit(
            {{QStringLiteral("blood_type"), type}}, [profile, type] { profile->blood_type = type; }, true);
    } else if (title == KXLocalizedString("Take Photo")) {
        takePhoto();
    } else if (title == KXLocalizedString("Select From Album")) {
        openAlbum();
    }
}

// written runs only after the server reports no error, so the local profile changes only when the
// request succeeded. initSubviews then redraws from Settings, and notify decides whether
// UserProfileChanged is posted.
void MyInfoViewController::edit(const QVariantMap& parameters, std::function<void()> written, bool notify) {
    QPointer<MyInfoViewController> self(this);
    KXAPI::editUser(
        [self, written, notify](QJsonValue, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
            if (error)
                return; // the page and the profile stay as they were
            written();
            if (self)
                self->initSubviews();
            if (notify)
                NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
        },
        parameters);
}

// ---- area and decoration ----

void MyInfoViewController::startAreaLookup() {
    // m_areaLookedUp is set before the request, so each page asks at most once, even when the
    // lookup fails.
    if (m_areaLookedUp || !LocationManager::locationServicesEnabled())
        return;
    m_areaLookedUp = true;
    QPointer<MyInfoViewController> self(this);
    LocationManager::requestPlacemark(
        this, [self](QList<Placemark> placemarks, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXLog("gecoder error %@", error->localizedDescription);
                return;
            }
            if (placemarks.isEmpty() || !self->m_userProfile)
                return;
            const Placemark& place = placemarks.first();
            // The locality is preferred; when it is empty the administrative area is used instead,
            // so an empty locality with area "X" sends "X".
            const QString name = place.locality.isEmpty() ? place.administrativeArea : place.locality;
            // An empty name, or one equal to the stored location, sends nothing. A changed name is
            // sent with notify false.
            if (name.isEmpty() || name == self->m_userProfile->location.value_or(QString()))
                return;
            auto profile = self->m_userProfile;
            self->edit(
                {{QStringLiteral("location"), name}}, [profile, name] { profile->location = name; }, false);
        });
}

void MyInfoViewController::getMyAvatarDecorate() {
    if (!m_userProfile || m_userProfile->user_id.value_or(0) <= 0)
        return;
    QPointer<MyInfoViewController> self(this);
    auto profile = m_userProfile;
    KXAPI::getMyAvatarDecorate(
        [self, profile](QList<std::shared_ptr<JSAvatarDecorate>> list, std::optional<KXError> error) {
            if (error)
                return;
            // The defaults -1 for a missing p_id and 0 for a missing wear_p_id keep two absent ids
            // from matching. When several decorations match, the last one's URL is kept; with no
            // match, the earlier wear_p_url remains.
            for (const auto& decoration : list)
                if (decoration && decoration->p_id.value_or(-1) == profile->wear_p_id.value_or(0))
                    profile->wear_p_url = decoration->p_url;
            const QString url = profile->wear_p_url.value_or(QString());
            // The profile is updated even when the page is gone; the image is set only while the
            // page exists and a URL is known.
            if (self && !url.isEmpty())
                KXUtil::setImageView(self->m_decorate, url, QString());
        },
        {{QStringLiteral("user_id"), *m_userProfile->user_id}, {QStringLiteral("page_id"), m_pageId}}, this);
}

// The bar hidden in viewWillAppear is shown again before popping, so the previous page gets it
// back.
void MyInfoViewController::onBack() {
    if (NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->popViewController(true);
    }
}

void MyInfoViewController::onChangePendant() {
    performSegue(KXProfileEditScreens::kSegueDecorate, this);
}
