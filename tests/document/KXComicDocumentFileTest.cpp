// The comic document's file: naming, writing in one step, and opening a draft's document, which
// starts a new comic when the file is missing and refuses (leaving the file alone) when it is damaged.
#include "document/KXComicDocumentFile.h"

#include "core/FileUtil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ComicDocumentFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString folder() const { return dir.filePath("app/comics/jsons"); }
    void put(const QString& name, const QByteArray& bytes) {
        ASSERT_TRUE(FileUtil::makePath(folder()));
        ASSERT_TRUE(FileUtil::writeAtomically(QDir(folder()).filePath(name), bytes));
    }
    QTemporaryDir dir;
};

TEST_F(ComicDocumentFile, NamesFollowTheUserTheComicAndTheOpening) {
    const QString unique = KXComicDocumentFile::newUniqueString();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(unique).hasMatch());
    EXPECT_NE(unique, KXComicDocumentFile::newUniqueString());
    EXPECT_EQ(KXComicDocumentFile::fileName(4294967297, 0, "abc"),
              QStringLiteral("json_42949672970_abc.json"));
    EXPECT_EQ(KXComicDocumentFile::relativePath("json_10015010_abc.json"),
              QStringLiteral("app/comics/jsons/json_10015010_abc.json"));
}

TEST_F(ComicDocumentFile, WritesAndOpensTheSameDocument) {
    KXComicDocument document = KXComicDocument::newComic();
    document.title = "Saved";
    document.blocks.append(KXComicDocument::newPage(1));
    document.blocks.last().vertical = true;
    KXError error;
    const auto path = KXComicDocumentFile::write(document, "json_1_a.json", folder(), &error);
    ASSERT_TRUE(path.has_value()) << error.description().toStdString();
    EXPECT_EQ(*path, QStringLiteral("app/comics/jsons/json_1_a.json"));

    // Saving again in the same opening overwrites the same file.
    document.title = "Saved twice";
    ASSERT_TRUE(KXComicDocumentFile::write(document, "json_1_a.json", folder()).has_value());
    const auto opened = KXComicDocumentFile::open(*path, folder());
    ASSERT_EQ(opened.status, KXComicDocumentFile::Opened::Status::Opened);
    EXPECT_EQ(opened.document.title, QStringLiteral("Saved twice"));
    ASSERT_EQ(opened.document.blocks.size(), 2);
    EXPECT_TRUE(opened.document.blocks.at(1).vertical);
    EXPECT_EQ(opened.document.serialize(), document.serialize());

    EXPECT_FALSE(KXComicDocumentFile::write(document, "../escape.json", folder(), &error).has_value());
    EXPECT_EQ(error.code, KXComicDocumentFile::BadName);
    EXPECT_FALSE(QFile::exists(dir.filePath("app/comics/escape.json")));
}

TEST_F(ComicDocumentFile, AMissingDocumentStartsANewComicWithOnePage) {
    for (const QString& dataJson : {QString(), QString(""), QString("app/comics/jsons/json_1_gone.json"),
                                    QString("app/comics/jsons/.."), QString("app/comics/jsons/")}) {
        SCOPED_TRACE(dataJson.toStdString());
        const auto opened = KXComicDocumentFile::open(dataJson, folder());
        EXPECT_EQ(opened.status, KXComicDocumentFile::Opened::Status::StartedNew);
        EXPECT_FALSE(opened.error.has_value());
        ASSERT_EQ(opened.document.blocks.size(), 1);
        EXPECT_EQ(opened.document.blocks.first().background.colour, KXDocumentColor::white());
        EXPECT_EQ(opened.document.fontSize, QJsonValue(16));
        EXPECT_EQ(opened.document.intro, QStringLiteral("This comic is about ..."));
    }
}

TEST_F(ComicDocumentFile, ADamagedDocumentIsRefusedAndKept) {
    const QList<QByteArray> damaged{"{\"blocks\": [", "not json", "[1, 2, 3]", QByteArray(), "\"text\""};
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        put("json_1_damaged.json", bytes);
        const auto opened = KXComicDocumentFile::open("app/comics/jsons/json_1_damaged.json", folder());
        EXPECT_EQ(opened.status, KXComicDocumentFile::Opened::Status::Unreadable);
        ASSERT_TRUE(opened.error.has_value());
        EXPECT_EQ(opened.error->code, KXComicDocumentFile::Unreadable);
        EXPECT_FALSE(opened.error->localizedDescription.isEmpty());
        EXPECT_TRUE(opened.document.blocks.isEmpty());
        QFile file(QDir(folder()).filePath("json_1_damaged.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
    }
    // A folder where the document should be is not a document either way; it is not touched.
    ASSERT_TRUE(QDir().mkpath(QDir(folder()).filePath("json_1_folder.json")));
    EXPECT_EQ(KXComicDocumentFile::open("app/comics/jsons/json_1_folder.json", folder()).status,
              KXComicDocumentFile::Opened::Status::StartedNew);
    EXPECT_FALSE(
        KXComicDocumentFile::write(KXComicDocument::newComic(), "json_1_folder.json", folder()).has_value());
    EXPECT_TRUE(QFileInfo(QDir(folder()).filePath("json_1_folder.json")).isDir());
}

} // namespace
