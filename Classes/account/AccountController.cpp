/*
 * Describes the account-association settings table and the form its rows open. configureController
 * fills the table's parallel per-section lists. didSelectRowAtIndexPath maps a tapped row back to
 * an action by its title: the phone, e-mail and password rows perform the binding segue with a
 * bind type, and two platform rows ask the shared account manager to bind that platform.
 * BindingViewController reads its bind type only while its view loads. viewDidLoad builds two text
 * fields and a button, then setupView fills the title and placeholders for that type, so the type
 * must be set before the view loads.
 */
#include "account/AccountController.h"

#include "account/KXAccountManager.h"
#include "account/KXAccountScreens.h"
#include "account/KXTextField.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenIds.h"

// m_titles, m_identifiers and m_operations are indexed by the same section and row, so they must
// stay the same shape: five entries in section 0 and one in section 1. The cell titles are kept in
// members because didSelectRowAtIndexPath matches rows by title text.
void AccountController::configureController() {
    m_phoneCellTitle = KXLocalizedString("Phone");
    m_emailCellTitle = KXLocalizedString("Email");
    m_qzoneCellTitle = QStringLiteral("QQ");
    m_passwCellTitle = KXLocalizedString("Password");
    m_weiboCellTitle = KXLocalizedString("Weibo");
    m_title = KXLocalizedString("Account Association");
    m_sectionTitles = {KXLocalizedString("Associations"), KXLocalizedString("Security")};
    m_titles = {
        {KXLocalizedString("My ID"), m_phoneCellTitle, m_emailCellTitle, m_qzoneCellTitle, m_weiboCellTitle},
        {m_passwCellTitle}};
    // QStringList(5, ...) repeats the right-detail identifier five times, one for each title of
    // section 0.
    m_identifiers = {QStringList(5, kRightDetailCell), QStringList(1, kRightDetailCell)};
    // Only the phone, e-mail and password rows push. The ID and the two platform rows are not
    // pushed.
    m_operations = {{kOperationNone, kOperationPush, kOperationPush, kOperationNone, kOperationNone},
                    {kOperationPush}};
    m_rightBarBtn = KXLocalizedString("OK");
}

// Rows are matched by title, not by position. For example, section 1 row 0 is the password title,
// which gives kBindingResetPassword and performs the segue. The My ID row matches no branch and
// does nothing.
void AccountController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
    // An index outside the table returns right after the deselect, for example section 2, or row 5
    // of section 0. Without this check, at() would be reached with a bad index.
    if (indexPath.section >= m_titles.size() || indexPath.row >= m_titles.at(indexPath.section).size())
        return;
    const QString title = m_titles.at(indexPath.section).at(indexPath.row);
    QString bindType;
    if (title == m_phoneCellTitle)
        bindType = KXSNSPlatformName::Phone;
    else if (title == m_emailCellTitle)
        bindType = KXSNSPlatformName::Email;
    else if (title == m_passwCellTitle)
        bindType = kBindingResetPassword;
    // The bind type goes to the segue as its value. The return keeps these rows away from the
    // platform branch.
    if (!bindType.isEmpty()) {
        if (SettingViewController* screen = viewController())
            screen->performSegueWithValue(KXScreenIds::kSegueBindingSegue, bindType);
        return;
    }
    // The platform bind is started only when the platform is in the manager's supported list.
    QString platformName;
    if (title == m_qzoneCellTitle)
        platformName = KXSNSPlatformName::QQ;
    else if (title == m_weiboCellTitle)
        platformName = KXSNSPlatformName::Weibo;
    // The page does not take the manager's reports: they go to whoever holds them.
    if (!platformName.isEmpty() &&
        KXAccountManager::supportedSnsAccountPlatformNames().contains(platformName))
        KXAccountManager::sharedManager().bindSnsAccountWithPlatformName(platformName);
}

// ---- the form --------------------------------------------------------------------------------

BindingViewController* BindingViewController::initWithType(const QString& bindType) {
    // The form is created without a parent. The type is set here, before viewDidLoad, so setupView
    // sees it.
    auto* form = new BindingViewController();
    form->setBindType(bindType);
    return form;
}

void BindingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Horizontal geometry scales with the view's width at load. For example, a width of 375 gives
    // x = 37.5 and a width of 300 for the fields and the button. Vertical positions are fixed at
    // 120, 170 and 230.
    const double w = view()->width();
    m_first = new KXTextField(view());
    m_first->setObjectName(QStringLiteral("bindingFirst"));
    m_second = new KXTextField(view());
    m_second->setObjectName(QStringLiteral("bindingSecond"));
    KXModalHost::setFrame(m_first, QRectF(w * 0.1, 120, w * 0.8, 30));
    KXModalHost::setFrame(m_second, QRectF(w * 0.1, 170, w * 0.8, 30));
    m_center = KXAccountScreens::filledButton(QString(), KXAccountScreens::brandColor(),
                                              "HelveticaNeue-Light", 15, 4, view());
    m_center->setObjectName(QStringLiteral("bindingCenter"));
    KXModalHost::setFrame(m_center, QRectF(w * 0.1, 230, w * 0.8, 40));
    // The second button is given no frame and is not in the list shown below. setupView hides it.
    m_secondButton = new KXPlainButton(QString(), view());
    for (QWidget* widget :
         {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_second), static_cast<QWidget*>(m_center)})
        widget->show();
    // setupView writes into the widgets, so it runs after they exist. The underline styling
    // follows it.
    setupView();
    // A line under each field instead of a border.
    for (KXTextField* field : {m_first.data(), m_second.data()}) {
        field->setFieldBackground(Qt::transparent);
        field->setBottomLine(0.4, Qt::black);
    }
    // The back item's callback captures this and pops the form through onBack.
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("bindingBack"), [this] { onBack(); }));
}

// For a bind type matching none of the three branches, no title or placeholder is set, but the
// second field is still masked.
void BindingViewController::setupView() {
    m_secondButton->hide();
    m_center->setText(KXLocalizedString("OK"));
    // The button's click leads only to handleTouchedEventByButton_.
    connect(m_center, &QAbstractButton::clicked, this, [this] { handleTouchedEventByButton_(); });
    if (m_bindType == KXSNSPlatformName::Phone) {
        setTitle(KXLocalizedString("Associate Mobile Phone"));
        m_first->setPlaceholderText(KXLocalizedString("Your mobile phone number"));
        m_second->setPlaceholderText(KXLocalizedString("Password"));
    } else if (m_bindType == KXSNSPlatformName::Email) {
        setTitle(KXLocalizedString("Associate Email"));
        m_first->setPlaceholderText(KXLocalizedString("Your email"));
        m_second->setPlaceholderText(KXLocalizedString("Password"));
    } else if (m_bindType == AccountController::kBindingResetPassword) {
        setTitle(KXLocalizedString("Set Password"));
        m_first->setPlaceholderText(KXLocalizedString("New password"));
        m_second->setPlaceholderText(KXLocalizedString("Confirm password"));
        // In the password form, both fields are masked. The phone and e-mail forms leave the first
        // field readable.
        m_first->setEchoMode(QLineEdit::Password);
    }
    // The second field takes a password in every form.
    m_second->setEchoMode(QLineEdit::Password);
}

void BindingViewController::handleTouchedEventByButton_() {
    // Nothing is sent: the form's submission was never settled.
    KXLog("BindingViewController %@ submits nothing", m_bindType);
}

// Without a navigation controller, going back does nothing.
void BindingViewController::onBack() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
