/*
 * Declares the two test models used by the mapping tests and their field descriptors. TMAlbum
 * holds every field kind along with each descriptor modifier: unlisted, from with a plain key or a
 * dotted key path, and manual. It also overrides the undefined-key hook. The descriptors are
 * inline function-local statics, so each is built once on first use even though several test files
 * include this header.
 */
#pragma once
// Small models of every field kind, declared the way the app's models are.
#include "net/FieldTable.h"
#include "net/JSONMapping.h"

class TMPhoto : public JSModel {
    TESSEL_JS_MODEL(TMPhoto)
  public:
    JSText image;
    JSInt width;
};

class TMAlbum : public JSModel {
    TESSEL_JS_MODEL(TMAlbum)
  public:
    JSInt album_id;
    JSText name;
    JSInt count;
    JSDouble score;
    JSBool is_public;
    JSDate created;
    JSText label; // number → text
    JSJson extra; // raw value
    // A plain member instead of a wrapper; it is marked manual, so mappings never set it, and it
    // starts at 0.
    qint64 ranking = 0;
    JSRef<TMPhoto> cover;
    JSList<TMPhoto> photos;
    JSText owner_name; // from a key path

  protected:
    // Runs for keys that match no field. Only "legacy_id" is handled, converted into album_id with
    // the integer rule; any other key is dropped.
    void setValueForUndefinedKey(const QJsonValue& value, const QString& key) override {
        if (key == QLatin1String("legacy_id"))
            album_id = JSONTransform::toInt64(value);
    }
};

inline const ModelDescriptor& TMPhoto::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<TMPhoto>("TMPhoto", {
                                                    field("image", &TMPhoto::image),
                                                    field("width", &TMPhoto::width),
                                                });
    return d;
}

inline const ModelDescriptor& TMAlbum::staticDescriptor() {
    using C = TMAlbum;
    // Entry order sets the order of keys(). unlisted keeps extra out of that list, from gives the
    // reply key or dotted path to read, and manual leaves ranking to the caller.
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("TMAlbum", {
                                              field("name", &C::name),
                                              field("count", &C::count),
                                              field("score", &C::score),
                                              field("is_public", &C::is_public),
                                              field("created", &C::created),
                                              field("label", &C::label),
                                              field("extra", &C::extra).unlisted(),
                                              field("album_id", &C::album_id).from("id"),
                                              field("ranking", &C::ranking).manual(),
                                              field("cover", &C::cover),
                                              field("photos", &C::photos).from("photo_list"),
                                              field("owner_name", &C::owner_name).from("owner.name"),
                                          });
    return d;
}
