#include "series/KXSeriesShare.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "api/NSURLKXServer.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "services/AppServices.h"
#include "store/JSComicGroup.h"
#include "ui/AlertController.h"
#include "uikit/KXUtilUI.h"

#include <QPointer>

namespace KXSeriesShare {

ShareContent contentFor(const JSComicGroup& group, SharePlatform platform) {
    ShareContent content;
    content.title = group.name.value_or(QString());
    const QString summary = group.summary.value_or(QString());
    content.text = summary.isEmpty() ? KXLocalizedString("Comic group summary default") : summary;
    content.url = NSURLKXServer::urlOfQiniuShareGroupWithGroupID(group.group_id.value_or(0));
    if (platform == SharePlatform::Sina)
        content.text = QStringLiteral("《%1》%2").arg(content.title, summary).left(100) +
                       QStringLiteral(" @TesselAPP %1").arg(content.url.toString());
    else if (platform == SharePlatform::Facebook || platform == SharePlatform::Twitter)
        content.text = QStringLiteral("%1 %2").arg(content.text, content.url.toString());
    return content;
}

void share(ViewController* from, const std::shared_ptr<JSComicGroup>& group, SharePlatform platform) {
    if (!group)
        return;
    const qint64 groupId = group->group_id.value_or(0);
    QPointer<ViewController> screen(from);
    AppServices::shareClient().share(
        platform, contentFor(*group, platform), [screen, groupId](std::optional<KXError> error) {
            if (error) {
                if (error->code != ShareClient::Cancelled)
                    KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            KXAPI::shareGroupWithGroupID(
                groupId, [](std::shared_ptr<JSResponse>, std::optional<KXError> reportError) {
                    if (reportError)
                        return;
                    NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
                    KXUtil::showTostWithMessage(KXLocalizedString("Share success!"));
                });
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
        SharePlatform platform;
    } platforms[] = {{"WeChat", SharePlatform::WechatSession}, {"Moments", SharePlatform::WechatTimeline},
                     {"Sina Weibo", SharePlatform::Sina},      {"QQ", SharePlatform::QQ},
                     {"QZone", SharePlatform::QZone},          {"Facebook", SharePlatform::Facebook},
                     {"Twitter", SharePlatform::Twitter}};
    QPointer<ViewController> screen(from);
    for (const auto& p : platforms) {
        const SharePlatform platform = p.platform;
        sheet->addAction({KXLocalizedString(p.title), AlertAction::Style::Default,
                          [screen, group, platform](const AlertAction&) {
                              if (screen)
                                  share(screen, group, platform);
                          }});
    }
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    from->presentViewController(sheet, true);
}

} // namespace KXSeriesShare
