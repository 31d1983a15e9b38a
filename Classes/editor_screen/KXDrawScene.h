#pragma once
// The editor's 2-D scene: owns the draw wizard, drives the autosave from its per-frame update (every
// 300 updates while a page is in edit and no touch on the scene itself is down), runs the three
// roads that end an edit (publish, save and leave, leave without saving), takes, stores, uploads
// and deletes the page thumbnails for the wizard, and hosts the publish form's callbacks. Pinch and
// rotation on its view go to the page canvas. Its top bar (back, title, "Finish") and its
// save-and-quit popup are scene nodes; the wizard sits below the bar.
#include "editor/KXDrawSettingsPopup.h"
#include "editor/KXDrawTopBar.h"
#include "editor_screen/KXDrawWizard.h"
#include "editor_screen/KXDrawWizardDelegate.h"
#include "publish_form/KXComicInfoEditTableController.h"
#include "scene/Scene.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class DrawViewDelegate;
class KXComic;
class KXDrawScene;
class KXDrawSceneFormHost;
using KXDrawScenePtr = std::shared_ptr<KXDrawScene>;

class KXDrawScene : public Scene,
                    public KXDrawWizardDelegate,
                    public KXDrawTopBarDelegate,
                    public KXDrawSettingsPopupDelegate {
  public:
    static constexpr int kAutosavePeriod = 300;
    static constexpr double kThumbnailQuality = 0.95;

    explicit KXDrawScene(const QSizeF& size);
    ~KXDrawScene() override;
    static KXDrawScenePtr sceneWithSize(const QSizeF& size);

    // Builds the wizard (once, when editing starts).
    void initWithName(const QString& name);
    void setDrawViewDelegate(DrawViewDelegate* delegate);
    DrawViewDelegate* drawViewDelegate() const { return m_drawViewDelegate; }
    KXDrawWizardPtr drawWizard() const { return m_drawWizard; }

    // Keeps the base copy of the draft's document for a revert; takes its tags.
    void configure(const std::shared_ptr<KXComic>& record);
    // False when the draft's document cannot be read (the error says why).
    bool start(QString* error = nullptr);
    void startMangaCreatingDirectly();
    void reset();

    KXDrawTopBarPtr drawTopBar() const { return m_drawTopBar; }
    KXDrawSettingsPopupPtr drawPopup() const { return m_drawPopup; }

    // ---- KXDrawTopBarDelegate
    void onTopBarSettingsTouched() override; // asks to save before leaving, when there is anything
    void onTopBarHelpTouched() override;
    void onTopBarTitleTouched() override;
    void onTopBarTickTouched() override; // publish
    void onTopBarEditTouched() override;
    // ---- KXDrawSettingsPopupDelegate (the roads)
    void onPopupSaveTouched() override; // open the publish form to publish
    void onPopupSFXToggle() override;   // sends the sound preference to the profile
    void onPopupCancelTouched() override;
    void onPopupCloseTouched() override; // save, then leave
    void onPopupQuitTouched() override;  // leave without saving
    // The wizard's top-bar requests.
    void setTopBarVisibility(bool visible);
    void showTopBarButtons(int mode);
    void setTopBarTitle(const QString& title);
    void showTopBarEditButton(bool show);
    void showTitleView(const std::function<void()>& block);
    void preparePublish(bool flag);
    void publish(bool flag, const std::function<void(bool)>& completion);
    void save(const std::function<void(bool)>& completion);
    void revertAutosave();
    // The publish form's answers.
    void comicInfoEditEndingWithTitle(const QString& title, const QString& tags);
    void comicInfoEditWillPreviewComic(const QString& title, const QString& tags);
    // What the publish form that asked for the preview held (the title as typed, the tags), until
    // the user confirms a form or opens a new one from the editor: the preview shows it and the
    // form its PUBLISH opens starts from it. The record keeps its own until a confirmation.
    struct FormEntries {
        QString title;
        QString tags;
    };
    std::optional<FormEntries> formEntries() const { return m_formEntries; }

    int counter() const { return m_counter; }
    bool autoSaved() const { return m_autoSaved; }
    bool touched() const { return m_touched; }
    QString originalJson() const { return m_originalJson; }
    QString selectedTags() const { return m_selectedTags; }
    bool continuePublish() const { return m_continuePublish; }

    // The page thumbnail: the page at 640 × 400, from the top of a vertical page.
    QImage takeBlockShot();

    // ---- KXDrawWizardDelegate
    QImage saveCurrentTitleImage(const QString& name) override;
    bool saveTitleImageData(const QImage& image, const QString& name) override;
    void uploadBlockTitle(const QString& storePath, const std::function<void(bool)>& completion) override;
    void removeBlockTitle(const QString& oldPath, const QString& newPath, bool deleteLocal,
                          const std::function<void(bool)>& completion) override;
    void removeJsonFile(const QString& storePath) override;

    void update(double currentTime) override;
    void didMoveToView(SceneView* view) override;
    void touchesBegan(const SceneTouchSet& touches) override;
    void touchesEnded(const SceneTouchSet& touches) override;
    void touchesCancelled(const SceneTouchSet& touches) override;

  private:
    void setDefaultTitle();
    void hideTopBarControls();
    // Brings the scene over the screen's chrome, then drops the popup in.
    void showPopup();
    void afterFade(const std::function<void()>& block);
    // Stores the page in edit and sends the comic (the screen is there to ask).
    void sendChanges(bool publish, const std::function<void(bool)>& completion);
    void nothingToSend(const std::function<void(bool)>& completion);
    // The toast and sound of a finished save or publish; `next` runs on the screen after a success.
    void reportSent(bool ok, const QString& doneText, const std::function<void(DrawViewDelegate&)>& next);
    std::shared_ptr<KXComic> record() const;

    DrawViewDelegate* m_drawViewDelegate = nullptr;
    KXDrawWizardPtr m_drawWizard;
    KXDrawTopBarPtr m_drawTopBar;
    KXDrawSettingsPopupPtr m_drawPopup;
    int m_counter = 0;
    bool m_touched = false;
    QPointF m_touchStart;
    bool m_autoSaved = false;
    QString m_originalJson;
    QString m_selectedTags = QStringLiteral("category:original");
    bool m_continuePublish = false;
    std::optional<FormEntries> m_formEntries;
    KXDrawSceneFormHost* m_formHost = nullptr;
};

// The publish form's delegate for the scene (the form wants a QObject).
class KXDrawSceneFormHost : public QObject, public KXComicInfoEditProtocol {
    Q_OBJECT
  public:
    explicit KXDrawSceneFormHost(KXDrawScene* scene) : m_scene(scene) {}
    void comicInfoEditEndingWithTitle(const QString& title, const QString& tags) override {
        m_scene->comicInfoEditEndingWithTitle(title, tags);
    }
    void comicInfoEditWillPreviewComic(const QString& title, const QString& tags) override {
        m_scene->comicInfoEditWillPreviewComic(title, tags);
    }

  private:
    KXDrawScene* m_scene;
};
