#pragma once
// The goods recommended under a good, as a good's detail and the order result both show them in the
// mall's grid row (KXMRecommentCell): asking the server for them and opening the tapped one's detail.
//
// Use: a screen calls request(item, this, …) once and appends what comes; the grid's selected block
// calls open(this, goods, position, …). Nothing is kept here: the screen owns the goods it shows.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class JSMItem;
class QObject;
class ViewController;

namespace KXMallRecommended {

using Goods = QList<std::shared_ptr<JSMItem>>;

// Asks for the goods related to `item` by its item_id and type_id (no parameters without both);
// `received` gets them while `owner` lives. A failure shows the error's toast and gives nothing.
void request(const std::shared_ptr<JSMItem>& item, const QObject* owner,
             std::function<void(const Goods&)> received);

// Pushes the detail of the good at a grid position (its index as text) onto the screen's navigation,
// handing it the good, the user id and, when one goes along, the countdown's seconds. A position that
// names no good, or a screen outside a navigation, opens nothing.
void open(ViewController* screen, const Goods& goods, const QString& position, qint64 userId,
          std::optional<qint64> leftTime);

} // namespace KXMallRecommended
