// The editor's preview: the reader in mode "draft" showing the comic document as it stands, and
// what the preview asks of the editor (close, publish, a newer model of the comic).
#include "editor_screen/DrawViewController.h"

#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "publish_form/KXComicInfoEditTableController.h"
#include "publish_form/KXComicInfoRules.h"
#include "store/JSComic.h"
#include "store/KXComic.h"
#include "ui/NavigationController.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

void DrawViewController::quickPreview() {
    quickSaveData({});
    if (!m_data || !m_scene || !m_scene->drawWizard())
        return;
    auto comic = m_data->toJS();
    comic->data_json = m_scene->drawWizard()->tempJSON();
    // What the publish form holds shows before the user confirms it.
    if (const auto entries = m_scene->formEntries()) {
        if (const std::optional<QString> title = KXComicInfoRules::cleanTitle(entries->title))
            comic->title = *title;
        comic->tags = entries->tags;
    }
    openPreview(comic);
}

void DrawViewController::openPreview(const std::shared_ptr<JSComic>& comic) {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (!m_preview) {
        ViewController* made = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                       KXScreenIds::kH5ViewController);
        m_preview = qobject_cast<H5ViewController*>(made);
        if (!m_preview) {
            delete made;
            return;
        }
        m_preview->setExitDelegate(this);
        const auto wizard = m_scene->drawWizard();
        m_preview->setNeedUpdateModel(wizard->currentBlockModified() || wizard->blocksModified());
        m_preview->onJSComicModelUpdated(comic);
        m_preview->onJSComicModeUpdated(H5ViewController::kModeDraft);
    }
    // A kept preview still on the stack (under the publish form) is gone back to, never stacked twice.
    if (navigation->viewControllers().contains(m_preview.data())) {
        navigation->popToViewController(m_preview, true);
        return;
    }
    navigation->pushViewController(m_preview, true);
}

void DrawViewController::clearPreview() {
    m_preview = nullptr;
}

bool DrawViewController::controllerRequestsExitBySender(H5ViewController*, QObject*, const QString&) {
    if (!m_preview)
        return false;
    const QPointer<H5ViewController> preview = m_preview;
    m_preview = nullptr;
    if (NavigationController* navigation = navigationController();
        navigation && navigation->topViewController() == preview.data())
        navigation->popViewController(true);
    return true;
}

void DrawViewController::controllerRequestsExitAndPublishBySender(H5ViewController*, QObject*,
                                                                  const QString&) {
    if (!m_preview || !m_scene)
        return;
    // A preview opened from the publish form publishes what that form holds: back to it, and its
    // Publish, rather than a second form over the preview.
    NavigationController* navigation = navigationController();
    const QList<ViewController*> stack =
        navigation ? navigation->viewControllers() : QList<ViewController*>();
    const qsizetype at = stack.indexOf(m_preview.data());
    for (qsizetype i = at - 1; at > 0 && i >= 0; --i) {
        if (auto* form = qobject_cast<KXComicInfoEditTableController*>(stack.at(i))) {
            navigation->popToViewController(form, true);
            form->onPublish();
            return;
        }
    }
    m_scene->onPopupSaveTouched();
}

void DrawViewController::controllerDidUpdateComic(H5ViewController*, const std::shared_ptr<JSComic>& comic) {
    if (!m_data || !comic)
        return;
    const qint64 storedId = m_data->comic_idValue();
    m_data->loadFromUpdatedComic(comic);
    // The model's copy leaves the id out; a comic the server now has keeps its id here too, so the
    // next sync updates it instead of making a second one.
    if (storedId == 0 && comic->comicId() != 0) {
        m_data->setComic_idValue(comic->comicId());
        if (m_data->modeValue() == 1) {
            m_data->setModeValue(0);
            Settings::OnlyInLocalDraftCountMinus();
        }
    }
}
