/*
 * Shows a button that starts a new series and a list with one row per series the signed-in user
 * owns, each row holding the series name and buttons for its editor and its management page. The
 * constructor builds the fixed part, subscribes to the series and login notifications and fills
 * the list once. reloadSeries fetches the series, writes them to the store and then rebuilds every
 * row. The three open methods push a new screen onto the host's navigation controller and do
 * nothing once the host is gone, because the host is held only through a QPointer.
 */
#include "series/KXSeriesMeEntry.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "series/KXComicGroupEditViewController.h"
#include "series/KXMyGroupViewController.h"
#include "series/KXNewComicControllerController.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesOpen.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComicGroup.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KXSeriesMeEntry::KXSeriesMeEntry(ViewController* host, QWidget* parent) : QWidget(parent), m_host(host) {
    setObjectName(QStringLiteral("seriesMeEntry"));
    auto* layout = new QVBoxLayout(this);
    Button* create = KXSeriesLook::textButton(this, QStringLiteral("createSeries"),
                                              QStringLiteral("创建连载"), QStringLiteral("ffffff"), 15);
    create->setBackgroundColor(KXSeriesLook::hex(QStringLiteral("fc6970")));
    create->setCornerRadius(5);
    create->setMinimumHeight(40);
    connect(create, &Button::clicked, this, &KXSeriesMeEntry::createSeries);
    layout->addWidget(create);
    m_list = new QWidget(this);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    layout->addStretch(1);
    // Any update, removal or login rebuilds the whole list, so a row never keeps a series that the
    // server no longer returns.
    for (const QString& name : {KXSeriesNotification::UpdateGroup, KXSeriesNotification::DeleteFromGroup,
                                QStringLiteral("LoginNotification")})
        NotificationCenter::defaultCenter().addObserver(this, name,
                                                        [this](const Notification&) { reloadSeries(); });
    reloadSeries();
}

void KXSeriesMeEntry::reloadSeries() {
    // Signed out, the call returns before any request and leaves the current rows as they are.
    if (!Settings::isLogin())
        return;
    // Only the first page of 20 series is asked for, so a user with more series sees the first 20.
    KXAPI::getMyGroupsWithParameter(
        {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("pagesize"), QStringLiteral("20")}},
        {QStringLiteral("page"), QStringLiteral("pagesize")},
        [this](QList<std::shared_ptr<JSComicGroup>> groups, std::optional<KXError> error) {
            // A failed request keeps the rows already shown instead of emptying the list.
            if (error)
                return;
            // The management page reads its series from the store.
            KXGroup::updateWithGroups(groups, KXCoreDataController::mainContext());
            // takeAt(0) is called until it returns null; each row widget is deleted along with its
            // layout item, so rebuilding does not stack new rows under the old ones.
            while (QLayoutItem* item = m_rows->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            for (const auto& group : groups) {
                // A series without an id gets 0, which is then used both in the buttons' object
                // names (for example "seriesEditor_0") and in the id handed to the screens.
                const qint64 id = group->group_id.value_or(0);
                auto* row = new QWidget(m_list);
                auto* line = new QHBoxLayout(row);
                auto* name =
                    KXSeriesLook::label(row, QStringLiteral("seriesName"), QStringLiteral("222222"), 15);
                name->setText(QStringLiteral("《%1》").arg(group->name.value_or(QString())));
                line->addWidget(name, 1);
                Button* edit =
                    KXSeriesLook::textButton(row, QStringLiteral("seriesEditor_%1").arg(id),
                                             KXLocalizedString("Edit Group"), QStringLiteral("fc6970"), 13);
                Button* manage =
                    KXSeriesLook::textButton(row, QStringLiteral("seriesManagement_%1").arg(id),
                                             KXLocalizedString("Manage"), QStringLiteral("7e7e7e"), 13);
                // The id is captured by value, so each button keeps its own series after the loop
                // moves on.
                connect(edit, &Button::clicked, this, [this, id] { openEditor(id); });
                connect(manage, &Button::clicked, this, [this, id] { openManagement(id); });
                line->addWidget(edit);
                line->addWidget(manage);
                m_rows->addWidget(row);
            }
        },
        this);
}

void KXSeriesMeEntry::createSeries() {
    // Creating a series goes through the sign-in gate. When nobody is signed in, signedIn presents
    // the sign-in screen and the form is not pushed.
    if (!m_host || !KXSeriesOpen::signedIn(m_host) || !m_host->navigationController())
        return;
    auto* form = new KXNewComicControllerController();
    form->setFromCreated(true);
    form->setTitle(QStringLiteral("创建连载"));
    m_host->navigationController()->pushViewController(form, true);
}

void KXSeriesMeEntry::openEditor(qint64 groupId) {
    // Unlike createSeries, the editor is opened without a sign-in check; the rows exist only after
    // a signed-in reload.
    if (!m_host || !m_host->navigationController())
        return;
    auto* editor = new KXComicGroupEditViewController();
    editor->initWithGroupId(groupId);
    m_host->navigationController()->pushViewController(editor, true);
}

void KXSeriesMeEntry::openManagement(qint64 groupId) {
    if (!m_host || !m_host->navigationController())
        return;
    auto* page = new KXMyGroupViewController();
    page->setGroupID(QString::number(groupId));
    m_host->navigationController()->pushViewController(page, true);
}
