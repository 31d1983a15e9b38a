#include "editor_screen/KXDrawWizard.h"

#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "document/KXComicDocumentFile.h"
#include "editor/KXCharacterEntity.h"
#include "editor/KXDrawDialog.h"
#include "editor/KXDrawGroup.h"
#include "editor/KXDrawTopBar.h"
#include "editor/KXDrawUtil.h"
#include "editor_panels/KXFunctionGenerater.h"
#include "editor_screen/DrawViewDelegate.h"
#include "editor_screen/KXDrawWizardDelegate.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "materials/KXResManager.h"
#include "scene/SceneAction.h"
#include "services/WordFilter.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace {
QString titlesFile(const QString& storePath) {
    return QDir(Settings::getTitlesDirectory()).filePath(QFileInfo(storePath).fileName());
}
QString wizardTitlePath(const QString& name) {
    return KXDrawWizard::kTitlesFolderKey + QLatin1Char('/') + name;
}
} // namespace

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
    m_uniqueString = KXComicDocumentFile::newUniqueString();
    const auto comic = record();
    const KXComicDocumentFile::Opened opened =
        KXComicDocumentFile::open(comic ? comic->data_json() : QString());
    if (opened.status == KXComicDocumentFile::Opened::Status::Unreadable) {
        if (error && opened.error)
            *error = opened.error->localizedDescription;
        return false;
    }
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
    preloadBlockAt(m_blocks.size() - 1);
}

void KXDrawWizard::startMangaCreatingDirectly() {
    if (!m_drawViewDelegate)
        return;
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
        if (self->m_newManga) {
            self->modified();
            self->m_newManga = false;
        }
    });
}

KXComicDocument KXDrawWizard::toJSONData() {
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
    if (!m_oldJsonPath)
        m_oldJsonPath = comic->data_json();
    KXComicDocument document = toJSONData();
    const auto profile = Settings::getUserProfile();
    document.fillFromRecord(*comic, profile && profile->location ? *profile->location : QString(),
                            QDateTime::currentDateTime());
    const QString name =
        KXComicDocumentFile::fileName(Settings::getUserId(), comic->comic_idValue(), m_uniqueString);
    const std::optional<QString> path = KXComicDocumentFile::write(document, name);
    if (!path)
        return false;
    comic->setData_json(*path);
    if (sync)
        syncTitleFiles();
    saveRecord();
    return true;
}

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
        if (!m_currentBlockTitle.isEmpty() || !m_oldBlockTitle.isEmpty() || forceShot) {
            if (!m_currentBlockTitle.isEmpty())
                m_oldBlockTitle = m_currentBlockTitle;
            m_currentBlockTitle = wizardTitlePath(name);
            if (scene)
                scene->saveCurrentTitleImage(name);
        } else {
            // A new page not shot yet shows the placeholder until its first real shot.
            m_currentBlockTitle = wizardTitlePath(name);
            if (scene) {
                QImage placeholder = KXAppImage::named(QStringLiteral("placeholder"));
                if (placeholder.isNull()) {
                    placeholder = QImage(640, 400, QImage::Format_RGB32);
                    placeholder.fill(Qt::white);
                }
                scene->saveTitleImageData(placeholder, name);
            }
        }
        if (m_currentBlockIndex == 0)
            if (const auto comic = record())
                comic->setTitle_image(m_currentBlockTitle);
    }
    if (changed) {
        saveJSONAndSyncTitleFiles(false);
        syncTitleFilesWithCompletion(completion);
        m_blocksModified = true;
    } else if (completion) {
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
    if (!old.isEmpty() && old != current) {
        const auto comic = record();
        const bool used = (comic && titleUsedIn(old, comic->data_json())) ||
                          (m_oldJsonPath && titleUsedIn(old, *m_oldJsonPath));
        m_oldBlockTitle.clear();
        if (used)
            scene->uploadBlockTitle(current, done);
        else
            scene->removeBlockTitle(old, current, true, done);
    } else if (!old.isEmpty()) {
        m_oldBlockTitle.clear();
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
    const QString old = *m_oldJsonPath;
    m_oldJsonPath.reset();
    if (!old.isEmpty())
        if (const auto scene = sceneDelegate())
            scene->removeJsonFile(old);
}

bool KXDrawWizard::titleUsedIn(const QString& storePath, const QString& documentPath) const {
    if (documentPath.isEmpty())
        return false;
    const KXComicDocumentFile::Opened opened = KXComicDocumentFile::open(documentPath);
    if (opened.status != KXComicDocumentFile::Opened::Status::Opened)
        return false;
    for (const KXComicPage& page : opened.document.blocks)
        if (page.blockFilename && *page.blockFilename == storePath)
            return true;
    return false;
}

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
    m_currentBlockIndex = -1;
    setHidden(false);
    if (m_overviewPanel)
        m_overviewPanel->hide();
}

// ---- pages -------------------------------------------------------------------------------------

void KXDrawWizard::showWizard() {
    setHidden(false);
    m_canvas->setHidden(false);
    m_canvas->setAlpha(1);
}

void KXDrawWizard::preloadBlockAt(qint64 index) {
    // The canvas fetches the pictures it misses itself and shows the page at once meanwhile.
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("EDITING COMIC..."));
    loadBlock(index);
    if (m_drawViewDelegate)
        m_drawViewDelegate->updateCreateInfo();
}

void KXDrawWizard::loadBlock(qint64 index) {
    if (index < 0 || index >= m_blocks.size()) {
        KXProgressHUD::hide();
        return;
    }
    m_oldBlockTitle.clear();
    m_canvas->setBlockIndex(index);
    m_currentBlockIndex = index;
    m_currentBlockData = m_blocks.at(index);
    m_currentBlockTitle = m_blocks.at(index).value(QStringLiteral("block_filename")).toString();
    showWizard();
    m_waitForUserAction = true;
    const std::weak_ptr<KXDrawWizard> weak = m_self;
    m_canvas->loadFromJSONData(m_blocks.at(index), [weak] {
        if (const auto self = weak.lock())
            self->m_currentBlockModified = false;
        KXProgressHUD::hide();
    });
}

bool KXDrawWizard::validateBlockCount() {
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
    if (!validateBlockCount())
        return false;
    m_canvas->reset();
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
    m_currentBlockModified = true;
    m_blocksModified = true;
    m_currentBlockTitle.clear();
    showWizard();
    m_waitForUserAction = false;
    if (m_drawViewDelegate)
        m_drawViewDelegate->updateCreateInfo();
    return true;
}

void KXDrawWizard::sortBlockIndex() {
    for (qsizetype i = 0; i < m_blocks.size(); ++i)
        m_blocks[i].insert(QStringLiteral("order"), qint64(i));
}

void KXDrawWizard::titleSetToFirstPage() {
    if (const auto comic = record())
        comic->setTitle_image(m_blocks.isEmpty()
                                  ? QString()
                                  : m_blocks.first().value(QStringLiteral("block_filename")).toString());
}

void KXDrawWizard::copyBlockAtIndex(qint64 index, bool uploadTitle,
                                    const std::function<void(bool)>& completion) {
    const auto done = [completion](bool ok) {
        if (completion)
            completion(ok);
    };
    if (!validateBlockCount() || index < 0 || index >= m_blocks.size())
        return;
    QJsonObject copy = QJsonDocument::fromJson(QJsonDocument(m_blocks.at(index)).toJson()).object();
    const QString source = titlesFile(copy.value(QStringLiteral("block_filename")).toString());
    const auto scene = sceneDelegate();
    if (uploadTitle && scene && QFileInfo(source).isFile()) {
        const QString name = newTitleName(index + 1);
        scene->saveTitleImageData(QImage(source), name);
        const std::weak_ptr<KXDrawWizard> weak = m_self;
        scene->uploadBlockTitle(wizardTitlePath(name), [weak, copy, index, name, done](bool ok) mutable {
            const auto self = weak.lock();
            if (self && ok) {
                copy.insert(QStringLiteral("block_filename"), wizardTitlePath(name));
                self->m_blocks.insert(std::min<qint64>(index + 1, self->m_blocks.size()), copy);
                self->sortBlockIndex();
                self->saveJSON();
                self->m_blocksModified = true;
            }
            done(ok);
        });
        return;
    }
    m_blocks.insert(index + 1, copy);
    sortBlockIndex();
    saveJSON();
    m_blocksModified = true;
    done(true);
}

void KXDrawWizard::prepareForShot() {
    m_canvas->unselectAllDrawEntities();
    m_canvas->hideIndicators();
}

void KXDrawWizard::finishShot() {
    m_canvas->restoreIndicatorState();
}

void KXDrawWizard::showOverview() {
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
            if (!ok) {
                KXProgressHUD::showAlertMessage(
                    KXLocalizedString("Our server might be busy. Please try again."));
                return;
            }
            self->m_oldBlockTitle.clear();
            self->m_currentBlockModified = false;
            self->m_currentBlockTitle.clear();
            self->m_currentBlockData.reset();
            self->m_currentBlockIndex = -1;
            self->m_newManga = false;
            if (!self->m_overviewPanel) {
                self->m_overviewPanel = new KXDrawOverviewPanel();
                self->m_overviewPanel->setDataSource(weak);
                self->m_overviewPanel->setDelegate(weak);
            }
            QWidget* host = self->m_drawViewDelegate ? self->m_drawViewDelegate->panelHost() : nullptr;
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
    if (index < 0 || index >= m_blocks.size())
        return {};
    const QString stored = m_blocks.at(index).value(QStringLiteral("block_filename")).toString();
    const QString local = titlesFile(stored);
    if (!stored.isEmpty() && QFileInfo(local).isFile())
        return local;
    const auto& base = KXLinks::server().qiniuServer;
    return (base ? base() : QString()) + stored;
}

void KXDrawWizard::drawOverviewEditPage(KXDrawOverviewPanel*, qint64 index) {
    m_canvas->reset();
    preloadBlockAt(index);
}

void KXDrawWizard::drawOverviewCopyPage(KXDrawOverviewPanel*, qint64 index) {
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
    if (m_currentBlockIndex == index)
        m_currentBlockIndex = -1;
    else if (m_currentBlockIndex > index)
        --m_currentBlockIndex;
    titleSetToFirstPage();
    saveRecord();
    saveJSONAndSyncTitleFiles(false);
    const auto comic = record();
    const bool used = (comic && titleUsedIn(thumbnail, comic->data_json())) ||
                      (m_oldJsonPath && titleUsedIn(thumbnail, *m_oldJsonPath));
    if (!thumbnail.isEmpty() && !used)
        if (const auto scene = sceneDelegate())
            scene->removeBlockTitle(thumbnail, QString(), true, {});
    m_blocksModified = true;
    KXProgressHUD::showSuccessWithmessage(KXLocalizedString("Successfully Removed!"));
    return true;
}

void KXDrawWizard::drawOverviewMovePage(KXDrawOverviewPanel*, qint64 from, qint64 to) {
    if (from < 0 || from >= m_blocks.size() || to < 0 || to >= m_blocks.size())
        return;
    const QJsonObject page = m_blocks.takeAt(from);
    m_blocks.insert(to, page);
    sortBlockIndex();
    titleSetToFirstPage();
    saveRecord();
    saveJSON();
    m_blocksModified = true;
    if (m_drawViewDelegate)
        m_drawViewDelegate->updateCreateInfo();
}

// ---- selection and functions -------------------------------------------------------------------

void KXDrawWizard::onDrawEntitySelected(const std::shared_ptr<KXDrawEntity>& entity,
                                        const QList<QVariantMap>&) {
    KXUtil::clickEvent(QStringLiteral("UM_C_FOUCES_RES"));
    if (!entity)
        return;
    if (entity->isExactly<KXCharacterEntity>()) {
        m_selectedCharacter = entity;
        if (std::static_pointer_cast<KXCharacterEntity>(entity)->isSPDIY()) {
            if (m_drawViewDelegate)
                m_drawViewDelegate->popupResSelector();
            m_selectedCharacter.reset();
            return;
        }
        if (m_drawViewDelegate)
            m_drawViewDelegate->hideResSelector();
        showFunctionView(KXFunctionGenerater::generateDIYCharacterAction(), false);
        return;
    }
    if (m_drawViewDelegate)
        m_drawViewDelegate->hideResSelector();
    if (entity->isExactly<KXDrawGroup>()) {
        showFunctionViewForGroup(QStringLiteral("grouped"));
        return;
    }
    const QString file = entity->data().value(QStringLiteral("filename")).toString();
    const bool bubble = entity->isExactly<KXDrawDialog>();
    if (file.contains(QLatin1String("stickers")))
        showFunctionView(KXFunctionGenerater::generateCharAction(), false);
    else if (file.contains(QLatin1String("items")) || file.contains(QLatin1String("sounds")))
        showFunctionView(KXFunctionGenerater::generateItemAction(), false);
    else if (file.contains(QLatin1String("dialogues")) || bubble) {
        showFunctionView(KXFunctionGenerater::generateDialogAction(), true);
        if (bubble)
            actionPanel()->setTextViewContent(std::static_pointer_cast<KXDrawDialog>(entity)->getText());
    } else
        showFunctionView(KXFunctionGenerater::generateEntityAction(), false);
}

void KXDrawWizard::onDrawEntityKnobTouchDownWithFunction(const std::shared_ptr<KXDrawEntity>&,
                                                         const QString& function) {
    if (function == QLatin1String("character-duplicate")) {
        m_canvas->duplicateCurrentDrawEntity();
    } else if (function == QLatin1String("character-remove")) {
        m_canvas->removeCurrentDrawEntity();
        if (m_drawViewDelegate)
            m_drawViewDelegate->hideResSelector();
    }
}

void KXDrawWizard::onDrawEntityRemoved(const QJsonObject&) {
    m_waitForUserAction = true;
}

void KXDrawWizard::onDrawEntityUnselected() {
    m_waitForUserAction = true;
    if (m_actionPanel && m_actionPanel->isShown())
        hideFunctionView();
    else if (m_colorPanel && m_colorPanel->isShown())
        m_colorPanel->hide();
    if (m_drawViewDelegate)
        m_drawViewDelegate->hideResSelector();
}

void KXDrawWizard::onItemsSelected(const QList<std::shared_ptr<KXDrawEntity>>&) {
    showFunctionViewForGroup(QStringLiteral("ungrouped"));
}

void KXDrawWizard::onFunctionSelected(const QString& id) {
    bool hide = false;
    const auto is = [&id](const char* name) { return id == QLatin1String(name); };
    if (is("index-strip")) {
        if (validateBlockCount())
            addNewBlock(-1);
        hide = true;
    } else if (is("group-remove")) {
        playSound(QStringLiteral("sparkle.mp3"));
        m_canvas->onFunctionGroupRemove();
        hide = true;
    } else if (is("group-flip")) {
        playSound(QStringLiteral("wuiii.mp3"));
        m_canvas->onFunctionGroupFlip();
        hide = true;
    } else if (is("group-group")) {
        m_canvas->onFunctionGroupGroup();
        showFunctionViewForGroup(QStringLiteral("grouped"));
    } else if (is("group-ungroup")) {
        m_canvas->onFunctionGroupUngroup();
        hide = true;
    } else if (is("char-duplicate") || is("character-duplicate") || is("prop-duplicate")) {
        playSound(QStringLiteral("wuiii.mp3"));
        m_canvas->duplicateCurrentDrawEntity();
    } else if (is("char-reset") || is("prop-reset") || is("dg-reset")) {
        playSound(QStringLiteral("wuiii.mp3"));
        m_canvas->resetCurrentDrawEntity();
    } else if (is("char-flip") || is("prop-flip") || is("dg-flip")) {
        playSound(QStringLiteral("wuiii.mp3"));
        m_canvas->flipCurrentDrawEntity();
    } else if (is("char-remove") || is("character-remove") || is("prop-remove") || is("dg-remove")) {
        playSound(QStringLiteral("remove.mp3"));
        m_canvas->removeCurrentDrawEntity();
        hide = true;
    } else if (is("character-henshin")) {
        playSound(QStringLiteral("wuiii.mp3"));
        if (m_drawViewDelegate)
            m_drawViewDelegate->popupResSelector();
        m_selectedCharacter.reset();
    } else if (is("dg-color")) {
        showColorPicker();
    }
    if (hide)
        hideFunctionView();
    modified();
}

KXMaterialActionPanel* KXDrawWizard::actionPanel() {
    if (!m_actionPanel) {
        QWidget* host = m_drawViewDelegate ? m_drawViewDelegate->panelHost() : nullptr;
        m_actionPanel = new KXMaterialActionPanel(host);
        m_actionPanel->setDelegate(m_self);
    }
    return m_actionPanel;
}

void KXDrawWizard::showFunctionView(const QList<QVariantMap>& functions, bool hasInput) {
    QList<KXMaterialActionItem> items;
    for (const QVariantMap& function : functions)
        items.append(KXMaterialActionItem::itemWithFuntionData(function));
    actionPanel()->setItems(items, hasInput);
    actionPanel()->show();
}

void KXDrawWizard::showFunctionViewForGroup(const QString& type) {
    showFunctionView(KXFunctionGenerater::generateGroupActionWithType(type), false);
}

void KXDrawWizard::hideFunctionView() {
    if (m_colorPanel && m_colorPanel->isShown())
        m_colorPanel->hide();
    if (m_actionPanel && m_actionPanel->isShown())
        m_actionPanel->hide();
}

void KXDrawWizard::showColorPicker() {
    if (!m_colorPanel) {
        QWidget* host = m_drawViewDelegate ? m_drawViewDelegate->panelHost() : nullptr;
        m_colorPanel = new KXMaterialColorPickerPanel(KXLocalizedString("Color Picker"), host);
        m_colorPanel->setDelegate(m_self);
    }
    m_colorPanel->show();
}

void KXDrawWizard::hideUIComponentsWhenSetting() {
    m_canvas->unselectAllDrawEntities();
    if (m_drawViewDelegate)
        m_drawViewDelegate->hideResSelector();
}

void KXDrawWizard::hideUIComponentsWhenPreView() {
    hideUIComponentsWhenSetting();
    hideFunctionView();
}

void KXDrawWizard::onFunctionClosed() {
    if (!m_canvas->selectedItems().isEmpty() || m_canvas->currentDrawEntity())
        m_canvas->unselectAllDrawEntities();
    m_waitForUserAction = true;
}

bool KXDrawWizard::hasPublished() const {
    const auto comic = record();
    return comic && comic->published().isValid() && comic->stateValue() == 1;
}

void KXDrawWizard::playSound(const QString& name) {
    if (!Settings::getSettingsSFX())
        return;
    runAction(
        SceneAction::playSoundFileNamed(QFileInfo(name).completeBaseName() + QStringLiteral(".wav"), true));
}

void KXDrawWizard::materialActionPanelDidTapItem(KXMaterialActionPanel*, const KXMaterialActionItem& item) {
    if (!item.itemInfo.isEmpty())
        onFunctionSelected(item.itemInfo);
}

void KXDrawWizard::materialActionPanelTextViewDidChange(KXMaterialActionPanel*, const QString& text) {
    const auto current = m_canvas->currentDrawEntity();
    if (!current || !current->isExactly<KXDrawDialog>())
        return;
    const auto bubble = std::static_pointer_cast<KXDrawDialog>(current);
    bubble->setText(text.isEmpty() ? QStringLiteral(" ") : WordFilter::shared().filter(text));
    modified();
}

void KXDrawWizard::didHideMaterialActionPanel(KXMaterialActionPanel*) {
    if (!m_canvas->selectedItems().isEmpty() || m_canvas->currentDrawEntity())
        m_canvas->unselectAllDrawEntities();
}

void KXDrawWizard::materialColorPickerPanelDidSelectColor(KXMaterialColorPickerPanel*, const QColor& colour) {
    const auto current = m_canvas->currentDrawEntity();
    if (!current || !current->isExactly<KXDrawDialog>())
        return;
    std::static_pointer_cast<KXDrawDialog>(current)->setFontColor(colour);
    modified();
}

void KXDrawWizard::didHideMaterialColorPickerPanel(KXMaterialColorPickerPanel* panel) {
    if (panel && panel == m_colorPanel) {
        m_colorPanel->deleteLater();
        m_colorPanel = nullptr;
    }
}
