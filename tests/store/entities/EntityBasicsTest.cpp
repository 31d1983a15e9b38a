// The generated bases: entity names, scalar accessors, ordered relationship edits, the Finder.
#include "StoreFixture.h"

#include "store/KXBinding.h"
#include "store/KXCategory.h"
#include "store/KXCharacter.h"
#include "store/KXComic.h"
#include "store/KXGroup.h"
#include "store/KXMessage.h"
#include "store/KXNews.h"
#include "store/KXPackage.h"
#include "store/KXPackageRes.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "store/KXResatomTag.h"
#include "store/KXUser.h"
#include "store/NSManagedObjectFinder.h"

#include <limits>

namespace {

class EntityBasics : public StoreFixture {};

// Checks the class-level name, the name on an inserted row, and the entity description found
// through the context, all against the same string.
template <typename T> void expectInsertable(const ManagedObjectContextPtr& context, const char* name) {
    EXPECT_EQ(T::entityName(), QString::fromLatin1(name));
    auto row = T::insertInManagedObjectContext(context);
    ASSERT_TRUE(row) << name;
    EXPECT_EQ(row->entityName(), QString::fromLatin1(name));
    ASSERT_NE(T::entityInManagedObjectContext(context), nullptr);
    EXPECT_EQ(T::entityInManagedObjectContext(context)->name(), QString::fromLatin1(name));
}

TEST_F(EntityBasics, EveryEntityInsertsItsLogicClassUnderItsName) {
    expectInsertable<KXComic>(context, "Comic");
    expectInsertable<KXGroup>(context, "Group");
    expectInsertable<KXCategory>(context, "Category");
    expectInsertable<KXPackage>(context, "Package");
    expectInsertable<KXPackageRes>(context, "PackageRes");
    expectInsertable<KXRes>(context, "Res");
    expectInsertable<KXResatom>(context, "Resatom");
    expectInsertable<KXResatomTag>(context, "ResatomTag");
    expectInsertable<KXBinding>(context, "Binding");
    expectInsertable<KXCharacter>(context, "Character");
    expectInsertable<KXMessage>(context, "Message");
    expectInsertable<KXNews>(context, "News");
    expectInsertable<KXUser>(context, "User");
    KXError error;
    // One save of all thirteen fresh rows shows each entity can be stored with only its defaults;
    // on failure the error text is printed.
    EXPECT_TRUE(context->save(&error)) << error.description().toStdString();
}

TEST_F(EntityBasics, ScalarAccessorsBoxAndReadBack) {
    auto comic = KXComic::insertInManagedObjectContext(context);
    // An unset attribute is an invalid QVariant, while the Value accessor gives 0 for it.
    EXPECT_FALSE(comic->group_id().isValid());
    EXPECT_EQ(comic->group_idValue(), 0);
    comic->setGroup_idValue(5);
    EXPECT_EQ(comic->group_id().toLongLong(), 5);
    EXPECT_EQ(comic->group_idValue(), 5);
    EXPECT_EQ(comic->primitiveGroup_idValue(), 5);

    // An unsigned row id above the signed range survives a save and a read from the file.
    const quint64 huge = quint64(std::numeric_limits<qint64>::max()) + 12;
    auto package = KXPackage::insertInManagedObjectContext(context);
    package->setDb_idValue(huge);
    ASSERT_TRUE(context->save());
    const auto rows = rowsOnDisk(FetchRequest(
        KXPackage::entityName(), Predicate::equal(QStringLiteral("db_id"), QVariant(qulonglong(huge)))));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(managed_cast<KXPackage>(rows.first())->db_idValue(), huge);

    auto atom = KXResatom::insertInManagedObjectContext(context);
    // An unset boolean reads as false.
    EXPECT_FALSE(atom->is_animatedValue());
    atom->setIs_animatedValue(true);
    EXPECT_TRUE(atom->is_animated().toBool());
}

TEST_F(EntityBasics, ScalarKeyIsAffectedByItsAttribute) {
    // A scalar key ending in Value depends on its attribute; titleValue and the raw attribute name
    // are expected to depend on nothing.
    EXPECT_EQ(KXComic::keyPathsForValuesAffectingValueForKey(QStringLiteral("group_idValue")),
              QSet<QString>{QStringLiteral("group_id")});
    EXPECT_TRUE(KXComic::keyPathsForValuesAffectingValueForKey(QStringLiteral("titleValue")).isEmpty());
    EXPECT_TRUE(KXComic::keyPathsForValuesAffectingValueForKey(QStringLiteral("group_id")).isEmpty());
}

class OrderedEdits : public StoreFixture {
  protected:
    // Each test starts with one Res and four unsaved atoms whose db_ids are 1 to 4.
    void SetUp() override {
        StoreFixture::SetUp();
        res = KXRes::insertInManagedObjectContext(context);
        for (int i = 0; i < 4; ++i) {
            atoms.append(KXResatom::insertInManagedObjectContext(context));
            atoms.last()->setDb_idValue(i + 1);
        }
    }
    // Lists the db_ids of the atoms in the relationship's current order.
    QList<quint64> order() const {
        QList<quint64> ids;
        for (const auto& a : res->resatoms())
            ids.append(a->db_idValue());
        return ids;
    }
    std::shared_ptr<KXRes> res;
    QList<std::shared_ptr<KXResatom>> atoms;
};

TEST_F(OrderedEdits, AddingAMemberTwiceKeepsItsPlace) {
    res->addResatomsObject(atoms[0]);
    res->addResatomsObject(atoms[1]);
    // Adding atom 1 again neither duplicates nor moves it; the batch add below likewise skips atom
    // 2.
    res->addResatomsObject(atoms[0]);
    EXPECT_EQ(order(), (QList<quint64>{1, 2}));
    res->addResatoms({atoms[1], atoms[2]});
    EXPECT_EQ(order(), (QList<quint64>{1, 2, 3}));
    res->removeResatoms({atoms[0], atoms[2]});
    EXPECT_EQ(order(), (QList<quint64>{2}));
}

TEST_F(OrderedEdits, IndexEditsChangeTheOrder) {
    res->addResatoms({atoms[0], atoms[1]});
    res->insertObject(atoms[2], 0);
    EXPECT_EQ(order(), (QList<quint64>{3, 1, 2}));
    res->insertObject(atoms[1], 0); // already a member: stays where it is
    EXPECT_EQ(order(), (QList<quint64>{3, 1, 2}));
    res->removeObjectFromResatomsAtIndex(1);
    EXPECT_EQ(order(), (QList<quint64>{3, 2}));
    // Starting from [3, 2], atom 1 goes in at index 0 giving [1, 3, 2], then atom 4 at index 2
    // giving [1, 3, 4, 2].
    res->insertResatoms({atoms[0], atoms[3]}, {0, 2});
    EXPECT_EQ(order(), (QList<quint64>{1, 3, 4, 2}));
    res->replaceObjectInResatomsAtIndex(3, atoms[1]); // same member: no change
    // Removing indexes 0 and 2 from [1, 3, 4, 2] takes out atoms 1 and 4, leaving [3, 2].
    res->removeResatomsAtIndexes({0, 2});
    EXPECT_EQ(order(), (QList<quint64>{3, 2}));
    // Index 1 of [3, 2] is replaced by atom 1.
    res->replaceResatomsAtIndexes({1}, {atoms[0]});
    EXPECT_EQ(order(), (QList<quint64>{3, 1}));
    res->removeObjectFromResatomsAtIndex(9); // out of range: nothing
    EXPECT_EQ(order(), (QList<quint64>{3, 1}));
}

// The relationship order is stored, so the row read back from disk gives 3, 1, 4, not db_id order.
TEST_F(OrderedEdits, OrderSurvivesASave) {
    res->setDb_idValue(50);
    res->addResatoms({atoms[2], atoms[0], atoms[3]});
    ASSERT_TRUE(context->save());
    const auto rows =
        rowsOnDisk(FetchRequest(KXRes::entityName(), Predicate::equal(QStringLiteral("db_id"), 50)));
    ASSERT_EQ(rows.size(), 1);
    QList<quint64> ids;
    for (const auto& a : managed_cast<KXRes>(rows.first())->resatoms())
        ids.append(a->db_idValue());
    EXPECT_EQ(ids, (QList<quint64>{3, 1, 4}));
}

class Finder : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Each list gives db_id, package_id and res_id in that order.
        const QList<QList<qint64>> links{{1, 7, 10, 9}, {2, 7, 11, 9}, {3, 8, 10, 4}};
        for (const auto& l : links) {
            auto row = KXPackageRes::insertInManagedObjectContext(context);
            row->setDb_idValue(quint64(l[0]));
            row->setPackage_idValue(l[1]);
            row->setRes_idValue(l[2]);
        }
        // The atoms hold the (res, category) pairs (3, 9), (3, 5) and (4, 9).
        for (const auto& [res, category] : QList<QPair<qint64, qint64>>{{3, 9}, {3, 5}, {4, 9}}) {
            auto row = KXResatom::insertInManagedObjectContext(context);
            row->setRes_idValue(res);
            row->setCategory_idValue(category);
        }
        ASSERT_TRUE(context->save());
    }
};

TEST_F(Finder, EqualValuesMatchEveryPair) {
    auto seven = NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes(
        {{QStringLiteral("package_id"), 7}}, {{QStringLiteral("db_id"), false}}, context,
        QStringLiteral("PackageRes"));
    ASSERT_TRUE(seven);
    ASSERT_EQ(seven->size(), 2);
    EXPECT_EQ(managed_cast<KXPackageRes>(seven->first())->db_idValue(), 2u);

    auto both = NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes(
        {{QStringLiteral("res_id"), 3}, {QStringLiteral("category_id"), 9}}, {}, context,
        QStringLiteral("Resatom"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->size(), 1);

    // No pairs means no filter, so all three atoms come back.
    auto all = NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes({}, {}, context,
                                                                              QStringLiteral("Resatom"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 3);
}

TEST_F(Finder, NothingFoundIsNoValue) {
    // A fetch that matches nothing gives no value instead of an empty list.
    EXPECT_FALSE(NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes(
        {{QStringLiteral("package_id"), 99}}, {}, context, QStringLiteral("PackageRes")));
    EXPECT_EQ(linesContaining(QStringLiteral("Fetch Entity")), 0); // an empty result is not logged

    // The find path logs its count even when it is 0, unlike the fetch path above.
    EXPECT_FALSE(NSManagedObjectFinder::findObjectWithPredicate(
        Predicate::equal(QStringLiteral("res_id"), 99), {}, context, QStringLiteral("Resatom")));
    EXPECT_TRUE(logLines.contains(QStringLiteral("Find Entity: Resatom Count = 0")));
    auto all = NSManagedObjectFinder::findAllObjectWithContext(context, QStringLiteral("PackageRes"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 3);
}

TEST_F(Finder, AFailedFetchIsLoggedAndGivesNoValue) {
    // An unknown key makes the fetch fail; the failure is logged once with its error and gives no
    // value.
    EXPECT_FALSE(NSManagedObjectFinder::findObjectWithPredicate(
        Predicate::equal(QStringLiteral("no_such_column"), 1), {}, context, QStringLiteral("Resatom")));
    EXPECT_EQ(linesContaining(QStringLiteral("Find Entity: Resatom Fail , Error:")), 1);
    EXPECT_FALSE(NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes(
        {{QStringLiteral("nope"), 1}}, {}, context, QStringLiteral("Resatom")));
    EXPECT_EQ(linesContaining(QStringLiteral("Fetch Entity: Resatom Fail , Error:")), 1);
}

} // namespace
