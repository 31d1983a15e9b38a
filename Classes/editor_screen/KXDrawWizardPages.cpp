// The draw wizard's pages: loading one into the canvas, adding, copying (with its thumbnail), sorting,
// and the page overview it serves (thumbnails, edit, copy, delete, move).
#include "core/Localization.h"
#include "editor_screen/DrawViewDelegate.h"
#include "editor_screen/KXDrawWizard.h"
#include "editor_screen/KXDrawWizardDelegate.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "materials/KXResManager.h"
#include "scene/SceneAction.h"
#include "store/KXComic.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace {
// Where a thumbnail named in the document lies on this device.
QString wizardTitleFile(const QString& storePath) {
    // Keeps only the last path component: "app/comics/titles/p3.jpg" becomes "p3.jpg" inside the
    // local titles directory.
    return QDir(Settings::getTitlesDirectory()).filePath(QFileInfo(storePath).fileName());
}
} // namespace

void KXDrawWizard::showWizard() {
    setHidden(false);
    m_canvas->setHidden(false);
    m_canvas->setAlpha(1);
}

// loadBlock hides the HUD shown here, either at once for a bad index or when the canvas has
// loaded.
void KXDrawWizard::preloadBlockAt(qint64 index) {
    // The canvas fetches the pictures it misses itself and shows the page at once meanwhile.
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("EDITING COMIC..."));
    loadBlock(index);
    if (m_drawViewDelegate)
        m_drawViewDelegate->updateCreateInfo();
}

void KXDrawWizard::loadBlock(qint64 index) {
    // A bad index leaves the page in edit and all wizard state untouched.
    if (index < 0 || index >= m_blocks.size()) {
        KXProgressHUD::hide();
        return;
    }
    m_oldBlockTitle.clear();
    m_canvas->setBlockIndex(index);
    m_currentBlockIndex = index;
    m_currentBlockData = m_blocks.at(index);
    // The page's thumbnail path is kept as its title. The old title is cleared so no earlier
    // thumbnail is held for replacement.
    m_currentBlockTitle = m_blocks.at(index).value(QStringLiteral("block_filename")).toString();
    showWizard();
    m_waitForUserAction = true;
    const std::weak_ptr<KXDrawWizard> weak = m_self;
    // The weak pointer keeps a destroyed wizard from being touched. The modified flag is cleared
    // only after loading, because loading itself changes the canvas. The HUD is hidden either way.
    m_canvas->loadFromJSONData(m_blocks.at(index), [weak] {
        if (const auto self = weak.lock())
            self->m_currentBlockModified = false;
        KXProgressHUD::hide();
    });
}

bool KXDrawWizard::validateBlockCount() {
    // The toast's {NUM} is filled with kPageLimit.
    if (m_blocks.size() < kPageLimit)
        return true;
    KXUtil::showAlertToastWithMessage(KXLocalizedString("Maximum of 30 blocks reached!")
                                          .replace(QStringLiteral("{NUM}"), QString::number(kPageLimit)));
    return false;
}

bool KXDrawWizard::addNewBlock(qint64 index) {
    if (!validateBlockCount())
        return false;
    // The page in edit is stored (and shot) before a new page takes the canvas.
    if (isBlockInEdit() && m_currentBlockModified)
        presave(false, true, {});
    else if (isBlockInEdit())
        toJSONData();
    // The limit is checked again after the page in edit is stored, before the canvas is cleared.
    if (!validateBlockCount())
        return false;
    m_canvas->reset();
    // An out-of-range index makes a page at the end without adding it to m_blocks yet. Example:
    // with 3 pages, index -1 gives index 3 and nothing is inserted. With index 1, the blank page
    // is inserted at 1, and the old pages 1 and 2 move to orders 2 and 3.
    if (index < 0 || index > m_blocks.size()) {
        m_canvas->setBlockIndex(m_blocks.size());
        m_currentBlockIndex = m_blocks.size();
        m_currentBlockData.reset();
    } else {
        m_canvas->setBlockIndex(index);
        m_currentBlockIndex = index;
        QJsonObject page = m_canvas->toJSONData();
        m_currentBlockData = page;
        m_blocks.insert(index, page);
        sortBlockIndex();
    }
    // The new page counts as modified so that it is stored and shot later. It has no thumbnail
    // yet.
    m_currentBlockModified = true;
    pagesChanged();
    m_currentBlockTitle.clear();
    showWizard();
    m_waitForUserAction = false;
    if (m_drawViewDelegate)
        m_drawViewDelegate->updateCreateInfo();
    return true;
}

void KXDrawWizard::sortBlockIndex() {
    // Rewrites every page's "order" to its position. Each insert or move calls this.
    for (qsizetype i = 0; i < m_blocks.size(); ++i)
        m_blocks[i].insert(QStringLiteral("order"), qint64(i));
}

void KXDrawWizard::titleSetToFirstPage() {
    // The comic's title image follows the first page's thumbnail and is empty when there are no
    // pages.
    if (const auto comic = record())
        comic->setTitle_image(m_blocks.isEmpty()
                                  ? QString()
                                  : m_blocks.first().value(QStringLiteral("block_filename")).toString());
}

// Nothing happens, and the completion is not called, when the limit is reached or the index is
// bad. Without an upload, or without a local thumbnail, the copy goes in at once at index+1 and
// shares the source's thumbnail path.
void KXDrawWizard::copyBlockAtIndex(qint64 index, bool uploadTitle,
                                    const std::function<void(bool)>& completion) {
    const auto done = [completion](bool ok) {
        if (completion)
            completion(ok);
    };
    if (!validateBlockCount() || index < 0 || index >= m_blocks.size())
        return;
    // The round trip through JSON text gives the copy no shared data with the stored page.
    QJsonObject copy = QJsonDocument::fromJson(QJsonDocument(m_blocks.at(index)).toJson()).object();
    const QString source = wizardTitleFile(copy.value(QStringLiteral("block_filename")).toString());
    const auto scene = sceneDelegate();
    if (uploadTitle && scene && QFileInfo(source).isFile()) {
        // With an upload, the copy gets its own thumbnail under a fresh name. It is inserted only
        // when that upload succeeds.
        const QString name = newTitleName(index + 1);
        scene->saveTitleImageData(QImage(source), name);
        const std::weak_ptr<KXDrawWizard> weak = m_self;
        scene->uploadBlockTitle(titlePath(name), [weak, copy, index, name, done](bool ok) mutable {
            const auto self = weak.lock();
            if (self && ok) {
                copy.insert(QStringLiteral("block_filename"), titlePath(name));
                // The page list may change while the upload runs, so the position is clamped.
                // Example: index 5 with only 4 pages left inserts at 4.
                self->m_blocks.insert(std::min<qint64>(index + 1, self->m_blocks.size()), copy);
                self->sortBlockIndex();
                self->saveJSON();
                self->pagesChanged();
            }
            done(ok);
        });
        return;
    }
    m_blocks.insert(index + 1, copy);
    sortBlockIndex();
    saveJSON();
    pagesChanged();
    done(true);
}

// Unselects and hides indicators so the thumbnail shot shows the bare page. finishShot restores
// the indicators.
void KXDrawWizard::prepareForShot() {
    m_canvas->unselectAllDrawEntities();
    m_canvas->hideIndicators();
}

void KXDrawWizard::finishShot() {
    m_canvas->restoreIndicatorState();
}

void KXDrawWizard::showOverview() {
    // The page index is captured before presave, because success sets it to -1.
    const qint64 remembered = m_currentBlockIndex;
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("SAVING CREATED CHANGES..."));
    if (m_drawViewDelegate)
        m_drawViewDelegate->hideResSelector();
    hideFunctionView();
    prepareForShot();
    const std::weak_ptr<KXDrawWizard> weak = m_self;
    runAction(SceneAction::fadeInWithDuration(kShotFade), [weak, remembered] {
        const auto self = weak.lock();
        if (!self)
            return;
        self->presave(true, true, [weak, remembered](bool ok) {
            const auto self = weak.lock();
            if (!self)
                return;
            // On failure the page stays in edit and the overview is not shown.
            if (!ok) {
                KXProgressHUD::showAlertMessage(
                    KXLocalizedString("Our server might be busy. Please try again."));
                return;
            }
            // Success ends page editing: no page is current, and nothing is pending or modified.
            self->m_oldBlockTitle.clear();
            self->m_currentBlockModified = false;
            self->m_currentBlockTitle.clear();
            self->m_currentBlockData.reset();
            self->m_currentBlockIndex = -1;
            self->m_newManga = false;
            // The panel is built once. It reaches the wizard only through weak pointers.
            if (!self->m_overviewPanel) {
                self->m_overviewPanel = new KXDrawOverviewPanel();
                self->m_overviewPanel->setDataSource(weak);
                self->m_overviewPanel->setDelegate(weak);
            }
            QWidget* host = self->m_drawViewDelegate ? self->m_drawViewDelegate->panelHost() : nullptr;
            // The overview opens at the remembered page, clamped to 0, so -1 opens at the first
            // page.
            self->m_overviewPanel->showFromPageIndex(host ? host->window() : nullptr,
                                                     std::max<qint64>(0, remembered));
            KXProgressHUD::hide();
        });
    });
}

// ---- overview data source and delegate ---------------------------------------------------------

qint64 KXDrawWizard::numberOfPagesInOverview(KXDrawOverviewPanel*) {
    return m_blocks.size();
}

QString KXDrawWizard::drawOverviewImageAtIndex(KXDrawOverviewPanel*, qint64 index) {
    // Prefers the local thumbnail file. Otherwise it returns the server base plus the stored path,
    // which is the base alone when the stored path is empty.
    if (index < 0 || index >= m_blocks.size())
        return {};
    const QString stored = m_blocks.at(index).value(QStringLiteral("block_filename")).toString();
    const QString local = wizardTitleFile(stored);
    if (!stored.isEmpty() && QFileInfo(local).isFile())
        return local;
    const auto& base = KXLinks::server().qiniuServer;
    return (base ? base() : QString()) + stored;
}

void KXDrawWizard::drawOverviewEditPage(KXDrawOverviewPanel*, qint64 index) {
    // The canvas is cleared before the chosen page loads into it.
    m_canvas->reset();
    preloadBlockAt(index);
}

void KXDrawWizard::drawOverviewCopyPage(KXDrawOverviewPanel*, qint64 index) {
    // The copy is made without an upload, so it shares the source's thumbnail path.
    copyBlockAtIndex(index, false, [](bool ok) {
        if (ok)
            KXProgressHUD::showSuccessWithmessage(KXLocalizedString("Successfully Duplicated!"));
        else
            KXProgressHUD::showErrorWithMessage(KXLocalizedString("Duplicated Unsuccessfuly!"));
    });
}

bool KXDrawWizard::drawOverviewDeletePage(KXDrawOverviewPanel*, qint64 index) {
    if (index < 0 || index >= m_blocks.size())
        return false;
    // The last page, and any "text" or "link" page, cannot be deleted.
    if (m_blocks.size() == 1) {
        KXProgressHUD::showAlertMessage(KXLocalizedString("This is the last one!"));
        return false;
    }
    const QString type = m_blocks.at(index).value(QStringLiteral("type")).toString();
    if (type == QLatin1String("text") || type == QLatin1String("link")) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("The next strip must be a manga strip!"));
        return false;
    }
    if (m_drawViewDelegate)
        KXResManager::decrementFromJSONBlock(m_blocks.at(index), m_drawViewDelegate->draftContext());
    const QString thumbnail = m_blocks.at(index).value(QStringLiteral("block_filename")).toString();
    m_blocks.removeAt(index);
    // Keeps the current index on the same page. Example: with the current page at 3, deleting 1
    // makes it 2, and deleting 3 makes it -1.
    if (m_currentBlockIndex == index)
        m_currentBlockIndex = -1;
    else if (m_currentBlockIndex > index)
        --m_currentBlockIndex;
    titleSetToFirstPage();
    saveRecord();
    saveJSONAndSyncTitleFiles(false);
    // Copies can share a thumbnail, so the file is removed from storage and the device only when
    // no other page names it.
    if (!thumbnail.isEmpty() && !titleStillNamed(thumbnail))
        if (const auto scene = sceneDelegate())
            scene->removeBlockTitle(thumbnail, QString(), true, {});
    pagesChanged();
    KXProgressHUD::showSuccessWithmessage(KXLocalizedString("Successfully Removed!"));
    return true;
}

void KXDrawWizard::drawOverviewMovePage(KXDrawOverviewPanel*, qint64 from, qint64 to) {
    if (from < 0 || from >= m_blocks.size() || to < 0 || to >= m_blocks.size())
        return;
    // Example: with [A, B, C], moving 0 to 2 gives [B, C, A]. The title is reset because the first
    // page may have changed.
    const QJsonObject page = m_blocks.takeAt(from);
    m_blocks.insert(to, page);
    sortBlockIndex();
    titleSetToFirstPage();
    saveRecord();
    saveJSON();
    pagesChanged();
    if (m_drawViewDelegate)
        m_drawViewDelegate->updateCreateInfo();
}
