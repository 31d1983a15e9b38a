#pragma once
// The controller of one comic in the editor: a node of the editor scene that owns the page canvas,
// holds the comic's pages (page objects of the comic document), keeps exactly one page in edit,
// adds, copies, deletes and moves pages, names and takes the page thumbnails, writes the comic
// document and keeps the thumbnails in cloud storage in step with the pages. It serves the page
// overview, dispatches a selection to the element function bar and performs the function tapped.
//
// Upward: the scene (KXDrawWizardDelegate: thumbnails, document removal) and the screen
// (DrawViewDelegate: the draft record, the store, the blocker). Both are set by the scene.
//
// Its code: KXDrawWizard.cpp (the comic, saving, thumbnails in step), KXDrawWizardPages.cpp (pages and
// the overview), KXDrawWizardFunctions.cpp (selections, the function bar, the colour panel).
#include "document/KXComicDocument.h"
#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXDrawBlockCanvasProtocol.h"
#include "editor_panels/KXDrawOverviewPanel.h"
#include "editor_panels/KXMaterialActionPanel.h"
#include "editor_panels/KXMaterialColorPickerPanel.h"
#include "scene/SceneNode.h"
#include "scene/ShapeNode.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class DrawViewDelegate;
class KXComic;
class KXDrawWizardDelegate;
class KXDrawWizard;
using KXDrawWizardPtr = std::shared_ptr<KXDrawWizard>;

class KXDrawWizard : public SceneNode,
                     public KXDrawBlockCanvasProtocol,
                     public KXMaterialActionPanelDelegate,
                     public KXMaterialColorPickerPanelDelegate,
                     public KXDrawOverviewDatasource,
                     public KXDrawOverviewDelegate {
  public:
    static constexpr int kPageLimit = 20;
    static constexpr double kShotFade = 0.15;
    static inline const QString kTitlesFolderKey = QStringLiteral("app/comics/titles");

    static KXDrawWizardPtr initWithName(const QString& name);
    KXDrawWizard() = default; // use the factory
    ~KXDrawWizard() override;

    void setDelegate(const std::weak_ptr<KXDrawWizardDelegate>& delegate) { m_delegate = delegate; }
    void setDrawViewDelegate(DrawViewDelegate* delegate) { m_drawViewDelegate = delegate; }
    KXDrawBlockCanvasPtr getBlockCanvas() const { return m_canvas; }

    // ---- the comic
    // Reads the draft record's document. False when it exists but cannot be read (the draft must
    // not open; the error says why).
    bool prepareBlockData(QString* error = nullptr);
    void loadLastBlock();
    void startMangaCreatingDirectly();
    KXComicDocument toJSONData();
    // Writes the document (and, with sync, sends the thumbnails); false when the file could not be
    // written.
    bool saveJSONAndSyncTitleFiles(bool sync);
    bool saveJSON() { return saveJSONAndSyncTitleFiles(true); }
    QString tempJSON();
    // Closes the page in edit: stores it in the list, shoots its thumbnail when it changed, writes
    // the document and sends the thumbnail. The completion runs exactly once (when given).
    void presave(bool presave, bool forceShot, const std::function<void(bool)>& completion = {});
    void syncTitleFilesWithCompletion(const std::function<void(bool)>& completion);
    void syncTitleFiles() { syncTitleFilesWithCompletion({}); }
    void syncJsonFiles();
    void reset();

    bool isBlockInEdit() const { return m_currentBlockIndex >= 0 && !isHidden(); }
    void modified() override {
        m_currentBlockModified = true;
        m_untouchedStart = false;
    }
    bool currentBlockModified() const { return m_currentBlockModified; }
    bool blocksModified() const { return m_blocksModified; }
    // Whether leaving should ask to save: the page or the page list changed, unless this is a comic
    // started here that the user has not touched (its first page counts as modified from the start
    // so that its first close writes and shoots it, but there is nothing of the user's to keep).
    bool hasChangesToSave() const {
        return !m_untouchedStart && (m_currentBlockModified || m_blocksModified);
    }
    bool waitForUserAction() const { return m_waitForUserAction; }
    void setWaitForUserAction(bool wait) { m_waitForUserAction = wait; }
    qint64 currentBlockIndex() const { return m_currentBlockIndex; }
    QString currentBlockTitle() const { return m_currentBlockTitle; }
    const QList<QJsonObject>& blocks() const { return m_blocks; }
    QString uniqueString() const { return m_uniqueString; }
    std::optional<QString> oldJsonPath() const { return m_oldJsonPath; }

    // ---- pages
    void preloadBlockAt(qint64 index);
    void loadBlock(qint64 index);
    bool addNewBlock(qint64 index);
    bool validateBlockCount();
    void copyBlockAtIndex(qint64 index, bool uploadTitle, const std::function<void(bool)>& completion);
    void sortBlockIndex();
    void showOverview();
    KXDrawOverviewPanel* overviewPanel() const { return m_overviewPanel; }
    void prepareForShot();
    void finishShot();

    // ---- the function bar and the colour panel
    void onFunctionSelected(const QString& function);
    void showFunctionView(const QList<QVariantMap>& functions, bool hasInput);
    void showFunctionViewForGroup(const QString& type);
    void hideFunctionView();
    void showColorPicker();
    void hideUIComponentsWhenSetting();
    void hideUIComponentsWhenPreView();
    void onFunctionClosed();
    KXMaterialActionPanel* actionPanel();
    KXMaterialColorPickerPanel* colorPanel() const { return m_colorPanel; }
    bool hasPublished() const;
    // Plays the named sound ("x.mp3" plays the app's "x.wav") when sound effects are on.
    void playSound(const QString& name);
    void playSoundNote() { playSound(QStringLiteral("wuiii.mp3")); }

    // ---- KXDrawBlockCanvasProtocol
    void onDrawEntitySelected(const std::shared_ptr<KXDrawEntity>& entity,
                              const QList<QVariantMap>& functions) override;
    void onDrawEntityKnobTouchDownWithFunction(const std::shared_ptr<KXDrawEntity>& entity,
                                               const QString& function) override;
    void onDrawEntityRemoved(const QJsonObject& record) override;
    void onDrawEntityUnselected() override;
    void onItemsSelected(const QList<std::shared_ptr<KXDrawEntity>>& items) override;

    // ---- panels
    void materialActionPanelDidTapItem(KXMaterialActionPanel* panel,
                                       const KXMaterialActionItem& item) override;
    void materialActionPanelTextViewDidChange(KXMaterialActionPanel* panel, const QString& text) override;
    void didHideMaterialActionPanel(KXMaterialActionPanel* panel) override;
    void materialColorPickerPanelDidSelectColor(KXMaterialColorPickerPanel* panel,
                                                const QColor& colour) override;
    void didHideMaterialColorPickerPanel(KXMaterialColorPickerPanel* panel) override;
    qint64 numberOfPagesInOverview(KXDrawOverviewPanel* panel) override;
    QString drawOverviewImageAtIndex(KXDrawOverviewPanel* panel, qint64 index) override;
    void drawOverviewEditPage(KXDrawOverviewPanel* panel, qint64 index) override;
    void drawOverviewCopyPage(KXDrawOverviewPanel* panel, qint64 index) override;
    bool drawOverviewDeletePage(KXDrawOverviewPanel* panel, qint64 index) override;
    void drawOverviewMovePage(KXDrawOverviewPanel* panel, qint64 from, qint64 to) override;

    // "title_<user><comic><index>_<md5>.jpg"
    QString newTitleName(qint64 index) const;

  private:
    std::shared_ptr<KXComic> record() const;
    std::shared_ptr<KXDrawWizardDelegate> sceneDelegate() const { return m_delegate.lock(); }
    void showWizard();
    void titleSetToFirstPage();
    // "app/comics/titles/<name>": how the document names a thumbnail.
    static QString titlePath(const QString& name);
    // Whether the current or the previous document still names the thumbnail.
    bool titleStillNamed(const QString& storePath) const;
    bool titleUsedIn(const QString& storePath, const QString& documentPath) const;
    void saveRecord();
    // A page was added, copied, deleted or moved.
    void pagesChanged() {
        m_blocksModified = true;
        m_untouchedStart = false;
    }

    std::weak_ptr<KXDrawWizard> m_self;
    std::weak_ptr<KXDrawWizardDelegate> m_delegate;
    DrawViewDelegate* m_drawViewDelegate = nullptr;
    KXDrawBlockCanvasPtr m_canvas;
    ShapeNodePtr m_bg;
    QSizeF m_sceneBounds;
    bool m_waitForUserAction = true;
    bool m_currentBlockModified = false;
    bool m_blocksModified = false;
    bool m_newManga = false;
    bool m_untouchedStart = false; // a comic started here, nothing done to it yet
    qint64 m_currentBlockIndex = -1;
    std::optional<QJsonObject> m_currentBlockData;
    QList<QJsonObject> m_blocks;
    QString m_currentBlockTitle;
    QString m_oldBlockTitle;
    std::optional<QString> m_oldJsonPath;
    QString m_uniqueString;
    KXComicDocument m_document; // the comic-wide fields (intro, text size, title, colour)
    std::shared_ptr<KXDrawEntity> m_selectedCharacter;
    QPointer<KXMaterialActionPanel> m_actionPanel;
    QPointer<KXMaterialColorPickerPanel> m_colorPanel;
    QPointer<KXDrawOverviewPanel> m_overviewPanel; // lives in the editor's window once shown
    QList<QPointF> m_layerPositions;
};
