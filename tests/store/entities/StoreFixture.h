#pragma once
// A fresh KXModel store in a temporary folder, its main context installed as the app's, and
// the log captured.
#include "core/KXLog.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        openStore();
        sink = KXLogging::addSink([this](const QString& line) { logLines.append(line); });
    }
    void TearDown() override {
        KXLogging::removeSink(sink);
        KXCoreDataController::setMainContext(nullptr);
    }

    void openStore() {
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        ASSERT_TRUE(coordinator->addStore(storePath(), {}, &error)) << error.description().toStdString();
        context = coordinator->mainContext();
        KXCoreDataController::setMainContext(context);
    }

    // The rows as another connection reads them from the file (its context lives with the test).
    QList<ManagedObjectPtr> rowsOnDisk(const FetchRequest& request) {
        readers.append(coordinator->newContext(ContextKind::Main));
        return readers.last()->fetch(request);
    }

    int linesContaining(const QString& text) const {
        int n = 0;
        for (const QString& l : logLines)
            n += l.contains(text) ? 1 : 0;
        return n;
    }

    // Counts the saves of the main context.
    int countSaves() {
        saves = 0;
        saveObserver = context->addObserver([this](const ChangeSet&, bool merged) {
            if (!merged)
                ++saves;
        });
        return saveObserver;
    }

    QString storePath() const { return dir.filePath(QStringLiteral("KXModel.sqlite")); }

    QTemporaryDir dir;
    StoreCoordinatorPtr coordinator;
    QList<ManagedObjectContextPtr> readers;
    ManagedObjectContextPtr context;
    QStringList logLines;
    int sink = 0;
    int saves = 0;
    int saveObserver = 0;
};
