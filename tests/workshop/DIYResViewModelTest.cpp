// The classic part menu over a small material library in a real store: tabs and segments, the base
// merge, the sex and front/back filters, putting parts on through the binding rows, body changes,
// turning and the refusal when clothes have no picture for the new body; the builder's panel and the
// editor's part selector opening a segment's grid where it was left.
#include "WorkshopServer.h"

#include "editor_panels/KXResContainerController.h"
#include "store/KXBinding.h"
#include "store/KXCategory.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "support/BuiltInParts.h"
#include "ui/ScrollView.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXScrollableSegmentBar.h"
#include "uikit/KXScrollableSegmentBarCell.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXDIYResViewModel.h"
#include "workshop/KXDIYViewController.h"
#include "workshop/KXPartPanel.h"

namespace {

// Fixture that fills the store with a small library before each test: one body resource with four
// atoms, a face, hands, three tops whose codes differ only in the middle letter, and a front and a
// back hair. It also adds the bindings that tie parts to body or face atoms and the packages and
// categories that the menu reads. The fields keep the resources so tests can find their grid
// positions.
class DIYMenuTest : public WorkshopTest::ServerFixture {
  protected:
    void SetUp() override {
        // The base fixture runs first because every helper below inserts into its context.
        ServerFixture::SetUp();
        // Bodies: one resource with a front (1, 2), a side (3) and a back (5).
        body = addRes(500, categoryOf("bodies"), QStringLiteral("B01"),
                      {{1, QStringLiteral("B011")},
                       {2, QStringLiteral("B012")},
                       {3, QStringLiteral("B013")},
                       {5, QStringLiteral("B015")}});
        // The face's single atom 32 fits every body atom, and it is also the subject that the hair
        // bindings hang on.
        face =
            addRes(501, categoryOf("faces"), QStringLiteral("face_t_1"), {{32, QStringLiteral("face_t_11")}});
        // Two hand atoms: body atom 1 binds 2409 and the other body atoms bind 2412, so a hand
        // atom changes when the body does.
        hands = addRes(502, categoryOf("hands"), QStringLiteral("hand_t_1"),
                       {{2409, QStringLiteral("hand_t_11")}, {2412, QStringLiteral("hand_t_12")}});
        // Three tops with codes top_t_1, top_m_2 and top_f_3; the female menu is expected to list
        // the t and f ones and never the m one.
        topT =
            addRes(510, categoryOf("tops"), QStringLiteral("top_t_1"), {{5101, QStringLiteral("top_t_11")}});
        topM =
            addRes(511, categoryOf("tops"), QStringLiteral("top_m_2"), {{5111, QStringLiteral("top_m_21")}});
        topF =
            addRes(512, categoryOf("tops"), QStringLiteral("top_f_3"), {{5121, QStringLiteral("top_f_31")}});
        hairFront = addRes(520, categoryOf("hairs_front"), QStringLiteral("hairf_t_1"),
                           {{5201, QStringLiteral("hf1")}});
        hairBack = addRes(521, categoryOf("hairs_back"), QStringLiteral("hairb_t_1"),
                          {{5211, QStringLiteral("hb1")}});
        // Faces and hands fit every body; the top fits the front bodies only; the hair fits the face.
        for (qint64 b : {1, 2, 3, 5}) {
            // Each of the four body atoms gets the face atom, so turning the body never loses the
            // face.
            bind(b, face, 32);
            bind(b, hands, b == 1 ? 2409 : 2412);
        }
        // Only topT has bindings, and only for body atoms 1 and 2: topF and topM can never be put
        // on, and a worn topT blocks a turn to atom 3 or 5.
        bind(1, topT, 5101);
        bind(2, topT, 5101);
        // The hair bindings use the face atom 32 as their subject, not a body atom, so hair
        // follows the face.
        bind(32, hairFront, 5201);
        bind(32, hairBack, 5211);

        // The third argument is the hide flag. The bodies package is hidden, yet the body grid
        // must still list it as the base group, because its name carries base_addon.
        auto bodies = addPackage(900, QStringLiteral("Bodies base_addon"), 1, {body});
        auto clothes = addPackage(901, QStringLiteral("Clothes"), 0, {topT, topM, topF});
        // A hidden package that repeats topT, so the tops grid must show only the visible Clothes
        // package.
        auto hidden = addPackage(902, QStringLiteral("Hidden"), 1, {topT});
        // Not hidden, but the faces grid still treats it as a base group rather than an ordinary
        // package.
        auto heads =
            addPackage(903, QStringLiteral("Heads base_addon"), 0, {face, hands, hairFront, hairBack});
        addCategory(18, {bodies});
        // The tops category holds both the visible and the hidden package; the merge must drop the
        // second.
        addCategory(*KXPartData::partDataWithKey(QStringLiteral("tops")).categoryID(), {clothes, hidden});
        // One heads package backs five categories, so the faces, hands, hairs and both hair-side
        // grids all find their resources in it.
        for (const char* key : {"faces", "hands", "hairs", "hairs_front", "hairs_back"})
            addCategory(*KXPartData::partDataWithKey(QString::fromLatin1(key)).categoryID(), {heads});
        // Saved once at the end so that view models reading the store see the whole library.
        ASSERT_TRUE(context->save(nullptr));
    }

    static qint64 categoryOf(const char* key) {
        // Precondition: the key must name a part with a category ID, because the result is
        // dereferenced without a check.
        return *KXPartData::partDataWithKey(QString::fromLatin1(key)).categoryID();
    }
    std::shared_ptr<KXRes> addRes(quint64 id, qint64 category, const QString& code,
                                  const QList<QPair<quint64, QString>>& atoms) {
        // The name is set to the code. Each atom carries the resource id, the same category and a
        // filename diy/<code>.png, and the list then replaces the resource's atoms.
        auto res = KXRes::insertInManagedObjectContext(context);
        res->setDb_idValue(id);
        res->setCategory_idValue(category);
        res->setCode(code);
        res->setName(code);
        QList<std::shared_ptr<KXResatom>> made;
        for (const auto& [atomId, atomCode] : atoms) {
            auto atom = KXResatom::insertInManagedObjectContext(context);
            atom->setDb_idValue(atomId);
            atom->setRes_idValue(qint64(id));
            atom->setCategory_idValue(category);
            atom->setCode(atomCode);
            atom->setFilename(QStringLiteral("diy/%1.png").arg(atomCode));
            made.append(atom);
        }
        res->setResatoms(made);
        return res;
    }
    void bind(qint64 subject, const std::shared_ptr<KXRes>& res, qint64 atom) {
        auto binding = KXBinding::insertInManagedObjectContext(context);
        // Binding ids come from a pre-incremented counter, so the first binding gets 1 and each
        // later one is unique. The subject is a body or face atom, and the dependant is the
        // resource plus the atom to wear.
        binding->setDb_idValue(++bindings);
        binding->setSubject_idValue(subject);
        binding->setDependant_res_idValue(qint64(res->db_idValue()));
        binding->setDependant_idValue(atom);
    }
    std::shared_ptr<KXPackage> addPackage(quint64 id, const QString& name, qint16 hide,
                                          const QList<std::shared_ptr<KXRes>>& reses) {
        // The package keeps the given resources in order; an empty list gives a package with
        // nothing to open.
        auto package = KXPackage::insertInManagedObjectContext(context);
        package->setDb_idValue(id);
        package->setName(name);
        package->setHideValue(hide);
        package->setReses(reses);
        return package;
    }
    void addCategory(qint64 id, const QList<std::shared_ptr<KXPackage>>& packages) {
        // Every category is created as top level, with parent id 0.
        auto category = KXCategory::insertInManagedObjectContext(context);
        category->setDb_idValue(quint64(id));
        category->setParent_idValue(0);
        category->setPackages(packages);
    }
    // A dressed character and its menu, as the builder makes them.
    KXDIYResViewModel* menu(const QString& sex) {
        // The model is built for the sex first; a new character sized 234 by 234 then takes the
        // same gender before the model is attached to it.
        auto* model = new KXDIYResViewModel(sex, window.get());
        character = KXCharacterEntity::initWithData(QJsonObject(), QSizeF(234, 234));
        character->setGender(sex);
        model->setCharacterEntity(character);
        // The model's default body, face and hand records become the character's first entities.
        // The records and the part data are listed in the same order: body, face, hands.
        const QList<QJsonObject> records{QJsonObject::fromVariantMap(*model->bodyData()),
                                         QJsonObject::fromVariantMap(*model->faceData()),
                                         QJsonObject::fromVariantMap(*model->handData())};
        const QList<KXPartData> parts{KXPartData::partDataWithKey(QStringLiteral("bodies")),
                                      KXPartData::partDataWithKey(QStringLiteral("faces")),
                                      KXPartData::partDataWithKey(QStringLiteral("hands"))};
        character->changeModel([&](KXCharacterModel& m) { m.addEntities(records, parts); });
        return model;
    }
    qint64 worn(const QString& part) const {
        // Returns the db_id of the record worn for the part, which the tests compare with atom ids
        // such as 5101, or -1 when nothing is worn there.
        const auto it = character->model().entities.constFind(part);
        return it == character->model().entities.cend() ? -1
                                                        : it->record.value("db_id").toVariant().toLongLong();
    }
    // The grid of a segment key in the tab that holds it.
    KXLocalResDataSource* grid(KXDIYResViewModel* model, const QString& tab, const QString& segment) {
        // The tab must be selected first, because segmentInfo and dataSourceAtIndex answer for the
        // current tab.
        model->selectTab(int(model->tabInfo().indexOf(tab)));
        return model->dataSourceAtIndex(int(model->segmentInfo().indexOf(segment)));
    }
    QStringList resourceCodes(const KXLocalResDataSource* source) const {
        QStringList codes;
        // A grid with no package opened has no resourcesData and gives an empty list.
        for (const auto& res : source->resourcesData.value_or(QList<std::shared_ptr<KXRes>>()))
            codes.append(res->code());
        return codes;
    }
    int indexOfRes(const KXLocalResDataSource* source, const std::shared_ptr<KXRes>& res) const {
        // Grid items put the function cells first and the resources after them. With only Clear
        // listed, topT at position 0 is item 1.
        return int(source->functionsData.size() + source->resourcesData->indexOf(res));
    }

    // Set by the fixture's SetUp and used to locate cells and compare bindings.
    std::shared_ptr<KXRes> body, face, hands, topT, topM, topF, hairFront, hairBack;
    // Replaced each time menu() is called; worn() reads this character.
    KXCharacterEntityPtr character;
    // Counter behind the binding ids; starts at 0 so the first id is 1.
    quint64 bindings = 0;
};

// Forty dress packages: the dresses grid is taller than the panel.
class PartGridOffsetTest : public DIYMenuTest {
  protected:
    void SetUp() override {
        DIYMenuTest::SetUp();
        QList<std::shared_ptr<KXPackage>> dresses;
        // Forty empty packages with ids 950 to 989 fill the dresses grid. None has resources, so
        // only their package cells show.
        for (int i = 0; i < 40; ++i)
            dresses.append(addPackage(950 + i, QStringLiteral("Dress %1").arg(i), 0, {}));
        addCategory(categoryOf("dresses"), dresses);
        // Saved again so the builder reads the dresses on top of the base library.
        ASSERT_TRUE(context->save(nullptr));
    }
    // Three notches of the wheel down over the middle of a grid.
    static void scrollDown(ScrollView* grid) { UiDriver::wheel(grid, grid->rect().center(), -3); }
};

// The builder's panel keeps a scroll offset for each segment. A never-scrolled segment opens at
// the top, and returning to a segment or to its tab restores the offset left there.
TEST_F(PartGridOffsetTest, TheClassicBuilderReopensASegmentsGridWhereItWasLeft) {
    auto* builder = new KXDIYViewController;
    builder->setType(1);
    builder->setCharacterSex(QStringLiteral("m"));
    show(builder);
    AnimationClock::finishAll();
    ASSERT_TRUE(tap(QStringLiteral("tab1"))); // clothes: dresses, tops, …
    KXPartGridView* grid = builder->panel()->grid();
    // The content must be well taller than the grid so the wheel scroll can move the offset off
    // zero.
    ASSERT_GT(grid->contentSize().height(), grid->height() + 120);
    scrollDown(grid);
    // The offset reached by the scroll becomes the value every later return must reproduce
    // exactly.
    const double kept = grid->contentOffset().y();
    ASSERT_GT(kept, 0);

    ASSERT_TRUE(tap(QStringLiteral("segment1"))); // tops, never scrolled
    EXPECT_EQ(grid->contentOffset().y(), 0);
    ASSERT_TRUE(tap(QStringLiteral("segment0")));
    EXPECT_EQ(grid->contentOffset().y(), kept);
    // Another tab and back: the clothes tab opens on the dresses where they were.
    ASSERT_TRUE(tap(QStringLiteral("tab2")));
    // The other tab's grid opens at its own offset, 0, not the dresses one.
    EXPECT_EQ(grid->contentOffset().y(), 0);
    ASSERT_TRUE(tap(QStringLiteral("tab1")));
    EXPECT_EQ(grid->contentOffset().y(), kept);
}

// A drag that begins on a package cell must scroll the grid without opening that package, and a
// plain tap on the same cell afterwards must open it.
TEST_F(PartGridOffsetTest, ADragThatStartsOnAPartCellScrollsTheGridAndATapOpensThePackage) {
    auto* builder = new KXDIYViewController;
    builder->setType(1);
    builder->setCharacterSex(QStringLiteral("m"));
    show(builder);
    AnimationClock::finishAll();
    ASSERT_TRUE(tap(QStringLiteral("tab1"))); // clothes: forty dress packages
    KXPartGridView* grid = builder->panel()->grid();
    QWidget* cell = UiDriver::findWidget(grid, QStringLiteral("partCell7"));
    ASSERT_NE(cell, nullptr);
    // Cell 7's centre in window coordinates; the drag moves it 90 up, so the grid should scroll by
    // exactly 90.
    const QPoint from = cell->mapTo(window.get(), cell->rect().center());
    UiDriver::drag(window.get(), from, from - QPoint(0, 90), 100, 5, 300);
    AnimationClock::finishAll();
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 90));
    // Segment 0 of the clothes tab is the dresses grid; its data source records the offset as well
    // as the grid view.
    KXLocalResDataSource* dresses = builder->viewModel()->dataSourceAtIndex(0);
    ASSERT_NE(dresses, nullptr);
    EXPECT_FALSE(dresses->resourcesData.has_value()); // no package opened
    EXPECT_EQ(dresses->contentOffset, QPointF(0, 90));

    // The cell is looked up again after the scroll, so the tap goes to where it now sits.
    cell = UiDriver::findWidget(grid, QStringLiteral("partCell7"));
    ASSERT_NE(cell, nullptr);
    UiDriver::tapAt(window.get(), cell->mapTo(window.get(), cell->rect().center()));
    // Opening a package is what fills resourcesData.
    EXPECT_TRUE(dresses->resourcesData.has_value());
}

// The editor's container shows the same menu through a segment bar and a browse controller. Each
// segment's collection view must open where it was left, and a never-scrolled one at the top.
TEST_F(PartGridOffsetTest, TheEditorsPartSelectorReopensAGridWhereItWasLeft) {
    KXResBrowserScreens::registerScreens();
    auto* root = new ViewController;
    show(root);
    auto* container = qobject_cast<KXResContainerController*>(KXUtil::getViewControllerFromStoryboard(
        KXScreenIds::kMainStoryboard, KXScreenIds::kResContainerController));
    ASSERT_NE(container, nullptr);
    root->addChildViewController(container);
    // The segment and browse controllers are set before the view model, so the model is shown
    // through them.
    container->setSegmentController(new KXScrollableSegmentController);
    container->setBrowseController(new KXScrollBrowseController);
    container->view()->setParent(root->view());
    container->setViewFrame(QRect(0, 100, 375, 300));
    container->view()->show();
    KXDIYResViewModel* model = menu(QStringLiteral("m"));
    // The clothes tab is chosen before the model reaches the container, so the container opens on
    // the dresses and tops segments.
    model->selectTab(int(model->tabInfo().indexOf(QStringLiteral("clothes"))));
    container->setViewModel(model);
    AnimationClock::finishAll();
    auto* browser = static_cast<KXScrollBrowseController*>(container->browseController());
    auto* bar = static_cast<KXScrollableSegmentController*>(container->segmentController())->segmentBar();
    // The ASSERT inside the lambda only ends the lambda, not the test; the later index checks
    // catch a missing cell.
    const auto tapSegment = [&](int index) {
        KXScrollableSegmentBarCell* cell = bar->cellAt(index);
        ASSERT_NE(cell, nullptr);
        UiDriver::tapAt(cell, cell->rect().center());
        AnimationClock::finishAll();
    };
    // Confirms that bar index 0 is the dresses segment, so tapping cells 1 and 0 means tops and
    // dresses.
    ASSERT_EQ(model->segmentInfo().indexOf(QStringLiteral("dresses")), 0);
    CollectionView* dresses = browser->currentVC()->collectionView();
    scrollDown(dresses);
    const double kept = dresses->contentOffset().y();
    ASSERT_GT(kept, 0);

    tapSegment(1); // tops, never scrolled
    // The browse controller moves to page 1, so currentVC now gives the tops collection view.
    ASSERT_EQ(browser->currentIndex(), 1);
    EXPECT_EQ(browser->currentVC()->collectionView()->contentOffset().y(), 0);
    tapSegment(0);
    ASSERT_EQ(browser->currentIndex(), 0);
    EXPECT_EQ(browser->currentVC()->collectionView()->contentOffset().y(), kept);
}

// Any sex other than m becomes f, as "x" does here. The default type has three tabs, and an
// out-of-range index leaves the tab as it was. In clothes the male list has six segments without
// skirts, and the female list has seven with dresses first. Type 1 gives the bodies tab with its
// two segments.
TEST_F(DIYMenuTest, TabsAndSegmentsFollowTheHostAndTheSex) {
    KXDIYResViewModel male(QStringLiteral("m"));
    KXDIYResViewModel female(QStringLiteral("x"));
    EXPECT_EQ(female.sex(), QStringLiteral("f"));
    EXPECT_EQ(male.tabInfo(), (QStringList{"head", "clothes", "hands"}));
    EXPECT_EQ(male.tabKey(), QStringLiteral("head"));
    male.selectTab(3); // out of range: kept
    EXPECT_EQ(male.tabKey(), QStringLiteral("head"));
    male.selectTab(1);
    female.selectTab(1);
    EXPECT_EQ(male.segmentInfo().size(), 6);
    EXPECT_FALSE(male.segmentInfo().contains(QStringLiteral("skirts")));
    EXPECT_EQ(female.segmentInfo().size(), 7);
    EXPECT_EQ(female.segmentSelectedIcons().constFirst(), QStringLiteral("dresses_s"));
    KXDIYResViewModel panel(QStringLiteral("m"));
    panel.setType(1);
    EXPECT_EQ(panel.tabKey(), QStringLiteral("bodies"));
    EXPECT_EQ(panel.segmentInfo(), (QStringList{"bodies", "turn_around"}));
}

// Menu for a female character; each grid is read after selecting its tab.
TEST_F(DIYMenuTest, BasePackagesMergeAndHiddenOnesStayOut) {
    KXDIYResViewModel* model = menu(QStringLiteral("f"));
    // Tops: "Clothes" listed; "Hidden" (hide 1) not.
    KXLocalResDataSource* tops = grid(model, QStringLiteral("clothes"), QStringLiteral("tops"));
    // One package remains, since Hidden is dropped by its hide flag.
    ASSERT_EQ(tops->packagesData.size(), 1);
    EXPECT_EQ(tops->packagesData.constFirst().package->name(), QStringLiteral("Clothes"));
    // The only entry opens at once; a single ordinary package keeps Clear and gets no Back.
    EXPECT_EQ(tops->functionsData, QStringList{KXResFunctionKey::kClear});
    // A female character sees t and f resources, never m.
    EXPECT_EQ(resourceCodes(tops), (QStringList{"top_t_1", "top_f_3"}));

    // Faces: only the base group (even though hide is 0), opened at once, without functions.
    KXLocalResDataSource* faces = grid(model, QStringLiteral("head"), QStringLiteral("faces"));
    ASSERT_EQ(faces->packagesData.size(), 1);
    EXPECT_TRUE(faces->packagesData.constFirst().isBaseGroup());
    EXPECT_TRUE(faces->functionsData.isEmpty());
    // The body grid lists the base group too, although its package is hidden.
    model->setType(1);
    KXLocalResDataSource* bodies = grid(model, QStringLiteral("bodies"), QStringLiteral("bodies"));
    ASSERT_EQ(bodies->packagesData.size(), 1);
    EXPECT_EQ(resourceCodes(bodies), QStringList{"B01"});
}

// Front hair and back hair are one cell in the hairs grid, listed by the front resource. Choosing
// it wears both atoms that the face atom 32 binds.
TEST_F(DIYMenuTest, AFrontAndBackPairIsOneCellAndIsWornTogether) {
    KXDIYResViewModel* model = menu(QStringLiteral("f"));
    KXLocalResDataSource* hairs = grid(model, QStringLiteral("head"), QStringLiteral("hairs"));
    ASSERT_TRUE(hairs->resourcesData);
    EXPECT_EQ(resourceCodes(hairs), QStringList{"hairf_t_1"});
    // The hairs grid has no function cells, so the item index is the resource's position.
    hairs->didSelectItemAtIndex(indexOfRes(hairs, hairFront));
    EXPECT_EQ(worn(QStringLiteral("hairs_front")), 5201);
    EXPECT_EQ(worn(QStringLiteral("hairs_back")), 5211);
    // Head parts are recorded among the originals.
    EXPECT_TRUE(character->model().originalEntities.contains(QStringLiteral("hairs_front")));
}

// The female default body is atom 2, so topT is put on with the atom bound to 2.
TEST_F(DIYMenuTest, PartsAreWornWithTheAtomTheBodyBindingNames) {
    KXDIYResViewModel* model = menu(QStringLiteral("f"));
    EXPECT_EQ(model->body_id(), 2);
    KXLocalResDataSource* tops = grid(model, QStringLiteral("clothes"), QStringLiteral("tops"));
    tops->didSelectItemAtIndex(indexOfRes(tops, topT));
    EXPECT_EQ(worn(QStringLiteral("tops")), 5101);
    // A resource without a binding for the body or the face is not put on.
    tops->didSelectItemAtIndex(indexOfRes(tops, topF));
    EXPECT_EQ(worn(QStringLiteral("tops")), 5101);
    // Clear takes the part off.
    tops->didSelectItemAtIndex(0);
    EXPECT_EQ(worn(QStringLiteral("tops")), -1);
}

// The body has atoms 1, 2, 3 and 5, and the directions come out as 5, 3, 1, 4, 6. Directions 4 and
// 6 have no atom of their own; they wear the atoms of 3 and 5 mirrored. The face stays 32 because
// it is bound to every body atom.
TEST_F(DIYMenuTest, TurningWearsTheDirectionsBodyAndMirrorsFourAndSix) {
    KXDIYResViewModel* model = menu(QStringLiteral("m"));
    EXPECT_EQ(KXDIYResViewModel::generateDirctionsForBody(*body), (QList<qint64>{5, 3, 1, 4, 6}));
    model->setType(1);
    // The turn grid holds one function cell for each direction.
    KXLocalResDataSource* turns = grid(model, QStringLiteral("bodies"), QStringLiteral("turn_around"));
    ASSERT_EQ(turns->functionsData.size(), 5);
    const struct {
        int item;
        qint64 bodyAtom;
        int flip;
    } steps[] = {{3, 3, -1}, {1, 3, 1}, {4, 5, -1}, {0, 5, 1}, {2, 1, 1}};
    for (const auto& step : steps) {
        turns->didSelectItemAtIndex(step.item);
        EXPECT_EQ(worn(QStringLiteral("bodies")), step.bodyAtom)
            << turns->functionsData.at(step.item).toStdString();
        EXPECT_EQ(character->flipState(), step.flip) << turns->functionsData.at(step.item).toStdString();
        EXPECT_EQ(worn(QStringLiteral("faces")), 32);
    }
}

// With topT on, a turn to direction 3 would wear body atom 3, which topT has no binding for. The
// turn is refused with a toast, and both the worn body and body_id stay at 2.
TEST_F(DIYMenuTest, ABodyTheClothesCannotFollowIsRefused) {
    KXDIYResViewModel* model = menu(QStringLiteral("f"));
    KXLocalResDataSource* tops = grid(model, QStringLiteral("clothes"), QStringLiteral("tops"));
    tops->didSelectItemAtIndex(indexOfRes(tops, topT));
    ASSERT_EQ(worn(QStringLiteral("tops")), 5101);
    // The second argument is the direction; the nullptr first argument leaves the body resource
    // unchanged.
    model->selectCharacterResourcesForBodyAndTurnAround(nullptr, 3);
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("Clothes is absent.")));
    EXPECT_EQ(worn(QStringLiteral("bodies")), 2);
    EXPECT_EQ(model->body_id(), 2);
    // Direction 1 of a female character falls on the atom ending in 2, which the top fits.
    model->selectCharacterResourcesForBodyAndTurnAround(nullptr, 2);
    EXPECT_EQ(worn(QStringLiteral("bodies")), 2);
    EXPECT_EQ(worn(QStringLiteral("tops")), 5101);
}

// Back returns the tops grid to the package list. Opening the single package again then adds Back
// before Clear, and each step sends one browse update, 2 in total.
TEST_F(DIYMenuTest, BackReturnsToThePackagesAndClearStaysForOrdinaryParts) {
    KXDIYResViewModel* model = menu(QStringLiteral("f"));
    int updates = 0;
    model->addTargetForResBrowseUpdateEvent(model, [&updates] { ++updates; });
    KXLocalResDataSource* tops = grid(model, QStringLiteral("clothes"), QStringLiteral("tops"));
    model->dataSourceDidSelectFunction(tops, KXResFunctionKey::kBack, tops->partData);
    // Back clears the opened resources, leaving Clear plus the one package cell.
    EXPECT_FALSE(tops->resourcesData);
    EXPECT_EQ(tops->numberOfItems(), 2); // Clear and the package
    tops->didSelectItemAtIndex(1);
    EXPECT_EQ(tops->functionsData, (QStringList{KXResFunctionKey::kBack, KXResFunctionKey::kClear}));
    EXPECT_EQ(updates, 2);
    // A grid keeps its state while the user switches tabs.
    model->selectTab(0);
    // The same data source object returns after a tab switch, so its package and offset state are
    // kept.
    EXPECT_EQ(grid(model, QStringLiteral("clothes"), QStringLiteral("tops")), tops);
}

} // namespace

namespace {

// The built-in part packages the app ships, merged as the create flow does: the classic menu finds
// its default parts, fits a top to the body and turns the body.
class BuiltInPackagesTest : public WorkshopTest::ServerFixture {};

// For both sexes, the shipped packages must give default body, face and hand records, a wearable
// top and a mirrored turn.
TEST_F(BuiltInPackagesTest, TheShippedPackagesDressAndTurnAClassicCharacter) {
    // The first start imports the category list, then the merge brings the packages.
    const auto failure = TestSupport::mergeBuiltInParts(context);
    // The merge returns a message only on failure, which is printed if the assertion fails.
    ASSERT_FALSE(failure) << failure->toStdString();

    for (const char* sex : {"m", "f"}) {
        SCOPED_TRACE(sex);
        KXDIYResViewModel model{QString::fromLatin1(sex)};
        // The defaults come from the merged store; without them the character cannot be dressed.
        ASSERT_TRUE(model.bodyData());
        ASSERT_TRUE(model.faceData());
        ASSERT_TRUE(model.handData());
        auto character = KXCharacterEntity::initWithData(QJsonObject(), QSizeF(234, 234));
        character->setGender(model.sex());
        model.setCharacterEntity(character);
        const QList<QJsonObject> records{QJsonObject::fromVariantMap(*model.bodyData()),
                                         QJsonObject::fromVariantMap(*model.faceData()),
                                         QJsonObject::fromVariantMap(*model.handData())};
        const QList<KXPartData> parts{KXPartData::partDataWithKey(QStringLiteral("bodies")),
                                      KXPartData::partDataWithKey(QStringLiteral("faces")),
                                      KXPartData::partDataWithKey(QStringLiteral("hands"))};
        // Same dressing as menu() in the fixture, but with a local character.
        character->changeModel([&](KXCharacterModel& m) { m.addEntities(records, parts); });

        model.selectTab(1);
        KXLocalResDataSource* tops = model.dataSourceAtIndex(int(model.segmentInfo().indexOf("tops")));
        ASSERT_NE(tops, nullptr);
        // Open the package with tops this sex may wear (the boys' and the girls' are both listed).
        for (int p = 0;
             p < tops->packagesData.size() && !(tops->resourcesData && !tops->resourcesData->isEmpty());
             ++p) {
            model.dataSourceDidSelectFunction(tops, KXResFunctionKey::kBack, tops->partData);
            tops->didSelectItemAtIndex(int(tops->functionsData.size()) + p);
        }
        // On failure the package count is printed, which tells how many packages were tried.
        ASSERT_TRUE(tops->resourcesData && !tops->resourcesData->isEmpty()) << tops->packagesData.size();
        // The first resource sits right after the function cells.
        tops->didSelectItemAtIndex(int(tops->functionsData.size()));
        EXPECT_TRUE(character->model().entities.contains(QStringLiteral("tops")));

        // Direction 4 is the mirrored turn: the flip becomes -1, the top must survive, and the
        // body record's db_id must be 3.
        model.selectCharacterResourcesForBodyAndTurnAround(nullptr, 4);
        EXPECT_EQ(character->flipState(), -1);
        EXPECT_TRUE(character->model().entities.contains(QStringLiteral("tops")));
        EXPECT_EQ(character->model().entities.value("bodies").record.value("db_id").toVariant().toLongLong(),
                  3);
    }
}

} // namespace
