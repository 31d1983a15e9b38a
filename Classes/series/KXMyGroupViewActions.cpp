// The management page's actions: opening and editing a comic, adding comics (existing or new), sorting,
// choosing and taking comics out of the series, the swipe rows' buttons, and the series' own contribute,
// rename and new cover.
#include "series/KXMyGroupViewController.h"

#include "api/KXAPI.h"
#include "api/KXUploadManager.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "materials/KXDownloadManager.h"
#include "series/GroupTableViewController.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesOpen.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesStore.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"

#include <QLineEdit>

// Downloads the comic's JSON data before opening it. m_fetchPending lets only one download run, so
// a second call during one is dropped, and a null comic is ignored.
void KXMyGroupViewController::openComic(const std::shared_ptr<KXComic>& comic, bool forEditing) {
    if (!comic || m_fetchPending)
        return;
    // Only the id is captured for the callback; the reader or the editor is opened by id.
    const qint64 comicId = comic->comic_idValue();
    m_fetchPending = true;
    // The callback checks this guard, so it does nothing if the page was destroyed during the
    // download.
    QPointer<KXMyGroupViewController> self(this);
    KXDownloadManager::sharedInstance().downloadJsonWithJsonPath(
        comic->data_json(), QString(), {},
        [self, comicId, forEditing](const QString&, std::optional<KXError> error) {
            if (!self)
                return;
            // The pending flag is cleared before the error check, so a failed download lets the
            // user tap again.
            self->m_fetchPending = false;
            if (error) {
                KXUtil::showAlertToastWithMessage(
                    KXLocalizedString("Resources are busy or you might be offline, please try again later!"));
                return;
            }
            // The refresh flag is set only when comicEditor reports that it opened, so
            // viewWillAppear reloads after the editor closes.
            if (!forEditing)
                KXSeriesOpen::reader(self, comicId, nullptr, true);
            else if (KXSeriesOpen::comicEditor(self, comicId))
                self->m_isRefresh = true; // the editor may change the comic
        });
}

void KXMyGroupViewController::onAddToGroup() {
    // Shows a popup with two choices: adding comics the user already has, or creating a new comic
    // in this series.
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_ADDGROUPTAP"));
    Button* existing = KXSeriesLook::popupButton(
        KXLocalizedString("FinishComic"), QStringLiteral("S_have_work"), QStringLiteral("addExistingComics"));
    existing->setTag(1000);
    Button* fresh = KXSeriesLook::popupButton(KXLocalizedString("NewComic"), QStringLiteral("S_gocreate"),
                                              QStringLiteral("createNewComic"));
    fresh->setTag(1001);
    connect(existing, &Button::clicked, this, [this] {
        KXUtil::clickEvent(QStringLiteral("UM_G_SER_TAPHAVECOMIC"));
        // Without a navigation controller the choice does nothing.
        if (!navigationController())
            return;
        auto* add = new GroupTableViewController();
        add->setGroupID(m_groupID);
        add->setType(GroupTableViewController::kAddMode);
        add->setTitle(m_group ? m_group->name() : QString());
        navigationController()->pushViewController(add, true);
    });
    connect(fresh, &Button::clicked, this, [this] {
        KXUtil::clickEvent(QStringLiteral("UM_G_SER_ADDGROUPTAP"));
        // The new comic is numbered by the server, so only the refresh flag is set; viewWillAppear
        // reloads the list.
        KXSeriesOpen::newComicInSeries(this, m_groupID.toLongLong(), nullptr, [this] { m_isRefresh = true; });
    });
    KXPopupView* popup = KXPopupView::initWithBigSizeButtons({existing, fresh});
    popup->popup();
}

void KXMyGroupViewController::onSort() {
    // An empty series has nothing to sort, and the sort page is pushed only when there is a
    // navigation controller.
    if (m_comics.isEmpty() || !navigationController())
        return;
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_RANKTAP"));
    auto* sort = new GroupTableViewController();
    sort->setGroupID(m_groupID);
    sort->setType(GroupTableViewController::kSortMode);
    navigationController()->pushViewController(sort, true);
}

// The Select button cycles through three steps: outside select mode it enters with an empty
// selection, with rows chosen it removes them, and with none chosen it leaves select mode.
void KXMyGroupViewController::onSelected() {
    if (m_comics.isEmpty())
        return;
    // An open swipe row is closed first, so its buttons are not left showing while the rows change
    // mode.
    closeOpeningCell();
    if (!m_editingMode) {
        KXUtil::clickEvent(QStringLiteral("UM_G_SER_SELECTED"));
        m_editingMode = true;
        m_selectedRows.clear();
    } else if (!m_selectedRows.isEmpty()) {
        KXUtil::clickEvent(QStringLiteral("UM_G_SER_DELETE"));
        removeSelectedComicsFromGroup();
    } else {
        m_editingMode = false;
    }
    updateSelectedButton();
    updateCells();
}

// The server is asked to put the chosen comics in group 0. On success the local store, the series
// count and the numbering follow.
void KXMyGroupViewController::removeSelectedComicsFromGroup() {
    if (m_removing)
        return;
    // This removal's comics only: whatever an earlier removal chose is gone with it.
    QList<std::shared_ptr<KXComic>> removed;
    QStringList ids;
    // Rows outside the list are skipped, and comics with no positive id are not sent. For example,
    // rows {0, 4} with three comics send only row 0.
    for (int row : m_selectedRows)
        if (row >= 0 && row < m_comics.size()) {
            removed.append(m_comics.at(row));
            if (m_comics.at(row)->comic_idValue() > 0)
                ids.append(QString::number(m_comics.at(row)->comic_idValue()));
        }
    // The selection is emptied before the request, so after either outcome no row stays chosen.
    m_selectedRows.clear();
    // Nothing to send: select mode stays on and the button shows Cancel.
    if (ids.isEmpty()) {
        updateSelectedButton();
        updateCells();
        return;
    }
    m_removing = true;
    KXAPI::addToGroup(
        {QStringLiteral("group_id"), QStringLiteral("ids")},
        {{QStringLiteral("group_id"), QStringLiteral("0")},
         {QStringLiteral("ids"), ids.join(QLatin1Char(','))}},
        [this, removed](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            // On error, select mode stays on with nothing chosen, and the user may choose again.
            m_removing = false;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                updateSelectedButton();
                updateCells();
                return;
            }
            QVariantList numbers;
            for (const auto& comic : removed)
                numbers.append(comic->comic_idValue());
            // The removed comics are detached locally with the same comics that were sent, kept in
            // `removed` rather than read back from rows that may have changed.
            KXSeriesStore::detachComics(numbers, KXCoreDataController::mainContext());
            if (m_group) {
                // The count never drops below 0. For example, a count of 2 with 3 removed becomes
                // 0.
                m_group->setCountValue(qMax<qint64>(0, m_group->countValue() - removed.size()));
                KXError saveError;
                if (auto context = m_group->managedObjectContext())
                    context->save(&saveError);
            }
            m_editingMode = false;
            // The list is read again without repair, and loadGroupMenuList is called directly,
            // which sets m_repairDone again.
            m_repairDone = false;
            fetchComicDataLocal(false);
            // The remaining comics take the server's numbers.
            loadGroupMenuList();
            JSUserProfile::updateComicGroupCountFromNet();
            NotificationCenter::defaultCenter().post(KXSeriesNotification::DeleteFromGroup);
        },
        this);
}

// The Delete button behind a swiped row removes just that row. The button's tag is taken as the
// row, and it replaces any selection.
void KXMyGroupViewController::onButtonOne(Button* button) {
    closeOpeningCell();
    // While a removal is running, the tap is ignored.
    if (!button || m_removing)
        return;
    m_selectedRows = {button->tag()};
    removeSelectedComicsFromGroup();
}

// The Edit button behind a swiped row opens that comic in the editor. A tag outside the list is
// ignored.
void KXMyGroupViewController::onButtonTwo(Button* button) {
    closeOpeningCell();
    if (!button)
        return;
    const int row = button->tag();
    if (row < 0 || row >= m_comics.size())
        return;
    // The comic of the row tapped now: the list may be read again while the packages merge.
    const std::shared_ptr<KXComic> comic = m_comics.at(row);
    // The open waits for afterDIYMerge's callback and then goes through openComic, so
    // m_fetchPending still applies.
    KXSeriesOpen::afterDIYMerge(this, [this, comic] { openComic(comic, true); });
}

// Keeps at most one row open: opening another row closes the one held before.
void KXMyGroupViewController::cellDidOpen(KXComicCell* cell) {
    if (m_openingCell && m_openingCell != cell)
        m_openingCell->closeCellWithAnimated(true);
    m_openingCell = cell;
}

// Only the row being held is forgotten, so a late close from an earlier row does not drop the
// newer one.
void KXMyGroupViewController::cellDidClose(KXComicCell* cell) {
    if (m_openingCell == cell)
        m_openingCell = nullptr;
}

// ---- the series' own actions

void KXMyGroupViewController::onContribute() {
    // On success the series status becomes 2. Reloading the series row then greys out and disables
    // contribute.
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_TAPGOMAIN"));
    KXAPI::contributeGroupwithParameter(
        {{QStringLiteral("group_id"), m_groupID}}, {QStringLiteral("group_id")},
        [this](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (m_group)
                m_group->setStatusValue(2);
            m_table->reloadRowsAtIndexPaths({IndexPath{0, 0}});
            NotificationCenter::defaultCenter().post(KXSeriesNotification::UpdateGroup);
        },
        this);
}

void KXMyGroupViewController::updateGroupName() {
    // Asks for the new name in a one-field alert. The name is sent only when OK is pressed.
    auto* alert = new AlertController(KXLocalizedString("Edit Group Name"), QString());
    alert->setObjectName(QStringLiteral("renameAlert"));
    alert->addTextField(
        [](QLineEdit* field) { field->setPlaceholderText(KXLocalizedString("Type Group Name")); });
    QPointer<KXMyGroupViewController> self(this);
    // Both the page and the alert are guarded, so the OK action reads the field only while both
    // still exist.
    QPointer<AlertController> shown(alert);
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    alert->addAction(
        {KXLocalizedString("OK"), AlertAction::Style::Default, [self, shown](const AlertAction&) {
             if (self && shown && !shown->textFields().isEmpty())
                 self->renameGroup(shown->textFields().first()->text());
         }});
    presentViewController(alert, true);
}

// The typed text is cleaned first. If nothing is left, a toast asks for text and no request is
// sent.
void KXMyGroupViewController::renameGroup(const QString& typed) {
    if (!m_group)
        return;
    const QString name = KXSeriesRules::cleanUserText(typed);
    if (name.isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Type something please."));
        return;
    }
    // The current cover is sent unchanged with the new name. The name and title change only after
    // the server accepts them.
    editGroup(name, m_group->title_image(), [this, name] {
        m_group->setName(name);
        setTitle(name);
    });
}

// Renaming and the new cover both go through here: each sends id, name and title_image, passing
// the current value for the one it does not change.
void KXMyGroupViewController::editGroup(const QString& name, const QString& titleImage,
                                        std::function<void()> succeeded) {
    if (!m_group)
        return;
    QVariantMap parameters{{QStringLiteral("id"), m_group->group_idValue()},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("title_image"), titleImage}};
    KXAPI::groupOperation(
        QStringLiteral("?m=Api&c=Comic&a=group_edit"), parameters,
        [this, succeeded](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                          std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // The series takes the new values only once the server has them.
            succeeded();
            KXError saveError;
            if (auto context = m_group->managedObjectContext())
                context->save(&saveError);
            m_table->reloadRowsAtIndexPaths({IndexPath{0, 0}});
            NotificationCenter::defaultCenter().post(KXSeriesNotification::UpdateGroup);
        },
        this);
}

void KXMyGroupViewController::updateGroupCover() {
    // The picker was given uploadCover as its callback in viewDidLoad, so a picked image continues
    // there.
    m_picker->showSourceSheet();
}

// Uploads the cover first. The server's key then goes to editGroup with the current name, and the
// series takes the key only once the edit succeeds.
void KXMyGroupViewController::uploadCover(const QByteArray& jpeg, const QString& fileName) {
    KXUtil::showTostWithMessage(KXLocalizedString("Please wait ..."));
    QPointer<KXMyGroupViewController> self(this);
    KXUploadManager::uploadGroupTitleImageData(
        jpeg, fileName, [self](const QJsonObject& reply, std::optional<KXError> error) {
            // If the page or the series is gone, the answer is dropped without a toast.
            if (!self || !self->m_group)
                return;
            const QString key = reply.value(QStringLiteral("key")).toString();
            // An answer without a key is treated like an error, and the edit is not sent.
            if (error || key.isEmpty()) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("Upload failed, please try again!"));
                return;
            }
            self->editGroup(self->m_group->name(), key, [self, key] {
                self->m_group->setTitle_image(key);
                KXUtil::showTostWithMessage(KXLocalizedString("Upload successfull!"));
            });
        });
}
