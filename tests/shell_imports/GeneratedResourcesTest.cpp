// The resources the build makes: every built-in package archive is complete (its tables parse,
// every file they name is in the archive), the category list, the reader archive, the images the
// editor's effects name, the word list and the translation table.
#include "core/Bundle.h"
#include "core/Localization.h"
#include "core/ZipArchive.h"
#include "services/WordFilter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QJsonArray readArray(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).array();
}

// Each of the six built-in archives is checked on its own under SCOPED_TRACE, so a failure names
// the archive it came from; packageIds lives outside the loop so a db_id repeated by two archives
// is caught.
TEST(GeneratedResources, EveryBuiltInPackageIsCompleteAndSafe) {
    const QStringList tables{"package.json",    "res.json",        "resatom.json", "category.json",
                             "packageres.json", "resatomtag.json", "binding.json"};
    QSet<QString> packageIds;
    for (const char* name : {"diy_male_01", "diy_female_01", "diy_accessories_01", "diy_bodies_01",
                             "diy_heads_01", "diy_patch_01"}) {
        SCOPED_TRACE(name);
        // An empty path means the build did not put this archive among the resources, and the
        // remaining checks would have nothing to open.
        const QString archive = Bundle::pathForResource(name, "zip");
        ASSERT_FALSE(archive.isEmpty());
        for (const ZipEntry& e : ZipArchive::entries(archive)) {
            EXPECT_TRUE(ZipArchive::isSafeEntryName(e.name)) << e.name.toStdString();
            EXPECT_FALSE(e.isSymlink);
        }
        QTemporaryDir out;
        // extract answers with an error only on failure, so an empty optional is success.
        ASSERT_FALSE(ZipArchive::extract(archive, out.filePath("x")).has_value());
        const QDir jsons(out.filePath("x/app/jsons"));
        const QDir images(out.filePath("x/app/resources"));
        // readArray yields an empty array for a file that will not open and for JSON that is not
        // an array, so this fails for a missing or malformed table too; binding.json alone may be
        // empty.
        for (const QString& table : tables)
            EXPECT_FALSE(readArray(jsons.filePath(table)).isEmpty() && table != "binding.json")
                << table.toStdString();

        const QJsonArray package = readArray(jsons.filePath("package.json"));
        ASSERT_EQ(package.size(), 1);
        // The set gathers the ids of the archives before this one, so the second archive carrying
        // an id already seen fails here.
        EXPECT_FALSE(packageIds.contains(package[0]["db_id"].toString())); // one id per package
        packageIds.insert(package[0]["db_id"].toString());

        QSet<QString> resIds;
        for (const QJsonValue& r : readArray(jsons.filePath("res.json"))) {
            resIds.insert(r["db_id"].toString());
            EXPECT_FALSE(QImage(images.filePath(r["thumbnail"].toString())).isNull())
                << r["thumbnail"].toString().toStdString();
        }
        for (const QJsonValue& a : readArray(jsons.filePath("resatom.json"))) {
            // Each atom must point at a res row of the same archive; resIds was filled from
            // res.json just above, so res.json has to be read first.
            EXPECT_TRUE(resIds.contains(a["res_id"].toString())) << a["db_id"].toString().toStdString();
            const QImage image(images.filePath(a["filename"].toString()));
            EXPECT_EQ(image.size(), QSize(128, 128)) << a["filename"].toString().toStdString();
        }
    }
}

TEST(GeneratedResources, TheCategoryListAndTheReaderArchive) {
    const QJsonArray categories = readArray(Bundle::pathForResource("category", "json"));
    QSet<QString> ids;
    for (const QJsonValue& c : categories)
        ids.insert(c["db_id"].toString());
    // The set drops repeated ids, so its size equals the array's only when no db_id appears twice.
    EXPECT_EQ(ids.size(), categories.size());
    for (const char* root : {"24", "91", "23", "22", "72", "111", "110"})
        EXPECT_TRUE(ids.contains(root)) << root;

    QTemporaryDir out;
    ASSERT_FALSE(
        ZipArchive::extract(Bundle::pathForResource("mobile", "zip"), out.filePath("m")).has_value());
    QFile page(out.filePath("m/index.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<html"));
}

TEST(GeneratedResources, TheParticleImagesOfTheEffectList) {
    QStringList names{"rain", "snow", "starglow", "starwhite", "bubble", "bubbleyellow"};
    QStringList thumbs{"0201", "0203", "0101", "0202", "0102", "0103", "0104"};
    for (int family = 3; family <= 7; ++family)
        for (int variant = 1; variant <= 4; ++variant) {
            // The code is a zero, the family digit and the variant padded to two digits: family 3,
            // variant 1 gives "0301". The five families of four variants add 20 codes to each
            // list, making 26 names and 27 thumbnails.
            const QString code = QStringLiteral("0%1%2").arg(family).arg(variant, 2, 10, QLatin1Char('0'));
            names.append("dongtu-" + code + "dg");
            thumbs.append(code);
        }
    for (const QString& name : names)
        EXPECT_EQ(QImage(Bundle::pathForResource("images/" + name, "png")).size(), QSize(64, 64))
            << name.toStdString();
    for (const QString& code : thumbs)
        EXPECT_FALSE(QImage(Bundle::pathForResource("images/dongtu-" + code + "xs", "png")).isNull())
            << code.toStdString();
    // The fire ball is a sheet of three cells side by side.
    const QImage sheet(Bundle::pathForResource("images/fireball", "png"));
    EXPECT_EQ(sheet.width(), 3 * sheet.height() * 2);
}

TEST(GeneratedResources, TheWordListAndTheTranslationTable) {
    WordFilter filter;
    ASSERT_TRUE(filter.loadFromResource());
    EXPECT_TRUE(filter.words().contains("bitch"));
    EXPECT_NE(filter.filter("you bitch"), QString("you bitch"));

    // load reports failure when the table cannot be read, and the lookups below would then prove
    // nothing.
    ASSERT_TRUE(Localization::load("zh-Hans"));
    EXPECT_EQ(KXLocalizedString("Cancel"), QString::fromUtf8("取消"));
    // A key the table does not hold comes back unchanged.
    EXPECT_EQ(KXLocalizedString("A text nobody translated"), "A text nobody translated");
    // The table is unloaded so that later tests in the binary see untranslated strings.
    Localization::unload();
}

} // namespace
