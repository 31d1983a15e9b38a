/*
 * Checks Predicate in two ways on the same nine Res rows: as a fetch against the store and as
 * matches() on objects already loaded, and the two must agree case by case. Values holding quotes,
 * LIKE wildcards, backslashes or SQL text must be taken as literal text. Objects still pending in
 * a context must match the same way before and after they are saved.
 */
#include "StoreFixture.h"

using namespace StoreTest;

namespace {
using StoreTest::kName;
using StoreTest::kRes;

class PredicateTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        coordinator = open();
        auto context = coordinator->mainContext();
        const QStringList names = {
            "plain", "it's", "50%", "a_b", "axb", "back\\slash", "Robert'); DROP TABLE Res;--", "ABC", "abc"};
        qint64 i = 0;
        for (const auto& n : names) {
            auto res = context->insertNewObject(kRes);
            res->setString(kName, n);
            res->setInt64(QStringLiteral("category_id"), ++i);
        }
        ASSERT_TRUE(context->save());
    }
    // Fetches through a new main context unless one is given, sorted by name ascending. Any fetch
    // error is recorded as a test failure, and the names found so far are still returned.
    QStringList matches(const Predicate& p, ManagedObjectContextPtr context = nullptr) {
        if (!context)
            context = coordinator->newContext(ContextKind::Main);
        KXError error;
        QStringList out;
        for (const auto& o : context->fetch(FetchRequest(kRes, p, {{kName, true}}), &error))
            out.append(o->stringValue(kName));
        EXPECT_EQ(error.code, 0) << error.localizedDescription.toStdString();
        return out;
    }
    StoreCoordinatorPtr coordinator;
};

TEST_F(PredicateTest, HostileValuesBindAsPlainText) {
    struct Case {
        const char* what;
        Predicate predicate;
        QStringList expected;
    };
    // Expected lists are in name-ascending order to match matches(). For "not", the values
    // containing a lowercase b are a_b, axb, back\slash, the Robert text and abc, which leaves
    // 50%, ABC, it's and plain. For "and/or", category_id below 3 gives plain and it's, the name
    // "abc" adds abc, and notEqual then drops plain.
    const Case cases[] = {
        {"quote", Predicate::equal(kName, QStringLiteral("it's")), {"it's"}},
        {"injection text",
         Predicate::equal(kName, QStringLiteral("Robert'); DROP TABLE Res;--")),
         {"Robert'); DROP TABLE Res;--"}},
        {"or-true text", Predicate::equal(kName, QStringLiteral("x' OR '1'='1")), {}},
        {"percent is literal", Predicate::contains(kName, QStringLiteral("%")), {"50%"}},
        {"underscore is literal", Predicate::contains(kName, QStringLiteral("_")), {"a_b"}},
        {"backslash is literal", Predicate::contains(kName, QStringLiteral("\\")), {"back\\slash"}},
        {"begins with", Predicate::beginsWith(kName, QStringLiteral("a")), {"a_b", "abc", "axb"}},
        {"begins with is case-sensitive", Predicate::beginsWith(kName, QStringLiteral("AB")), {"ABC"}},
        {"begins with, case folded",
         Predicate::beginsWith(kName, QStringLiteral("AB"), true),
         {"ABC", "abc"}},
        {"ends with", Predicate::endsWith(kName, QStringLiteral("%")), {"50%"}},
        {"in list",
         Predicate::in(kName, {QStringLiteral("it's"), QStringLiteral("%"), QStringLiteral("abc")}),
         {"abc", "it's"}},
        {"empty in list", Predicate::in(kName, {}), {}},
        {"not", !Predicate::contains(kName, QStringLiteral("b")), {"50%", "ABC", "it's", "plain"}},
        {"and/or",
         (Predicate::less(QStringLiteral("category_id"), 3) ||
          Predicate::equal(kName, QStringLiteral("abc"))) &&
             Predicate::notEqual(kName, QStringLiteral("plain")),
         {"abc", "it's"}},
        {"matching map",
         Predicate::matching({{QStringLiteral("category_id"), 2}, {kName, QStringLiteral("it's")}}),
         {"it's"}},
    };
    // Loaded once in the same sort order, so the in-memory results line up with the expected
    // lists.
    auto all = coordinator->newContext(ContextKind::Main)->fetch(FetchRequest(kRes, {}, {{kName, true}}));
    for (const auto& c : cases) {
        EXPECT_EQ(matches(c.predicate), c.expected) << c.what;
        QStringList inMemory; // the same predicate on objects already loaded
        for (const auto& o : all)
            if (c.predicate.matches(*o))
                inMemory.append(o->stringValue(kName));
        EXPECT_EQ(inMemory, c.expected) << c.what;
    }
    // A misspelled attribute name matches nothing rather than failing.
    EXPECT_FALSE(Predicate::equal(QStringLiteral("nmae"), 1).matches(*all.first()));
    // All nine rows still exist after the injection text was used as a value.
    EXPECT_EQ(coordinator->mainContext()->count(FetchRequest(kRes)), 9); // nothing was dropped
}

TEST_F(PredicateTest, PendingObjectsAreJudgedLikeStoredRows) {
    auto context = coordinator->newContext(ContextKind::Main);
    auto pending = context->insertNewObject(kRes);
    pending->setString(kName, QStringLiteral("a%c"));
    auto absent = context->insertNewObject(kRes); // no name: never matches a comparison
    const Predicate predicates[] = {
        Predicate::contains(kName, QStringLiteral("%")),
        Predicate::beginsWith(kName, QStringLiteral("a")),
        !Predicate::contains(kName, QStringLiteral("b")),
        Predicate::notEqual(kName, QStringLiteral("plain")),
        Predicate::isNull(kName),
    };
    // Each round compares the matches while both objects are pending with the matches after
    // saving. It then deletes both and inserts fresh ones, so the next predicate again sees
    // pending objects.
    for (const auto& p : predicates) {
        const QStringList before = matches(p, context);
        ASSERT_TRUE(context->save());
        // "a%c" is expected among the matches for contains "%", beginsWith "a", not contains "b"
        // and notEqual "plain", and the nameless object among those for isNull, whether pending or
        // saved.
        EXPECT_EQ(matches(p, context), before) << p.description().toStdString();
        context->deleteObject(context->existingObject(pending->objectID()));
        context->deleteObject(context->existingObject(absent->objectID()));
        ASSERT_TRUE(context->save());
        pending = context->insertNewObject(kRes);
        pending->setString(kName, QStringLiteral("a%c"));
        absent = context->insertNewObject(kRes);
    }
}

} // namespace
