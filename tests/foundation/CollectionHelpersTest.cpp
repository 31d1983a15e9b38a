// Server dictionaries, key-path lookup, deep copies, the shuffle and property reflection.
#include "foundation/CollectionHelpers.h"
#include "core/Clock.h"
#include "core/KXLog.h"
#include "foundation/KXUtil.h"
#include "foundation/ParseData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Collects the log lines written while it lives.
class LogCapture {
  public:
    // The sink appends every log line to lines, and the token returned by addSink is what the
    // destructor uses to remove it.
    LogCapture() : token_(KXLogging::addSink([this](const QString& line) { lines.append(line); })) {}
    ~LogCapture() { KXLogging::removeSink(token_); }
    QStringList lines;

  private:
    int token_;
};

// The list deliberately holds two maps followed by a bare integer 3, and "empty" is a JSON null.
QVariantMap sampleData() {
    const QByteArray json = R"({"data": {"list": [{"name": "first"}, {"name": "second"}, 3],
                                          "count": 7, "empty": null}})";
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

} // namespace

TEST(CollectionHelpers, ParseDictionaryReplacesTopLevelNulls) {
    const QVariantMap input = QJsonDocument::fromJson(R"({"a": null, "b": 5, "c": {"d": null}, "e": [null]})")
                                  .object()
                                  .toVariantMap();
    const QVariantMap output = ParseData::parseDictionary(input);
    // Only top-level nulls become empty strings: the null inside c and the null inside the array e
    // are left as they are.
    EXPECT_EQ(output.value("a"), QVariant(QString()));
    EXPECT_EQ(output.value("a").typeId(), QMetaType::QString);
    EXPECT_EQ(output.value("b").toInt(), 5);
    EXPECT_EQ(output.value("c").toMap().value("d").typeId(), QMetaType::Nullptr); // nested stay
    EXPECT_EQ(output.value("e").toList().size(), 1);
    // The input map still holds its null, so the function returned a changed copy.
    EXPECT_EQ(input.value("a").typeId(), QMetaType::Nullptr); // input unchanged

    // The QJsonObject overload replaces nulls the same way.
    const QJsonObject json = ParseData::parseDictionary(QJsonObject{{"a", QJsonValue::Null}, {"b", 5}});
    EXPECT_EQ(json.value("a"), QJsonValue(QString()));
    EXPECT_EQ(json.value("b"), QJsonValue(5));
}

TEST(CollectionHelpers, ParseDictionaryWithoutDictionary) {
    LogCapture log;
    // An invalid QVariant yields an invalid result and exactly one log line.
    EXPECT_FALSE(ParseData::parseDictionary(QVariant()).isValid());
    EXPECT_EQ(log.lines, QStringList{"Dictionary to parese is nil."});
    // A QVariant wrapping a QJsonObject is accepted and comes back as a JSON object.
    const QVariant wrapped = ParseData::parseDictionary(QVariant(QJsonObject{{"x", QJsonValue::Null}}));
    EXPECT_EQ(wrapped.toJsonObject().value("x"), QJsonValue(QString()));
}

TEST(CollectionHelpers, KeyPathLookup) {
    const QVariantMap data = sampleData();
    const QJsonObject jsonData = QJsonObject::fromVariantMap(data);
    // Each case gives a dotted path, the value expected (invalid meaning none) and the single log
    // line expected, if any.
    const struct {
        const char* path;
        QVariant expected;
        QString log;
    } cases[] = {
        {"data.list.0.name", QVariant(QStringLiteral("first")), QString()},
        {"data.list.1.name", QVariant(QStringLiteral("second")), QString()},
        {"data.count", QVariant(7), QString()},
        {"data.list.x", QVariant(), QStringLiteral("Array keypath is not a integer Value.")},
        {"data.list.5", QVariant(), QStringLiteral("Index 5 beyond array bounds")},
        {"data.list.-1", QVariant(), QStringLiteral("Index -1 beyond array bounds")},
        {"data.missing", QVariant(), QString()},
        {"data.count.x", QVariant(),
         QStringLiteral("Unkonwn Error in parse data. Running ParseData parseDictionaryForKeyPath")},
        {"data.list.2.name", QVariant(),
         QStringLiteral("Unkonwn Error in parse data. Running ParseData parseDictionaryForKeyPath")},
    };
    // Every case is run against both the variant map and the JSON object form of the same data.
    for (const QVariant& source : {QVariant(data), QVariant(jsonData)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.path) + " in " + source.typeName());
            LogCapture log;
            const QVariant value = ParseData::parseDictionaryForKeyPath(source, QString::fromLatin1(c.path));
            if (c.expected.isValid()) {
                // Values are compared as strings, so a count of 7 matches whether it arrives as an
                // integer or as a double.
                EXPECT_EQ(value.toString(), c.expected.toString());
            } else {
                EXPECT_FALSE(value.isValid());
            }
            // Each lookup must log either nothing or exactly the one expected line.
            EXPECT_EQ(log.lines, c.log.isEmpty() ? QStringList() : QStringList{c.log});
        }
    }
    // Whole containers come back as they are.
    const QVariant list = ParseData::parseDictionaryForKeyPath(data, QStringLiteral("data.list"));
    EXPECT_EQ(list.toList().size(), 3);
}

TEST(CollectionHelpers, KeyPathLookupRejectsBadInput) {
    const struct {
        QVariant data;
        QString keyPath;
        QString log;
    } cases[] = {
        {QVariant(), QStringLiteral("a"), QStringLiteral("Dictionary to parese is nil.")},
        {QVariant(sampleData()), QString(), QStringLiteral("Keypath of Dictionary is nil.")},
        {QVariant(QVariantList{1, 2}), QStringLiteral("0"),
         QStringLiteral("Data to parse is not NSDictionaray class.")},
        {QVariant(QStringLiteral("text")), QStringLiteral("a"),
         QStringLiteral("Data to parse is not NSDictionaray class.")},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(ParseData::parseDictionaryForKeyPath(c.data, c.keyPath).isValid());
        EXPECT_EQ(log.lines, QStringList{c.log});
    }
}

TEST(CollectionHelpers, DeepCopiesAreIndependentAtEveryLevel) {
    QVariantMap inner{{"name", "a"}};
    QVariantMap source{{"list", QVariantList{inner, QVariantList{1, 2}}}, {"n", 1}};
    // The copy starts out equal to the source.
    QVariantMap copy = KXCollection::mutableDeepCopy(source);
    EXPECT_EQ(copy, source);

    // QVariant holds its contents by value, so the nested map is taken out, edited and stored back
    // level by level.
    QVariantList list = copy["list"].toList();
    QVariantMap first = list[0].toMap();
    first["name"] = "changed";
    list[0] = first;
    copy["list"] = list;
    // The edit to the copy leaves the source's nested name as "a".
    EXPECT_EQ(source["list"].toList()[0].toMap()["name"].toString(), "a");
    EXPECT_EQ(KXCollection::deepCopy(QVariantList{source}).first().toMap(), source);
}

TEST(CollectionHelpers, ShuffleKeepsEveryElementOnce) {
    QList<int> list;
    for (int i = 0; i < 50; ++i)
        list.append(i);
    // A fixed seed makes the shuffle repeat on every run; the reset afterwards keeps other tests
    // unaffected.
    Random::seed(7);
    const QList<int> shuffled = KXUtil::shuffleArray(list);
    Random::reset();
    // With 50 elements the seeded shuffle differs from the input order, and sorting it gives the
    // input back, so each element appears exactly once.
    EXPECT_NE(shuffled, list);
    QList<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, list);

    // An empty list and a one-element list come back unchanged.
    EXPECT_TRUE(KXUtil::shuffleArray(QList<int>()).isEmpty());
    EXPECT_EQ(KXUtil::shuffleArray(QList<int>{9}), QList<int>{9});
}

TEST(CollectionHelpers, ShuffleReachesEveryOrder) {
    // Fisher-Yates over three elements: all six orders occur.
    Random::seed(11);
    QSet<QList<int>> seen;
    // 400 draws are enough for all six orders of three elements to appear.
    for (int i = 0; i < 400; ++i)
        seen.insert(KXUtil::shuffleArray(QList<int>{1, 2, 3}));
    Random::reset();
    EXPECT_EQ(seen.size(), 6);
}

// Model classes for reflection.
class BaseModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString base_name MEMBER base_name)
  public:
    QString base_name;
};

// Declares three own properties on top of base_name, which belongs to BaseModel.
class ProfileModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QString nickname MEMBER nickname)
    Q_PROPERTY(qint64 coins MEMBER coins)
    Q_PROPERTY(QVariantList tags MEMBER tags)
  public:
    QString nickname;
    qint64 coins = 0;
    QVariantList tags;
};

class PartialModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString nickname MEMBER nickname)
  public:
    QString nickname;
};

struct TagGadget {
    Q_GADGET
    Q_PROPERTY(int t_id MEMBER t_id)
    Q_PROPERTY(QString t_name MEMBER t_name)
  public:
    int t_id = 0;
    QString t_name;
};

// Matches TagGadget apart from the extra t_flag, which TagGadget has no property for.
struct LabelGadget {
    Q_GADGET
    Q_PROPERTY(int t_id MEMBER t_id)
    Q_PROPERTY(QString t_name MEMBER t_name)
    Q_PROPERTY(QString t_flag MEMBER t_flag)
  public:
    int t_id = 0;
    QString t_name;
    QString t_flag;
};

TEST(CollectionHelpers, OwnPropertyNamesInDeclarationOrder) {
    ProfileModel profile;
    const QStringList expected{"nickname", "coins", "tags"};
    // Only own properties are listed, in declaration order, and the instance form agrees with the
    // type form.
    EXPECT_EQ(KXObject::allPropertyNames(profile), expected);
    EXPECT_EQ(KXObject::allPropertyNames<ProfileModel>(), expected);
    EXPECT_EQ(KXObject::allPropertyNames<BaseModel>(), QStringList{"base_name"});
    // Gadgets are listed through their static meta-object in the same way.
    EXPECT_EQ(KXObject::allPropertyNames<LabelGadget>(), (QStringList{"t_id", "t_name", "t_flag"}));
}

TEST(CollectionHelpers, SetByModel) {
    ProfileModel from;
    from.nickname = "neo";
    from.coins = 12;
    from.tags = {"a"};
    from.base_name = "inherited";
    ProfileModel to;
    to.base_name = "mine";
    // Properties of the source are copied onto matching own properties of the target.
    KXObject::setByModel(to, from);
    EXPECT_EQ(to.nickname, "neo");
    EXPECT_EQ(to.coins, 12);
    EXPECT_EQ(to.tags, QVariantList{"a"});
    EXPECT_EQ(to.base_name, "mine"); // not an own property of ProfileModel

    // A model without the property leaves the receiver's value; names limit what is copied.
    ProfileModel target;
    target.coins = 5;
    PartialModel partial;
    partial.nickname = "trinity";
    // Properties are matched by name: nickname is copied, while coins, which PartialModel lacks,
    // keeps its 5.
    KXObject::setByModel(target, partial);
    EXPECT_EQ(target.nickname, "trinity");
    EXPECT_EQ(target.coins, 5);
    ProfileModel limited;
    // The name list limits what is copied; the unknown name copies nothing and adds no dynamic
    // property.
    KXObject::setByModel(limited, from, QStringList{"coins", "no_such_property"});
    EXPECT_EQ(limited.coins, 12);
    EXPECT_TRUE(limited.nickname.isEmpty());
    EXPECT_FALSE(limited.property("no_such_property").isValid());

    LabelGadget label;
    label.t_id = 3;
    label.t_name = "cat";
    label.t_flag = "1";
    TagGadget tag;
    // The gadget copy takes t_id and t_name and passes over t_flag, which TagGadget has no
    // property for.
    KXObject::setByModel(tag, label);
    EXPECT_EQ(tag.t_id, 3);
    EXPECT_EQ(tag.t_name, "cat");
}

#include "CollectionHelpersTest.moc"
