// The demo data a new user makes a comic with: the shop's free packages (backgrounds, bubbles, text
// boxes) are bought for nothing and listed apart by kind; every resource the shop lists is drawn at
// the size its atom says, and bubbles and text boxes name their text areas; each tab of the beauty
// builder offers parts of its own, drawn as layers of one figure.
#include "MaterialsServer.h"

#include "api/KXAPI.h"
#include "api/KXAPICloudPackage.h"
#include "net/ImageCache.h"
#include "store/JSCloudPackage.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResInfo.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// Checks the demo catalogue a new user starts with, both through the client's API calls against
// the test server and by reading the server's state tables and served files directly. The fixture
// turns two asynchronous calls, listing the user's packages of a kind and buying a package, into
// plain return values by waiting until each callback has fired. Tests that touch a user's own
// packages sign that user in first, since those replies depend on the install token. The other
// tests walk every stored cloud package and each tab of the beauty builder, decoding every served
// picture and comparing its size with the size its record gives.
class DemoCatalogue : public MaterialsTest::ServerFixture {
  protected:
    // The package ids the user's list of a kind holds, as the editor's panels ask for it.
    QList<qint64> mine(int category, int spType) {
        // Left empty until the callback runs, so the wait below can tell "no reply yet" apart from
        // a reply with an empty list.
        std::optional<QList<qint64>> ids;
        // The callback's error is ignored: a failed request brings no packages, and value_or turns
        // that into an empty list.
        KXAPICloudPackage::getMyPackageListWithCategoryID(
            category, spType,
            [&](std::optional<KXAPICloudPackage::Packages> packages, std::optional<KXError>) {
                QList<qint64> out;
                for (const auto& package : packages.value_or(KXAPICloudPackage::Packages()))
                    out.append(package->package_id.value_or(0));
                ids = out;
            });
        // If no reply comes, the expectation fails and an empty list is returned, so the caller's
        // comparison fails without crashing.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return ids.has_value(); }));
        return ids.value_or(QList<qint64>());
    }
    // Returns the purchase reply's error, or nothing on success; done is kept apart from failure
    // because a success leaves failure empty.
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
    // A fresh user with no coins and no gems, so any package with a price must be refused.
    const qint64 newcomer = server.state().insert(
        "users", QJsonObject{{"nickname", QString::fromUtf8("新来的")}, {"coins", 0}, {"gems", 0}});
    Settings::setInstallToken(server.signIn(newcomer));
    // Category 3 with sp type 1 is the bubble list, per the kinds below; a new user owns none.
    EXPECT_TRUE(mine(3, 1).isEmpty());
    // The three free packages go through with no error, and the balance check below shows they
    // cost nothing.
    for (const qint64 free : {206, 207, 208})
        EXPECT_FALSE(buy(free)) << free;
    EXPECT_EQ(server.state().row("users", newcomer)->value("coins").toInteger(), 0);
    // Package 202 has a price, so the zero balance makes the server refuse it with code 340.
    const std::optional<KXError> paid = buy(202);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->code, 340); // the cat bubbles cost coins
    struct Kind {
        const char* name;
        int category, spType;
        QList<qint64> packages;
    };
    // Each kind lists only its own free package: for example the bubble list (3, 1) holds 207 and
    // neither 206 nor 208.
    for (const Kind& kind :
         {Kind{"backgrounds", 1, 0, {206}}, Kind{"bubbles", 3, 1, {207}}, Kind{"free text", 3, 2, {208}}}) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(mine(kind.category, kind.spType), kind.packages);
    }
}

TEST_F(DemoCatalogue, EveryResourceIsDrawnAtItsSizeAndEveryBubbleNamesItsTextArea) {
    // Bubble data starts with a lowercase word and "|bounds[x,y,w,h]", and anything may follow;
    // text box data must be exactly "adjustable|bounds[...]|" plus one of three opacity words.
    static const QRegularExpression bubble(QStringLiteral("^[a-z]+\\|bounds\\[\\d+,\\d+,\\d+,\\d+\\]"));
    static const QRegularExpression textBox(
        QStringLiteral("^adjustable\\|bounds\\[\\d+,\\d+,\\d+,\\d+\\]\\|(semi|opaque|transparent)$"));
    int resources = 0;
    QSet<qint64> freeKinds;
    for (const QJsonObject& package : server.state().rows("cloud_packages")) {
        const qint64 id = package.value("package_id").toInteger();
        SCOPED_TRACE(id);
        // The price lives in a separate packages table, under the same id as the cloud package.
        const auto price = server.state().row("packages", id);
        ASSERT_TRUE(price) << "every package has its price";
        // Each free package's kind is keyed as category times ten plus sp type, so category 3 with
        // sp type 2 gives 32.
        if (price->value("price").toInteger() == 0)
            freeKinds.insert(package.value("category_id").toInteger() * 10 +
                             package.value("sp_type").toInteger());
        for (const QJsonValue& res : package.value("res_list").toArray()) {
            // Only the first atom of each resource is checked.
            const QJsonObject atom = res.toObject().value("resatom_list").toArray().first().toObject();
            const QString file = atom.value("filename").toString();
            SCOPED_TRACE(file.toStdString());
            const auto bytes = server.publicFile(file);
            ASSERT_TRUE(bytes);
            std::optional<KXError> error;
            const QImage picture = ImageCache::decode(*bytes, &error);
            ASSERT_FALSE(picture.isNull());
            // The decoded picture must be exactly bound_x by bound_y pixels.
            EXPECT_EQ(picture.size(), QSize(atom.value("bound_x").toInt(), atom.value("bound_y").toInt()));
            // Only category 3 carries text-area data, and sp type 2 selects the text box pattern
            // over the bubble one.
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

TEST_F(DemoCatalogue, EachBeautyTabOffersThreeOwnPartsForEitherSexDrawnAsLayersOfOneFigure) {
    // The figure's 126 × 200 units in the character's box, each part a layer inside it.
    const QRectF figure(193, 156, 126, 200);
    for (const int sex : {0, 1}) {
        QHash<int, QRectF> areas; // the area each category's layers take
        for (const int category : {1, 2, 3, 4}) {
            SCOPED_TRACE(QStringLiteral("sex %1 category %2").arg(sex).arg(category).toStdString());
            std::optional<QList<std::shared_ptr<JSSPDIYPackage>>> packages;
            KXAPI::getSPDIYResArrayByCategoryId(
                category, sex,
                [&](QList<std::shared_ptr<JSSPDIYPackage>> list, std::optional<KXError> error) {
                    EXPECT_FALSE(error);
                    packages = list;
                });
            ASSERT_TRUE(TestSupport::waitUntil([&] { return packages.has_value(); }));
            ASSERT_GE(packages->size(), 3);
            QSet<QByteArray> thumbs;
            for (const auto& package : *packages) {
                EXPECT_EQ(package->category.value_or(0), category);
                // The builder lists only what the user has, so every package must be marked
                // bought.
                EXPECT_EQ(package->has_buy.value_or(0), 1); // the builder lists what the user has
                const auto thumb = server.publicFile(package->title_thumb.value_or(QString()));
                ASSERT_TRUE(thumb);
                EXPECT_FALSE(ImageCache::decode(*thumb, nullptr).isNull());
                thumbs.insert(*thumb);
                const auto parts = package->res_list.value_or(QList<std::shared_ptr<JSSPDIYResInfo>>());
                ASSERT_FALSE(parts.isEmpty());
                for (const auto& part : parts) {
                    EXPECT_EQ(part->category.value_or(0), category);
                    ASSERT_TRUE(part->data);
                    const QRectF place(part->data->default_x.value_or(0), part->data->default_y.value_or(0),
                                       part->data->bound_x.value_or(0), part->data->bound_y.value_or(0));
                    EXPECT_TRUE(figure.contains(place)) << package->package_id.value_or(0);
                    // Uniting grows each category's area to the bounding box of all its parts; the
                    // hash starts with a null rectangle, and uniting with a null rectangle gives
                    // the other one.
                    areas[category] |= place;
                    const auto bytes = server.publicFile(part->turn.value_or(QString()));
                    ASSERT_TRUE(bytes) << part->turn.value_or(QString()).toStdString();
                    const QImage picture = ImageCache::decode(*bytes, nullptr);
                    // A part placed at 40 by 30 units must have an 80 by 60 pixel picture.
                    EXPECT_EQ(picture.size(), (place.size() * 2).toSize()); // two pixels a unit
                }
            }
            // The set holds raw thumbnail bytes, so two packages sharing a thumbnail would shrink
            // it and fail this check.
            EXPECT_EQ(thumbs.size(), packages->size()); // each thumbnail shows its own part
        }
        // The expression lies on the face, the face above the clothes, the hair around the head.
        EXPECT_TRUE(areas.value(2).contains(areas.value(3)));
        // A smaller top is higher on screen: the face (2) starts above the clothes (4), and the
        // hair (1) starts no lower than the face.
        EXPECT_LT(areas.value(2).top(), areas.value(4).top());
        EXPECT_LE(areas.value(1).top(), areas.value(2).top());
    }
}

TEST_F(DemoCatalogue, ABoughtBeautyPackageJoinsTheBuildersListAndASeenMarkStaysSeen) {
    // A lady's clothes as the builder lists them: ids, and the new mark of each.
    const auto ladysClothes = [] {
        std::optional<QMap<qint64, qint64>> listed;
        KXAPI::getSPDIYResArrayByCategoryId(
            4, 0, [&](QList<std::shared_ptr<JSSPDIYPackage>> packages, std::optional<KXError>) {
                QMap<qint64, qint64> out;
                for (const auto& package : packages)
                    out.insert(package->package_id.value_or(0), package->is_new.value_or(0));
                listed = out;
            });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return listed.has_value(); }));
        return listed.value_or(QMap<qint64, qint64>());
    };
    const auto clothesMark = [] {
        std::optional<qint64> mark;
        KXAPI::getSPDIYNewTagWithGender(0, [&](QMap<int, QVariant> marks, std::optional<KXError>) {
            // Marks are keyed by category; a missing key gives an invalid variant, which reads as
            // 0.
            mark = marks.value(4).toLongLong();
        });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return mark.has_value(); }));
        return mark.value_or(-1);
    };
    // The map's keys come back sorted, so the built-in list reads 82, 83, 84.
    EXPECT_EQ(ladysClothes().keys(), (QList<qint64>{82, 83, 84})); // built in, none of the shop's
    EXPECT_EQ(clothesMark(), 0);

    bool bought = false;
    // The second member of the braced pair is the completion callback; the first is left default.
    KXAPI::getBeautyShopBuyPackageWithPackage_id(67,
                                                 {{}, [&](QString, QString, std::optional<KXError> error) {
                                                      EXPECT_FALSE(error);
                                                      bought = true;
                                                  }});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bought; }));
    // value(67, -1) gives -1 if 67 is not listed, so 1 means it is both listed and marked new.
    EXPECT_EQ(ladysClothes().value(67, -1), 1); // the summer dress, new
    EXPECT_EQ(clothesMark(), 1);

    bool seen = false;
    // Clearing package 67's mark resets both its own is_new and the clothes category's mark.
    KXAPI::removeSPDIYTagByPackageId(67, [&](std::optional<KXError> error) {
        EXPECT_FALSE(error);
        seen = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return seen; }));
    EXPECT_EQ(ladysClothes().value(67, -1), 0);
    EXPECT_EQ(clothesMark(), 0);
}

} // namespace
