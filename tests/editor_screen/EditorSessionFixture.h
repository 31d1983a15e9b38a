#pragma once
// The editor screen in a window over the test server: a signed-in user 1001, an object store in a
// temporary folder, the cloud store's upload URL on the server, a manual animation clock, and the
// scene ticked by the test (its view's own timer is off).
#include "editor/EditorTestRecords.h"

#include "api/KXAPICore.h"
#include "api/KXUploadManager.h"
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/Preferences.h"
#include "document/KXComicDocumentFile.h"
#include "editor/KXDrawUtil.h"
#include "editor_panels/KXMaterialDataSource.h"
#include "editor_panels/KXMaterialSections.h"
#include "editor_panels/KXMaterialSelectPanel.h"
#include "editor_screen/DrawViewController.h"
#include "editor_screen/KXCreateLayoutHelper.h"
#include "editor_screen/KXLocalResViewModel.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "scene/SceneView.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"
#include "store/StoreCoordinator.h"
#include "support/HandoffProbe.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXScrollableSegmentBar.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace EditorSessionTest {

// The canvas tests' prop record.
inline QJsonObject editorPropRecord(const QString& file, int w, int h, int id) {
    return EditorTest::propRecord(file, w, h, id);
}

class EditorSession : public ::testing::Test {
  protected:
    static constexpr qint64 kUser = 1001;

    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        for (const char* key : {"api/production_api", "api/domestic_base", "api/overseas_base"})
            AppConfig::setOverride(QLatin1String(key), server.apiBase());
        AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl());
        Settings::setInstallToken(server.signIn(kUser));
        Settings::setUserId(kUser);
        Settings::setSettingsSFX(true);
        KXLinks::server().qiniuServer = [this]() { return server.userFilesBase(); };
        ASSERT_TRUE(dir.isValid());
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        ASSERT_TRUE(coordinator->addStore(dir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error));
        context = coordinator->mainContext();
        KXCoreDataController::setMainContext(context);
        for (const QString& folder : {Settings::getComicJsonsDirectory(), Settings::getTitlesDirectory(),
                                      Settings::getTempDirectory(), Settings::getResourcesDirectory()}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
        AnimationClock::setManual(true);
        Screen::setSize(QSize(375, 667));
        KXEditorScreens::registerScreens();
        for (const QString& id : {KXScreenIds::kCompletionViewController,
                                  KXScreenIds::kShopBaseViewController, KXScreenIds::kH5ViewController})
            Storyboard::registerViewController(KXScreenIds::kMainStoryboard, id,
                                               [id] { return new HandoffProbe(id); });
        writePicture(QStringLiteral("props/cup.png"), Qt::red);
        writePicture(QStringLiteral("props/hat.png"), Qt::blue);
        writePicture(QStringLiteral("props/star.png"), Qt::green);
        window = std::make_unique<Window>(QSize(375, 667));
        home = new HandoffProbe(QStringLiteral("Home"));
        navigation = new NavigationController(home);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        QCoreApplication::processEvents();
        KXCoreDataController::setMainContext(nullptr);
        AppConfig::clearOverrides();
        KXLinks::reset();
        Settings::removeInstallToken();
        server.stop();
        AnimationClock::setManual(false);
    }

    void writePicture(const QString& path, QColor colour) {
        QImage image(100, 60, QImage::Format_ARGB32);
        image.fill(colour);
        TestSupport::writeFile(QDir(Settings::getResourcesDirectory()).filePath(path),
                               EditorTest::pngOf(image));
    }

    // Opens the editor pushed on the home screen: a new comic, or the given draft.
    DrawViewController* open(const std::shared_ptr<KXComic>& draft = nullptr) {
        auto* editor = new DrawViewController;
        if (draft)
            editor->onComicModelUpdated(draft);
        else
            editor->setCreateDirectly(true);
        navigation->pushViewController(editor, false);
        AnimationClock::finishAll();
        editor->skView()->setPaused(true); // the test ticks the scene
        return editor;
    }
    KXDrawWizardPtr wizard(DrawViewController* editor) const { return editor->scene()->drawWizard(); }

    // Ticks the scene and lets replies arrive until the condition holds.
    bool runUntil(DrawViewController* editor, const std::function<bool()>& condition, int timeoutMs = 8000) {
        const QPointer<DrawViewController> alive(editor); // the editor goes when it leaves
        return TestSupport::waitUntil(
            [&] {
                if (alive && alive->scene())
                    alive->scene()->tick(0.05);
                AnimationClock::advance(50);
                return condition();
            },
            timeoutMs);
    }
    // Ticks the scene and the clock through `ms` of their time, whatever real time that takes (a fade that
    // must have ended), letting events run between the steps.
    static void runFor(DrawViewController* editor, int ms) {
        for (int moved = 0; moved < ms; moved += 50) {
            editor->scene()->tick(0.05);
            AnimationClock::advance(50);
            QCoreApplication::processEvents();
        }
    }
    // A finger down and up on the middle of a node of the editor's scene (its top bar, its popup).
    static void tapNode(DrawViewController* editor, const SceneNodePtr& node) {
        const QRectF frame = node->calculateAccumulatedFrame();
        const QPointF point =
            node->parent() ? node->parent()->convertPointToRoot(frame.center()) : frame.center();
        editor->scene()->beginTouch(1, point);
        editor->scene()->endTouch(1, point);
    }
    // A finger down and up on the scene view where a node of the scene shows, through the window
    // (the view takes touches only while it runs).
    static void tapOnScene(DrawViewController* editor, const SceneNodePtr& node) {
        const QRectF frame = node->calculateAccumulatedFrame();
        const QPointF point =
            node->parent() ? node->parent()->convertPointToRoot(frame.center()) : frame.center();
        SceneView* view = editor->skView();
        view->setPaused(false);
        UiDriver::tapAt(view, view->convertPointFromScene(point).toPoint());
        view->setPaused(true);
    }
    // Taps a widget of the screen at its centre, as a user would.
    static void tapWidget(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        UiDriver::tapAt(widget, widget->rect().center());
    }
    // Tab i of the editor's bottom bar.
    static void tapTab(DrawViewController* editor, int index) {
        KXScrollableSegmentBar* bar = editor->layoutHelper()->scrollableSegmentBar();
        ASSERT_TRUE(bar && bar->isVisible());
        CollectionViewCell* cell =
            bar->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(index, 0));
        ASSERT_NE(cell, nullptr);
        UiDriver::tapAt(cell, cell->rect().center());
        AnimationClock::finishAll();
    }
    // A segment of the second menu ("createMenu_<kind>").
    static void tapSegment(DrawViewController* editor, const QString& kind) {
        tapWidget(UiDriver::findButton(editor->view(), QStringLiteral("createMenu_") + kind));
        AnimationClock::finishAll();
    }
    static KXMaterialSelectPanel* panelOf(DrawViewController* editor) {
        return editor->layoutHelper()->selectPanel();
    }
    static std::shared_ptr<KXMaterialDataSource> sourceOf(DrawViewController* editor, const QString& info) {
        return editor->viewModel()->dataSourceForInfo(info);
    }
    // The strip button of a section of the select panel, and a cell of its page.
    static void tapStrip(KXMaterialSelectPanel* panel, int section) {
        ASSERT_LT(section, panel->stripCells().size());
        QWidget* cell = panel->stripCells().at(section);
        UiDriver::tapAt(cell, cell->rect().center());
    }
    static void tapCell(KXMaterialSelectPanel* panel, int cellOnPage) {
        UiDriver::tapAt(panel->gridView(), panel->cellRect(cellOnPage).center());
    }
    // The section of a kind's panel that lists the user's server package, or -1.
    static int sectionOfPackage(const std::shared_ptr<KXMaterialDataSource>& source, qint64 packageId) {
        for (int i = 0; i < source->resourceArr().size(); ++i)
            if (const auto cloud = std::dynamic_pointer_cast<KXCloudResData>(source->resourceArr().at(i)))
                if (cloud->packageID() == packageId)
                    return i;
        return -1;
    }
    // The popup has dropped in and shows its buttons.
    static bool popupShown(DrawViewController* editor) {
        const auto popup = editor->scene()->drawPopup();
        return !popup->isHidden() && popup->closeButton()->alpha() == 1 && !popup->bg()->hasActions();
    }
    void addProp(DrawViewController* editor, const QString& file, int id) {
        const auto entity =
            wizard(editor)->getBlockCanvas()->addDrawEntityFromData(editorPropRecord(file, 100, 60, id));
        ASSERT_NE(entity, nullptr);
        wizard(editor)->modified();
    }
    // The draft's document as it lies on disk.
    KXComicDocument documentOf(const std::shared_ptr<KXComic>& draft) const {
        return KXComicDocumentFile::open(draft->data_json()).document;
    }
    QString jsonFile(const QString& storePath) const {
        return QDir(Settings::getComicJsonsDirectory()).filePath(QFileInfo(storePath).fileName());
    }
    QString titleFile(const QString& storePath) const {
        return QDir(Settings::getTitlesDirectory()).filePath(QFileInfo(storePath).fileName());
    }

    TestServer server;
    QTemporaryDir dir;
    std::shared_ptr<StoreCoordinator> coordinator;
    ManagedObjectContextPtr context;
    std::unique_ptr<Window> window;
    HandoffProbe* home = nullptr;
    NavigationController* navigation = nullptr;
};

} // namespace EditorSessionTest
