/*
 * Covers to-many relationships in the test model. It checks ordered membership edits on
 * Res.resatoms that survive saves, read back through a fresh context, with the to-one inverse kept
 * in step. It checks moving a member by setting its to-one side and refusing members of another
 * entity or context. It checks the nullify and cascade delete rules, and a model whose inverses
 * disagree being refused at finalize. The fixture opens a store and inserts one Res and four
 * Resatoms named a0 to a3, all unsaved until a test saves.
 */
#include "StoreFixture.h"

using namespace StoreTest;

namespace {
using StoreTest::kAtom;
using StoreTest::kAtoms;
using StoreTest::kRes;

class RelationshipTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        coordinator = open();
        context = coordinator->mainContext();
        res = context->insertNewObject(kRes);
        for (int i = 0; i < 4; ++i) {
            atoms.append(context->insertNewObject(kAtom));
            atoms.last()->setString(QStringLiteral("name"), QStringLiteral("a%1").arg(i));
        }
    }
    // Names in list order, so ordering checks compare whole lists.
    static QStringList names(const QList<ManagedObjectPtr>& list) {
        QStringList out;
        for (const auto& o : list)
            out.append(o->stringValue(QStringLiteral("name")));
        return out;
    }
    // The members as a fresh context reads them from the file.
    QStringList storedNames() {
        // A new main context does not share objects with the fixture's context, so this shows what
        // was saved; "<missing>" means the Res itself was not found.
        auto fresh = coordinator->newContext(ContextKind::Main);
        auto loaded = fresh->existingObject(res->objectID());
        return loaded ? names(loaded->toMany(kAtoms)) : QStringList{QStringLiteral("<missing>")};
    }

    StoreCoordinatorPtr coordinator;
    ManagedObjectContextPtr context;
    ManagedObjectPtr res;
    QList<ManagedObjectPtr> atoms;
};

TEST_F(RelationshipTest, OrderedEditsKeepOrderAcrossSaves) {
    ASSERT_TRUE(res->addMember(kAtoms, atoms[0]));
    ASSERT_TRUE(res->addMember(kAtoms, atoms[1]));
    ASSERT_TRUE(res->addMember(kAtoms, atoms[2]));
    // Appending a present member leaves it where it is.
    ASSERT_TRUE(res->addMember(kAtoms, atoms[0]));
    // The repeated add left the list at three members in the original order.
    EXPECT_EQ(names(res->toMany(kAtoms)), (QStringList{"a0", "a1", "a2"}));
    ASSERT_TRUE(context->save());
    EXPECT_EQ(storedNames(), (QStringList{"a0", "a1", "a2"}));
    EXPECT_EQ(atoms[1]->toOne(QStringLiteral("res")), res); // inverse kept in step

    // Inserting a3 at index 0 gives a3, a0, a1, a2; removing index 2 then takes out a1.
    ASSERT_TRUE(res->insertMember(kAtoms, atoms[3], 0));
    EXPECT_FALSE(res->insertMember(kAtoms, atoms[1], 0)); // already present: no change
    EXPECT_FALSE(res->insertMember(kAtoms, atoms[1], 9)); // out of range
    ASSERT_TRUE(res->removeMemberAt(kAtoms, 2));          // a1
    EXPECT_EQ(names(res->toMany(kAtoms)), (QStringList{"a3", "a0", "a2"}));
    // Removal clears the removed atom's to-one side.
    EXPECT_FALSE(atoms[1]->toOne(QStringLiteral("res")));
    EXPECT_EQ(atoms[2]->toOne(QStringLiteral("res")), res);
    ASSERT_TRUE(context->save());
    EXPECT_EQ(storedNames(), (QStringList{"a3", "a0", "a2"}));

    // Index 1 holds a0; replacing it with a1 gives a3, a1, a2 and clears a0's owner.
    ASSERT_TRUE(res->replaceMember(kAtoms, 1, atoms[1]));  // a0 -> a1
    EXPECT_FALSE(res->replaceMember(kAtoms, 0, atoms[2])); // a2 is elsewhere in the set
    EXPECT_FALSE(res->replaceMember(kAtoms, 3, atoms[0]));
    ASSERT_TRUE(context->save());
    EXPECT_EQ(storedNames(), (QStringList{"a3", "a1", "a2"}));
    EXPECT_FALSE(atoms[0]->toOne(QStringLiteral("res")));
    // Indexes are zero-based, so a2 in the third place is at 2.
    EXPECT_EQ(res->indexOfMember(kAtoms, atoms[2]), 2);
}

TEST_F(RelationshipTest, SettingTheToOneSideMovesTheMemberBetweenOwners) {
    auto other = context->insertNewObject(kRes);
    // The repeated a0 is kept once, so res holds a0 and a1.
    ASSERT_TRUE(res->setToMany(kAtoms, {atoms[0], atoms[1], atoms[0]}));
    ASSERT_TRUE(context->save());
    // Setting a0's to-one side to other takes it out of res's list and puts it into other's.
    ASSERT_TRUE(atoms[0]->setToOne(QStringLiteral("res"), other));
    EXPECT_EQ(names(res->toMany(kAtoms)), QStringList{"a1"});
    EXPECT_EQ(names(other->toMany(kAtoms)), QStringList{"a0"});
    ASSERT_TRUE(context->save());
    EXPECT_EQ(storedNames(), QStringList{"a1"});
    // Members of another entity or another context are refused.
    EXPECT_FALSE(res->addMember(kAtoms, other));
    auto foreign = coordinator->newContext(ContextKind::Main)->insertNewObject(kAtom);
    EXPECT_FALSE(res->addMember(kAtoms, foreign));
}

TEST_F(RelationshipTest, ManyToManyAndDeleteRules) {
    auto package = context->insertNewObject(QStringLiteral("Package"));
    // Adding from the package side also fills the Res's packages inverse.
    ASSERT_TRUE(package->addMember(QStringLiteral("reses"), res));
    EXPECT_EQ(res->toMany(QStringLiteral("packages")), QList<ManagedObjectPtr>{package});
    res->addMember(kAtoms, atoms[0]);
    ASSERT_TRUE(context->save());

    // Nullify: deleting the resource takes it out of the package; the atom loses its owner.
    context->deleteObject(res);
    EXPECT_TRUE(package->toMany(QStringLiteral("reses")).isEmpty());
    EXPECT_FALSE(atoms[0]->toOne(QStringLiteral("res")));
    // The pending deletion already counts, giving 0 before the save.
    EXPECT_EQ(context->count(FetchRequest(kRes)), 0);
    ASSERT_TRUE(context->save());
    auto fresh = coordinator->newContext(ContextKind::Main);
    auto storedPackage = fresh->existingObject(package->objectID());
    ASSERT_TRUE(storedPackage);
    EXPECT_TRUE(storedPackage->toMany(QStringLiteral("reses")).isEmpty());
    // All four atoms remain after the save, so deleting the Res did not delete its atoms.
    EXPECT_EQ(fresh->count(FetchRequest(kAtom)), 4);
}

// A separate model whose Owner.items uses DeleteRule::Cascade; deleting the owner and saving is
// expected to remove all three items from the file.
TEST(RelationshipCascade, CascadeDeletesMembers) {
    QTemporaryDir dir;
    auto model = std::make_shared<ObjectModel>(1);
    model->addEntity(QStringLiteral("Owner"))
        .addToMany(QStringLiteral("items"), QStringLiteral("Item"),
                   {.ordered = true, .inverse = QStringLiteral("owner"), .deleteRule = DeleteRule::Cascade});
    model->addEntity(QStringLiteral("Item"))
        .addToOne(QStringLiteral("owner"), QStringLiteral("Owner"), {.inverse = QStringLiteral("items")});
    auto coordinator = StoreCoordinator::create(model);
    ASSERT_TRUE(coordinator->addStore(dir.filePath(QStringLiteral("c.sqlite"))));
    auto context = coordinator->mainContext();
    auto owner = context->insertNewObject(QStringLiteral("Owner"));
    for (int i = 0; i < 3; ++i)
        owner->addMember(QStringLiteral("items"), context->insertNewObject(QStringLiteral("Item")));
    ASSERT_TRUE(context->save());
    context->deleteObject(owner);
    ASSERT_TRUE(context->save());
    EXPECT_EQ(coordinator->newContext(ContextKind::Main)->count(FetchRequest(QStringLiteral("Item"))), 0);
}

// A.bs names "a" as its inverse, but B.a names "other", so the pair disagrees and finalize fails
// with StoreErrorModel.
TEST(ModelDeclaration, InconsistentInverseIsRefused) {
    auto model = std::make_shared<ObjectModel>(1);
    model->addEntity(QStringLiteral("A"))
        .addToMany(QStringLiteral("bs"), QStringLiteral("B"), {.inverse = QStringLiteral("a")});
    model->addEntity(QStringLiteral("B"))
        .addToOne(QStringLiteral("a"), QStringLiteral("A"), {.inverse = QStringLiteral("other")});
    KXError error;
    EXPECT_FALSE(model->finalize(&error));
    EXPECT_EQ(error.code, StoreErrorModel);
}

} // namespace
