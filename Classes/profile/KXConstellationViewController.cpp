/*
 * Lets the user pick a birthday on a date wheel and shows two rows: the birthday text and the star
 * sign it gives. Each wheel change re-derives both rows through reloadData. Finish saves only when
 * the wheel's text differs from the stored birthday. Back asks for confirmation in that same case.
 * A successful save writes the text into the stored profile, announces the profile change, and
 * leaves the page.
 */
#include "profile/KXConstellationViewController.h"

#include "api/KXAPI.h"
#include "core/Clock.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/ConstellationManager.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "profile/KXProfileEditScreens.h"
#include "profile/KXProfileRules.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/DatePickerView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ResizeWatch.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace {} // namespace

// A row with its title on the left half and its value right-aligned in grey on the right half.
KXConstellationCell::KXConstellationCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_title(new QLabel(contentView())),
      m_desc(new QLabel(contentView())) {
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_desc->setObjectName(QStringLiteral("descLabel"));
    m_desc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_desc->setStyleSheet(QStringLiteral("color: #7e7e7e;"));
}

void KXConstellationCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    // Each label takes half the width with a 15-point outer margin. For a width of 320, the title
    // spans x 15–160 and the value spans x 160–305.
    m_title->setGeometry(15, 0, area.width() / 2 - 15, area.height());
    m_desc->setGeometry(area.width() / 2, 0, area.width() / 2 - 15, area.height());
}

KXConstellationViewController::KXConstellationViewController(QObject* parent) : BaseViewController(parent) {
    // The object name comes from KXProfileEditScreens, so this screen can be found by that name.
    setObjectName(KXProfileEditScreens::kConstellationViewController);
    // The wheel stands at the bottom: the tab bar and its create button, which rises above the bar,
    // make way for it.
    setHidesBottomBarWhenPushed(true);
}

QString KXConstellationViewController::storedBirthday() const {
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    // Returns an empty string when there is no profile or no birthday. An empty value disables the
    // initial wheel position and counts as "changed" against any picked date.
    return profile ? profile->birthday.value_or(QString()) : QString();
}

void KXConstellationViewController::layoutPage() {
    QWidget* page = view();
    // The wheel's bottom edge sits 44 points above the page's bottom. The table is a fixed
    // 100-point band at the top.
    m_pickerView->setGeometry(0, page->height() - int(kPickerHeight) - 44, page->width(), int(kPickerHeight));
    m_tableView->setGeometry(0, 0, page->width(), 100);
}

void KXConstellationViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* page = view();
    page->setStyleSheet(QStringLiteral("background: #e9e9e9;"));
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    setTitle(KXLocalizedString("EditConstellation"));
    m_titleArray = {KXLocalizedString("Birthday"), KXLocalizedString("Constellation")};
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    // Without a stored birthday, m_dataArray stays empty until the wheel moves, and each row shows
    // the " " fallback from cellForRowAtIndexPath.
    if (profile && profile->birthday) {
        m_dataArray = {storedBirthday(), KXProfileRules::starSign(storedBirthday())};
    }
    m_pickerView = new DatePickerView(page);
    m_pickerView->setObjectName(QStringLiteral("pickerView"));
    m_pickerView->setStyleSheet(QStringLiteral("background: white;"));
    // The wheel's range runs from 1900-01-01 to today, so a future birthday can't be picked.
    m_pickerView->setMinimumDate(QDate(1900, 1, 1));
    m_pickerView->setMaximumDate(Clock::now().date());
    // The wheel starts on the stored birthday, converted by wheelDateForBirthday against today.
    if (!storedBirthday().isEmpty())
        m_pickerView->setDate(KXProfileRules::wheelDateForBirthday(storedBirthday(), Clock::now().date()),
                              true);
    // Every wheel change rebuilds both rows from the wheel's current date.
    connect(m_pickerView, &DatePickerView::dateChanged, this,
            &KXConstellationViewController::changePickerdate);
    auto* back = new BarButtonItem(QIcon(QPixmap::fromImage(KXAppImage::named(QStringLiteral("BackButton")))),
                                   [this] { turnBack(); });
    back->setObjectName(QStringLiteral("turnBack"));
    navigationItem()->setLeftBarButtonItem(back);
    auto* finish = new BarButtonItem(KXLocalizedString("Finish"), [this] { finishClick(); });
    finish->setObjectName(QStringLiteral("finishClick"));
    navigationItem()->setRightBarButtonItem(finish);
    m_tableView = new TableView(TableView::Style::Plain, page);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->registerCell(KXConstellationCell::kReuseIdentifier,
                              [] { return new KXConstellationCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
    m_pickerView->show();
    m_tableView->show();
    // The wheel keeps to the bottom of the page as the page takes its size (the tab bar's room
    // included), so its rows, the chosen one too, stay on screen.
    layoutPage();
    // Re-runs layoutPage on each resize of the page, keeping the wheel on screen.
    ResizeWatch::install(page, [this] { layoutPage(); });
    KXLog("birthday %@", storedBirthday());
}

void KXConstellationViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("星座"));
}

void KXConstellationViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("星座"));
}

QString KXConstellationViewController::getDatePickerString() const {
    // The same formatter produces both the displayed text and the saved value, and it is compared
    // against the stored birthday. That makes "unchanged" a plain string comparison.
    return KXProfileRules::birthdayText(m_pickerView->date());
}

void KXConstellationViewController::changePickerdate() {
    reloadData();
}

void KXConstellationViewController::reloadData() {
    const QString date = getDatePickerString();
    // Rows after a wheel change take their sign from ConstellationManager, while the initial rows
    // use KXProfileRules::starSign.
    m_dataArray = {date, ConstellationManager::shareManager().judgeConstellationBy(date)};
    m_tableView->reloadData();
}

int KXConstellationViewController::numberOfRowsInSection(TableView*, int) {
    // The row count follows the titles, so both rows show even when no values are loaded.
    return int(m_titleArray.size());
}

double KXConstellationViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

TableViewCell* KXConstellationViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    auto* cell = static_cast<KXConstellationCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXConstellationCell::kReuseIdentifier));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->titleLabel()->setText(m_titleArray.value(indexPath.row));
    // A single space stands in for a missing value, keeping the row's layout.
    cell->descLabel()->setText(m_dataArray.value(indexPath.row, QStringLiteral(" ")));
    return cell;
}

void KXConstellationViewController::finishClick() {
    // An unchanged date leaves without sending a request.
    if (getDatePickerString() == storedBirthday())
        pop();
    else
        saveConstellation();
}

void KXConstellationViewController::turnBack() {
    // When nothing changed, the page is left without asking.
    if (getDatePickerString() == storedBirthday()) {
        pop();
        return;
    }
    QPointer<KXConstellationViewController> self(this);
    AlertController::show(KXLocalizedString("You have not saved"), KXLocalizedString("Sure to exit?"),
                          KXLocalizedString("Cancel"), {KXLocalizedString("OK")}, [self](int index) {
                              // Only index 1 (OK) leaves; Cancel logs and stays.
                              if (index == 1 && self)
                                  self->pop();
                              else
                                  KXLog("quxiao");
                          });
}

void KXConstellationViewController::saveConstellation() {
    const QDate date = m_pickerView->date();
    const QString text = KXProfileRules::birthdayText(date);
    QPointer<KXConstellationViewController> self(this);
    // On error the page shows a toast and stays, so the user can retry or back out. The stored
    // profile changes only after the server accepts.
    KXAPI::editUser(
        [self, text](QJsonValue, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // The stored birthday is set to the exact text that was compared, so reopening the
            // page sees it as unchanged.
            if (const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile())
                profile->birthday = text;
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
            if (self)
                self->pop();
        },
        KXProfileRules::birthdayParameters(date));
}

void KXConstellationViewController::pop() {
    // Does nothing when the page isn't inside a navigation controller.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
