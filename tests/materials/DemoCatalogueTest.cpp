// The demo data a new user makes a comic with: the shop's free packages (backgrounds, bubbles, text
// boxes) are bought for nothing and listed apart by kind; every resource the shop lists is drawn at
// the size its atom says, and bubbles and text boxes name their text areas; the beauty parts are
// layers around the middle of the character's box.
#include "MaterialsServer.h"

#include "api/KXAPICloudPackage.h"
#include "net/ImageCache.h"
#include "store/JSCloudPackage.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

class DemoCatalogue : public MaterialsTest::ServerFixture {
  protected:
    // The package ids the user's list of a kind holds, as the editor's panels ask for it.
    QList<qint64> mine(int category, int spType) {
        std::optional<QList<qint64>> ids;
        KXAPICloudPackage::getMyPackageListWithCategoryID(
            category, spType,
            [&](std::optional<KXAPICloudPackage::Packages> packages, std::optional<KXError>) {
                QList<qint64> out;
                for (const auto& package : packages.value_or(KXAPICloudPackage::Packages()))
                    out.append(package->package_id.value_or(0));
                ids = out;
            });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return ids.has_value(); }));
        return ids.value_or(QList<qint64>());
    }
    std::optional<KXError> buy(qint64 packageId) {
        bool done = false;
        std::optional<KXError> failure;
        KXAPICloudPackage::purchaseShopPackage(QString::number(packageId),
                                               [&](std::optional<QString>, std::optional<KXError> error) {
                                                   failure = error;
                                                   done = true;
                                               });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }));
        return failure;
    }
};

TEST_F(DemoCatalogue, ANewUserGetsTheFreePackagesForNothingEachUnderItsKind) {
    const qint64 newcomer = server.state().insert(
        "users", QJsonObject{{"nickname", QString::fromUtf8("新来的")}, {"coins", 0}, {"gems", 0}});
    Settings::setInstallToken(server.signIn(newcomer));
    EXPECT_TRUE(mine(3, 1).isEmpty());
    for (const qint64 free : {206, 207, 208})
        EXPECT_FALSE(buy(free)) << free;
    EXPECT_EQ(server.state().row("users", newcomer)->value("coins").toInteger(), 0);
    const std::optional<KXError> paid = buy(202);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->code, 340); // the cat bubbles cost coins
    struct Kind {
        const char* name;
        int category, spType;
        QList<qint64> packages;
    };
    for (const Kind& kind :
         {Kind{"backgrounds", 1, 0, {206}}, Kind{"bubbles", 3, 1, {207}}, Kind{"free text", 3, 2, {208}}}) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(mine(kind.category, kind.spType), kind.packages);
    }
}

TEST_F(DemoCatalogue, EveryResourceIsDrawnAtItsSizeAndEveryBubbleNamesItsTextArea) {
    static const QRegularExpression bubble(QStringLiteral("^[a-z]+\\|bounds\\[\\d+,\\d+,\\d+,\\d+\\]"));
    static const QRegularExpression textBox(
        QStringLiteral("^adjustable\\|bounds\\[\\d+,\\d+,\\d+,\\d+\\]\\|(semi|opaque|transparent)$"));
    int resources = 0;
    QSet<qint64> freeKinds;
    for (const QJsonObject& package : server.state().rows("cloud_packages")) {
        const qint64 id = package.value("package_id").toInteger();
        SCOPED_TRACE(id);
        const auto price = server.state().row("packages", id);
        ASSERT_TRUE(price) << "every package has its price";
        if (price->value("price").toInteger() == 0)
            freeKinds.insert(package.value("category_id").toInteger() * 10 +
                             package.value("sp_type").toInteger());
        for (const QJsonValue& res : package.value("res_list").toArray()) {
            const QJsonObject atom = res.toObject().value("resatom_list").toArray().first().toObject();
            const QString file = atom.value("filename").toString();
            SCOPED_TRACE(file.toStdString());
            const auto bytes = server.publicFile(file);
            ASSERT_TRUE(bytes);
            std::optional<KXError> error;
            const QImage picture = ImageCache::decode(*bytes, &error);
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture.size(), QSize(atom.value("bound_x").toInt(), atom.value("bound_y").toInt()));
            if (package.value("category_id").toInteger() == 3) {
                const QString data = atom.value("data").toString();
                EXPECT_TRUE(
                    (package.value("sp_type").toInteger() == 2 ? textBox : bubble).match(data).hasMatch())
                    << data.toStdString();
            }
            ++resources;
        }
    }
    EXPECT_GE(resources, 40);
    // Free backgrounds (1), bubbles (3, 1) and text boxes (3, 2).
    EXPECT_TRUE(freeKinds.contains(11) && freeKinds.contains(31) && freeKinds.contains(32));
}

TEST_F(DemoCatalogue, BeautyPartsAreLayersAroundTheMiddleOfTheCharactersBox) {
    const auto envelope = server.fixtureReply("Spdiy", "spdiy_init");
    ASSERT_TRUE(envelope);
    const QJsonArray parts = envelope->value("data").toArray();
    ASSERT_FALSE(parts.isEmpty());
    for (const QJsonValue& value : parts) {
        const QJsonObject part = value.toObject();
        for (const char* direction : {"front", "right_front", "right_back"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(part.value("id").toInt()).arg(direction).toStdString());
            const QJsonObject place = part.value(QStringLiteral("data_%1").arg(direction)).toObject();
            const double w = place.value("bound_x").toDouble(), h = place.value("bound_y").toDouble();
            EXPECT_NEAR(place.value("default_x").toDouble() + w / 2, 256, 1);
            EXPECT_NEAR(place.value("default_y").toDouble() + h / 2, 256, 1);
            const QString file = part.value(QStringLiteral("turn_%1").arg(direction)).toString();
            const auto bytes = server.publicFile(file);
            ASSERT_TRUE(bytes) << file.toStdString();
            std::optional<KXError> error;
            const QImage picture = ImageCache::decode(*bytes, &error);
            ASSERT_FALSE(picture.isNull());
            EXPECT_NEAR(double(picture.width()) / picture.height(), w / h, 0.01);
        }
    }
}

} // namespace
