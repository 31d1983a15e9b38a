/*
 * Runs the classic character builder screen. It waits for a real view size, then builds a scene
 * view with the character, the part panel beneath it and a reset button, and wires the panel's
 * tabs, segments and grid to a part-menu view model made on first use. The view model and the
 * scene share one character entity: the menu changes it, and the scene dresses it with defaults
 * and then with the opener's saved document. Save goes straight to the save road for an edit, or
 * asks for a name first; a failure re-enables Save and a success pops the screen. Back and reset
 * both ask for confirmation before acting.
 */
#include "workshop/KXDIYViewController.h"

#include "core/KXLog.h"
#include "core/Localization.h"
#include "document/KXCharacterSex.h"
#include "scene/SceneView.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXDIYResViewModel.h"
#include "workshop/KXDIYSaveRoad.h"
#include "workshop/KXDIYScene.h"
#include "workshop/KXPartPanel.h"

#include <QLineEdit>
#include <QResizeEvent>

namespace {

// Page name passed to the page-view logging when the screen appears and when it disappears.
const char* const kDIYPageName = "创建角色diy";
constexpr int kResetSide = 30;

class DIYRootView : public QWidget {
  public:
    // Set by loadView and called after each non-empty resize, so the first real size builds the
    // screen and later sizes relay it out.
    std::function<void(const QSize&)> onResize;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize && !event->size().isEmpty())
            onResize(event->size());
    }
};

// Turns one menu page into grid cells in item order. For example, a page with two functions and
// three packages gives five cells, and the first two are titled with their localized keys.
QList<KXPartGridView::Cell> diyCells(const KXLocalResDataSource& source) {
    QList<KXPartGridView::Cell> cells;
    for (int i = 0; i < source.numberOfItems(); ++i) {
        const auto item = source.itemAt(i);
        KXPartGridView::Cell cell;
        cell.imageName = item.image;
        cell.thumb = item.thumb;
        // A part is its picture; functions and packages carry their names.
        if (item.kind == KXLocalResDataSource::ItemKind::Function)
            cell.title = KXLocalizedString(item.key);
        else if (item.kind != KXLocalResDataSource::ItemKind::Resource)
            cell.title = item.title;
        cells.append(cell);
    }
    return cells;
}

} // namespace

KXDIYViewController::KXDIYViewController(QObject* parent) : BaseViewController(parent) {}

KXDIYViewController::~KXDIYViewController() = default;

KXDIYResViewModel* KXDIYViewController::viewModel() {
    // The model is created on first use with the sex given by the opener. If the scene already
    // exists, the model gets its character and the character gets its gender. The browse-update
    // handler redraws the selected segment, and the guarded pointer makes it do nothing once the
    // screen is gone.
    if (!m_viewModel) {
        m_viewModel = new KXDIYResViewModel(m_characterSex, this);
        if (m_scene) {
            m_scene->characterEntity()->setGender(m_viewModel->sex());
            m_viewModel->setCharacterEntity(m_scene->characterEntity());
        }
        QPointer<KXDIYViewController> self(this);
        m_viewModel->addTargetForResBrowseUpdateEvent(this, [self] {
            if (self && self->m_panel)
                self->showSegment(self->m_panel->selectedSegment());
        });
    }
    return m_viewModel;
}

void KXDIYViewController::loadView() {
    auto* root = new DIYRootView;
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);
    // m_built chooses between the single build and a relayout, so build does not run twice when
    // viewDidLoad has already built.
    root->onResize = [this](const QSize& size) {
        if (!m_built)
            build(size);
        else
            layoutParts(size);
    };
    setView(root);
}

void KXDIYViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXNavigationBarStyle::configNavigationBar(this);
    setTitle(KXLocalizedString("Character Editor"));
    auto* back = new BarButtonItem(
        QStringLiteral("‹"), [this] { onBackTouched(); }, this);
    back->setObjectName(QStringLiteral("diyBack"));
    navigationItem()->setLeftBarButtonItem(back);
    m_save = new BarButtonItem(
        KXLocalizedString("Save"), [this] { onSaveTouched(); }, this);
    m_save->setObjectName(QStringLiteral("diySave"));
    navigationItem()->setRightBarButtonItem(m_save);
    // The road takes the opener's type, character and sex here, so those must be set before the
    // view loads.
    m_road = new KXDIYSaveRoad(this);
    m_road->setType(m_type);
    m_road->setCharacter(m_character);
    m_road->setCharacterSex(m_characterSex);
    // A view that was never given a size holds the toolkit's default one: the scene waits for the
    // first real size (the resize), or it would place the character for a canvas it never shows.
    if (view()->testAttribute(Qt::WA_Resized) && !view()->size().isEmpty())
        build(view()->size());
}

void KXDIYViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QString::fromUtf8(kDIYPageName));
}

void KXDIYViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QString::fromUtf8(kDIYPageName));
}

void KXDIYViewController::build(const QSize& size) {
    m_built = true;
    m_skView = new SceneView(view());
    m_skView->setObjectName(QStringLiteral("diySceneView"));
    m_skView->setGeometry(QRect(QPoint(0, 0), size));
    QPointer<KXDIYViewController> self(this);
    // The scene reaches the view model through a guarded pointer, so a scene that outlives the
    // screen gets null and skips the defaults.
    m_scene = std::make_shared<KXDIYScene>(
        QSizeF(size), [self]() -> KXDIYResViewModel* { return self ? self->viewModel() : nullptr; });
    // The menu changes the scene's character; the scene dresses it with the menu's defaults.
    viewModel()->setCharacterEntity(m_scene->characterEntity());
    m_scene->characterEntity()->setGender(viewModel()->sex());
    // The entity goes to the view model, and gets its gender, before presenting, because
    // presenting builds the content, and building dresses the character with the view model's
    // defaults.
    m_skView->presentScene(m_scene);
    m_skView->show();

    m_panel = new KXPartPanel(view());
    m_panel->setObjectName(QStringLiteral("diyPanel"));
    m_panel->setTabs(viewModel()->tabTitles());
    m_panel->onTab = [this](int index) {
        viewModel()->selectTab(index);
        reloadSegments();
    };
    m_panel->onSegment = [this](int index) { showSegment(index); };
    m_panel->grid()->onTap = [this](int index) {
        if (KXLocalResDataSource* source = viewModel()->dataSourceAtIndex(m_panel->selectedSegment()))
            source->didSelectItemAtIndex(index);
    };
    // Each segment's grid keeps its scroll position for the next time it is shown.
    m_panel->grid()->onScroll = [this](const QPointF& offset) {
        if (KXLocalResDataSource* source = viewModel()->dataSourceAtIndex(m_panel->selectedSegment()))
            source->contentOffset = offset;
    };
    m_panel->show();

    // This runs after presenting, so a saved document's parts go over the defaults; with no
    // document nothing changes.
    m_scene->configureCharacter(m_characterDict);

    m_reset = new KXPlainButton(QString(), view());
    m_reset->setObjectName(QStringLiteral("diyReset"));
    m_reset->setText(QStringLiteral("↺"));
    connect(m_reset, &QAbstractButton::clicked, this, [this] { resetCharacter(); });
    m_reset->show();
    layoutParts(size);
    reloadSegments();
}

// Example for 640 × 1000 with a canvas of 400: the panel sits at y 380 with height 620, and the 30
// × 30 reset button sits at x 640 − 30 − 15 = 595, y 200 − 15 = 185. The panel height is clamped
// at zero when the view is shorter than the canvas.
void KXDIYViewController::layoutParts(const QSize& size) {
    const double canvas = m_scene->getCanvasSize().height();
    m_skView->setGeometry(QRect(QPoint(0, 0), size));
    // The panel overlaps the lower 20 points of the canvas.
    m_panel->setGeometry(0, int(canvas - 20), size.width(), std::max(0, int(size.height() - canvas + 20)));
    m_reset->setGeometry(size.width() - 30 - kResetSide / 2, int(canvas / 2 - kResetSide / 2), kResetSide,
                         kResetSide);
    m_reset->raise();
}

void KXDIYViewController::reloadSegments() {
    m_panel->setSegments(viewModel()->segmentTitles());
    // Every tab change opens on the first segment.
    showSegment(0);
}

void KXDIYViewController::showSegment(int index) {
    KXLocalResDataSource* source = viewModel()->dataSourceAtIndex(index);
    // A missing page shows an empty grid at offset zero; otherwise the grid returns to the scroll
    // offset the page stored.
    m_panel->grid()->showCells(source ? diyCells(*source) : QList<KXPartGridView::Cell>(),
                               source ? source->contentOffset : QPointF());
}

void KXDIYViewController::resetCharacter() {
    QPointer<KXDIYViewController> self(this);
    AlertController::show(KXLocalizedString("Reset character"),
                          KXLocalizedString("Sure to clean the character?"), KXLocalizedString("CANCEL"),
                          {KXLocalizedString("OK")}, [self](int index) {
                              // Only choice index 1 resets, and only while the screen and its
                              // scene still exist.
                              if (self && index == 1 && self->m_scene)
                                  self->m_scene->resetCharacterEntity();
                          });
}

void KXDIYViewController::onBackTouched() {
    QPointer<KXDIYViewController> self(this);
    AlertController::show(KXLocalizedString("Have not save the character!"),
                          KXLocalizedString("Sure to exit?"), KXLocalizedString("CANCEL"),
                          {KXLocalizedString("OK")}, [self](int index) {
                              // Only choice index 1 leaves; the guard drops the answer if the
                              // screen is already gone.
                              if (self && index == 1)
                                  self->goback();
                          });
}

void KXDIYViewController::goback() {
    KXUtil::dismissOrPop(this);
}

void KXDIYViewController::onSaveTouched() {
    // Taps are ignored while a save runs, before the road would have to refuse them.
    if (m_road->isSaving())
        return;
    // An edit of an existing character (type 0 with a character) keeps its name and saves at once.
    // Anything else is named first, including type 0 without a character.
    if (m_type == 0 && m_character) {
        saveCharacter();
        return;
    }
    openNamePopup();
}

void KXDIYViewController::openNamePopup() {
    // "Denominate With Her" reads "Give her a name" in English; a man is asked with the man's text.
    auto* alert = new AlertController(KXCharacterSex::letterOf(m_characterSex) == QLatin1String("m")
                                          ? KXLocalizedString("Give he a name")
                                          : KXLocalizedString("Denominate With Her"),
                                      QString());
    alert->setObjectName(QStringLiteral("diyNamePopup"));
    alert->addTextField([](QLineEdit* field) { field->setObjectName(QStringLiteral("diyNameField")); });
    // Both pointers are guarded: a deleted popup yields no fields and so an empty name, and a
    // deleted screen drops the answer.
    QPointer<AlertController> guard(alert);
    QPointer<KXDIYViewController> self(this);
    alert->addAction({KXLocalizedString("CANCEL"), AlertAction::Style::Cancel, {}});
    alert->addAction(
        {KXLocalizedString("OK"), AlertAction::Style::Default, [self, guard](const AlertAction&) {
             if (!self)
                 return;
             const auto fields = guard ? guard->textFields() : QList<QLineEdit*>();
             self->denominate(fields.isEmpty() ? QString() : fields.constFirst()->text());
         }});
    AlertController::show(alert);
}

void KXDIYViewController::denominate(const QString& typed) {
    const QString name = KXDIYSaveRoad::cleanedName(typed);
    // A name that is empty after cleaning, for example one typed as spaces only, shows a toast and
    // reopens the popup instead of saving.
    if (name.isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Type something please."));
        openNamePopup();
        return;
    }
    m_road->setCharacterName(name);
    saveCharacter();
}

void KXDIYViewController::saveCharacter() {
    // Save is disabled before the road starts; only a failure turns it back on, since a success
    // leaves the screen.
    m_save->setEnabled(false);
    QPointer<KXDIYViewController> self(this);
    m_road->saveCharacter(m_scene->getCharacterJsonData(), m_scene->takeCharacterShot(),
                          [self](KXDIYSaveRoad::Outcome outcome, std::optional<KXError> error) {
                              // Refused means another save is already running and will set the
                              // Save button itself, so nothing changes here.
                              if (!self || outcome == KXDIYSaveRoad::Outcome::Refused)
                                  return;
                              if (outcome == KXDIYSaveRoad::Outcome::Failed) {
                                  if (error)
                                      KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                                  self->m_save->setEnabled(true);
                                  return;
                              }
                              KXUtil::showTostWithMessage(KXLocalizedString("Your changes have been saved!"));
                              // The screen pops only when it sits in a navigation controller;
                              // otherwise the toast is the only effect.
                              if (NavigationController* navigation = self->navigationController())
                                  navigation->popViewController(true);
                          });
}
