// The draw wizard's comic: its making, the document read, built and written, the page in edit closed
// (stored, shot, written) and the thumbnails kept in step in cloud storage. The pages themselves and
// the overview are in KXDrawWizardPages.cpp, the element functions and panels in
// KXDrawWizardFunctions.cpp.
#include "editor_screen/KXDrawWizard.h"

#include "core/Localization.h"
#include "document/KXComicDocumentFile.h"
#include "editor/KXDrawTopBar.h"
#include "editor/KXDrawUtil.h"
#include "editor_screen/DrawViewDelegate.h"
#include "editor_screen/KXDrawWizardDelegate.h"
#include "foundation/Settings.h"
#include "scene/SceneAction.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QDateTime>

// `m_self` gives the wizard's own callbacks a weak handle to it. The backdrop is `below` high, and
// placing it at y = -below makes it span from -below up to 0. For example, a scene 800 high with a
// 64 top bar gives a backdrop from -736 to 0.
KXDrawWizardPtr KXDrawWizard::initWithName(const QString& name) {
    auto wizard = std::make_shared<KXDrawWizard>();
    wizard->m_self = wizard;
    wizard->setName(name);
    wizard->m_sceneBounds = KXDrawUtil::getSceneBounds();
    // The wizard sits below the scene's top bar; its backdrop fills the rest of the scene.
    const double below = std::max(0.0, wizard->m_sceneBounds.height() - KXDrawTopBar::getTopHeight());
    wizard->m_bg = ShapeNode::shapeNodeWithRect(QRectF(0, 0, wizard->m_sceneBounds.width(), below));
    wizard->m_bg->setFillColor(Qt::white);
    wizard->m_bg->setStrokeColor(Qt::transparent);
    wizard->m_bg->setPosition(0, -below);
    wizard->addChild(wizard->m_bg);
    wizard->m_canvas = KXDrawBlockCanvas::initWithName(QStringLiteral("DrawBlockCanvas"));
    wizard->m_canvas->setPosition(0, 0);
    wizard->m_canvas->setCanvasDelegate(wizard);
    wizard->addChild(wizard->m_canvas);
    return wizard;
}

// The panels are QObjects held by QPointer, so one that was already destroyed reads as null and is
// skipped.
KXDrawWizard::~KXDrawWizard() {
    if (m_actionPanel)
        m_actionPanel->deleteLater();
    if (m_colorPanel)
        m_colorPanel->deleteLater();
    if (m_overviewPanel)
        m_overviewPanel->deleteLater();
}

std::shared_ptr<KXComic> KXDrawWizard::record() const {
    return m_drawViewDelegate ? m_drawViewDelegate->getComicModel() : nullptr;
}

void KXDrawWizard::saveRecord() {
    if (m_drawViewDelegate)
        m_drawViewDelegate->quickSaveData({});
}

QString KXDrawWizard::titlePath(const QString& name) {
    return kTitlesFolderKey + QLatin1Char('/') + name;
}

// The arguments run together with no separators. User 7, comic 42 and index 3 give
// "title_7423_<unique>.jpg". Without a record the comic part is 0.
QString KXDrawWizard::newTitleName(qint64 index) const {
    const auto comic = record();
    return QStringLiteral("title_%1%2%3_%4.jpg")
        .arg(Settings::getUserId())
        .arg(comic ? comic->comic_idValue() : 0)
        .arg(index)
        .arg(KXComicDocumentFile::newUniqueString());
}

// ---- the comic ---------------------------------------------------------------------------------

bool KXDrawWizard::prepareBlockData(QString* error) {
    // Each prepare takes a new unique string, so the session's saves go to a new file name and do
    // not overwrite the document that was opened.
    m_uniqueString = KXComicDocumentFile::newUniqueString();
    const auto comic = record();
    const KXComicDocumentFile::Opened opened =
        KXComicDocumentFile::open(comic ? comic->data_json() : QString());
    // An unreadable document stops here with its message. A document that opened is loaded below.
    // Any other status starts a new comic.
    if (opened.status == KXComicDocumentFile::Opened::Status::Unreadable) {
        if (error && opened.error)
            *error = opened.error->localizedDescription;
        return false;
    }
    // Pages are kept as JSON objects in `m_blocks`; `m_document` keeps only the comic-wide fields,
    // so its page list is emptied.
    m_blocks.clear();
    if (opened.status == KXComicDocumentFile::Opened::Status::Opened) {
        m_document = opened.document;
        for (const KXComicPage& page : m_document.blocks)
            m_blocks.append(page.toJson());
        m_document.blocks.clear();
        m_newManga = false;
        return true;
    }
    m_document = KXComicDocument::newComic();
    m_document.blocks.clear();
    m_document.fontSize = 16;
    m_canvas->setBlockIndex(0);
    m_currentBlockIndex = 0;
    m_newManga = true;
    return true;
}

void KXDrawWizard::loadLastBlock() {
    m_canvas->reset();
    if (m_blocks.isEmpty()) {
        // A draft without a document starts with one new page, as a new comic does.
        m_currentBlockIndex = -1;
        addNewBlock(-1);
        return;
    }
    // Opens the last page of the list.
    preloadBlockAt(m_blocks.size() - 1);
}

void KXDrawWizard::startMangaCreatingDirectly() {
    if (!m_drawViewDelegate)
        return;
    // The new draft's record is read back through the delegate; the return value here is not used,
    // and prepareBlockData's result is ignored.
    const auto comic = m_drawViewDelegate->createDraftManga();
    prepareBlockData();
    m_document.bgColor = QStringLiteral("#ffffff");
    m_canvas->reset();
    showWizard();
    m_waitForUserAction = false;
    const std::weak_ptr<KXDrawWizard> weak = m_self;
    m_drawViewDelegate->quickSaveData([weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        KXUtil::showTostWithMessage(KXLocalizedString("GET STARTED!"));
        self->m_canvas->setBlockIndex(0);
        if (self->m_drawViewDelegate)
            self->m_drawViewDelegate->updateCreateInfo();
        // Marking the first page modified makes its first close write and shoot it.
        // `m_untouchedStart` keeps hasChangesToSave false until the user acts. `m_newManga` is
        // cleared so this happens only once.
        if (self->m_newManga) {
            self->modified();
            self->m_newManga = false;
            self->m_untouchedStart = true;
        }
    });
}

KXComicDocument KXDrawWizard::toJSONData() {
    // The page in edit is stored back at its index, or appended when the index is past the end.
    // For example, with 3 pages and index 5, the page becomes the fourth and the index is clamped
    // to 3.
    if (m_currentBlockIndex >= 0) {
        QJsonObject page = m_canvas->toJSONData();
        page.insert(QStringLiteral("order"), m_currentBlockIndex);
        if (!m_currentBlockTitle.isEmpty())
            page.insert(QStringLiteral("block_filename"), m_currentBlockTitle);
        else
            page.remove(QStringLiteral("block_filename"));
        if (m_currentBlockIndex < m_blocks.size())
            m_blocks[m_currentBlockIndex] = page;
        else
            m_blocks.append(page);
        m_currentBlockData = page;
        m_currentBlockIndex = std::min<qint64>(m_currentBlockIndex, m_blocks.size() - 1);
    }
    // Returns a copy of the comic-wide fields with the pages rebuilt from `m_blocks`, leaving
    // `m_document` without pages.
    KXComicDocument document = m_document;
    document.blocks.clear();
    for (const QJsonObject& page : m_blocks)
        document.blocks.append(KXComicPage::fromJson(page));
    return document;
}

bool KXDrawWizard::saveJSONAndSyncTitleFiles(bool sync) {
    const auto comic = record();
    if (!comic)
        return false;
    // Only the first save of a session records the path the draft had before, so syncJsonFiles can
    // remove that earlier document later.
    if (!m_oldJsonPath)
        m_oldJsonPath = comic->data_json();
    KXComicDocument document = toJSONData();
    const auto profile = Settings::getUserProfile();
    document.fillFromRecord(*comic, profile && profile->location ? *profile->location : QString(),
                            QDateTime::currentDateTime());
    const QString name =
        KXComicDocumentFile::fileName(Settings::getUserId(), comic->comic_idValue(), m_uniqueString);
    const std::optional<QString> path = KXComicDocumentFile::write(document, name);
    // On a failed write the record keeps its previous document path.
    if (!path)
        return false;
    comic->setData_json(*path);
    if (sync)
        syncTitleFiles();
    saveRecord();
    return true;
}

// Uses the session's file name like saveJSON, but fills no location and does not point the record
// at the file; a failed write gives an empty string.
QString KXDrawWizard::tempJSON() {
    const auto comic = record();
    KXComicDocument document = toJSONData();
    if (comic)
        document.fillFromRecord(*comic, QString(), QDateTime::currentDateTime());
    const QString name = KXComicDocumentFile::fileName(Settings::getUserId(),
                                                       comic ? comic->comic_idValue() : 0, m_uniqueString);
    return KXComicDocumentFile::write(document, name).value_or(QString());
}

void KXDrawWizard::presave(bool presave, bool forceShot, const std::function<void(bool)>& completion) {
    const bool changed = m_currentBlockModified;
    if (changed && isBlockInEdit()) {
        const QString name = newTitleName(m_currentBlockIndex);
        const auto scene = sceneDelegate();
        // A page that already has or had a thumbnail, or a forced shot, gets a real shot under a
        // new name. The previous name moves to `m_oldBlockTitle` so the sync below can remove it.
        if (!m_currentBlockTitle.isEmpty() || !m_oldBlockTitle.isEmpty() || forceShot) {
            if (!m_currentBlockTitle.isEmpty())
                m_oldBlockTitle = m_currentBlockTitle;
            m_currentBlockTitle = titlePath(name);
            if (scene)
                scene->saveCurrentTitleImage(name);
        } else {
            // A new page not shot yet shows the placeholder until its first real shot.
            m_currentBlockTitle = titlePath(name);
            if (scene) {
                QImage placeholder = KXAppImage::named(QStringLiteral("placeholder"));
                if (placeholder.isNull()) {
                    placeholder = QImage(640, 400, QImage::Format_RGB32);
                    placeholder.fill(Qt::white);
                }
                scene->saveTitleImageData(placeholder, name);
            }
        }
        // The first page's thumbnail becomes the comic's title image.
        if (m_currentBlockIndex == 0)
            if (const auto comic = record())
                comic->setTitle_image(m_currentBlockTitle);
    }
    if (changed) {
        // The document is written without sync, because the sync with the completion follows on
        // the next line.
        saveJSONAndSyncTitleFiles(false);
        syncTitleFilesWithCompletion(completion);
        m_blocksModified = true;
    } else if (completion) {
        // With nothing changed, the completion still waits for a short fade before reporting true.
        runAction(SceneAction::fadeInWithDuration(kShotFade), [completion] { completion(true); });
    }
    m_currentBlockModified = false;
    if (presave)
        saveRecord();
}

void KXDrawWizard::syncTitleFilesWithCompletion(const std::function<void(bool)>& completion) {
    const auto scene = sceneDelegate();
    const QString old = m_oldBlockTitle;
    const QString current = m_currentBlockTitle;
    const auto done = [completion](bool ok) {
        if (completion)
            completion(ok);
    };
    if (!scene) {
        done(false);
        return;
    }
    // If a document still names the old thumbnail, only the new one is uploaded. Otherwise the old
    // one is removed locally and in the cloud, and then the new one is uploaded. The old name is
    // cleared first, so a second sync does not repeat the removal.
    if (!old.isEmpty() && old != current) {
        const bool used = titleStillNamed(old);
        m_oldBlockTitle.clear();
        if (used)
            scene->uploadBlockTitle(current, done);
        else
            scene->removeBlockTitle(old, current, true, done);
    } else if (!old.isEmpty()) {
        m_oldBlockTitle.clear();
        // When the old and current names match, the cloud copy is deleted but the local file is
        // kept, and then it is uploaded again.
        scene->removeBlockTitle(old, current, false, done);
    } else if (!current.isEmpty()) {
        scene->uploadBlockTitle(current, done);
    } else {
        done(true); // nothing to send
    }
}

void KXDrawWizard::syncJsonFiles() {
    if (!m_oldJsonPath)
        return;
    // The old path is consumed once. removeJsonFile leaves it alone if the record still points at
    // it.
    const QString old = *m_oldJsonPath;
    m_oldJsonPath.reset();
    if (!old.isEmpty())
        if (const auto scene = sceneDelegate())
            scene->removeJsonFile(old);
}

bool KXDrawWizard::titleStillNamed(const QString& storePath) const {
    const auto comic = record();
    return (comic && titleUsedIn(storePath, comic->data_json())) ||
           (m_oldJsonPath && titleUsedIn(storePath, *m_oldJsonPath));
}

bool KXDrawWizard::titleUsedIn(const QString& storePath, const QString& documentPath) const {
    if (documentPath.isEmpty())
        return false;
    // Reads the document from disk on each call; a missing or unreadable document counts as not
    // naming the thumbnail.
    const KXComicDocumentFile::Opened opened = KXComicDocumentFile::open(documentPath);
    if (opened.status != KXComicDocumentFile::Opened::Status::Opened)
        return false;
    for (const KXComicPage& page : opened.document.blocks)
        if (page.blockFilename && *page.blockFilename == storePath)
            return true;
    return false;
}

// Clears the session state. With the index at -1, isBlockInEdit is false until a page is loaded
// again.
void KXDrawWizard::reset() {
    m_canvas->reset();
    m_uniqueString.clear();
    m_oldBlockTitle.clear();
    m_oldJsonPath.reset();
    m_currentBlockTitle.clear();
    m_currentBlockData.reset();
    m_waitForUserAction = true;
    m_currentBlockModified = false;
    m_blocksModified = false;
    m_untouchedStart = false;
    m_currentBlockIndex = -1;
    setHidden(false);
    if (m_overviewPanel)
        m_overviewPanel->hide();
}
