// The document writer's own JSON text is the text Qt writes for the same value, byte for byte.
#include "DocumentFixtures.h"

#include "document/KXDocumentJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace {

// Reference text for every comparison in this file: Qt's own indented serialization of the object,
// which the KXJson writer must reproduce byte for byte.
QByteArray qtText(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

TEST(DocumentJson, NumbersStringsAndNestingAreWrittenAsQtWritesThem) {
    // Numbers chosen where formatting rules change: signed zero, short and repeating decimals,
    // values on either side of 1e4 and of large powers of ten, integers at and beyond 2^53 where a
    // double no longer holds every integer, a float widened to double, and extremes.
    const QList<double> numbers{0.0,
                                -0.0,
                                1,
                                -1,
                                3.5,
                                1e-7,
                                0.1,
                                1.0 / 3,
                                100,
                                1000,
                                9999,
                                10000,
                                1e5,
                                123456,
                                1.2e6,
                                1e15,
                                1e16,
                                1e18,
                                1e21,
                                -2.5e-8,
                                9007199254740994.0,
                                640.25,
                                1.0039370059967041,
                                9007199254740992.0,
                                std::nextafter(1e4, 0.0),
                                static_cast<double>(0.1f),
                                1e300,
                                -123456789.125};
    // Strings covering the empty string, the quote and backslash escapes, control characters with
    // short escapes, other control characters and DEL, non-ASCII text with a surrogate pair,
    // unpaired high and low surrogates, and a slash.
    const QList<QString> strings{"",
                                 "plain",
                                 "quote \" and \\ backslash",
                                 "tab\tnew\nline\rret\bbs\fff",
                                 QString(QChar(1)) + QChar(0x1f) + QChar(0x7f),
                                 "中文 和 emoji 😀",
                                 QString(QChar(0xd800)) + "lone",
                                 QString(QChar(0xdc00)),
                                 "/slash/",
                                 "é"};
    // Both objects receive exactly the same inserts, so any mismatch comes from writing alone.
    KXJson mine = KXJson::object({});
    QJsonObject qt;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // Zero padding, e.g. index 3 gives "n03", keeps the keys in list order when sorted as
        // text, as QJsonObject sorts its keys.
        const QString key = QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'));
        mine.insert(key, numbers.at(i));
        qt.insert(key, numbers.at(i));
    }
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString key = QStringLiteral("s%1").arg(i);
        mine.insert(key, strings.at(i));
        qt.insert(key, strings.at(i));
        // Each string plus "k" is used as a key, so key escaping is checked as well; the empty
        // string yields the key "k".
        mine.insert(strings.at(i) + "k", i); // the strings as keys too
        qt.insert(strings.at(i) + "k", i);
    }
    // The qint64 extremes are whole numbers a double cannot hold exactly, so they check that
    // integers are not written through a double.
    for (const qint64 n :
         {qint64(0), qint64(-7), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        mine.insert(QStringLiteral("i%1").arg(n), n);
        qt.insert(QStringLiteral("i%1").arg(n), n);
    }
    // Booleans, null, an empty object and an empty array, the cases written without any number or
    // string.
    KXJson nested = KXJson::object({{"b", true},
                                    {"f", false},
                                    {"z", KXJson()},
                                    {"empty", KXJson::object({})},
                                    {"list", KXJson::array()}});
    KXJson list = KXJson::array();
    list.append(1);
    list.append(KXJson::object({{"x", "y"}}));
    list.append(KXJson::array());
    // "items" is inserted last but sorts between "f" and "list", so equal text requires the writer
    // to put keys in Qt's order rather than insertion order.
    nested.insert("items", list);
    mine.insert("nested", nested);
    qt.insert("nested", QJsonObject{{"b", true},
                                    {"f", false},
                                    {"z", QJsonValue()},
                                    {"empty", QJsonObject()},
                                    {"list", QJsonArray()},
                                    {"items", QJsonArray{1, QJsonObject{{"x", "y"}}, QJsonArray()}}});
    // Text equality checks formatting; the next line checks the value itself through conversion
    // back to a QJsonObject.
    EXPECT_EQ(mine.toIndented(), qtText(qt));
    EXPECT_EQ(mine.toObject(), qt);

    // Values as read are written as read.
    KXJson raw = KXJson::fromObject(qt);
    // A tree built from an existing QJsonObject must also write Qt's text before any edit.
    EXPECT_EQ(raw.toIndented(), qtText(qt));
    // Replacing one value and removing one key after reading must still give the text Qt writes
    // for the same edited object.
    raw.insert("n00", "replaced");
    raw.remove("s0");
    qt.insert("n00", "replaced");
    qt.remove("s0");
    EXPECT_EQ(raw.toIndented(), qtText(qt));
}

TEST(DocumentJson, RandomTreesAreWrittenAsQtWritesThem) {
    // A fixed seed keeps the 200 generated trees the same on every run, so a failure names a
    // reproducible round.
    QRandomGenerator random(20261224);
    const std::function<QJsonValue(int)> value = [&](int depth) -> QJsonValue {
        // Past depth 3 only scalars (cases 0–3) can be drawn, which bounds the depth of each tree.
        switch (random.bounded(depth > 3 ? 4 : 6)) {
        case 0:
            return random.bounded(2) == 0;
        case 1:
            // Shifting right by a random amount spreads the values over every magnitude from 0 up
            // to 64 bits.
            return static_cast<qint64>(random.generate64() >> random.bounded(64));
        case 2:
            // A value in [−0.5, 0.5) scaled by 2^-40 to 2^39, giving small fractions and large
            // numbers of both signs.
            return std::ldexp(random.generateDouble() - 0.5, static_cast<int>(random.bounded(80)) - 40);
        case 3: {
            QString s;
            for (int i = 0, n = static_cast<int>(random.bounded(8)); i < n; ++i)
                s += QChar(static_cast<char16_t>(random.bounded(2) ? random.bounded(0x20, 0x7f)
                                                                   : random.bounded(0x1, 0xffff)));
            return s;
        }
        case 4: {
            QJsonArray a;
            for (int i = 0, n = static_cast<int>(random.bounded(4)); i < n; ++i)
                a.append(value(depth + 1));
            return a;
        }
        default: {
            QJsonObject o;
            for (int i = 0, n = static_cast<int>(random.bounded(5)); i < n; ++i)
                o.insert(QString::number(random.bounded(100)) +
                             QChar(static_cast<char16_t>(random.bounded(0x41, 0x3000))),
                         value(depth + 1));
            return o;
        }
        }
    };
    for (int round = 0; round < 200; ++round) {
        QJsonObject tree;
        for (int i = 0; i < 6; ++i)
            tree.insert(QStringLiteral("k%1").arg(i), value(0));
        // Written as read, and rebuilt member by member.
        EXPECT_EQ(KXJson::fromObject(tree).toIndented(), qtText(tree)) << round;
    }
}

TEST(DocumentJson, TheDocumentsOwnTextIsQtsText) {
    // A stored fixture document: its serialize() output and each element's writeJson text must
    // equal Qt's text for the corresponding QJsonObject form.
    const auto document = KXComicDocument::fromJson(DocumentFixtures::goldenBytes("three_pages.json"));
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->serialize(), qtText(document->toJson()));
    for (const KXComicPage& page : document->blocks)
        for (const KXElementObject& element : page.entities)
            EXPECT_EQ(KXElementObjects::writeJson(element).toIndented(),
                      qtText(KXElementObjects::write(element)));
}

} // namespace
