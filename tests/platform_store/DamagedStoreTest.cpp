// Store files damaged beyond their first page: found by the check at open, or by SQLite while in use,
// and set aside with their companions the way unreadable files are, so a fresh store opens.
#include "StoreFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace StoreTest;

namespace {

class DamagedStoreTest : public StoreFixture {
  protected:
    static constexpr qint64 kPage = 4096;
    static constexpr qint64 kFirstDamagedPage = 20; // leaves of the resource table
    static constexpr qint64 kDamagedPages = 4;

    // A store whose resources fill a few dozen pages, closed so that the file alone holds it.
    void makeStore() {
        {
            auto coordinator = open();
            auto context = coordinator->mainContext();
            for (int i = 0; i < 300; ++i) {
                auto res = context->insertNewObject(kRes);
                res->setString(kName, QStringLiteral("resource %1 ").arg(i) + QString(200, QLatin1Char('x')));
                res->setValue(QStringLiteral("db_id"), quint64(i + 1));
            }
            ASSERT_TRUE(context->save());
        }
        ASSERT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
        ASSERT_GT(QFileInfo(path).size(), (kFirstDamagedPage + kDamagedPages + 2) * kPage);
    }
    // Overwrites pages in the middle of the file; returns what was there.
    QByteArray damageMiddlePages() {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(kFirstDamagedPage * kPage);
        const QByteArray original = file.read(kDamagedPages * kPage);
        file.seek(kFirstDamagedPage * kPage);
        file.write(QByteArray(kDamagedPages * kPage, char(0xA5)));
        return original;
    }
    void restoreMiddlePages(const QByteArray& original) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(kFirstDamagedPage * kPage);
        file.write(original);
    }
    QByteArray fileBytes(const QString& name) const {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The fresh store in place of the damaged one is empty and takes a save.
    void expectFreshStore(const StoreCoordinatorPtr& coordinator) {
        auto context = coordinator->mainContext();
        EXPECT_EQ(context->count(FetchRequest(kRes)), 0);
        context->insertNewObject(kRes)->setString(kName, QStringLiteral("fresh"));
        EXPECT_TRUE(context->save());
    }
};

TEST_F(DamagedStoreTest, GarbageInTheMiddlePagesIsFoundAtOpenAndTheFileSetAside) {
    makeStore();
    damageMiddlePages();
    const QByteArray damaged = fileBytes(path);

    auto coordinator = StoreCoordinator::create(makeModel());
    KXError error;
    ASSERT_TRUE(coordinator->addStore(path, {}, &error)) << error.localizedDescription.toStdString();
    const auto& report = coordinator->setAsideReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->reason.code, StoreErrorSetAside);
    EXPECT_TRUE(report->reason.localizedDescription.contains(QStringLiteral("damaged")))
        << report->reason.localizedDescription.toStdString();
    EXPECT_EQ(fileBytes(report->setAsidePath), damaged); // kept as it was, never deleted
    expectFreshStore(coordinator);
}

TEST_F(DamagedStoreTest, DamageReportedInUseSetsTheFileAsideAtTheNextOpen) {
    makeStore();
    QByteArray original;
    {
        auto coordinator = open();
        ASSERT_FALSE(coordinator->setAsideReport());
        original = damageMiddlePages();
        // A connection that has not read those pages yet meets the damage.
        auto reader = coordinator->newContext(ContextKind::Main);
        KXError error;
        EXPECT_TRUE(reader->fetch(FetchRequest(kRes), &error).isEmpty());
        EXPECT_NE(error.code, 0);
        EXPECT_TRUE(QFile::exists(path + QStringLiteral("-damaged")));
    }
    // Even damage that the check at open would not see (here: the pages are whole again) counts.
    restoreMiddlePages(original);

    auto coordinator = StoreCoordinator::create(makeModel());
    ASSERT_TRUE(coordinator->addStore(path));
    const auto& report = coordinator->setAsideReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->reason.localizedDescription.contains(QStringLiteral("in use")))
        << report->reason.localizedDescription.toStdString();
    EXPECT_TRUE(QFile::exists(report->setAsidePath));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-damaged")));
    expectFreshStore(coordinator);

    // The fresh store opens as healthy the next time.
    coordinator.reset();
    auto again = StoreCoordinator::create(makeModel());
    ASSERT_TRUE(again->addStore(path));
    EXPECT_FALSE(again->setAsideReport());
    EXPECT_EQ(again->mainContext()->count(FetchRequest(kRes)), 1);
}

TEST_F(DamagedStoreTest, AHealthyStoreOpensWithItsRows) {
    makeStore();
    auto coordinator = open();
    EXPECT_FALSE(coordinator->setAsideReport());
    EXPECT_EQ(coordinator->mainContext()->count(FetchRequest(kRes)), 300);
}

} // namespace
