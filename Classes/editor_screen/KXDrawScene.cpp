/*
 * Hosts the comic editor: it builds the draw wizard (the page canvas), the top bar and the
 * settings popup as children, forwards pinch and rotation gestures to the canvas, and routes
 * top-bar and popup taps to saving, publishing, quitting or the title-and-tags form. configure
 * copies the comic's JSON into the temp folder as a base, which quitting uses to undo an autosave
 * that update makes every kAutosavePeriod frames while no touch is down. Saving and publishing run
 * after a fade: the wizard presaves, the view delegate syncs the model, and reportSent shows the
 * outcome. initWithName must run before start and the touch handlers, which dereference
 * m_drawWizard. Deferred callbacks hold weak pointers, so they do nothing once the scene is gone.
 */
#include "editor_screen/KXDrawScene.h"

#include "account/KXAccountManager.h"
#include "api/KXAPIUser.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "editor/KXDrawUtil.h"
#include "editor_screen/DrawViewDelegate.h"
#include "editor_screen/KXDrawSceneFiles.h"
#include "foundation/Settings.h"
#include "publish_form/KXTagsPopupView.h"
#include "scene/SceneAction.h"
#include "scene/SceneView.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "ui/GestureRecognizers.h"
#include "uikit/KXUtilUI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineF>

namespace {
using KXDrawSceneFiles::removePlainFile;
// Began and Changed map directly; every other recognizer state maps to Ended, so the canvas sees
// an end phase for cancelled or failed gestures too.
KXGesturePhase scenePhaseOf(GestureRecognizer* g) {
    switch (g->state()) {
    case GestureRecognizer::State::Began:
        return KXGesturePhase::Began;
    case GestureRecognizer::State::Changed:
        return KXGesturePhase::Changed;
    default:
        return KXGesturePhase::Ended;
    }
}
} // namespace

// The scene owns the form host and deletes it in the destructor; forms opened by showTitleView
// report back through it.
KXDrawScene::KXDrawScene(const QSizeF& size) : Scene(size) {
    m_formHost = new KXDrawSceneFormHost(this);
}

KXDrawScene::~KXDrawScene() {
    delete m_formHost;
}

// The scene has to live in a shared_ptr, because initWithName, didMoveToView and the fade
// callbacks call shared_from_this.
KXDrawScenePtr KXDrawScene::sceneWithSize(const QSizeF& size) {
    return std::make_shared<KXDrawScene>(size);
}

// Null when no view delegate is set yet, or when the delegate has no comic.
std::shared_ptr<KXComic> KXDrawScene::record() const {
    return m_drawViewDelegate ? m_drawViewDelegate->getComicModel() : nullptr;
}

// The wizard gets the delegate only if it already exists; initWithName hands it the stored one on
// creation, so the two calls may come in either order.
void KXDrawScene::setDrawViewDelegate(DrawViewDelegate* delegate) {
    m_drawViewDelegate = delegate;
    if (m_drawWizard)
        m_drawWizard->setDrawViewDelegate(delegate);
}

// Counters and flags are reset on every call, but the children are built only once: a second call
// keeps the existing wizard, top bar and popup.
void KXDrawScene::initWithName(const QString& name) {
    setName(name);
    m_counter = 0;
    m_touched = false;
    m_autoSaved = false;
    setBackgroundColor(Qt::white);
    if (m_drawWizard)
        return;
    m_drawWizard = KXDrawWizard::initWithName(QStringLiteral("DrawWizard"));
    // The wizard's delegate is this scene, which needs an existing shared owner (sceneWithSize) at
    // this point.
    m_drawWizard->setDelegate(std::static_pointer_cast<KXDrawScene>(shared_from_this()));
    m_drawWizard->setDrawViewDelegate(m_drawViewDelegate);
    // The page hangs below the top bar.
    m_drawWizard->setPosition(KXDrawUtil::invertSpace(QPointF(0, KXDrawTopBar::getTopHeight())));
    addChild(m_drawWizard);
    const auto self = std::static_pointer_cast<KXDrawScene>(shared_from_this());
    m_drawTopBar = KXDrawTopBar::initWithName(QStringLiteral("DrawTopBar"));
    m_drawTopBar->setDelegate(self);
    m_drawTopBar->setPosition(KXDrawUtil::invertSpace(QPointF(0, 0)));
    // The top bar starts without buttons; start or startMangaCreatingDirectly show them in mode 0.
    m_drawTopBar->hideButtons();
    addChild(m_drawTopBar);
    m_drawPopup = KXDrawSettingsPopup::initWithName(QStringLiteral("DrawPopup"));
    m_drawPopup->setDelegate(self);
    m_drawPopup->setPosition(KXDrawUtil::invertSpace(QPointF(0, 0)));
    addChild(m_drawPopup);
}

void KXDrawScene::didMoveToView(SceneView* view) {
    if (!view)
        return;
    // The targets capture a weak pointer, so a recognizer outliving the scene calls nothing, and
    // nothing is forwarded before initWithName has built the wizard.
    const std::weak_ptr<KXDrawScene> weak = std::static_pointer_cast<KXDrawScene>(shared_from_this());
    auto* pinch = new PinchGestureRecognizer(view);
    pinch->addTarget([weak](GestureRecognizer* g) {
        if (const auto self = weak.lock(); self && self->m_drawWizard)
            self->m_drawWizard->getBlockCanvas()->handlePinchGesture(
                scenePhaseOf(g), static_cast<PinchGestureRecognizer*>(g)->scale());
    });
    auto* rotation = new RotationGestureRecognizer(view);
    rotation->addTarget([weak](GestureRecognizer* g) {
        if (const auto self = weak.lock(); self && self->m_drawWizard)
            self->m_drawWizard->getBlockCanvas()->handleRotateGesture(
                scenePhaseOf(g), static_cast<RotationGestureRecognizer*>(g)->rotation());
    });
}

// For a data_json of "app/comics/jsons/c1.json", the copy goes from the comic JSON folder's
// c1.json to the temp folder's c1.json, replacing any earlier plain file there. Nothing is copied
// when the original is missing, and revertAutosave then has no base to restore.
void KXDrawScene::configure(const std::shared_ptr<KXComic>& comic) {
    if (comic) {
        m_originalJson = comic->data_json();
        if (!m_originalJson.isEmpty()) {
            const QString name = QFileInfo(m_originalJson).fileName();
            const QString original = QDir(Settings::getComicJsonsDirectory()).filePath(name);
            const QString base = QDir(Settings::getTempDirectory()).filePath(name);
            if (QFileInfo::exists(original)) {
                QDir().mkpath(Settings::getTempDirectory());
                removePlainFile(base);
                QFile::copy(original, base);
            }
        }
        // Empty tags default to "category:original"; a null comic leaves m_selectedTags as it was.
        m_selectedTags = comic->tags().isEmpty() ? QStringLiteral("category:original") : comic->tags();
    }
}

// On failure, prepareBlockData fills error and the top bar keeps its buttons hidden.
bool KXDrawScene::start(QString* error) {
    if (!m_drawWizard->prepareBlockData(error))
        return false;
    m_drawWizard->loadLastBlock();
    showTopBarButtons(0);
    if (const auto comic = record(); comic && !comic->title().isEmpty())
        setTopBarTitle(comic->title());
    return true;
}

void KXDrawScene::startMangaCreatingDirectly() {
    m_drawWizard->startMangaCreatingDirectly();
    showTopBarButtons(0);
}

// ---- top bar and popup -------------------------------------------------------------------------

void KXDrawScene::setTopBarVisibility(bool visible) {
    if (m_drawTopBar)
        m_drawTopBar->setHidden(!visible);
}
void KXDrawScene::showTopBarButtons(int mode) {
    if (m_drawTopBar)
        m_drawTopBar->showButtons(mode);
}
void KXDrawScene::setTopBarTitle(const QString& title) {
    if (m_drawTopBar)
        m_drawTopBar->setTitle(title);
}
void KXDrawScene::showTopBarEditButton(bool show) {
    if (!m_drawTopBar)
        return;
    if (show)
        m_drawTopBar->showEditButton();
    else
        m_drawTopBar->hideEditButton();
}

void KXDrawScene::hideTopBarControls() {
    if (!m_drawTopBar)
        return;
    m_drawTopBar->hideButtons();
    m_drawTopBar->hideEditButton();
}

void KXDrawScene::onTopBarSettingsTouched() {
    m_drawWizard->hideUIComponentsWhenSetting();
    // Nothing to save: no question, the editor goes as "QUIT WITHOUT SAVING" would take it.
    if (!m_drawWizard->hasChangesToSave()) {
        onPopupQuitTouched();
        return;
    }
    // Not on a page: the popup opens at once and quitting is disabled, since there is no page edit
    // to throw away.
    if (!m_drawWizard->isBlockInEdit()) {
        showPopup();
        m_drawPopup->disableQuitButton();
        return;
    }
    // The page is stored and its thumbnail shot before the question is asked.
    m_drawWizard->prepareForShot();
    // On a page, it is presaved after the fade before the popup appears; quitting is enabled only
    // if the page is still in edit when the presave returns.
    const std::weak_ptr<KXDrawScene> weak = std::static_pointer_cast<KXDrawScene>(shared_from_this());
    afterFade([weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        self->m_drawWizard->presave(true, true, [weak](bool) {
            const auto self = weak.lock();
            if (!self)
                return;
            self->showPopup();
            if (self->m_drawWizard->isBlockInEdit())
                self->m_drawPopup->enableQuitButton();
            else
                self->m_drawPopup->disableQuitButton();
        });
    });
}

void KXDrawScene::onTopBarHelpTouched() {
    KXUtil::showTostWithMessage(m_drawWizard->isBlockInEdit()
                                    ? KXLocalizedString("Go ahead and create a manga strip!")
                                    : KXLocalizedString("This is your manga index page."));
}

// On a page, a title tap shifts the canvas; on the index it opens the form from the record,
// without publishing afterwards.
void KXDrawScene::onTopBarTitleTouched() {
    if (m_drawWizard->isBlockInEdit()) {
        m_drawWizard->getBlockCanvas()->shift();
        return;
    }
    if (m_drawWizard->waitForUserAction()) {
        m_continuePublish = false;
        m_formEntries.reset();
        showTitleView({});
    }
}

void KXDrawScene::onTopBarEditTouched() {
    if (m_drawWizard->waitForUserAction() && !m_drawWizard->isBlockInEdit()) {
        m_continuePublish = false;
        m_formEntries.reset();
        showTitleView({});
    }
}

void KXDrawScene::showPopup() {
    if (m_drawViewDelegate)
        m_drawViewDelegate->setSceneInFront(true);
    m_drawPopup->show(false);
}

void KXDrawScene::onPopupCancelTouched() {
    m_drawPopup->hide(false);
    if (m_drawViewDelegate)
        m_drawViewDelegate->setSceneInFront(false);
    if (m_drawWizard->isBlockInEdit())
        m_drawWizard->setWaitForUserAction(true);
}

// Sends the current SFX setting as 0 or 1; only a successful reply updates the cached profile and
// saves the account, so a failure leaves the local profile untouched.
void KXDrawScene::onPopupSFXToggle() {
    const int sfx = Settings::getSettingsSFX() ? 1 : 0;
    KXAPIUser::editUser(
        [sfx](QJsonValue, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
            if (error)
                return;
            const auto user = KXAccountManager::sharedManager().currentUserInfo();
            if (const auto profile = user ? user->detailProfile() : nullptr) {
                profile->sfx = sfx;
                KXAccountManager::sharedManager().save();
            }
        },
        QVariantMap{{"sfx", sfx}});
}

// ---- per frame and touches ---------------------------------------------------------------------

void KXDrawScene::update(double) {
    if (isPaused() || !m_drawWizard)
        return;
    m_drawWizard->getBlockCanvas()->update();
    // The counter counts unpaused frames and is checked for exact equality with kAutosavePeriod,
    // then reset; an autosave skipped because a touch is down waits a full period more.
    if (++m_counter != kAutosavePeriod)
        return;
    if (m_drawWizard->isBlockInEdit() && !m_touched) {
        // Marks that the comic JSON may now differ from the temp base, which allows revertAutosave
        // to run on quit.
        m_autoSaved = true;
        m_drawWizard->saveJSONAndSyncTitleFiles(false);
    }
    m_counter = 0;
}

void KXDrawScene::touchesBegan(const SceneTouchSet& touches) {
    m_touched = true;
    if (!touches.isEmpty())
        m_touchStart = touches.first().sceneLocation();
}
// Start (100,100) and end (106,108) are exactly 10 apart, so that still counts as a tap and clears
// the selection; 11 apart does not.
void KXDrawScene::touchesEnded(const SceneTouchSet& touches) {
    m_touched = false;
    // A tap beside the page is the blank area's: it drops the selection and its function bar.
    constexpr double kBlankTapSlop = 10;
    if (touches.isEmpty() || !m_drawWizard ||
        QLineF(m_touchStart, touches.first().sceneLocation()).length() > kBlankTapSlop)
        return;
    m_drawWizard->getBlockCanvas()->unselectAllDrawEntities();
    m_drawWizard->onDrawEntityUnselected();
}
// Cancelling only ends the touch, so an autosave may run again; the selection is kept.
void KXDrawScene::touchesCancelled(const SceneTouchSet&) {
    m_touched = false;
}

// ---- roads -------------------------------------------------------------------------------------

void KXDrawScene::afterFade(const std::function<void()>& block) {
    // The block runs as the completion of a kShotFade-long fade, giving the shot prepared just
    // before time to happen first.
    runAction(SceneAction::fadeInWithDuration(KXDrawWizard::kShotFade), block);
}

// Only fills an empty title, so a title the user set is never overwritten.
void KXDrawScene::setDefaultTitle() {
    if (const auto comic = record(); comic && comic->title().isEmpty())
        comic->setTitle(KXLocalizedString("My masterpiece"));
}

// Form entries from an earlier preview are dropped, so the form opens from the record.
void KXDrawScene::onTopBarTickTouched() {
    m_drawWizard->hideUIComponentsWhenPreView();
    m_formEntries.reset(); // the form opens from the record
    if (m_drawWizard->isBlockInEdit()) {
        m_drawWizard->prepareForShot();
        const std::weak_ptr<KXDrawScene> weak = std::static_pointer_cast<KXDrawScene>(shared_from_this());
        afterFade([weak] {
            const auto self = weak.lock();
            if (!self)
                return;
            if (self->m_drawViewDelegate)
                self->m_drawViewDelegate->showLoadingBlocker(KXLocalizedString("SAVING CREATED CHANGES..."));
            // Failure shows a retry toast and stops; on success the form opens and, once ended,
            // leads to publishing.
            self->m_drawWizard->presave(true, true, [weak](bool ok) {
                const auto self = weak.lock();
                if (!self)
                    return;
                if (self->m_drawViewDelegate)
                    self->m_drawViewDelegate->hideLoadingBlocker();
                if (!ok) {
                    KXUtil::showAlertToastWithMessage(
                        KXLocalizedString("Our server might be busy. Please try again."),
                        QStringLiteral("uploadFailed"));
                    return;
                }
                self->setDefaultTitle();
                self->m_continuePublish = true;
                self->showTitleView({});
            });
        });
        return;
    }
    // Off the page, only an idle wizard saves its JSON synchronously and opens the form.
    if (m_drawWizard->waitForUserAction()) {
        m_drawWizard->saveJSON();
        setDefaultTitle();
        m_continuePublish = true;
        showTitleView({});
    }
}

void KXDrawScene::onPopupSaveTouched() {
    setDefaultTitle();
    m_continuePublish = true;
    showTitleView({});
}

void KXDrawScene::showTitleView(const std::function<void()>& block) {
    const auto comic = record();
    // The title comes from preview entries first, then the record, then empty; the tags likewise
    // come from the entries or m_selectedTags.
    const QString title = m_formEntries ? m_formEntries->title : comic ? comic->title() : QString();
    auto* form = new KXComicInfoEditTableController(title, KXTagsPopupView::defaultTags(),
                                                    m_formEntries ? m_formEntries->tags : m_selectedTags);
    form->setDelegate(m_formHost);
    form->setReadyToPublish(m_continuePublish);
    // With no delegate to show the form, it is deleted; a null block becomes a no-op.
    if (m_drawViewDelegate)
        m_drawViewDelegate->showTitleView(
            form, block ? block : [] {});
    else
        delete form;
}

// Saves the entries to the record, clears the preview and quick-saves; publishing follows only if
// the form was opened by the tick or the popup's save.
void KXDrawScene::comicInfoEditEndingWithTitle(const QString& title, const QString& tags) {
    if (const auto comic = record()) {
        // Publishing an already published comic sends the update when its title or tags changed.
        if (comic->title() != title || comic->tags() != tags)
            m_drawWizard->modified();
        comic->setTitle(title);
        comic->setTags(tags);
    }
    m_selectedTags = tags;
    m_formEntries.reset();
    if (m_drawViewDelegate) {
        m_drawViewDelegate->clearPreview();
        m_drawViewDelegate->quickSaveData({});
    }
    if (m_continuePublish)
        preparePublish(false);
}

// The entries are kept so the form reopened after the preview shows what the user typed.
void KXDrawScene::comicInfoEditWillPreviewComic(const QString& title, const QString& tags) {
    m_formEntries = FormEntries{title, tags};
    if (m_drawViewDelegate)
        m_drawViewDelegate->quickPreview();
}

// Controls are hidden and user actions stopped before sending; on success the delegate shows the
// completion view.
void KXDrawScene::preparePublish(bool flag) {
    hideTopBarControls();
    m_drawPopup->hide(true);
    if (m_drawViewDelegate)
        m_drawViewDelegate->setSceneInFront(false);
    m_drawWizard->prepareForShot();
    m_drawWizard->setWaitForUserAction(false);
    publish(flag, [weak = std::weak_ptr<KXDrawScene>(
                       std::static_pointer_cast<KXDrawScene>(shared_from_this()))](bool ok) {
        const auto self = weak.lock();
        if (!self)
            return;
        self->reportSent(ok, KXLocalizedString("Your manga has been published!"),
                         [](DrawViewDelegate& screen) { screen.showCompletionView(); });
    });
}

// An unchanged, already published comic sends nothing and reports success; without a view delegate
// the wizard only presaves and failure is reported.
void KXDrawScene::publish(bool, const std::function<void(bool)>& completion) {
    const auto comic = record();
    const bool changed = m_drawWizard->currentBlockModified() || m_drawWizard->blocksModified();
    if (!changed && comic && comic->isPublished()) {
        nothingToSend(completion);
        return;
    }
    if (!m_drawViewDelegate) {
        m_drawWizard->presave(true, false);
        completion(false);
        return;
    }
    sendChanges(true, completion);
}

void KXDrawScene::onPopupCloseTouched() {
    hideTopBarControls();
    m_drawPopup->hide(true);
    if (!m_drawWizard->isBlockInEdit() && m_drawViewDelegate)
        m_drawViewDelegate->showLoadingBlocker(KXLocalizedString("SAVING CHANGES..."));
    m_drawWizard->prepareForShot();
    m_drawWizard->setWaitForUserAction(false);
    const std::weak_ptr<KXDrawScene> weak = std::static_pointer_cast<KXDrawScene>(shared_from_this());
    afterFade([weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        self->save([weak](bool ok) {
            const auto self = weak.lock();
            if (!self)
                return;
            self->reportSent(ok, KXLocalizedString("Your changes have been saved!"),
                             [](DrawViewDelegate& screen) { screen.reset(); });
        });
    });
}

// Sends only when the page or blocks changed and a delegate exists; otherwise success is reported
// without a request.
void KXDrawScene::save(const std::function<void(bool)>& completion) {
    if ((m_drawWizard->currentBlockModified() || m_drawWizard->blocksModified()) && m_drawViewDelegate) {
        sendChanges(false, completion);
        return;
    }
    nothingToSend(completion);
}

// Callers guarantee m_drawViewDelegate is set. The title files are synced before syncModel, which
// calls completion when it finishes.
void KXDrawScene::sendChanges(bool publish, const std::function<void(bool)>& completion) {
    m_drawWizard->presave(true, false);
    m_drawViewDelegate->showLoadingBlocker(KXLocalizedString("SAVING CHANGES..."));
    m_drawWizard->syncTitleFiles();
    m_drawViewDelegate->syncModel(publish, completion);
}

// completion runs before the blocker is hidden, so anything it shows comes up under a
// still-visible blocker.
void KXDrawScene::nothingToSend(const std::function<void(bool)>& completion) {
    completion(true);
    if (m_drawViewDelegate)
        m_drawViewDelegate->hideLoadingBlocker();
}

// A failure shows a generic error and skips next; a success shows doneText and plays the save
// sound, then next runs on the delegate.
void KXDrawScene::reportSent(bool ok, const QString& doneText,
                             const std::function<void(DrawViewDelegate&)>& next) {
    if (!ok) {
        KXUtil::showTostWithMessage(KXLocalizedString("There is an error, please try again later."));
        return;
    }
    KXUtil::showTostWithMessage(doneText);
    m_drawWizard->playSound(QStringLiteral("savesuccess.mp3"));
    if (m_drawViewDelegate)
        next(*m_drawViewDelegate);
}

// The page's edits are dropped: an autosave is reverted, and the delegate deletes the work and
// resets the screen.
void KXDrawScene::onPopupQuitTouched() {
    hideTopBarControls();
    revertAutosave();
    m_drawWizard->setWaitForUserAction(false);
    KXUtil::showTostWithMessage(KXLocalizedString("Nothing changed!"));
    m_drawWizard->playSound(QStringLiteral("woosh.mp3"));
    if (m_drawViewDelegate)
        m_drawViewDelegate->deleteAndReset();
}

void KXDrawScene::revertAutosave() {
    // Runs only after an autosave, with the page still in edit and no block modified.
    if (!m_autoSaved || !m_drawWizard->isBlockInEdit() || m_drawWizard->blocksModified())
        return;
    if (m_originalJson.isEmpty())
        return;
    const QString name = QFileInfo(m_originalJson).fileName();
    const QString base = QDir(Settings::getTempDirectory()).filePath(name);
    const QString original = QDir(Settings::getComicJsonsDirectory()).filePath(name);
    // Without the temp base copy, nothing is reverted.
    if (!QFileInfo::exists(base))
        return;
    // If the original file still exists, the base copy is removed (a directory is left in place);
    // otherwise the base is moved back into the comic folder. A failed remove or rename stops the
    // revert.
    if (QFileInfo::exists(original)) {
        if (!QFileInfo(base).isDir() && !QFile::remove(base))
            return;
    } else if (!QFile::rename(base, original)) {
        return;
    }
    const auto comic = record();
    if (!comic)
        return;
    // A differently named JSON that the record points to is removed from the comic folder, and the
    // record points back to the original name.
    if (QFileInfo(comic->data_json()).fileName() != name)
        removePlainFile(KXDrawSceneFiles::fileIn(Settings::getComicJsonsDirectory(), comic->data_json()));
    comic->setData_json(QStringLiteral("app/comics/jsons/") + name);
    if (m_drawViewDelegate)
        m_drawViewDelegate->quickSaveData({});
}

// Returns the screen to the "GET STARTED!" state, deletes the temp base copy and forgets the
// original JSON, so a later quit cannot revert anything.
void KXDrawScene::reset() {
    if (m_drawTopBar) {
        setTopBarTitle(KXLocalizedString("GET STARTED!"));
        m_drawTopBar->hideButtons();
    }
    if (m_drawPopup)
        m_drawPopup->reset();
    if (m_drawWizard)
        m_drawWizard->reset();
    m_counter = 0;
    m_touched = false;
    m_autoSaved = false;
    m_formEntries.reset();
    if (!m_originalJson.isEmpty())
        removePlainFile(QDir(Settings::getTempDirectory()).filePath(QFileInfo(m_originalJson).fileName()));
    m_originalJson.clear();
}
