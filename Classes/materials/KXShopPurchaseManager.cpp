/*
 * Runs the buy-and-use flow behind one shop popup. The popup reports taps through the view
 * delegate interface. A purchase goes through KXAPI, then downloadRes fetches the first atom's
 * picture, then handOver gives the resource to an editor. That editor is either the one
 * KXLiveBeacon reports, or a new one pushed on the shop screen's stack, which later calls
 * didFinishPrepareData. Every asynchronous callback holds a QPointer to the manager, so answers
 * that arrive after the manager is gone are ignored. m_delegate, m_purchaseView and m_fromVC are
 * weak and may turn null at any time.
 */
#include "materials/KXShopPurchaseManager.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "materials/KXLiveBeacon.h"
#include "materials/KXResDownloadManager.h"
#include "materials/KXResManager.h"
#include "store/JSCloudPackage.h"
#include "store/JSCloudRes.h"
#include "store/JSCloudResatom.h"
#include "store/JSServerBases.h"
#include "ui/NavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

KXShopPurchaseManager::KXShopPurchaseManager(std::shared_ptr<JSCloudPackage> package,
                                             std::shared_ptr<JSCloudRes> res, bool purchased,
                                             ViewController* fromVC, QObject* parent)
    : QObject(parent), m_purchased(purchased), m_package(std::move(package)), m_res(std::move(res)),
      m_fromVC(fromVC) {
    // With no resource, the title and thumbnail are empty, and the image address is then the
    // public base alone.
    const QString title = m_res ? m_res->title.value_or(QString()) : QString();
    const QString image =
        JSServerBases::qiniuPubilc() + (m_res ? m_res->thumbnail.value_or(QString()) : QString());
    // A missing package or price counts as 0, which the next check treats as free.
    const qint64 price = m_package ? m_package->price.value_or(0) : 0;
    m_purchaseView = new KXShopPurchaseView(title, image, QString::number(price), purchased);
    if (!purchased && price == 0)
        m_purchaseView->setPurchaseState(true); // free: shown as bought, still bought first
    m_purchaseView->setDelegate(this);
}

KXShopPurchaseManager::~KXShopPurchaseManager() {
    // A popup on screen deletes itself through dismiss. Only one that is not visible is deleted
    // here, and QPointer leaves nothing to delete if it is already gone.
    if (m_purchaseView && !m_purchaseView->isVisible())
        delete m_purchaseView;
}

void KXShopPurchaseManager::show() {
    if (m_purchaseView)
        m_purchaseView->show();
}

void KXShopPurchaseManager::didTappedPurchaseButton() {
    purchasePackage();
}

void KXShopPurchaseManager::didTappedBeginEditButton() {
    // m_purchased is the constructor's value, so a free package that has not been bought still
    // goes through purchasePackage first.
    if (m_purchased)
        downloadRes();
    else
        purchasePackage();
}

void KXShopPurchaseManager::purchasePackage() {
    // The id is "0" when the package has no id, and empty when there is no package.
    const QString packageId = m_package ? QString::number(m_package->package_id.value_or(0)) : QString();
    QPointer<KXShopPurchaseManager> self(this);
    KXAPI::purchaseShopPackage(
        packageId,
        [self](const QString&, std::optional<KXError> error) {
            if (!self)
                return;
            // On failure the popup goes back to the buy button, and the message shows as an error
            // toast.
            if (error) {
                if (self->m_purchaseView)
                    self->m_purchaseView->setPurchased(false, error->localizedDescription);
                return;
            }
            KXUtil::clickEvent(QStringLiteral("UM_S_RECOMMEND_RES_BUY"));
            // Success starts the picture fetch and flips the popup to the start-create button.
            // setPurchased with no message also hides the purchasing HUD.
            self->downloadRes();
            if (self->m_purchaseView)
                self->m_purchaseView->setPurchased(true, QString());
        },
        this);
}

void KXShopPurchaseManager::downloadRes() {
    QString filename;
    // Only the first atom's filename is used. No resource, an empty atom list or a null first atom
    // leaves the name empty, and it is still requested.
    if (m_res && m_res->resatom_list && !m_res->resatom_list->isEmpty() && m_res->resatom_list->first())
        filename = m_res->resatom_list->first()->filename.value_or(QString());
    QPointer<KXShopPurchaseManager> self(this);
    KXResDownloadManager::getImageByPath(filename, [self](const QImage&, std::optional<KXError> error) {
        if (!self)
            return;
        if (error) {
            // The start-create button stays, so a tap tries again.
            if (self->m_purchaseView)
                self->m_purchaseView->setPurchased(true, error->localizedDescription);
            return;
        }
        if (self->m_purchaseView) {
            // The fade-out starts first; the setPurchased call after it hides the downloading HUD.
            self->m_purchaseView->dismiss();
            self->m_purchaseView->setPurchased(true, QString());
        }
        self->handOver();
    });
}

void KXShopPurchaseManager::handOver() {
    // An editor from the beacon that implements the delegate interface gets the resource directly,
    // and the shop screen's stack pops back to it.
    ViewController* editor = KXLiveBeacon::shareBeacon().drawViewController();
    if (auto* receiver = dynamic_cast<KXShopPurchaseManagerDelegate*>(editor)) {
        m_delegate = editor;
        if (m_fromVC && m_fromVC->navigationController())
            m_fromVC->navigationController()->popToViewController(editor, true);
        KXUtil::clickEvent(QStringLiteral("UM_S_RECOMMEND_RES_CLOSE"));
        // The package is handed over without its resource list.
        if (m_package)
            m_package->res_list.reset();
        receiver->shopPurchaseManagerAddResFromPackage(this, m_res, m_package);
        return;
    }
    // Once the built-in merge has run, the new editor opens at once; otherwise the import comes
    // first.
    if (Settings::getDIYMergeStatus()) {
        createDrawViewAndJumpToIt();
        return;
    }
    QPointer<KXShopPurchaseManager> self(this);
    // The error toast shows even when the manager is gone; only opening the editor needs the
    // manager.
    KXResManager::sharedInstance()->importDIYDataWithCompletion([self](std::optional<KXError> error) {
        if (error) {
            // The merge view is gone; nothing opens, so the next try merges again.
            KXUtil::showTostWithMessage(error->localizedDescription);
            return;
        }
        if (self)
            self->createDrawViewAndJumpToIt();
    });
}

void KXShopPurchaseManager::createDrawViewAndJumpToIt() {
    ViewController* editor = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                     KXScreenIds::kDrawViewController);
    if (!editor)
        return;
    // The new editor is told to create directly and gets this manager as its loading delegate,
    // which is how didFinishPrepareData gets called later.
    KXScreenHandoff::handOff(editor, &KXCreateDirectlyReceiver::setCreateDirectly, true);
    KXScreenHandoff::handOff(editor, &KXDrawLoadingReceiver::setLoadingDelegate, static_cast<QObject*>(this));
    m_delegate = editor;
    NavigationController* navigation = m_fromVC ? m_fromVC->navigationController() : nullptr;
    if (!navigation) {
        KXLog("KXShopPurchaseManager has no navigation controller for the editor");
        // Without a stack the editor is dropped, and m_delegate turns null once it is deleted.
        editor->deleteLater();
        return;
    }
    navigation->pushViewController(editor, true);
}

void KXShopPurchaseManager::didFinishPrepareData() {
    // The hand-over needs both a resource and a package. Unlike handOver, it keeps the package's
    // resource list.
    if (!m_res || !m_package)
        return;
    if (auto* receiver = dynamic_cast<KXShopPurchaseManagerDelegate*>(m_delegate.data()))
        receiver->shopPurchaseManagerAddResFromPackage(this, m_res, m_package);
}
