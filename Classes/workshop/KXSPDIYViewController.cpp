/*
 * Drives the beauty builder screen. It lays out the background, the name bubble, the square scene
 * view and the resource bar. It loads an existing character from its stored document, or a new one
 * from the server's base parts. It answers the bar's questions from m_resDict, a per-category
 * cache of packages, and from m_newTags. Choosing a package swaps the character's parts and clears
 * the package's new mark, while naming and Done go through KXSPDIYSaveRoad. Network callbacks hold
 * the controller through a QPointer and return if it is gone.
 */
#include "workshop/KXSPDIYViewController.h"

#include "api/KXAPI.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "document/KXCharacterSex.h"
#include "materials/KXDownloadManager.h"
#include "materials/KXResDownloadManager.h"
#include "scene/SceneView.h"
#include "store/JSCharacter.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResInfo.h"
#include "ui/AlertController.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXReloadAlertView.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXSPDIYSaveRoad.h"
#include "workshop/KXSPDIYScene.h"
#include "workshop/WorkshopStyle.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QSet>

namespace {

// Serves both as the localisation key for the empty bubble and, once localised, as the text
// tapDone treats as no name.
const char* const kNeedAName = "Need A Name";
constexpr int kBubbleHeight = 35;

// The analytics event for using a part of category 1 to 4. Any other category gives an empty
// string, and then no event is sent.
QString spdiyUseEvent(qint64 category) {
    switch (category) {
    case 1:
        return QStringLiteral("UM_SPC_USE_HAIRS");
    case 2:
        return QStringLiteral("UM_SPC_USE_FACE");
    case 3:
        return QStringLiteral("UM_SPC_USE_FACIALSETS");
    case 4:
        return QStringLiteral("UM_SPC_USE_CLOTH");
    default:
        return QString();
    }
}

} // namespace

KXSPDIYViewController::KXSPDIYViewController(QObject* parent) : BaseViewController(parent) {
    // The save road is a child of the controller and holds the character that character() returns.
    m_road = new KXSPDIYSaveRoad(this);
}

KXSPDIYViewController::~KXSPDIYViewController() = default;

KXSPDIYViewController* KXSPDIYViewController::initWithSPDIYCharacterGender(qint64 gender) {
    auto* builder = new KXSPDIYViewController;
    // Any gender other than 1 is stored as 0. Elsewhere 1 selects the man's background and alert
    // text, 0 the lady's.
    builder->m_gender = gender == 1 ? 1 : 0;
    return builder;
}

KXSPDIYViewController*
KXSPDIYViewController::initWithSPDIYCharacter(const std::shared_ptr<JSCharacter>& character) {
    auto* builder = new KXSPDIYViewController;
    builder->m_character = character;
    builder->m_road->setCharacter(character);
    // A null character, or one without sex, is treated as sex 0.
    builder->m_gender = KXCharacterSex::beautyGenderOfSex(character && character->sex ? *character->sex : 0);
    return builder;
}

std::shared_ptr<JSCharacter> KXSPDIYViewController::character() const {
    return m_road->character();
}

// An empty name is stored as empty; only the bubble shows the placeholder text, so tapDone still
// sees that no name was given.
void KXSPDIYViewController::setCharacterName(const QString& name) {
    m_characterName = name;
    if (m_nameButton)
        m_nameButton->setText(name.isEmpty() ? KXLocalizedString(kNeedAName) : name);
}

double KXSPDIYViewController::sceneSide() const {
    // layoutParts keeps the scene view square, so its width is the scene side. Before the view
    // exists the side is 0.
    return m_skView ? m_skView->width() : 0;
}

void KXSPDIYViewController::loadView() {
    auto* root = new LayoutView;
    m_background = new ImageView(root);
    m_background->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_container = new QWidget(root);
    m_skView = new SceneView(m_container);
    m_skView->setObjectName(QStringLiteral("spdiySceneView"));
    m_skView->setFrameInterval(4 * 16);
    // The scene view lets clicks through to what lies beneath it; the character itself is also
    // made non-interactive.
    m_skView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameButton = new KXPlainButton(KXLocalizedString(kNeedAName), root);
    m_nameButton->setObjectName(QStringLiteral("spdiyName"));
    m_nameButton->setTitleColor(WorkshopStyle::bubbleText());
    m_nameButton->setTitleFont(KXStyle::kLightFont, 14);
    m_nameButton->setBackgroundColor(Qt::white);
    m_nameButton->setCornerRadius(kBubbleHeight / 2.0);
    // From the bubble, the name alert only renames the character and does not save it.
    connect(m_nameButton, &QAbstractButton::clicked, this, [this] { tapCharacterNameButton(true); });
    m_bar = new KXSPDIYResBarView(root);
    m_bar->setObjectName(QStringLiteral("spdiyBar"));
    m_bar->setOwner(this);
    connect(m_bar->shopButton(), &QAbstractButton::clicked, this, [this] { tapSPDIYShopButton(); });
    root->setLayoutHandler([this] { layoutParts(); });
    setView(root);
}

// Example with a 1000 × 700 view: the bar is 450 wide at x 550, and the container is 600 wide. The
// bubble is min(584, 534) = 534 wide at x max(8, 300 + 5 − 267) = 38, top 20. The container starts
// at 55 and is 645 high, so the scene view is 600 square at x 0. The container (60%) and the bar
// (45%) overlap, so the bar and the bubble are raised above the scene.
void KXSPDIYViewController::layoutParts() {
    const int w = view()->width();
    const int h = view()->height();
    m_background->setGeometry(0, 0, w, h);
    const int barWidth = int(w * 0.45);
    m_bar->setGeometry(w - barWidth, 0, barWidth, h);
    const int containerWidth = int(w * 0.6);
    const int bubbleTop = 20;
    const int bubbleWidth = std::max(0, std::min(containerWidth - 16, w - barWidth - 16));
    m_nameButton->setGeometry(std::max(8, containerWidth / 2 + 5 - bubbleWidth / 2), bubbleTop, bubbleWidth,
                              kBubbleHeight);
    const int containerTop = bubbleTop + kBubbleHeight;
    m_container->setGeometry(0, containerTop, containerWidth, std::max(0, h - containerTop));
    const int side = std::min(m_container->height(), m_container->width());
    m_skView->setGeometry((m_container->width() - side) / 2, 0, side, side);
    m_bar->raise();
    m_nameButton->raise();
}

void KXSPDIYViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_background->setImage(KXAppImage::named(m_gender != 0 ? QStringLiteral("DIY_N_Background_Man")
                                                           : QStringLiteral("DIY_N_Background_Lady")));
    setTitle(KXLocalizedString("Characters Created"));
    auto* back = new BarButtonItem(
        QStringLiteral("‹"), [this] { tapDismiss(); }, this);
    back->setObjectName(QStringLiteral("spdiyBack"));
    navigationItem()->setLeftBarButtonItem(back);
    m_done = new BarButtonItem(
        KXLocalizedString("Done"), [this] { tapDone(); }, this);
    m_done->setObjectName(QStringLiteral("spdiyDone"));
    navigationItem()->setRightBarButtonItem(m_done);
    // The scene starts at its default 1 × 1 and gets the scene view's side once a character is
    // loaded.
    m_scene = std::make_shared<KXSPDIYScene>();
    // Shows on the bubble a name that was set before the view existed.
    setCharacterName(m_characterName);
}

void KXSPDIYViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    m_skView->presentScene(m_scene);
}

void KXSPDIYViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Loads only when the scene has no character and no load is running, so m_loading prevents a
    // second concurrent load.
    if (!m_scene->characterEntity() && !m_loading) {
        if (m_character)
            loadCharacter();
        else
            loadNewCharacter();
    }
    // Packages bought in the shop show on return: the selected category is asked again.
    m_resDict.clear();
    reloadResListByType(m_bar->selectedCategoryIndex());
}

// Shows the reload alert. Retry calls the given member again (loadCharacter or loadNewCharacter),
// and the other choice leaves the builder. Both check first that the controller still exists.
void KXSPDIYViewController::offerReload(void (KXSPDIYViewController::*retry)()) {
    QPointer<KXSPDIYViewController> self(this);
    KXReloadAlertView::showWithRefreshBlock(
        [self, retry] {
            if (self)
                (self.data()->*retry)();
        },
        [self] {
            if (self)
                self->dismissVC();
        });
}

// Requires m_character to be set. Downloads the character document, sizes the scene to the view's
// side, then fetches the images the document refers to, and only then adds the character. Either
// failure clears m_loading, hides the HUD and offers a reload.
void KXSPDIYViewController::loadCharacter() {
    setCharacterName(m_character->name.value_or(QString()));
    m_loading = true;
    KXProgressHUD::show();
    QPointer<KXSPDIYViewController> self(this);
    KXDownloadManager::sharedInstance().downloadCharacterJsonWithJsonPath(
        m_character->json_data.value_or(QString()), QString(), {},
        [self](const QString& path, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                self->m_loading = false;
                KXProgressHUD::hide();
                self->offerReload(&KXSPDIYViewController::loadCharacter);
                return;
            }
            // The side read here is reused for the character's size and its centre (w / 2, w / 2).
            const double w = self->sceneSide();
            self->m_scene->setSize(QSizeF(w, w));
            // A file that fails to parse gives an empty object, which builds a character without
            // parts.
            const QJsonObject document = QJsonDocument::fromJson(FileUtil::readAll(path)).object();
            KXCharacterEntity::spdiy_downloadImagesInCharacterJSONDict(
                document, [self, document, w](std::optional<KXError> imagesError) {
                    if (!self)
                        return;
                    self->m_loading = false;
                    KXProgressHUD::hide();
                    if (imagesError) {
                        self->offerReload(&KXSPDIYViewController::loadCharacter);
                        return;
                    }
                    self->m_scene->addCharacterEntityWithSize(QSizeF(w, w), QPointF(w / 2, w / 2), document);
                    // The package cells are reloaded so their worn marks follow the loaded parts.
                    self->m_bar->reloadPackages();
                });
        });
}

// Builds a new character from the server's base parts for m_gender. An empty character is added at
// once and turned to the server's direction. Each part's turn image is fetched, and the parts are
// added only after that.
void KXSPDIYViewController::loadNewCharacter() {
    m_loading = true;
    KXProgressHUD::show();
    QPointer<KXSPDIYViewController> self(this);
    KXAPI::getSPDIYBaseCharacterByGender(
        int(m_gender),
        [self](QList<std::shared_ptr<JSSPDIYResInfo>> records, int direction, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                self->m_loading = false;
                KXProgressHUD::hide();
                self->offerReload(&KXSPDIYViewController::loadNewCharacter);
                return;
            }
            // Entries and descriptors stay in step: a record without a part is left out of both.
            QList<KXPartData> parts;
            QList<QJsonObject> entries;
            QStringList images;
            for (const auto& record : records) {
                if (!record)
                    continue;
                const auto part = KXPartData::partDataWithSPDIYRes(*record);
                if (!part)
                    continue;
                parts.append(*part);
                entries.append(record->toCharaterPartEntityWithDirection(0));
                // A record without a turn image adds an empty path to the fetch list.
                images.append(record->turn.value_or(QString()));
            }
            const double w = self->sceneSide();
            self->m_scene->setSize(QSizeF(w, w));
            self->m_scene->addCharacterEntityWithSize(QSizeF(w, w), QPointF(w / 2, w / 2), std::nullopt);
            self->m_scene->characterEntity()->changeModel(
                [direction](KXCharacterModel& model) { model.direction = direction; });
            KXResDownloadManager::getImagesByPathArray(
                images, [self, parts, entries](std::optional<QHash<QString, QImage>> found,
                                               std::optional<KXError> fetchError) {
                    if (!self)
                        return;
                    self->m_loading = false;
                    KXProgressHUD::hide();
                    // On a failed fetch, or a missing image table, the empty character added above
                    // stays in the scene, and a retry from the alert replaces it.
                    if (!found || fetchError) {
                        self->offerReload(&KXSPDIYViewController::loadNewCharacter);
                        return;
                    }
                    const auto entity = self->m_scene->characterEntity();
                    if (!entity)
                        return;
                    entity->changeModel([&](KXCharacterModel& model) {
                        model.addEntities(entries, parts);
                        // The builder's own facing is 0, which is drawn mirrored once.
                        model.flip();
                    });
                    self->m_bar->reloadPackages();
                });
        },
        this);
}

// Fetches one category's packages for m_gender into m_resDict, then refreshes the package cells
// and asks again for the new tags. On failure the cache keeps its old entry, or none, and the HUD
// shows the error.
void KXSPDIYViewController::reloadResListByType(qint64 category) {
    KXProgressHUD::show();
    QPointer<KXSPDIYViewController> self(this);
    KXAPI::getSPDIYResArrayByCategoryId(
        int(category), int(m_gender),
        [self, category](QList<std::shared_ptr<JSSPDIYPackage>> packages, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            KXProgressHUD::hide();
            self->m_resDict.insert(category, packages);
            self->m_bar->reloadPackages();
            self->reloadTypesNewTags();
        },
        this);
}

// Replaces m_newTags with the server's tags converted to integers. An error keeps the previous
// tags.
void KXSPDIYViewController::reloadTypesNewTags() {
    QPointer<KXSPDIYViewController> self(this);
    KXAPI::getSPDIYNewTagWithGender(
        m_gender,
        [self](QMap<int, QVariant> tags, std::optional<KXError> error) {
            if (!self || error)
                return;
            self->m_newTags.clear();
            for (auto it = tags.cbegin(); it != tags.cend(); ++it)
                self->m_newTags.insert(it.key(), it.value().toLongLong());
            self->m_bar->reloadTypes();
        },
        this);
}

// A category that is not cached counts as empty.
int KXSPDIYViewController::numberOfResItemsInCategory(KXSPDIYResBarView*, qint64 category) {
    return int(m_resDict.value(category).size());
}

// An out-of-range row, a null package or a missing thumbnail gives an empty path.
QString KXSPDIYViewController::imagePathForResItem(KXSPDIYResBarView*, int row, qint64 category) {
    const auto list = m_resDict.value(category);
    return row >= 0 && row < list.size() && list.at(row) ? list.at(row)->title_thumb.value_or(QString())
                                                         : QString();
}

// Any non-zero tag value marks the category new; an unknown category is not new.
bool KXSPDIYViewController::shouldShowCategoryNew(KXSPDIYResBarView*, qint64 category) {
    return m_newTags.value(category, 0) != 0;
}

// Only is_new exactly 1 shows the mark.
bool KXSPDIYViewController::shouldShowResNew(KXSPDIYResBarView*, int row, qint64 category) {
    const auto list = m_resDict.value(category);
    return row >= 0 && row < list.size() && list.at(row) && list.at(row)->is_new.value_or(0) == 1;
}

// A package counts as worn when each of its parts is among the character's parts of that category,
// matched by res_id against the part record's db_id. Example: a package with res ids 7 and 9 is
// worn if the character wears parts 7 and 9 of that category. A package with no parts, a null
// part, or a part without res_id (read as −1) is never worn.
bool KXSPDIYViewController::shouldShowResWorn(KXSPDIYResBarView*, int row, qint64 category) {
    const auto list = m_resDict.value(category);
    const auto entity = m_scene ? m_scene->characterEntity() : nullptr;
    if (row < 0 || row >= list.size() || !list.at(row) || !entity)
        return false;
    const auto parts = list.at(row)->res_list.value_or(QList<std::shared_ptr<JSSPDIYResInfo>>());
    QSet<qint64> worn;
    for (const KXCharacterPart& part : entity->model().entities)
        if (part.record.value(QLatin1String("category_id")).toInteger() == category)
            worn.insert(part.record.value(QLatin1String("db_id")).toInteger());
    if (parts.isEmpty())
        return false;
    for (const auto& part : parts)
        if (!part || !worn.contains(part->res_id.value_or(-1)))
            return false;
    return true;
}

void KXSPDIYViewController::refreshResCategory(KXSPDIYResBarView*, qint64 category) {
    reloadResListByType(category);
}

void KXSPDIYViewController::didSelectResCategory(KXSPDIYResBarView*, qint64 category) {
    // A cached category shows at once; one that is not cached is fetched first.
    if (m_resDict.contains(category))
        m_bar->reloadPackages();
    else
        reloadResListByType(category);
}

// Wears the tapped package: its parts replace the matching ones on the character while the HUD
// covers the exchange. Separately, a package marked new has its mark removed on the server and its
// category fetched again. The analytics events are sent for every valid row, even when there is no
// character yet.
void KXSPDIYViewController::didSelectResItem(KXSPDIYResBarView*, int row, qint64 category) {
    const auto list = m_resDict.value(category);
    if (row < 0 || row >= list.size() || !list.at(row))
        return;
    const auto package = list.at(row);
    const auto entity = m_scene->characterEntity();
    if (entity) {
        KXProgressHUD::show();
        QPointer<KXSPDIYViewController> self(this);
        entity->spdiy_replaceResInfos(package->res_list.value_or(QList<std::shared_ptr<JSSPDIYResInfo>>()),
                                      [self](KXCharacterEntityPtr, std::optional<KXError> error) {
                                          if (error) {
                                              KXProgressHUD::showErrorWithMessage(
                                                  error->localizedDescription);
                                              return;
                                          }
                                          KXProgressHUD::hide();
                                          // The worn package's cell shows as chosen.
                                          if (self)
                                              self->m_bar->reloadPackages();
                                      });
    }
    if (package->is_new.value_or(0) == 1) {
        QPointer<KXSPDIYViewController> self(this);
        KXAPI::removeSPDIYTagByPackageId(
            package->package_id.value_or(0),
            [self, category](std::optional<KXError> error) {
                if (self && !error)
                    self->reloadResListByType(category);
            },
            this);
    }
    KXUtil::clickEvent(QStringLiteral("UM_SPC_USE_RES"));
    const QString event = spdiyUseEvent(category);
    if (!event.isEmpty())
        KXUtil::clickEvent(event);
}

// fromBubble tells acceptName whether to rename only, or to go on and save.
void KXSPDIYViewController::tapCharacterNameButton(bool fromBubble) {
    KXUtil::clickEvent(QStringLiteral("UM_SPC_CLICK_NONAME"));
    // The English table reads the man's key as "Give him a name"; a lady has her own.
    auto* alert = new AlertController(m_gender == 1 ? KXLocalizedString("Give he a name")
                                                    : KXLocalizedString("Give her a name"),
                                      QString());
    alert->setObjectName(QStringLiteral("spdiyNameAlert"));
    alert->addTextField([](QLineEdit* field) {
        field->setObjectName(QStringLiteral("spdiyNameField"));
        field->setPlaceholderText(KXLocalizedString("Input character's name"));
    });
    // The guard holds the alert weakly, so OK reads the text field only while the alert exists.
    // Otherwise the name comes in empty and is rejected.
    QPointer<AlertController> guard(alert);
    QPointer<KXSPDIYViewController> self(this);
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    alert->addAction(
        {KXLocalizedString("OK"), AlertAction::Style::Default, [self, guard, fromBubble](const AlertAction&) {
             if (!self)
                 return;
             const auto fields = guard ? guard->textFields() : QList<QLineEdit*>();
             self->acceptName(fields.isEmpty() ? QString() : fields.constFirst()->text(), fromBubble);
         }});
    AlertController::show(alert);
}

// Example: "Blueberrypie" becomes "Blueberryp" with the "Max 10 chars" notice. Input that is only
// blanks trims to empty and is rejected.
void KXSPDIYViewController::acceptName(const QString& typed, bool fromBubble) {
    bool cut = false;
    const QString name = KXSPDIYSaveRoad::cleanedName(typed, &cut);
    if (cut)
        KXProgressHUD::showAlertMessage(KXLocalizedString("Max 10 chars"));
    // Rejecting keeps the previous name in the bubble. When the alert came from Done, the save
    // stops here.
    if (name.isEmpty()) {
        KXProgressHUD::showErrorWithMessage(KXLocalizedString("Character name can't be empty"));
        setCharacterName(m_characterName);
        return;
    }
    setCharacterName(name);
    KXUtil::clickEvent(QStringLiteral("UM_SPC_DONE_WITH_NAME"));
    // A name given through the Done path goes on into tapDone, which now finds a name and saves.
    if (fromBubble)
        KXUtil::clickEvent(QStringLiteral("UM_SPC_CLICK_AND_NAME_IT"));
    else
        tapDone();
}

void KXSPDIYViewController::tapDone() {
    // Without a name, Done opens the name alert instead, and its OK comes back here through
    // acceptName.
    if (m_characterName.isEmpty() || m_characterName == KXLocalizedString(kNeedAName)) {
        tapCharacterNameButton(false);
        return;
    }
    const auto entity = m_scene->characterEntity();
    // Nothing to save while the character is still loading (or failed to).
    if (!entity || m_road->isSaving())
        return;
    KXUtil::clickEvent(QStringLiteral("UM_SPC_DONE"));
    // The gender letter is set on the entity before its JSON is taken, so the saved document
    // carries it.
    entity->setGender(KXCharacterSex::letterOfBeautyGender(m_gender));
    // Done stays disabled until the save reports Saved or Failed.
    m_done->setEnabled(false);
    KXProgressHUD::show();
    QPointer<KXSPDIYViewController> self(this);
    m_road->save(entity->spdiy_entityDataToJson(), m_scene->imageFromCurrentCharacter(), m_characterName,
                 m_gender, [self](KXSPDIYSaveRoad::Outcome outcome, std::optional<KXError> error) {
                     if (!self || outcome == KXSPDIYSaveRoad::Outcome::Refused)
                         return;
                     self->m_done->setEnabled(true);
                     if (outcome == KXSPDIYSaveRoad::Outcome::Failed) {
                         KXProgressHUD::showErrorWithMessage(error ? error->localizedDescription : QString());
                         return;
                     }
                     KXProgressHUD::showSuccessWithmessage(KXLocalizedString("Save succeed"));
                     KXUtil::clickEvent(QStringLiteral("UM_SPC_SAVE_BACK"));
                     // On success the success message shows and the builder leaves.
                     self->dismissVC();
                 });
}

void KXSPDIYViewController::tapDismiss() {
    QPointer<KXSPDIYViewController> self(this);
    // Leaving always asks first, and only index 1 (OK) leaves without saving.
    AlertController::show(KXLocalizedString("Character hasn't be saved"),
                          KXLocalizedString("Are you sure to quit"), KXLocalizedString("Cancel"),
                          {KXLocalizedString("OK")}, [self](int index) {
                              if (!self || index != 1)
                                  return;
                              KXUtil::clickEvent(QStringLiteral("UM_SPC_NOTSAVE_BACK"));
                              self->dismissVC();
                          });
}

void KXSPDIYViewController::dismissVC() {
    KXUtil::dismissOrPop(this);
}

// Pushes the beauty shop onto the navigation stack, handing it the clothes-button flag and the
// shop's sex for m_gender first. Without a shop screen or a navigation controller nothing happens.
// On return, viewDidAppear empties the package cache so bought packages show.
void KXSPDIYViewController::tapSPDIYShopButton() {
    ViewController* shop = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kSPDIYShopViewController);
    if (!shop || !navigationController())
        return;
    KXScreenHandoff::handOff(shop, &KXClothesShopReceiver::setIsNeedChangeClothesButton, false);
    KXScreenHandoff::handOff(shop, &KXClothesShopReceiver::setSPDIYBeautyShopSex,
                             qint64(KXCharacterSex::beautyShopSex(m_gender)));
    navigationController()->pushViewController(shop, true);
    KXUtil::clickEvent(QStringLiteral("UM_SPC_TO_SHOP"));
}
