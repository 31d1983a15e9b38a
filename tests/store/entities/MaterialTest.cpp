// The material library's rows: table loaders, package flags, resource lookups.
#include "StoreFixture.h"

#include "store/KXBinding.h"
#include "store/KXCategory.h"
#include "store/KXPackage.h"
#include "store/KXPackageRes.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "store/KXResatomTag.h"

#include "support/TestHome.h"
#include <QJsonDocument>

namespace {

using TestSupport::jsonObject;

class Material : public StoreFixture {};

// The package is loaded twice. The first row gives numbers as strings and a created text that is
// read as local time. The second row zeroes usage_count and purchase_id even though they were set
// to 4 and 9 just before. The version "2" from the first load does not survive a second load whose
// row lacks that key.
TEST_F(Material, PackageLoadCountsAsNeverOpened) {
    auto package = KXPackage::insertInManagedObjectContext(context);
    package->loadFromDictionary(jsonObject(
        R"({"db_id":"7","name":"hats","version":"2","type":"3","created":"2015-01-02 03:04:05"})"));
    EXPECT_EQ(package->db_idValue(), 7u);
    EXPECT_EQ(package->typeValue(), 3);
    EXPECT_EQ(package->created(), QDateTime(QDate(2015, 1, 2), QTime(3, 4, 5), Qt::LocalTime));
    package->setUsage_countValue(4);
    package->setPurchase_idValue(9);
    package->loadFromDictionary(jsonObject(R"({"db_id":null,"name":"hats"})"));
    // Zeroing the usage count is what makes a loaded package read as never opened: alreadyOpen
    // answers false at a count of 0, as AlreadyOpenMarksOnce checks.
    EXPECT_EQ(package->usage_countValue(), 0);
    EXPECT_EQ(package->purchase_idValue(), 0);
    EXPECT_EQ(package->db_idValue(), 7u);     // null keeps it
    EXPECT_TRUE(package->version().isNull()); // missing key: no value
}

// Each row decides whether created and db_id end up valid. A null created still gives a valid
// date. A slash-separated date gives none. The string "abc" gives no id. A JSON number 12 gives an
// id, and an absent created leaves the date invalid.
TEST_F(Material, CreatedAndIdRules) {
    struct Case {
        const char* row;
        bool hasDate;
        bool hasId;
    };
    const Case cases[] = {
        {R"({"created":null,"db_id":"12"})", true, true},
        {R"({"created":"2015/01/02 03:04:05","db_id":"abc"})", false, false},
        {R"({"db_id":12})", false, true},
    };
    for (const Case& c : cases) {
        auto package = KXPackage::insertInManagedObjectContext(context);
        package->loadFromDictionary(jsonObject(c.row));
        // Streaming the row makes a failure name the case that broke.
        EXPECT_EQ(package->created().isValid(), c.hasDate) << c.row;
        EXPECT_EQ(package->db_id().isValid(), c.hasId) << c.row;
    }
}

// clearPackages sets hide to 1 on the package with downloaded 1. The package that never had
// downloaded set keeps hide unset. No unsaved changes remain afterwards, so the call saves its own
// edits.
TEST_F(Material, ClearPackagesHidesDownloadedOnes) {
    auto downloaded = KXPackage::insertInManagedObjectContext(context);
    downloaded->setDownloadedValue(1);
    downloaded->setHideValue(0);
    auto builtIn = KXPackage::insertInManagedObjectContext(context);
    ASSERT_TRUE(context->save());
    KXPackage::clearPackages();
    EXPECT_EQ(downloaded->hideValue(), 1);
    EXPECT_FALSE(builtIn->hide().isValid());
    EXPECT_FALSE(context->hasChanges());
    // From here the fixture counts saves into saves, starting at zero.
    countSaves();
    KXPackage::clearPackages(); // nothing visible left: no save
    EXPECT_EQ(saves, 0);
}

// alreadyOpen reports whether the usage count was already above zero and raises a count of 0 to 1.
// Trace: 0 gives false and becomes 1, the next call gives true, and a count of 3 gives true and
// stays 3.
TEST_F(Material, AlreadyOpenMarksOnce) {
    auto package = KXPackage::insertInManagedObjectContext(context);
    package->setUsage_countValue(0);
    EXPECT_FALSE(package->alreadyOpen());
    EXPECT_EQ(package->usage_countValue(), 1);
    EXPECT_TRUE(package->alreadyOpen());
    package->setUsage_countValue(3);
    EXPECT_TRUE(package->alreadyOpen());
    EXPECT_EQ(package->usage_countValue(), 3);
}

// isBasePackage is false while the name is unset and compares the name case-sensitively: the
// lowercase name matches and the uppercase variant does not.
TEST_F(Material, BasePackageByName) {
    auto package = KXPackage::insertInManagedObjectContext(context);
    EXPECT_FALSE(package->isBasePackage());
    package->setName(QStringLiteral("girl_base_addon_2"));
    EXPECT_TRUE(package->isBasePackage());
    package->setName(QStringLiteral("girl_BASE_ADDON_2"));
    EXPECT_FALSE(package->isBasePackage());
}

// resFilterWithPredicate keeps the package's own item order, not db_id order, and looks only at
// items in the package. Here the package order is db 4, 2, 1. The category 5 items among them are
// 4 and 1, so the result is reses[3] then reses[0].
TEST_F(Material, ResFilterKeepsPackageOrder) {
    auto package = KXPackage::insertInManagedObjectContext(context);
    QList<std::shared_ptr<KXRes>> reses;
    // Each pair is a db_id and a category_id.
    for (const auto& [db, category] : QList<QPair<int, int>>{{1, 5}, {2, 6}, {3, 5}, {4, 5}}) {
        auto res = KXRes::insertInManagedObjectContext(context);
        res->setDb_idValue(db);
        res->setCategory_idValue(category);
        reses.append(res);
    }
    package->setReses({reses[3], reses[1], reses[0]});
    auto outside = reses[2]; // category 5 but not in the package
    // Predicate::in is given a one-value list, so it acts like equality on category 5.
    const auto found = package->resFilterWithPredicate(Predicate::in(QStringLiteral("category_id"), {5}));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0], reses[3]);
    EXPECT_EQ(found[1], reses[0]);
    EXPECT_TRUE(
        package->resFilterWithPredicate(Predicate::equal(QStringLiteral("category_id"), 99)).isEmpty());
}

// publish_type loads null as 1, keeps 2 as 2, and stays unset when the key is absent. The atom
// shows the other null defaults: null fps becomes 0, null is_animated becomes false, and null
// publish_type becomes 1, while the string "34" for res_id reads as 34.
TEST_F(Material, ResAndAtomNumbers) {
    struct Case {
        const char* row;
        QVariant publishType;
    };
    const Case cases[] = {
        {R"({"publish_type":null})", 1}, {R"({"publish_type":2})", 2}, {R"({})", QVariant()}};
    for (const Case& c : cases) {
        auto res = KXRes::insertInManagedObjectContext(context);
        res->loadFromDictionary(jsonObject(c.row));
        EXPECT_EQ(res->publish_type().isValid(), c.publishType.isValid()) << c.row;
        if (c.publishType.isValid()) {
            EXPECT_EQ(res->publish_typeValue(), c.publishType.toInt()) << c.row;
        }
    }
    auto atom = KXResatom::insertInManagedObjectContext(context);
    atom->loadFromDictionary(
        jsonObject(R"({"fps":null,"frames":12,"res_id":"34","is_animated":null,"publish_type":null})"));
    EXPECT_EQ(atom->fps(), QVariant(0));
    EXPECT_EQ(atom->framesValue(), 12);
    EXPECT_EQ(atom->res_idValue(), 34);
    EXPECT_EQ(atom->is_animated(), QVariant(false));
    EXPECT_EQ(atom->publish_typeValue(), 1);
    EXPECT_FALSE(atom->bound_x().isValid()); // missing key: no value
}

// toDictionary returns 17 entries, one more than the 16 names from getProperties. An unset data
// entry comes back as a null variant, iscloud comes back as false, and loaded keys such as name
// and bound_x come back as loaded.
TEST_F(Material, AtomDictionaryHasSeventeenKeys) {
    auto atom = KXResatom::insertInManagedObjectContext(context);
    atom->loadFromDictionary(jsonObject(R"({"db_id":"3","name":"hat","filename":"a/b.png","bound_x":40})"));
    const QVariantMap d = atom->toDictionary();
    EXPECT_EQ(d.size(), 17);
    EXPECT_EQ(d.value(QStringLiteral("data")).typeId(), QMetaType::Nullptr);
    EXPECT_EQ(d.value(QStringLiteral("iscloud")), QVariant(false));
    EXPECT_EQ(d.value(QStringLiteral("name")).toString(), QStringLiteral("hat"));
    EXPECT_EQ(d.value(QStringLiteral("bound_x")).toInt(), 40);
    EXPECT_EQ(KXResatom::getProperties().size(), 16);
}

TEST_F(Material, LookupsByIds) {
    // resFor finds the row inserted just after this line without a save, so it sees objects still
    // pending in the context.
    EXPECT_EQ(KXRes::resFor(5, context), nullptr);
    auto res = KXRes::insertInManagedObjectContext(context);
    res->setDb_idValue(5);
    EXPECT_EQ(KXRes::resFor(5, context), res);

    // The row's description key fills desc. In the second row a null description gives a null
    // string.
    auto rule = KXBinding::insertInManagedObjectContext(context);
    rule->loadFromDictionary(jsonObject(
        R"({"db_id":"1","subject_id":"10","subject_res_id":3,"dependant_id":"20","dependant_res_id":5,
                                      "description":"face"})"));
    auto other = KXBinding::insertInManagedObjectContext(context);
    other->loadFromDictionary(
        jsonObject(R"({"db_id":"2","subject_id":"10","dependant_res_id":6,"description":null})"));
    EXPECT_EQ(rule->desc(), QStringLiteral("face"));
    EXPECT_TRUE(other->desc().isNull());
    EXPECT_EQ(rule->subject_res_idValue(), 3);
    // The lookup matches subject_id 10 together with dependant_res_id 5. Both bindings have
    // subject 10, but the second has dependant_res_id 6, so only the first comes back.
    const auto rules = KXBinding::fetchBindingBySubjectID(10, 5, context);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.first()->dependant_idValue(), 20);
    // An invalid subject id gives an empty list, and no line mentioning Binding is recorded.
    EXPECT_TRUE(KXBinding::fetchBindingBySubjectID(QVariant(), 5, context).isEmpty());
    EXPECT_EQ(linesContaining(QStringLiteral("Binding")), 0); // no fetch for a missing id

    auto tag = KXResatomTag::insertInManagedObjectContext(context);
    // A null tag gives a null string, and the string "3" reads as resatom_id 3.
    tag->loadFromDictionary(jsonObject(R"({"db_id":"1","resatom_id":"3","tag":null})"));
    EXPECT_TRUE(tag->tag().isNull());
    EXPECT_EQ(tag->resatom_idValue(), 3);

    auto category = KXCategory::insertInManagedObjectContext(context);
    // is_group takes a JSON bool, parent_id takes a string number, and a null code gives a null
    // string.
    category->loadFromDictionary(
        jsonObject(R"({"db_id":"4","parent_id":"1","is_group":true,"name":"Hats","code":null})"));
    EXPECT_TRUE(category->is_groupValue());
    EXPECT_EQ(category->parent_idValue(), 1);
    EXPECT_TRUE(category->code().isNull());
    auto link = KXPackageRes::insertInManagedObjectContext(context);
    // A non-numeric res_id "x" leaves res_id unset. KXMessage's leading-number rule in RecordsTest
    // turns "abc" into 0 instead.
    link->loadFromDictionary(jsonObject(R"({"db_id":"1","package_id":"7","res_id":"x"})"));
    EXPECT_EQ(link->package_idValue(), 7);
    EXPECT_FALSE(link->res_id().isValid());
    EXPECT_TRUE(context->save());
}

} // namespace
