/*
 * Lists one row per platform of a market plus one trailing blank row, and binds or unbinds that
 * platform's account through the shared account manager. The paging list asks
 * rowNumberOfPageWithIndex and heightOfCell, and heightOfCell also builds each platform row
 * through kx_configureWithAccountInfo. A row button calls kx_makeAssociation or
 * kx_cancelAssociation, which make the page the manager's delegate before starting the operation;
 * the results come back in didBind3rdPartyAccount or didUnbind3rdPartyAccount, which refresh the
 * list on success and show a message either way. E-mail and phone instead push a
 * KXAssociationAlterViewController, which reports to the page through controllerAssociatePlatform.
 * For a phone, the form takes the manager's reports itself, switches to a code field when
 * authorisation begins, hands the delegate back on the bind result and pops itself after a delay.
 */
#include "account/KXAssociationViewController.h"

#include "account/KXTextField.h"
#include "core/ClockTimer.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "services/AppServices.h"
#include "services/ShareClient.h"
#include "store/JSUserAccount.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QPalette>

namespace {

// Space around the label inside a row and to the right of the button; a row is the label height
// plus twice this, so a 20-point label gives a 40-point row.
constexpr double kAssociationRowMargin = 10;
// Height of the blank row after the last platform, returned for any row index past the platform
// list.
constexpr double kAssociationExtraRowHeight = 30;

// The palette colour is only drawn when auto-fill is on, so both steps are needed for the grey to
// show.
void paintGrey(QWidget* view) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(233, 233, 233));
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

} // namespace

// Fills a plain view as the row of one platform (the row view category of the page).
namespace KXAssociateAccountDataCell {

// Adds a label and a platform button to the row, lays them out for the given width and returns the
// row height that heightOfCell passes to the list. The button is right-aligned with the row margin
// and centred on the label: at width 320 with an 80-point button, its x is 320 - 10 - 80 = 230.
// Its object name is the platform name, which is how buttonForPlatform finds it later.
double kx_configureWithAccountInfo(QWidget* row, const std::shared_ptr<JSUserAccount>& account,
                                   const QString& title, const QString& platformName, double width,
                                   KXAssociationViewController* controller) {
    auto* label = new QLabel(title, row);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 16));
    KXModalHost::sizeToFit(label);
    KXModalHost::setFrame(
        label, QRectF(kAssociationRowMargin, kAssociationRowMargin, label->width(), label->height()));
    auto* button = new KXAssociateButton(row);
    button->setPlatformName(platformName);
    button->setObjectName(platformName);
    // Weak pointers, so a click after the page or the button is gone calls nothing.
    QPointer<KXAssociationViewController> page(controller);
    QPointer<KXAssociateButton> guard(button);
    // A stored account for the platform makes this an unbind button; no account makes it a bind
    // button.
    if (account) {
        button->setTitle(KXLocalizedString("Cancel association"));
        // The last account stored cannot be removed here.
        button->setEnabled(KXAccountManager::sharedManager().getSnsAccountCount() >= 2);
        QObject::connect(button, &QAbstractButton::clicked, button, [page, guard] {
            if (page && guard)
                page->kx_cancelAssociation(guard);
        });
    } else {
        button->setTitle(KXLocalizedString("Associate"));
        // Only WeChat depends on the share client reporting its session target as installed; every
        // other unbound platform stays enabled.
        if (platformName == KXSNSPlatformName::Wechat)
            button->setEnabled(AppServices::shareClient().isInstalled(SharePlatform::WechatSession));
        QObject::connect(button, &QAbstractButton::clicked, button, [page, guard] {
            if (page && guard)
                page->kx_makeAssociation(guard);
        });
    }
    // Sized before placing, because the frame below uses the button's own width and height.
    button->sizeToFit();
    const QRectF labelFrame = KXModalHost::frame(label);
    KXModalHost::setFrame(button, QRectF(width - kAssociationRowMargin - button->width(),
                                         labelFrame.center().y() - button->height() / 2.0, button->width(),
                                         button->height()));
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, Qt::white);
    row->setPalette(palette);
    row->setAutoFillBackground(true);
    // Taken from the label's frame after sizing, so a larger font gives a taller row.
    const double height = labelFrame.height() + 2 * kAssociationRowMargin;
    row->resize(int(width), int(height));
    label->show();
    button->show();
    return height;
}

} // namespace KXAssociateAccountDataCell

// ---- the page --------------------------------------------------------------------------------

KXAssociationViewController::KXAssociationViewController(const QStringList& names, const QStringList& titles)
    : m_platformNames(names), m_platformTitles(titles) {}

// Names and titles are parallel lists; heightOfCell and titleOf look up a title by the index of
// its name, so both lists must keep the same order. WeChat appears in both markets.
KXAssociationViewController* KXAssociationViewController::initCNMarket() {
    if (Settings::getCountryCode() == QLatin1String("CN"))
        return new KXAssociationViewController(
            {KXSNSPlatformName::Weibo, KXSNSPlatformName::QQ, KXSNSPlatformName::Wechat},
            {KXLocalizedString("Weibo"), QStringLiteral("QQ"), KXLocalizedString("Wechat")});
    return new KXAssociationViewController(
        {KXSNSPlatformName::Facebook, KXSNSPlatformName::Twitter, KXSNSPlatformName::Wechat},
        {QStringLiteral("Facebook"), QStringLiteral("Twitter"), KXLocalizedString("Wechat")});
}

KXAssociationViewController* KXAssociationViewController::initUSMarket() {
    return new KXAssociationViewController({KXSNSPlatformName::Email, KXSNSPlatformName::Phone,
                                            KXSNSPlatformName::Facebook, KXSNSPlatformName::Twitter},
                                           {KXLocalizedString("Email"), KXLocalizedString("Phone"),
                                            QStringLiteral("Facebook"), QStringLiteral("Twitter")});
}

// The list is built once, guarded against a second load, and the page serves as both its delegate
// and its data source.
void KXAssociationViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("Account Association"));
    if (!m_listView) {
        m_listView = new KXPagingListView(view()->rect(), view());
        m_listView->setObjectName(QStringLiteral("associationList"));
        m_listView->setDelegate(this);
        m_listView->setDataSource(this);
        paintGrey(m_listView);
        m_listView->show();
    }
}

// Refits the list to the current view size on every appearance; the page-view log started here is
// closed in viewDidDisappear.
void KXAssociationViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    KXUtil::beginLogPageView(kPageName);
    if (m_listView) {
        m_listView->setFrame(view()->rect());
        m_listView->layoutIfNeeded();
    }
}

void KXAssociationViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    KXUtil::endLogPageView(kPageName);
}

// Finds the button by the object name set when its row was built; returns null when there is no
// list or the row has not been built yet.
KXAssociateButton* KXAssociationViewController::buttonForPlatform(const QString& platformName) const {
    return m_listView ? m_listView->findChild<KXAssociateButton*>(platformName) : nullptr;
}

// One row per platform plus the blank row: three platforms give four rows, and row 3 is the blank
// one.
quint64 KXAssociationViewController::rowNumberOfPageWithIndex(KXPagingListView*, quint64) {
    return quint64(m_platformNames.size()) + 1;
}

// Rows past the platform list get the fixed height and no content; each platform row is built here
// and measured at the same time.
double KXAssociationViewController::heightOfCell(KXPagingListView*, QWidget* cell, quint64 atRow, quint64,
                                                 double withWidth) {
    if (atRow >= quint64(m_platformNames.size()))
        return kAssociationExtraRowHeight;
    const QString name = m_platformNames.at(int(atRow));
    return KXAssociateAccountDataCell::kx_configureWithAccountInfo(
        cell, KXAccountManager::sharedManager().getSnsAccountWithPlatformName(name),
        m_platformTitles.value(int(atRow)), name, withWidth, this);
}

// The page takes the manager's reports before starting. E-mail and phone open the form instead of
// binding directly; without a navigation controller the form is deleted and nothing happens. Every
// other platform is bound by the manager, and the result arrives in didBind3rdPartyAccount.
void KXAssociationViewController::kx_makeAssociation(KXAssociateButton* button) {
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.setDelegate(this);
    const QString name = button->platformName();
    if (name == KXSNSPlatformName::Email || name == KXSNSPlatformName::Phone) {
        auto* form = new KXAssociationAlterViewController(name);
        form->setAlterDelegate(this);
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(form, true);
        else
            delete form;
        return;
    }
    manager.bindSnsAccountWithPlatformName(name);
}

// E-mail and phone have their own unbind calls; any other name goes to the third-party unbind,
// whose result arrives in didUnbind3rdPartyAccount.
void KXAssociationViewController::kx_cancelAssociation(KXAssociateButton* button) {
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.setDelegate(this);
    const QString name = button->platformName();
    if (name == KXSNSPlatformName::Email)
        manager.unbindEmail();
    else if (name == KXSNSPlatformName::Phone)
        manager.unbindPhone();
    else
        manager.unbindSnsAccountWithPlatformName(name);
}

// For e-mail, the form hands over the typed address and the page asks the manager to bind it. For
// any other platform, the form has already bound the account itself, so the page only refreshes
// its rows.
void KXAssociationViewController::controllerAssociatePlatform(KXAssociationAlterViewController*,
                                                              const QString& platformName,
                                                              const QString& userIdentifier) {
    if (platformName == KXSNSPlatformName::Email) {
        KXAccountManager::sharedManager().bindEmail(userIdentifier);
        return;
    }
    if (m_listView)
        m_listView->refresh();
}

// Empty when the platform is not in the page's list, or when the titles list is shorter than the
// names list.
QString KXAssociationViewController::titleOf(const QString& platformName) const {
    const int index = int(m_platformNames.indexOf(platformName));
    return index >= 0 ? m_platformTitles.value(index) : QString();
}

// The message is the localised prefix followed by the title, for example "Failed to associate with
// " plus "QQ". The list is refreshed only on success, so a failure leaves the buttons as they
// were.
void KXAssociationViewController::report(const char* success, const char* failure,
                                         const QString& platformName, bool succeeded) {
    // A platform outside the page's list has no title; its report says so without one.
    const QString title = titleOf(platformName);
    if (succeeded && m_listView)
        m_listView->refresh();
    KXProgressHUD::showMessage(KXLocalizedString(succeeded ? success : failure) + title,
                               KXAssociationAlterViewController::kMessageSeconds);
}

// Only the success flag matters; the error itself is not shown.
void KXAssociationViewController::didBind3rdPartyAccount(KXAccountManager*, const QString& platformName,
                                                         bool succeeded, const std::optional<KXError>&) {
    report("Successfully associate with ", "Failed to associate with ", platformName, succeeded);
}

void KXAssociationViewController::didUnbind3rdPartyAccount(KXAccountManager*, const QString& platformName,
                                                           bool succeeded, const std::optional<KXError>&) {
    report("Successfully cancel association with ", "Failed to cancel association with ", platformName,
           succeeded);
}

// ---- the form --------------------------------------------------------------------------------

KXAssociationAlterViewController::KXAssociationAlterViewController(const QString& platformName,
                                                                   QObject* parent)
    : BaseViewController(parent), m_platform(platformName) {}

// Only e-mail and phone get a form; any other platform leaves an empty grey view.
void KXAssociationAlterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    paintGrey(view());
    if (m_platform == KXSNSPlatformName::Email)
        setupEmailBindingView();
    else if (m_platform == KXSNSPlatformName::Phone)
        setupPhoneBindingView();
}

// Places a field at 10% of the width and 38.2% of the height, 80% wide and 20 tall: in a 320 by
// 480 view that is (32, 183.36, 256, 20).
KXTextField* KXAssociationAlterViewController::placeField(const QString& placeholder) {
    const double w = view()->width();
    const double h = view()->height();
    auto* field = new KXTextField(view());
    field->setPlaceholderText(placeholder);
    field->setAlignment(Qt::AlignCenter);
    field->setBottomLine(0.4, Qt::black);
    KXModalHost::setFrame(field, QRectF(w * 0.1, h * 0.382, w * 0.8, 20));
    field->show();
    return field;
}

// A 60 by 30 button centred across the view, 40 points below the field's top; under the field
// above, its top is at 223.36. The submit and verify buttons share the object name.
Button* KXAssociationAlterViewController::placeButton(const QString& title, KXTextField* field) {
    auto* button = new Button(Button::Type::System, view());
    button->setTitle(title);
    button->setObjectName(QStringLiteral("alterSubmit"));
    const QRectF fieldFrame = KXModalHost::frame(field);
    KXModalHost::setFrame(button, QRectF((view()->width() - 60) / 2, fieldFrame.top() + 40, 60, 30));
    button->show();
    return button;
}

// The submit button validates the address in emailSubmit_.
void KXAssociationAlterViewController::setupEmailBindingView() {
    m_entry = placeField(KXLocalizedString("Your email"));
    m_entry->setObjectName(QStringLiteral("alterEntry"));
    m_entry->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_submit = placeButton(KXLocalizedString("Submit"), m_entry);
    connect(m_submit, &QAbstractButton::clicked, this, [this] { emailSubmit_(); });
}

// The phone number is sent by phoneNumberSubmit_; the code step replaces this layout when the
// manager begins authorising.
void KXAssociationAlterViewController::setupPhoneBindingView() {
    m_entry = placeField(KXLocalizedString("Mobile phone number."));
    m_entry->setObjectName(QStringLiteral("alterEntry"));
    m_entry->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_submit = placeButton(KXLocalizedString("Submit"), m_entry);
    connect(m_submit, &QAbstractButton::clicked, this, [this] { phoneNumberSubmit_(); });
}

void KXAssociationAlterViewController::setupPhoneVerificationView() {
    // Hidden at once: until their deletion runs they must take no tap meant for the code step.
    const QList<QWidget*> replaced{m_entry.data(), m_submit.data()};
    for (QWidget* widget : replaced) {
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
    // Cleared at once, so nothing reads the widgets that are about to be deleted; the code field
    // and Verify button take the same place.
    m_entry = nullptr;
    m_submit = nullptr;
    m_code = placeField(KXLocalizedString("Verification code"));
    m_code->setObjectName(QStringLiteral("alterCode"));
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    m_submit = placeButton(KXLocalizedString("Verify"), m_code);
    connect(m_submit, &QAbstractButton::clicked, this, [this] { verifyCodeSubmit_(); });
}

// An invalid address keeps the form open with a message. A valid one shows the sent-mail message,
// schedules the pop after 5 seconds and passes the address to the page, which asks the manager to
// bind it. The cast yields null when the delegate is gone or does not implement the interface, and
// the page is then not told.
void KXAssociationAlterViewController::emailSubmit_() {
    const QString email = m_entry ? m_entry->text() : QString();
    if (!KXString::isValidEmail(email)) {
        KXProgressHUD::showMessage(KXLocalizedString("Not like a valid email address"), kMessageSeconds);
        return;
    }
    KXProgressHUD::showMessage(KXLocalizedString("Verification email has been sent."), kMessageSeconds);
    startPopBackTimer(kEmailPopBackMs);
    if (auto* delegate = dynamic_cast<KXAssociationAlterDelegate*>(m_alterDelegate.data()))
        delegate->controllerAssociatePlatform(this, KXSNSPlatformName::Email, email);
}

// The number is kept in m_phoneNumber, because the verification call and the final report both
// need it after the entry field is gone.
void KXAssociationAlterViewController::phoneNumberSubmit_() {
    KXAccountManager& manager = KXAccountManager::sharedManager();
    // The form takes the reports of the phone steps and gives them back at the end.
    if (manager.delegate() != this)
        m_oldDelegate = manager.delegate();
    m_phoneNumber = m_entry ? m_entry->text() : QString();
    manager.setDelegate(this);
    manager.bindPhoneNumber(m_phoneNumber);
}

// The stored number is paired with the typed code; the manager's result arrives in
// didBind3rdPartyAccount.
void KXAssociationAlterViewController::verifyCodeSubmit_() {
    KXAccountManager::sharedManager().verifyPhoneNumber(m_phoneNumber, m_code ? m_code->text() : QString());
}

// Only the first phone authorisation swaps in the code step; once m_code exists, later calls do
// nothing.
void KXAssociationAlterViewController::willAuthForPlatformName(KXAccountManager*,
                                                               const QString& platformName) {
    if (platformName == KXSNSPlatformName::Phone && !m_code)
        setupPhoneVerificationView();
}

// The earlier delegate is restored before anything else, on success and on failure alike. Only a
// successful phone bind tells the page; every other outcome shows the failure message. The form
// pops itself after 3 seconds in both cases.
void KXAssociationAlterViewController::didBind3rdPartyAccount(KXAccountManager* manager,
                                                              const QString& platformName, bool succeeded,
                                                              const std::optional<KXError>&) {
    manager->setDelegate(m_oldDelegate);
    if (succeeded && platformName == KXSNSPlatformName::Phone) {
        KXProgressHUD::showMessage(KXLocalizedString("Successfully associate phone number"), kMessageSeconds);
        if (auto* delegate = dynamic_cast<KXAssociationAlterDelegate*>(m_alterDelegate.data()))
            delegate->controllerAssociatePlatform(this, KXSNSPlatformName::Phone, m_phoneNumber);
    } else {
        KXProgressHUD::showMessage(KXLocalizedString("Association failed."), kMessageSeconds);
    }
    startPopBackTimer(kPhonePopBackMs);
}

// The timer is created once on first use; a later call restarts it with the new duration.
void KXAssociationAlterViewController::startPopBackTimer(int milliseconds) {
    if (!m_popBackTimer) {
        m_popBackTimer = new ClockTimer(this);
        connect(m_popBackTimer, &ClockTimer::timeout, this, [this] { popBack_(); });
    }
    m_popBackTimer->start(milliseconds, false);
}

// True only while the pop timer runs.
bool KXAssociationAlterViewController::popBackPending() const {
    return m_popBackTimer && m_popBackTimer->isActive();
}

// The timer is stopped before popping; without a navigation controller, stopping it is all that
// happens.
void KXAssociationAlterViewController::popBack_() {
    if (m_popBackTimer)
        m_popBackTimer->stop();
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
