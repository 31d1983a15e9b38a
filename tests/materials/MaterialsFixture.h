#pragma once
// A fresh store in a temporary folder with its main context installed as the app's, an empty
// library folder under Documents, the log captured, and helpers that write package folders and
// zip archives (well-formed ones through the app's writer, hostile ones entry by entry).
#include "core/KXLog.h"
#include "core/ZipArchive.h"
#include "foundation/Settings.h"
#include "materials/KXResArchive.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <minizip/zip.h>

namespace MaterialsTest {

// One entry of a hand-made archive.
struct RawEntry {
    QByteArray name;
    QByteArray data;
    bool symlink = false;
};

// Writes an archive entry by entry, names as given (no checks), links with the Unix link mode.
inline bool writeRawZip(const QString& path, const QList<RawEntry>& entries) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const RawEntry& e : entries) {
        zip_fileinfo info{};
        info.external_fa = (e.symlink ? 0120777UL : 0100644UL) << 16;
        ok = ok && zipOpenNewFileInZip4_64(zip, e.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                           Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8 /* made on Unix */, 0,
                                           0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, e.data.constData(), unsigned(e.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

inline bool writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A picture of one colour as PNG bytes.
inline QByteArray pngBytes(const QColor& color, int side = 16) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeTable(const QString& folder, const QString& file, const QJsonArray& rows) {
    return writeFile(QDir(folder).filePath(file), QJsonDocument(rows).toJson());
}

// Collects progress values from any thread.
struct ProgressLog {
    QMutex mutex;
    QList<qint32> values;
    void add(qint32 v) {
        QMutexLocker lock(&mutex);
        values.append(v);
    }
    QList<qint32> taken() {
        QMutexLocker lock(&mutex);
        return values;
    }
    std::function<void(qint32)> block() {
        return [this](qint32 v) { add(v); };
    }
};

class Fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        ASSERT_TRUE(coordinator->addStore(dir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error))
            << error.description().toStdString();
        context = coordinator->mainContext();
        KXCoreDataController::setMainContext(context);
        // Each test starts with an empty app folder (library, comics, characters) and temporary folder:
        // what an earlier test downloaded must not show in this one's folders.
        QDir(Settings::getAppDirectory()).removeRecursively();
        QDir(Settings::getTempDirectory()).removeRecursively();
        QDir().mkpath(Settings::getResourcesDirectory());
        QDir().mkpath(Settings::getTempDirectory());
        sink = KXLogging::addSink([this](const QString& line) {
            QMutexLocker lock(&logMutex);
            logLines.append(line);
        });
    }
    void TearDown() override {
        KXResArchive::waitForQueue();
        QCoreApplication::processEvents();
        KXLogging::removeSink(sink);
        KXCoreDataController::setMainContext(nullptr);
    }

    template <typename T> QList<std::shared_ptr<T>> rows(const Predicate& predicate = Predicate()) {
        QList<std::shared_ptr<T>> out;
        for (const auto& o : context->fetch(FetchRequest(T::entityName(), predicate)))
            if (auto t = managed_cast<T>(o))
                out.append(t);
        return out;
    }
    template <typename T> std::shared_ptr<T> row(quint64 dbId) {
        const auto list = rows<T>(Predicate::equal(QStringLiteral("db_id"), dbId));
        return list.size() == 1 ? list.first() : nullptr;
    }
    // What a second connection reads from the file: only what was saved.
    template <typename T> qsizetype rowsOnDisk() {
        readers.append(coordinator->newContext(ContextKind::Main));
        return readers.last()->fetch(FetchRequest(T::entityName(), Predicate())).size();
    }
    QStringList stagingLeftovers() const {
        return QDir(Settings::getTempDirectory())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    int linesContaining(const QString& text) {
        QMutexLocker lock(&logMutex);
        int n = 0;
        for (const QString& l : logLines)
            n += l.contains(text) ? 1 : 0;
        return n;
    }

    QTemporaryDir dir;
    StoreCoordinatorPtr coordinator;
    ManagedObjectContextPtr context;
    QList<ManagedObjectContextPtr> readers;
    QMutex logMutex;
    QStringList logLines;
    int sink = 0;
};

// The tables of a small package: package 500, resources 501 and 502 (atoms 601, 602 and 603 of
// 501, 502 and a resource that is not in the package), categories 701 and 702, and one row each
// of the id tables.
inline void writeSmallPackage(const QString& jsons) {
    writeTable(jsons, "package.json",
               {QJsonObject{{"db_id", "500"},
                            {"name", "Hats"},
                            {"version", "1.2"},
                            {"type", "3"},
                            {"created", "2016-05-01 10:00:00"}}});
    writeTable(
        jsons, "res.json",
        {QJsonObject{{"db_id", "501"}, {"name", "cap"}, {"category_id", "701"}, {"publish_type", 2}},
         QJsonObject{
             {"db_id", "502"}, {"name", "hat"}, {"category_id", "701"}, {"publish_type", QJsonValue()}}});
    writeTable(
        jsons, "resatom.json",
        {QJsonObject{{"db_id", "601"}, {"res_id", "501"}, {"filename", "hats/cap.png"}, {"bound_x", 40}},
         QJsonObject{{"db_id", "602"}, {"res_id", "502"}, {"filename", "hats/hat.png"}},
         QJsonObject{{"db_id", "603"}, {"res_id", "999"}, {"filename", "other.png"}}});
    writeTable(jsons, "category.json",
               {QJsonObject{{"db_id", "701"}, {"name", "hats"}, {"parent_id", "0"}},
                QJsonObject{{"db_id", "702"}, {"name", "caps"}, {"parent_id", "701"}}});
    writeTable(jsons, "packageres.json",
               {QJsonObject{{"db_id", "801"}, {"package_id", "500"}, {"res_id", "501"}}});
    writeTable(jsons, "resatomtag.json",
               {QJsonObject{{"db_id", "901"}, {"tag", "summer"}, {"resatom_id", "601"}}});
    writeTable(jsons, "binding.json",
               {QJsonObject{{"db_id", "951"},
                            {"description", "pair"},
                            {"subject_id", "601"},
                            {"dependant_id", "602"},
                            {"subject_res_id", 501},
                            {"dependant_res_id", 502}}});
}

} // namespace MaterialsTest
