// The works list's draft preview: the reader on the stored draft with this screen as its exit delegate,
// and publishing the draft from there through the second publish form.
#include "works/WorksViewController.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "store/JSComic.h"
#include "store/KXComic.h"
#include "ui/NavigationController.h"
#include "uikit/KXUtilUI.h"

bool WorksViewController::handOffPreview(ViewController* destination, const QString& mode) {
    auto* preview = qobject_cast<H5ViewController*>(destination);
    if (!preview || !m_editedComic)
        return false;
    // The reader shows the stored comic itself: a draft is read from this device's document.
    m_preview = preview;
    preview->setNeedUpdateModel(false);
    if (mode == H5ViewController::kModeDraft)
        preview->setExitDelegate(this);
    preview->onJSComicModelUpdated(m_editedComic->toJS());
    preview->onJSComicModeUpdated(mode);
    // At most one reader on the stack: older ones leave before this one is pushed.
    if (NavigationController* navigation = navigationController()) {
        const QList<ViewController*> kept =
            KXUtil::filterClass(&H5ViewController::staticMetaObject, navigation->viewControllers());
        if (kept.size() != navigation->viewControllers().size())
            navigation->setViewControllers(kept);
    }
    return true;
}

// ---- publishing from the draft's preview ----

bool WorksViewController::controllerRequestsExitBySender(H5ViewController* controller, QObject*,
                                                         const QString&) {
    NavigationController* navigation = navigationController();
    if (!navigation || !controller || navigation->topViewController() != controller)
        return false;
    navigation->popViewController(true);
    return true;
}

void WorksViewController::controllerRequestsExitAndPublishBySender(H5ViewController*, QObject*,
                                                                   const QString&) {
    if (!m_editedComic || !navigationController())
        return;
    auto* form = new KXComicInfoEditController(m_editedComic->title(), KXTagsPopupView::defaultTags(),
                                               m_editedComic->tags());
    form->setDelegate(this);
    navigationController()->pushViewController(form, true);
}

void WorksViewController::comicInfoEditEndingWithTitle(const QString& title, const QString& tags) {
    const std::shared_ptr<KXComic> comic = m_editedComic;
    if (!comic)
        return;
    comic->setTitle(title);
    QPointer<WorksViewController> self(this);
    syncModel(comic, true, tags, [self, comic](bool ok) {
        if (!ok)
            return; // told already, or nothing was sent
        KXUtil::showTostWithMessage(KXLocalizedString("Your manga has been published!"));
        comic->goToPublish();
        if (!self || !self->m_draftComics.contains(comic))
            return;
        self->m_draftComics.removeAll(comic);
        self->m_publishedComics.append(comic);
        self->m_draftTable->reloadData();
        self->m_publishedTable->reloadData();
    });
}

void WorksViewController::comicInfoEditNeedShareWithType(int shareType) {
    if (m_preview)
        m_preview->shareCurrentComicWithType(shareType);
}
