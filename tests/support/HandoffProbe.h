#pragma once
// A plain screen that tests register under an identifier to read what a route hands to the screen there.
// It takes every value the routes hand to a real screen (comic id and mode, news id, topic id, series id,
// message category, the create flow's settings, the loading delegate of an editor opened from the shop, a
// web page's address, a bind type, ...) through the same receivers, and keeps each as a property named
// after the value ("comic_id", "mode", "news_id", "topic_id", "group_id", "messageType", "createDirectly",
// "loadingDelegate", "isNeedChangeClothesButton", "SPDIYBeautyShopSex", "urlString", "bindType", "userId",
// "groupEditDelegate", "comicModel", "type", "userID", "listType", "content", "categoryID", "itemId",
// "modifyType"; a mall good's "item_id", "userId" and "leftTime"); a draft record handed to the editor is
// kept as comicRecord(), a mall good as mallItem(). Header only: find it with dynamic_cast.
#include "store/JSMItem.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXMallHandoff.h"
#include "uikit/KXScreenHandoff.h"

#include <QVariant>

class HandoffProbe : public BaseViewController,
                     public KXComicReceiver,
                     public KXNewsReceiver,
                     public KXTopicReceiver,
                     public KXComicGroupReceiver,
                     public KXMessageTypeReceiver,
                     public KXCreateDirectlyReceiver,
                     public KXDrawLoadingReceiver,
                     public KXClothesShopReceiver,
                     public KXWebPageReceiver,
                     public KXBindTypeReceiver,
                     public KXUserReceiver,
                     public KXDrawSeriesReceiver,
                     public KXDrawComicReceiver,
                     public KXDrawRecordReceiver,
                     public KXFollowListReceiver,
                     public KXSearchListTypeReceiver,
                     public KXNewsContentReceiver,
                     public KXPositionReceiver,
                     public KXMallItemIdReceiver,
                     public KXModifyInfoTypeReceiver,
                     public KXMallItemReceiver {
  public:
    explicit HandoffProbe(const QString& title, QObject* parent = nullptr) : BaseViewController(parent) {
        setTitle(title);
    }

    void onJSComicIDUpdated(qint64 comicId) override { setProperty("comic_id", comicId); }
    void onJSComicModeUpdated(const QString& mode) override { setProperty("mode", mode); }
    void setNews_id(qint64 newsId) override { setProperty("news_id", newsId); }
    void initWithTopicId(qint64 topicId) override { setProperty("topic_id", topicId); }
    void initWithGroupId(qint64 groupId) override { setProperty("group_id", groupId); }
    void setMessageType(int type) override { setProperty("messageType", type); }
    void setCreateDirectly(bool createDirectly) override { setProperty("createDirectly", createDirectly); }
    void setLoadingDelegate(QObject* delegate) override {
        setProperty("loadingDelegate", QVariant::fromValue(delegate));
    }
    void setIsNeedChangeClothesButton(bool needed) override {
        setProperty("isNeedChangeClothesButton", needed);
    }
    void setSPDIYBeautyShopSex(qint64 sex) override { setProperty("SPDIYBeautyShopSex", sex); }
    void setUrlString(const QString& urlString) override { setProperty("urlString", urlString); }
    void setBindType(const QString& bindType) override { setProperty("bindType", bindType); }
    void setUserId(qint64 userId) override { setProperty("userId", userId); }
    void setGroup_id(qint64 groupId) override { setProperty("group_id", groupId); }
    void setGroupEditDelegate(QObject* delegate) override {
        setProperty("groupEditDelegate", QVariant::fromValue(delegate));
    }
    void onComicModelUpdated(qint64 comicId) override { setProperty("comicModel", comicId); }
    // A draft record is kept as it is (no property holds one).
    void onComicModelUpdated(const std::shared_ptr<KXComic>& comic) override { m_comicRecord = comic; }
    std::shared_ptr<KXComic> comicRecord() const { return m_comicRecord; }
    void setType(int type) override { setProperty("type", type); }
    void setType(const QString& type) override { setProperty("modifyType", type); }
    void setUserID(std::optional<qint64> userId) override {
        setProperty("userID", userId ? QVariant(*userId) : QVariant());
    }
    void setListType(const QString& listType) override { setProperty("listType", listType); }
    void setContent(const QVariantMap& content) override { setProperty("content", content); }
    void setCategoryID(const QString& categoryId) override { setProperty("categoryID", categoryId); }
    void setItemId(qint64 itemId) override { setProperty("itemId", itemId); }
    void setMallItem(const KXMallItemHandoff& handoff) override {
        m_mallItem = handoff;
        setProperty("item_id", handoff.item ? handoff.item->item_id.value_or(0) : handoff.itemId);
        setProperty("userId", handoff.userId);
        setProperty("leftTime", handoff.leftTime ? QVariant(*handoff.leftTime) : QVariant());
    }
    KXMallItemHandoff mallItem() const { return m_mallItem; }

  private:
    std::shared_ptr<KXComic> m_comicRecord;
    KXMallItemHandoff m_mallItem;
};
