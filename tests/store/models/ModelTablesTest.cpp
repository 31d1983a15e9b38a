// Every field table of the comic, community, message and cloud models: default mappings name only
// existing fields, and a model written by property names reads back unchanged.
#include "ModelFixtures.h"
#include "net/JSONMapper.h"
#include "store/JSCategory.h"
#include "store/JSCloudBanner.h"
#include "store/JSCloudClothesModel.h"
#include "store/JSCloudFullModel.h"
#include "store/JSCloudMyInFo.h"
#include "store/JSCloundComic.h"
#include "store/JSKeyWord.h"
#include "store/JSMessage.h"
#include "store/JSNewsInfo.h"
#include "store/JSTopicActivityModel.h"

namespace {

// Every descriptor the table tests walk; a model listed here is checked both for resolvable keys
// and for the round trip.
const ModelDescriptor* const kDescriptors[] = {
    &JSComic::staticDescriptor(),
    &JSComicComment::staticDescriptor(),
    &JSComicGroup::staticDescriptor(),
    &JSCategory::staticDescriptor(),
    &JSDrawTopic::staticDescriptor(),
    &JSCloundComic::staticDescriptor(),
    &JSCloundPhoto::staticDescriptor(),
    &JSTopicActivityModel::staticDescriptor(),
    &JSKeyWord::staticDescriptor(),
    &JSMessage::staticDescriptor(),
    &JSNewsInfo::staticDescriptor(),
    &JSCloudPackage::staticDescriptor(),
    &JSCloudRes::staticDescriptor(),
    &JSCloudResatom::staticDescriptor(),
    &JSDIYSubPackage::staticDescriptor(),
    &JSCloudFullModel::staticDescriptor(),
    &JSCloudMyInFo::staticDescriptor(),
    &JSCloudBanner::staticDescriptor(),
    &JSCloudClothesModel::staticDescriptor(),
};

// For each descriptor, the default mapping names no unknown property, keys() has no repeat, and
// create() returns a model whose descriptor() is that same object.
TEST(ModelTables, DefaultMappingsAndListsResolve) {
    for (const ModelDescriptor* d : kDescriptors) {
        SCOPED_TRACE(d->className().toStdString());
        EXPECT_TRUE(d->defaultMapping().unknownProperties().isEmpty());
        const QStringList keys = d->keys();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        auto model = d->create();
        ASSERT_TRUE(model);
        EXPECT_EQ(&model->descriptor(), d);
    }
    // Hand-built mappings (key lists, renames and added relationships) must name only existing
    // properties as well.
    const JSONMapping explicitMappings[] = {
        JSComic::mappingWithoutId(true),
        JSComicGroup::mappingWithoutId(),
        JSCategory::comicIndexMapping(),
        JSONMapping::withRenames<JSComicGroup>(JSComicGroup::getMappingDictionary()),
        JSONMapping::withKeys<JSComicGroup>(JSComicGroup::getPropertyArrayWithoutID()),
        JSONMapping::withKeys<JSComic>(JSComic::getUserComicProperties()),
        JSONMapping::withKeys<JSComic>(JSComic::getFavouriteProperties()),
        JSONMapping::withKeys<JSComic>(JSComic::getComicUpdateMap()).addRenames(JSComic::getComicLiteMap()),
        JSONMapping::withRenames<JSComicComment>(JSComicComment::getNewsPropertiesMapDict()),
        JSONMapping::withKeys<JSDrawTopic>(JSDrawTopic::getPropertiesInRecommend()),
    };
    for (const JSONMapping& m : explicitMappings)
        EXPECT_TRUE(m.unknownProperties().isEmpty()) << m.descriptor().className().toStdString();
}

// A value of the field's kind for every field, nested ones included.
QJsonValue sampleFor(const FieldSpec& f, int depth);

// Builds a reply holding every field under its property name, each filled with a sample of its
// kind through sampleFor.
QJsonObject sampleObject(const ModelDescriptor& d, int depth) {
    QJsonObject o;
    for (const FieldSpec& f : d.fields())
        o.insert(f.name, sampleFor(f, depth));
    return o;
}

QJsonValue sampleFor(const FieldSpec& f, int depth) {
    switch (f.kind) {
    case FieldKind::Text:
        return QStringLiteral("text of ") + f.name;
    case FieldKind::Int:
    case FieldKind::PlainInt:
        // The number depends on the name's length, so a five-letter name gives 5007 and names of
        // different lengths get different values.
        return qint64(f.name.size() * 1000 + 7);
    case FieldKind::Double:
        return 2.5;
    case FieldKind::Bool:
    case FieldKind::PlainBool:
        return true;
    case FieldKind::Date:
        return QStringLiteral("2026-03-02 00:30:00");
    case FieldKind::Json:
        return QJsonArray{QJsonObject{{"raw", 1}}};
    case FieldKind::Model:
        // Past depth 2 a nested model becomes null and a nested list becomes empty, so a chain of
        // nested descriptors cannot recurse without end.
        return depth > 2 ? QJsonValue(QJsonValue::Null) : QJsonValue(sampleObject(*f.nested(), depth + 1));
    case FieldKind::ModelList:
        return depth > 2 ? QJsonValue(QJsonArray{})
                         : QJsonValue(QJsonArray{sampleObject(*f.nested(), depth + 1)});
    }
    return {};
}

// The sample as toJson writes it: absent (null) values left out, at every depth.
QJsonValue withoutNulls(const QJsonValue& value) {
    // Null members are dropped from objects at every depth; arrays keep all their elements and are
    // only cleaned inside.
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            if (!it.value().isNull())
                out.insert(it.key(), withoutNulls(it.value()));
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& e : value.toArray())
            out.append(withoutNulls(e));
        return out;
    }
    return value;
}

// Fills a model from the full sample, then expects toJson to equal the sample without nulls and
// every field to report a value. A second model filled from that output must write it identically.
TEST(ModelTables, PropertyNameRoundTrip) {
    for (const ModelDescriptor* d : kDescriptors) {
        SCOPED_TRACE(d->className().toStdString());
        auto model = d->create();
        const QJsonObject sample = sampleObject(*d, 0);
        model->setValuesForKeysWithDictionary(sample);
        const QJsonObject written = model->toJson();
        // Nested models keep every field too, renamed ones included.
        EXPECT_EQ(QJsonValue(written), withoutNulls(sample));
        // Every top-level field got a non-null sample, so each must now hold a value.
        for (const FieldSpec& f : d->fields())
            EXPECT_TRUE(model->hasValueForKey(f.name)) << f.name.toStdString();
        auto copy = d->create();
        copy->setValuesForKeysWithDictionary(written);
        EXPECT_EQ(copy->toJson(), written);
    }
}

// A nested field can have a different name in the reply. The nested mapping reads diy_id from id,
// toJson writes diy_id, and filling by property names must restore it.
TEST(ModelTables, ARenamedNestedFieldSurvivesTheRoundTrip) {
    // The cloud package's sub-package reads "diy_id" from the reply's "id", and writes it by its name.
    const auto fromReply =
        JSCloudPackage::fromJson({{"diy_package", QJsonObject{{"id", 12}, {"downloads", 3}}}});
    ASSERT_TRUE(fromReply->diy_package);
    ASSERT_EQ(fromReply->diy_package->diy_id, 12);
    const QJsonObject written = fromReply->toJson();
    EXPECT_EQ(written.value("diy_package").toObject(), (QJsonObject{{"diy_id", 12}, {"downloads", 3}}));

    // setValuesForKeysWithDictionary reads property names, not reply keys, so diy_id is taken just
    // as toJson wrote it.
    JSCloudPackage back;
    back.setValuesForKeysWithDictionary(written);
    ASSERT_TRUE(back.diy_package);
    EXPECT_EQ(back.diy_package->diy_id, 12);
    EXPECT_EQ(back.diy_package->downloads, 3);
    EXPECT_EQ(back.toJson(), written);
}

} // namespace
