// The material library in the store: package queries over the category tree (also one that loops),
// usage counts from page blocks, deleting a package with what only it lists, the sections of a
// material kind and a local section's items.
#include "MaterialsFixture.h"

#include "materials/KXResFetcher.h"
#include "materials/KXResManager.h"
#include "store/KXBinding.h"
#include "store/KXCategory.h"
#include "store/KXPackage.h"
#include "store/KXPackageRes.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"

using namespace MaterialsTest;

namespace {

// Builds a small library in SetUp and saves it. The helpers below only insert rows into the
// context, so rows added inside a test stay unsaved unless the test saves.
class Library : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        // Categories: props 23 > 231 > 2311, items 22 > 221; a category that is its own parent (900)
        // and two that are each other's (901, 902).
        const auto props = category(23, 0);
        const auto summer = category(231, 23);
        const auto deep = category(2311, 231);
        category(22, 0);
        const auto base = category(221, 22);
        const auto self = category(900, 900);
        const auto ping = category(901, 902);
        category(902, 901);
        // Creation years rank B (2022), C (2021), A (2020), D (2019) and E (2018).
        a = package(1, "Hats", 2020);
        b = package(2, "Caps", 2022);
        c = package(3, "Scarves", 2021);
        d = package(4, "props base_addon", 2019);
        e = package(5, "Loop", 2018);
        props->setPackages({a});
        // Category 231 lists B before A, and that order carries into the query results.
        summer->setPackages({b, a});
        deep->setPackages({c});
        base->setPackages({d});
        self->setPackages({e});
        ping->setPackages({e});
        // Resources: 11 in A and B, 12 in A only, 13 in C; atoms 111 and 112 of 11, 121 of 12, 131 of 13.
        const auto r11 = res(11, 231);
        const auto r12 = res(12, 231);
        const auto r13 = res(13, 2311);
        a->setReses({r11, r12});
        b->setReses({r11});
        c->setReses({r13});
        d->setReses({r11, r12});
        // Link rows: package 1 with 11 and 12, package 2 with 11, package 3 with 13. D lists 11
        // and 12 through setReses but has no link rows.
        link(1, 1, 11);
        link(2, 1, 12);
        link(3, 2, 11);
        link(4, 3, 13);
        atom(111, 11);
        atom(112, 11);
        atom(121, 12);
        atom(131, 13);
        // Binding 51 ties atoms 111 and 121; binding 52 names 999, which is no atom.
        binding(51, 111, 121);
        binding(52, 131, 999);
        ASSERT_TRUE(context->save());
    }

    std::shared_ptr<KXCategory> category(quint64 id, qint64 parent) {
        auto row = KXCategory::insertInManagedObjectContext(context);
        row->setDb_idValue(id);
        row->setParent_idValue(parent);
        row->setName(QStringLiteral("category %1").arg(id));
        return row;
    }
    std::shared_ptr<KXPackage> package(quint64 id, const QString& name, int year) {
        auto row = KXPackage::insertInManagedObjectContext(context);
        row->setDb_idValue(id);
        row->setName(name);
        // Each package is created at 10:00 on January 1 of its year, so the year alone decides the
        // order.
        row->setCreated(QDateTime(QDate(year, 1, 1), QTime(10, 0)));
        row->setUsage_countValue(0);
        row->setHideValue(0);
        return row;
    }
    std::shared_ptr<KXRes> res(quint64 id, qint64 categoryId) {
        auto row = KXRes::insertInManagedObjectContext(context);
        row->setDb_idValue(id);
        row->setCategory_idValue(categoryId);
        row->setThumbnailx2(QStringLiteral("thumbs/%1.png").arg(id));
        return row;
    }
    void link(quint64 id, qint64 packageId, qint64 resId) {
        auto row = KXPackageRes::insertInManagedObjectContext(context);
        row->setDb_idValue(id);
        row->setPackage_idValue(packageId);
        row->setRes_idValue(resId);
    }
    void atom(quint64 id, qint64 resId) {
        auto row = KXResatom::insertInManagedObjectContext(context);
        row->setDb_idValue(id);
        row->setRes_idValue(resId);
        row->setFilename(QStringLiteral("atoms/%1.png").arg(id));
    }
    void binding(quint64 id, qint64 subject, qint64 dependant) {
        auto row = KXBinding::insertInManagedObjectContext(context);
        row->setDb_idValue(id);
        row->setSubject_idValue(subject);
        row->setDependant_idValue(dependant);
    }
    // Keeps the packages' ids in the order they were given, so tests can check the order as well.
    static QList<quint64> ids(const QList<std::shared_ptr<KXPackage>>& packages) {
        QList<quint64> out;
        for (const auto& p : packages)
            out.append(p->db_idValue());
        return out;
    }
    // Sorted, so comparisons do not depend on the order of the fetch.
    template <typename T> QList<quint64> storedIds() {
        QList<quint64> out;
        for (const auto& row : rows<T>())
            out.append(row->db_idValue());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::shared_ptr<KXPackage> a, b, c, d, e;
};

TEST_F(Library, PackagesOfACategoryAndItsDescendantsComeDepthFirstEachOnce) {
    // From 23: its own list gives A, then 231 gives B (A already taken), then 2311 gives C, so the
    // ids are 1, 2, 3.
    EXPECT_EQ(ids(KXResManager::getPackagesById(23, context)), (QList<quint64>{1, 2, 3}));
    EXPECT_EQ(ids(KXResManager::getPackagesById(231, context)), (QList<quint64>{2, 1, 3}));
    // Starting from 23's children gives 231's B and A, then C, so 23's own list does not come
    // first.
    EXPECT_EQ(ids(KXResManager::getPackagesByParentID(23, context)), (QList<quint64>{2, 1, 3}));
    EXPECT_TRUE(KXResManager::getPackagesById(777, context).isEmpty());
    // Loops in the tables end.
    EXPECT_EQ(ids(KXResManager::getPackagesById(900, context)), (QList<quint64>{5}));
    EXPECT_EQ(ids(KXResManager::getPackagesById(901, context)), (QList<quint64>{5}));
    // Two categories of one id: no packages.
    category(23, 0);
    EXPECT_TRUE(KXResManager::getPackagesById(23, context).isEmpty());
}

TEST_F(Library, SingleRowsAndListsByTheirKeys) {
    EXPECT_EQ(KXResManager::getPackageById(2, context), b);
    EXPECT_FALSE(KXResManager::getPackageById(99, context));
    // The item id is set without saving, and the lookup still finds it by that id.
    b->setItem_idValue(204);
    EXPECT_EQ(KXResManager::getPackageByItemId(204, context), b);
    EXPECT_EQ(KXResManager::getCategoryById(2311, context)->parent_idValue(), 231);
    EXPECT_EQ(KXResManager::getCategoryByParentId(231, context)->db_idValue(), 2311u);
    EXPECT_FALSE(KXResManager::getCategoryByParentId(0, context)); // two roots: none
    EXPECT_EQ(KXResManager::getResById(12, context)->category_idValue(), 231);
    // Despite the similar name, this takes a category id: 231 holds resources 11 and 12.
    EXPECT_EQ(KXResManager::getResByID(231, context).size(), 2);
    // Looks up by resource id: resource 12 has only atom 121.
    EXPECT_EQ(KXResManager::getResatomById(12, context)->db_idValue(), 121u);
    EXPECT_FALSE(KXResManager::getResatomById(11, context)); // two atoms: none
    EXPECT_EQ(KXResManager::getPackageResById(1, context).size(), 2);
    // Looks up by dependant: atom 121 is the dependant of binding 51.
    EXPECT_EQ(KXResManager::getBindingsById(121, context)->db_idValue(), 51u);
    EXPECT_EQ(KXResManager::fetchAllenity(KXResatom::entityName(), context).size(), 4);
    // 23 has only 231 as a child, so the list is empty; a second child makes it two.
    EXPECT_TRUE(KXResManager::getMixContentByID(23, context).isEmpty()); // one child only
    category(232, 23);
    EXPECT_EQ(KXResManager::getMixContentByID(23, context).size(), 2);
}

TEST_F(Library, UsageCountsFollowThePageButAnOpenedPackageNeverBecomesNew) {
    a->setUsage_countValue(3);
    ASSERT_TRUE(context->save());
    // Background, effect and two elements from resource 11 (in A and B); ids that count for nothing.
    const QJsonObject block = TestSupport::jsonObject(R"({
        "bg": {"res_id": "11"}, "effect": {"res_id": 11},
        "entities": [{"res_id": 11}, {"res_id": 11.7}, {"res_id": 0}, {"res_id": -3}, {"name": "no id"},
                     {"res_id": "twelve"}, {"res_id": 555}]
    })");
    EXPECT_TRUE(KXResManager::decrementFromJSONBlock(block, context));
    EXPECT_EQ(a->usage_countValue(), 1); // four times, never below 1
    EXPECT_EQ(b->usage_countValue(), 0); // new stays new
    EXPECT_EQ(c->usage_countValue(), 0);

    EXPECT_TRUE(KXResManager::incrementFromJSONBlock(
        TestSupport::jsonObject(R"({"entities": [{"res_id": 11}]})"), context));
    // A goes from 1 to 2 and B from 0 to 1, since both link to resource 11.
    EXPECT_EQ(a->usage_countValue(), 2);
    EXPECT_EQ(b->usage_countValue(), 1); // both packages that list it
    EXPECT_FALSE(context->hasChanges()); // saved

    // Raised to the qint16 maximum, 32767; one more increment leaves it unchanged.
    a->setUsage_countValue(std::numeric_limits<qint16>::max());
    ASSERT_TRUE(context->save());
    KXResManager::incrementPackageUsageByResId(12, context);
    EXPECT_EQ(a->usage_countValue(), std::numeric_limits<qint16>::max());

    // Several blocks, and no block at all.
    EXPECT_TRUE(KXResManager::decrementFromJSONBlocks(
        QJsonArray{QJsonObject{{"bg", QJsonObject{{"res_id", 13}}}}, QJsonValue(), QJsonValue("text")},
        context));
    EXPECT_EQ(c->usage_countValue(), 0);
    // A null block still returns true.
    EXPECT_TRUE(KXResManager::decrementFromJSONBlock(QJsonValue(), context));
}

TEST_F(Library, DeletingAPackageKeepsWhatAnotherPackageStillLists) {
    KXResManager::deletePackageWithId(1, context);
    EXPECT_EQ(storedIds<KXPackage>(), (QList<quint64>{2, 3, 4, 5}));
    // Link rows 1 and 2, package 1's, are gone.
    EXPECT_EQ(storedIds<KXPackageRes>(), (QList<quint64>{3, 4}));
    // 12 was A's alone: gone with its atom and the binding that names that atom; 11 stays for B.
    EXPECT_EQ(storedIds<KXRes>(), (QList<quint64>{11, 13}));
    EXPECT_EQ(storedIds<KXResatom>(), (QList<quint64>{111, 112, 131}));
    EXPECT_EQ(storedIds<KXBinding>(), (QList<quint64>{52}));
    // The count read from disk confirms that the deletion was saved.
    EXPECT_EQ(rowsOnDisk<KXRes>(), 2); // saved

    // B goes too: now 11 is listed by nobody, and both its atoms go.
    KXResManager::deletePackageWithId(2, context);
    EXPECT_EQ(storedIds<KXRes>(), (QList<quint64>{13}));
    EXPECT_EQ(storedIds<KXResatom>(), (QList<quint64>{131}));
    // An unknown package changes nothing.
    KXResManager::deletePackageWithId(99, context);
    EXPECT_EQ(storedIds<KXPackage>(), (QList<quint64>{3, 4, 5}));
}

TEST_F(Library, AtomsOfTheVisiblePackagesUnderACategory) {
    // Resource 11 is listed by A (row 1) and B (row 3); the later row maps it to B.
    auto byPackage = KXResManager::getCategoryResById(23, context);
    EXPECT_EQ(byPackage.keys(), (QList<quint64>{1, 2}));
    QList<quint64> atomsOfB;
    for (const auto& atom : byPackage.value(2).atoms)
        atomsOfB.append(atom->db_idValue());
    EXPECT_EQ(atomsOfB, (QList<quint64>{111, 112}));
    // A keeps only 121, since 11's atoms went to B.
    EXPECT_EQ(byPackage.value(1).atoms.size(), 1); // 121
    // Hiding B removes its key from the next query.
    b->setHideValue(1);
    byPackage = KXResManager::getCategoryResById(23, context);
    EXPECT_EQ(byPackage.keys(), (QList<quint64>{1}));
}

TEST_F(Library, TheSectionsOfAKindPutTheBasePackagesFirstThenTheNewest) {
    KXResFetcher fetcher;
    const auto sections = fetcher.resourcesArrayWithInfo("PROP", context);
    // One base section followed by one section per package shown below.
    ASSERT_EQ(sections.size(), 4);
    EXPECT_TRUE(sections.at(0)->basePackages().has_value());
    EXPECT_EQ(sections.at(0)->resourcesTitle(), "Base Pack");
    EXPECT_EQ(sections.at(0)->resourcesImage(), "basepackage");
    QList<quint64> order;
    for (qsizetype i = 1; i < sections.size(); ++i)
        order.append(sections.at(i)->package()->db_idValue());
    // Ordered by creation year: B (2022), C (2021), A (2020).
    EXPECT_EQ(order, (QList<quint64>{2, 3, 1})); // newest first
    EXPECT_EQ(fetcher.info(), "PROP");
    // The set holds the kind's two roots and all their descendants.
    EXPECT_EQ(fetcher.categoryIDs(), (QSet<qint64>{23, 231, 2311, 22, 221}));
    for (const auto& section : sections) {
        EXPECT_EQ(section->resInfo(), "PROP");
        // Each section carries the same ids as a sorted list.
        EXPECT_EQ(section->categoryIDs(), (QList<qint64>{22, 23, 221, 231, 2311}));
    }

    // PROP maps to 23 and then 22, in that order.
    EXPECT_EQ(KXResFetcher::categoryIDForInfo("PROP"), (QStringList{"23", "22"}));
    EXPECT_EQ(KXResFetcher::categoryIDForInfo("BG"), QStringList{"24"});
    EXPECT_FALSE(KXResFetcher::categoryIDForInfo("EFFECT").has_value());
    // For a kind with no mapping, the fetcher returns no sections and its category set is emptied
    // again.
    EXPECT_TRUE(fetcher.resourcesArrayWithInfo("EFFECT", context).isEmpty());
    EXPECT_TRUE(fetcher.categoryIDs().isEmpty());
}

TEST_F(Library, ALocalSectionListsItsPackagesResourcesOfItsCategoriesOnce) {
    // A null package gives no section.
    EXPECT_FALSE(KXResourceData::resourceDataWithData(std::shared_ptr<KXPackage>(), "PROP", {231}));
    const auto section = KXResourceData::resourceDataWithData(a, "PROP", {231});
    ASSERT_TRUE(section);
    // A's resources in category 231 are 11 and 12.
    EXPECT_EQ(section->resourcesCount(), 2);
    EXPECT_EQ(section->resourcesTitle(), "Hats");
    // Index 1 is resource 12, whose thumbnail path is joined to the resources directory.
    EXPECT_EQ(section->resourceImageAtIndex(1),
              QDir(Settings::getResourcesDirectory()).filePath("thumbs/12.png"));
    // Indexes past either end give an empty string.
    EXPECT_TRUE(section->resourceImageAtIndex(2).isEmpty());
    EXPECT_TRUE(section->resourceImageAtIndex(-1).isEmpty());
    // A local section returns false and never calls the completion.
    EXPECT_FALSE(section->loadDataFromServerWithCompletion([](std::optional<KXError>) { ADD_FAILURE(); }));
    // None of A's resources is in 2311, so the count is 0.
    EXPECT_EQ(KXResourceData::resourceDataWithData(a, "PROP", {2311})->resourcesCount(), 0);

    // Base packages A and D both hold 11 and 12: each once, where first met.
    const auto merged =
        KXResourceData::resourceDataWithData(QList<std::shared_ptr<KXPackage>>{d, a}, "PROP", {231});
    QList<quint64> items;
    for (const auto& r : merged->resArr())
        items.append(r->db_idValue());
    EXPECT_EQ(items, (QList<quint64>{11, 12}));
}

} // namespace
