#pragma once
// The buy-and-use flow of one resource tapped in the material shop: the popup, the purchase of its
// package with coins when not bought yet, the fetch of the resource's first picture, and the hand-over
// of the resource to the open editor (popped back to) or to a new editor opened for a new comic (after
// the built-in package merge when it has not run). The package archive is not downloaded.
#include "core/KXError.h"

#include <QObject>
#include <QPointer>
#include <memory>

#include "materials/KXShopPurchaseView.h"
#include "ui/ViewController.h"

class JSCloudPackage;
class JSCloudRes;
class KXShopPurchaseManager;

// The editor screen that takes a bought resource (fulfilled by the comic editor).
class KXShopPurchaseManagerDelegate {
  public:
    virtual ~KXShopPurchaseManagerDelegate() = default;
    virtual void shopPurchaseManagerAddResFromPackage(KXShopPurchaseManager* manager,
                                                      const std::shared_ptr<JSCloudRes>& res,
                                                      const std::shared_ptr<JSCloudPackage>& package) = 0;
};

// What an editor opened for a new comic tells the object that opened it once its data is ready.
class DrawViewLoadingProgressDelegate {
  public:
    virtual ~DrawViewLoadingProgressDelegate() = default;
    virtual void didFinishPrepareData() = 0;
};

class KXShopPurchaseManager : public QObject,
                              public KXShopPurchaseViewDelegate,
                              public DrawViewLoadingProgressDelegate {
    Q_OBJECT
  public:
    // A free package that is not bought shows the start-create button, yet still goes through the
    // purchase first. The shop screen (fromVC) is the one whose navigation controller is used.
    KXShopPurchaseManager(std::shared_ptr<JSCloudPackage> package, std::shared_ptr<JSCloudRes> res,
                          bool purchased, ViewController* fromVC, QObject* parent = nullptr);
    ~KXShopPurchaseManager() override;

    void show();
    void didTappedPurchaseButton() override;
    void didTappedBeginEditButton() override;
    void purchasePackage();
    void downloadRes();
    void createDrawViewAndJumpToIt();
    void didFinishPrepareData() override;

    bool purchased() const { return m_purchased; }
    std::shared_ptr<JSCloudPackage> package() const { return m_package; }
    std::shared_ptr<JSCloudRes> res() const { return m_res; }
    KXShopPurchaseView* purchaseView() const { return m_purchaseView; }
    ViewController* fromVC() const { return m_fromVC; }
    // The editor screen that receives the resource (a QObject implementing the delegate).
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

  private:
    void handOver();

    bool m_purchased = false;
    std::shared_ptr<JSCloudPackage> m_package;
    std::shared_ptr<JSCloudRes> m_res;
    QPointer<QObject> m_delegate;
    QPointer<KXShopPurchaseView> m_purchaseView;
    QPointer<ViewController> m_fromVC;
};
