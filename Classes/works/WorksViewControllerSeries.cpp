// The series on the works list's Published page: a new series by name, renaming by a long press,
// and a new cover chosen, uploaded and sent with group_edit.
#include "works/WorksViewController.h"

#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "api/KXUploadManager.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXUtil.h"
#include "series/GroupTableViewController.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesNotifications.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/AlertController.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "works/KXWorksListLayout.h"
#include "works/KXWorksRules.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

// The OK button normalises the text with KXWorksRules::seriesName and calls accepted only when the
// result is not empty; an empty result shows a toast and calls nothing. Cancel does nothing.
void WorksViewController::askGroupName(const QString& title, std::function<void(const QString&)> accepted) {
    auto* alert = new AlertController(title, QString());
    alert->setObjectName(QStringLiteral("groupNameAlert"));
    alert->addTextField(
        [](QLineEdit* field) { field->setPlaceholderText(KXLocalizedString("Type Group Name")); });
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, [](const AlertAction&) {}});
    QPointer<AlertController> weakAlert(alert);
    QPointer<WorksViewController> self(this);
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Default,
                      [self, weakAlert, accepted](const AlertAction&) {
                          // Does nothing if the screen or the alert is gone, or if the alert has
                          // no text field.
                          if (!self || !weakAlert || weakAlert->textFields().isEmpty())
                              return;
                          const QString name =
                              KXWorksRules::seriesName(weakAlert->textFields().first()->text());
                          if (name.isEmpty()) {
                              KXUtil::showAlertToastWithMessage(KXLocalizedString("Type something please."));
                              return;
                          }
                          accepted(name);
                      }});
    AlertController::show(alert);
}

// The click event is logged before the prompt. addGroupWithName runs only if this screen still
// exists when OK is tapped.
void WorksViewController::onAdd() {
    KXUtil::clickEvent(QStringLiteral("UM_CARETE_SETGROUP"));
    QPointer<WorksViewController> self(this);
    askGroupName(KXLocalizedString("Creating Group"), [self](const QString& name) {
        if (self)
            self->addGroupWithName(name);
    });
}

// Sends group_add with the name. A transport error, or a reply without a positive group_id, shows
// a toast and stores nothing. On success, the series is stored locally, the Published data is
// fetched again and the add screen is pushed in add mode with the published comics as its
// candidates.
void WorksViewController::addGroupWithName(const QString& name) {
    QPointer<WorksViewController> self(this);
    KXAPI::groupOperation(
        QStringLiteral("?m=Api&c=Comic&a=group_add"), {{"name", name}},
        [self, name](std::shared_ptr<JSResponse> reply, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            const QJsonObject data = reply && reply->data ? reply->data->toObject() : QJsonObject();
            // Going through toVariant accepts either a number or a numeric string. A missing or
            // non-numeric value gives 0, which is treated as a failure.
            const qint64 groupId = data.value("group_id").toVariant().toLongLong();
            if (groupId <= 0) {
                KXUtil::showAlertToastWithMessage(
                    KXLocalizedString("There is an error, please try again later."));
                return;
            }
            KXGroup::creatGroupWithID(groupId, name, KXCoreDataController::mainContext());
            self->fetchPublishDataLocal(true);
            // The new series is filled from the loose published comics.
            auto* add = dynamic_cast<GroupTableViewController*>(KXUtil::getViewControllerFromStoryboard(
                KXScreenIds::kMainStoryboard, KXScreenIds::kGroupTableViewController));
            if (!add)
                return;
            add->setGroupID(QString::number(groupId));
            add->setComics(self->m_publishedComics);
            add->setType(GroupTableViewController::kAddMode);
            add->setTitle(name);
            // With no navigation controller to own it, the add screen is deleted.
            if (self->navigationController())
                self->navigationController()->pushViewController(add, true);
            else
                delete add;
        },
        this);
}

// The series object is captured, not the row, so the rename applies to that series even if rows
// move. After the server accepts it, the series' current row is found again and a visible
// FixedImageCell gets the new title.
void WorksViewController::groupLongPress(int row) {
    if (row < 0 || row >= m_groups.size())
        return;
    const std::shared_ptr<KXGroup> group = m_groups.at(row);
    QPointer<WorksViewController> self(this);
    askGroupName(KXLocalizedString("Edit Group Name"), [self, group](const QString& name) {
        if (!self)
            return;
        self->editGroup(group, name, group->title_image(), [self, group] {
            if (!self)
                return;
            // A series no longer in m_groups updates no cell. Series rows are always in section 0.
            const qsizetype at = self->m_groups.indexOf(group);
            if (at < 0)
                return;
            if (auto* cell = dynamic_cast<FixedImageCell*>(
                    self->m_publishedTable->cellForRowAtIndexPath(IndexPath{0, int(at)})))
                cell->titleLabel()->setText(group->name());
        });
    });
}

// Sends the id, name and cover key. On error it shows a toast, changes nothing and skips success.
// Otherwise the name and cover are written to the series (if it still exists) and saved, with a
// failed save only logged. success is then called even when the series is gone.
void WorksViewController::editGroup(const std::shared_ptr<KXGroup>& group, const QString& name,
                                    const QString& titleImage, std::function<void()> success) {
    const std::weak_ptr<KXGroup> weak = group;
    KXAPI::groupOperation(
        QStringLiteral("?m=Api&c=Comic&a=group_edit"),
        {{"id", group->group_id().toLongLong()}, {"name", name}, {"title_image", titleImage}},
        [weak, name, titleImage, success](auto, auto, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // What the server took is what the series keeps.
            if (const auto group = weak.lock()) {
                group->setName(name);
                group->setTitle_image(titleImage);
                if (const auto context = KXCoreDataController::mainContext(); context && !context->save())
                    KXLog("series save fail");
            }
            if (success)
                success();
        },
        this);
}

// The series is remembered by id, because its row may move during the upload. The picker is
// created once and reused; each picture it delivers goes to saveCover.
void WorksViewController::groupTitleImageDidClick(int row) {
    if (row < 0 || row >= m_groups.size())
        return;
    m_coverGroupId = m_groups.at(row)->group_id().toLongLong();
    if (!m_coverPicker) {
        QPointer<WorksViewController> self(this);
        m_coverPicker = new KXSeriesCoverPicker(
            this,
            [self](const QImage& picture, const QByteArray& jpeg, const QString& fileName) {
                if (self)
                    self->saveCover(picture, jpeg, fileName);
            },
            this);
    }
    m_coverPicker->showSourceSheet();
}

void WorksViewController::saveCover(const QImage& picture, const QByteArray& jpeg, const QString& fileName) {
    // The id is copied now, so a later tap on another series' cover does not redirect this upload.
    const qint64 groupId = m_coverGroupId;
    KXUtil::showTostWithMessage(KXLocalizedString("Please wait ..."));
    QPointer<WorksViewController> self(this);
    KXUploadManager::uploadGroupTitleImageData(
        jpeg, fileName, [self, picture, groupId](const QJsonObject& reply, std::optional<KXError> error) {
            if (!self)
                return;
            const QString key = reply.value(QStringLiteral("key")).toString();
            // A reply without a key counts as a failed upload, even when no error is reported.
            if (error || key.isEmpty()) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("Upload failed, please try again!"));
                return;
            }
            // The series may have gone while the picture went up.
            std::shared_ptr<KXGroup> group;
            // If several series share the id, the last match wins.
            for (const auto& g : self->m_groups)
                if (g->group_id().toLongLong() == groupId)
                    group = g;
            if (!group)
                return;
            // The thumbnail is made before group_edit so the cell can show it as soon as the
            // server accepts.
            const QImage cropped = KXWorksListLayout::coverThumbnail(picture);
            // The name is resent unchanged and the uploaded key becomes the title image.
            self->editGroup(group, group->name(), key, [self, group, cropped] {
                if (!self)
                    return;
                // Said only once the series has its new cover.
                KXUtil::showTostWithMessage(KXLocalizedString("Upload successfull!"));
                // Other screens are told the series changed before the cell here is looked up, so
                // they hear of it even when the series row is gone.
                NotificationCenter::defaultCenter().post(KXSeriesNotification::UpdateGroup);
                const qsizetype at = self->m_groups.indexOf(group);
                if (at < 0)
                    return;
                if (auto* cell = dynamic_cast<FixedImageCell*>(
                        self->m_publishedTable->cellForRowAtIndexPath(IndexPath{0, int(at)})))
                    cell->fixedImageView()->setImage(cropped);
            });
        });
}
