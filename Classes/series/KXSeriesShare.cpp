/*
 * Builds the series share sheet and runs a share through a share manager kept as a child of the
 * presenting screen. showSheet lists one action per platform, and picking one calls share with
 * that platform's type. A success is then reported by series id, and a failure's error is shown as
 * a toast.
 */
#include "series/KXSeriesShare.h"

#include "core/Localization.h"
#include "services/ShareClient.h"
#include "social/KXShareManager.h"
#include "store/JSComicGroup.h"
#include "ui/AlertController.h"
#include "uikit/KXUtilUI.h"

#include <QPointer>

namespace KXSeriesShare {

void share(ViewController* from, const std::shared_ptr<JSComicGroup>& group, int shareType) {
    if (!from || !group)
        return;
    // One manager per screen: it lives as long as the screen that may still be waiting for a share's answer.
    auto* manager = from->findChild<KXShareManager*>(QString(), Qt::FindDirectChildrenOnly);
    // A new manager is made only when the screen has none yet, with the screen as its parent, so
    // Qt deletes it with the screen.
    if (!manager)
        manager = new KXShareManager(from);
    // The callback captures only the id, so it does not keep the group alive; a group without an
    // id reports under 0.
    const qint64 groupId = group->group_id.value_or(0);
    manager->shareWithGroup(
        group, shareType, nullptr,
        [groupId](int, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            if (state == KXShareManager::Success)
                KXShareManager::sharedGroupWithGroupID(groupId);
            else if (state == KXShareManager::Failure && error)
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
        });
}

void showSheet(ViewController* from, const std::shared_ptr<JSComicGroup>& group) {
    if (!from || !group)
        return;
    auto* sheet =
        new AlertController(KXLocalizedString("Share to"), QString(), AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("seriesShareSheet"));
    const struct {
        const char* title;
        int shareType;
    } platforms[] = {
        {KX_TEXT("WeChat"), ShareType::WechatSession}, {KX_TEXT("Moments"), ShareType::WechatTimeline},
        {KX_TEXT("Sina Weibo"), ShareType::Sina},      {KX_TEXT("QQ"), ShareType::QQ},
        {KX_TEXT("QZone"), ShareType::QZone},          {KX_TEXT("Facebook"), ShareType::Facebook},
        {KX_TEXT("Twitter"), ShareType::Twitter}};
    // A tap after the screen is gone does nothing; each action holds the group's shared pointer
    // for as long as the sheet keeps the action.
    QPointer<ViewController> screen(from);
    for (const auto& p : platforms) {
        const int shareType = p.shareType;
        sheet->addAction({KXLocalizedString(p.title), AlertAction::Style::Default,
                          [screen, group, shareType](const AlertAction&) {
                              if (screen)
                                  share(screen, group, shareType);
                          }});
    }
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    from->presentViewController(sheet, true);
}

} // namespace KXSeriesShare
