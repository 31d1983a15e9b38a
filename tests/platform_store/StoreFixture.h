/*
 * Shared pieces for the store tests. It holds string constants for entity, attribute and
 * relationship names, and makeModel, which builds the same three-entity model under any version
 * number. The fixture gives each test an empty temporary folder and a store path inside it. open()
 * creates a coordinator on that path and records a test failure with the error text if addStore
 * fails, but still returns the coordinator.
 */
#pragma once
// A small model shaped like the material library (Res with ordered Resatoms) and a store in a
// temporary folder.
#include "store/Store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace StoreTest {

// Names of the test model's entities and attributes.
inline const QString kRes = QStringLiteral("Res");
inline const QString kPackage = QStringLiteral("Package");
inline const QString kAtom = QStringLiteral("Resatom");
inline const QString kName = QStringLiteral("name");
inline const QString kAtoms = QStringLiteral("resatoms");

// Only the version number differs between calls, so migration tests can present the same entities
// as an older or newer model.
inline std::shared_ptr<ObjectModel> makeModel(int version = 1) {
    auto model = std::make_shared<ObjectModel>(version);
    // Res.resatoms is ordered with Resatom.res as its inverse, and Res.packages pairs with
    // Package.reses; each side names the other, which finalize checks.
    model->addEntity(QStringLiteral("Res"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("name"), AttributeKind::String)
        .addAttribute(QStringLiteral("category_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("state"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("is_group"), AttributeKind::Bool)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .addToMany(QStringLiteral("resatoms"), QStringLiteral("Resatom"),
                   {.ordered = true, .inverse = QStringLiteral("res")})
        .addToMany(QStringLiteral("packages"), QStringLiteral("Package"),
                   {.inverse = QStringLiteral("reses")});
    model->addEntity(QStringLiteral("Resatom"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("name"), AttributeKind::String)
        .addToOne(QStringLiteral("res"), QStringLiteral("Res"), {.inverse = QStringLiteral("resatoms")});
    // Package.name is required and defaults to "untitled"; reses uses DeleteRule::Nullify, so
    // deleting a Res only removes it from the package's list.
    model->addEntity(QStringLiteral("Package"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.unique = true})
        .addAttribute(QStringLiteral("name"), AttributeKind::String,
                      {.optional = false, .defaultValue = QStringLiteral("untitled")})
        .addToMany(
            QStringLiteral("reses"), QStringLiteral("Res"),
            {.ordered = true, .inverse = QStringLiteral("packages"), .deleteRule = DeleteRule::Nullify});
    return model;
}

class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stops the test if the temporary folder could not be made; the folder and everything in
        // it go away with the fixture.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Test.sqlite"));
    }
    StoreCoordinatorPtr open(int version = 1) {
        auto coordinator = StoreCoordinator::create(makeModel(version));
        KXError error;
        EXPECT_TRUE(coordinator->addStore(path, {}, &error)) << error.localizedDescription.toStdString();
        return coordinator;
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace StoreTest
