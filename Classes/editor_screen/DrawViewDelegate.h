#pragma once
// What the editor scene and the draw wizard ask of the editor screen (DrawViewController): the
// draft record and its store, the loading blocker, the server sync, the publish form's screens and
// leaving the editor. Tests of the scene and the wizard may implement it with a recorder.
#include "store/ManagedObjectContext.h"

#include <QString>
#include <functional>
#include <memory>

class KXComic;
class KXCharacterEntity;
class QWidget;
class ViewController;

class DrawViewDelegate {
  public:
    virtual ~DrawViewDelegate() = default;
    virtual void showLoadingBlocker(const QString& text) = 0;
    virtual void hideLoadingBlocker() = 0;
    // A new draft record (not saved yet).
    virtual std::shared_ptr<KXComic> createDraftManga() = 0;
    // Saves the draft record to the store. False when the store refused the save.
    virtual bool quickSaveData(const std::function<void()>& block) = 0;
    // Uploads the comic document and creates or updates the comic on the server; the completion is
    // called exactly once.
    virtual void syncModel(bool publish, const std::function<void(bool)>& completion) = 0;
    virtual void quickPreview() = 0;
    virtual void clearPreview() = 0;
    // Pushes the controller (nothing for null, and the block is not called then).
    virtual void showTitleView(ViewController* controller, const std::function<void()>& completion) = 0;
    virtual void showCompletionView() = 0;
    virtual bool reset() = 0;
    virtual bool deleteAndReset() = 0;
    virtual std::shared_ptr<KXComic> getComicModel() = 0;
    virtual ManagedObjectContextPtr draftContext() = 0;
    // Where the bottom panels and the overview go.
    virtual QWidget* panelHost() = 0;
    // The page number shown in the chrome.
    virtual void updateCreateInfo() = 0;
    // The character-part selector of a placed character.
    virtual void popupResSelector(const std::shared_ptr<KXCharacterEntity>& character) { (void)character; }
    virtual void hideResSelector() {}
    virtual bool resSelectorHasBeenPopuped() { return false; }
    // While the scene's save-and-quit popup shows, the scene lies over the screen's chrome, so no
    // button or panel of the chrome is drawn over the popup or takes its touches.
    virtual void setSceneInFront(bool front) { (void)front; }
};
