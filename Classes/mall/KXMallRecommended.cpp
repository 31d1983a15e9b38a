/*
 * Fetches the goods related to one good and opens one of them in a detail screen. request reports
 * the list or shows the error, and open pushes the chosen good's detail onto the screen's
 * navigation stack.
 */
#include "mall/KXMallRecommended.h"

#include "api/KXAPI.h"
#include "store/JSMItem.h"
#include "ui/NavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

namespace KXMallRecommended {

void request(const std::shared_ptr<JSMItem>& item, const QObject* owner,
             std::function<void(const Goods&)> received) {
    QVariantMap parameters;
    // Both item_id and item_type are needed; otherwise the call goes out with empty parameters.
    if (item && item->item_id && item->item_type)
        parameters = {{QStringLiteral("item_id"), *item->item_id},
                      {QStringLiteral("type_id"), *item->item_type}};
    KXAPI::getMallRelativeItemsWithParameter(
        parameters,
        [received = std::move(received)](Goods goods, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            received(goods);
        },
        owner);
}

void open(ViewController* screen, const Goods& goods, const QString& position, qint64 userId,
          std::optional<qint64> leftTime) {
    bool ok = false;
    // For example, "2" picks goods.value(2), while a non-number or an index out of range gives a
    // null good and nothing opens.
    const int index = position.toInt(&ok);
    const auto good = ok ? goods.value(index) : nullptr;
    ViewController* detail = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMallStoryboard,
                                                                     KXScreenIds::kMItemDetailViewController);
    NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    // The detail is created before the checks, so it is deleted when any piece is missing.
    if (!good || !detail || !navigation) {
        delete detail;
        return;
    }
    KXScreenHandoff::handOff(detail, &KXMallItemReceiver::setMallItem,
                             KXMallItemHandoff{good, 0, userId, leftTime});
    navigation->pushViewController(detail, true);
}

} // namespace KXMallRecommended
