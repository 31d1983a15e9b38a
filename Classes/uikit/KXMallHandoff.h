#pragma once
// Receivers (see KXScreenHandoff.h) of the coin mall's order screens and of what they open: the
// order form takes the good to order, the item detail opened from an order takes the good's id. The
// user who orders travels through KXUserReceiver.
#include <QtGlobal>
#include <memory>

class JSMItem;

// The order form: the good being ordered (the item detail hands over its full record).
class KXMallOrderReceiver {
  public:
    static constexpr const char* kValue = "mall item to order";
    virtual ~KXMallOrderReceiver() = default;
    virtual void setItemModel(const std::shared_ptr<JSMItem>& item) = 0;
};

// The item detail opened by the id of a good alone (an order's item), which loads the good itself.
class KXMallItemIdReceiver {
  public:
    static constexpr const char* kValue = "mall item id";
    virtual ~KXMallItemIdReceiver() = default;
    virtual void setItemId(qint64 itemId) = 0;
};
